/*
 * Runs exportMetadata over a scratch folder of generated pictures and checks the text reports it
 * writes, with exiftool both planting the metadata and giving values to compare against. The
 * fixture builds the pictures afresh for each test and keeps the reports in a second folder. One
 * test asks for a report per picture, the other for a single report, first of EXIF and then of
 * IPTC from the same request object.
 */
#include "browser/MetadataExport.h"

#include "base/SafeFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::browser {

namespace {

namespace fs = std::filesystem;

using test::textOf;

std::string exiftoolValue(const fs::path& file, const std::string& tag)
{
    // -s3 prints the bare value and -n leaves it unconverted; the line ending is stripped below so
    // that the result can sit inside an expected report line.
    const ByteBuffer value = test::judge("exiftool", {"-s3", "-n", "-" + tag, file.string()});
    std::string text(asText(asBytes(value)));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

class MetadataExport : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::hasProgram("exiftool"))
            GTEST_SKIP() << "no exiftool";
        // Two pictures with EXIF, one of them in a subfolder under the same name, and one
        // without.
        fs::create_directories(pictures / "below");
        // The model carries the folder's name, "Z below" for the nested picture, so the reports of
        // the two a.jpg files can be told apart.
        for (const fs::path& photo : {pictures / "a.jpg", pictures / "below" / "a.jpg"}) {
            test::judge(test::convertProgram(), {"-size", "8x8", "xc:red", photo.string()});
            test::judge("exiftool",
                {"-q", "-overwrite_original", "-Make=Zel Optics",
                    "-Model=Z " + photo.parent_path().filename().string(), "-IPTC:City=Paris",
                    photo.string()});
        }
        test::judge(test::convertProgram(),
            {"-size", "8x8", "xc:blue", "-strip", (pictures / "plain.jpg").string()});
        test::judge(test::convertProgram(),
            {"-size", "8x8", "xc:blue", (pictures / "skipped.jpeg").string()});
    }

    test::ScratchFolder pictures;
    test::ScratchFolder reports;
};

TEST_F(MetadataExport, OneReportAPictureWithExifAndNoneForTheOthers)
{
    MetadataExportRequest request;
    request.folder = pictures.path();
    request.subfolders = true;
    request.reportFolder = reports.path();
    const MetadataExportOutcome outcome = exportMetadata(request);
    // Both a.jpg files and plain.jpg, which counts although it yields no report.
    EXPECT_EQ(outcome.pictures, 3) << "the mask is .jpg";
    ASSERT_EQ(outcome.reports.size(), 2u) << "same-named pictures keep a report each";
    EXPECT_TRUE(outcome.failures.isEmpty());
    EXPECT_FALSE(fs::exists(reports / "plain_EXIF.txt"));
    const std::string first = textOf(reports / "a_EXIF.txt");
    EXPECT_TRUE(first.starts_with("\r\n\r\nImage: " + (pictures / "a.jpg").string() + "\r\n\r\n"));
    EXPECT_NE(first.find("010F Make\t\t" + exiftoolValue(pictures / "a.jpg", "Make") + "\r\n"),
        std::string::npos)
        << first;
    // The path comes from the outcome, as the top folder's picture already holds the name
    // a_EXIF.txt.
    const std::string second = textOf(outcome.reports[1]);
    EXPECT_NE(second.find("0110 Model\t\t" + exiftoolValue(pictures / "below" / "a.jpg", "Model")),
        std::string::npos)
        << second;
}

TEST_F(MetadataExport, ASingleReportHoldsEveryPictureAndIptcOnlyThoseWithFields)
{
    MetadataExportRequest request;
    request.folder = pictures.path();
    request.reportFolder = reports.path();
    request.singleReport = true;
    request.singleName = QStringLiteral("all");
    ASSERT_EQ(exportMetadata(request).reports.size(), 1u);
    std::string all = textOf(reports / "all.txt");
    size_t headers = 0;
    for (size_t at = all.find("Image: "); at != std::string::npos; at = all.find("Image: ", at + 1))
        ++headers;
    // plain.jpg gets a header even without EXIF, and below/a.jpg stays out since subfolders was
    // not set.
    EXPECT_EQ(headers, 2u) << "a.jpg and plain.jpg of the folder alone";

    // singleReport stays set from above, so this run again writes one file.
    request.kind = MetadataKind::Iptc;
    request.subfolders = true;
    request.singleName = QStringLiteral("iptc");
    ASSERT_EQ(exportMetadata(request).reports.size(), 1u);
    const std::string iptc = textOf(reports / "iptc.txt");
    EXPECT_NE(iptc.find("90\t城市\t\t\tParis\r\n"), std::string::npos) << iptc;
    EXPECT_EQ(iptc.find("plain.jpg"), std::string::npos);
}

} // namespace

} // namespace zel::browser
