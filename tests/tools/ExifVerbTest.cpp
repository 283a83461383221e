// `zeldrive exif FILE 0xTAG=VALUE`: an edit through the properties sheet's function changes the
// edited tag and nothing else that exiftool reads, maker notes included, on every camera sample.
#include "support/TestSupport.h"

#include "base/ChildProcess.h"
#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zel {

namespace {

// The camera files of the samples: each has a maker note.
const char* const cameraFiles[]
    = {"Canon_PowerShot_S40.jpg", "Fujifilm_FinePix6900ZOOM.jpg", "Konica_Minolta_DiMAGE_Z3.jpg",
        "Nikon_D70.jpg", "Olympus_C8080WZ.jpg", "Panasonic_DMC-FZ30.jpg", "Ricoh_Caplio_RR330.jpg",
        "Samsung_Digimax_i50_MP3.jpg", "Sony_HDR-HC3.jpg", "nikon-e950.jpg", "sanyo-vpcg250.jpg"};

struct Edit
{
    const char* name;
    const char* assignment;
    const char* changed; // the line of exiftool -a -G1 -s that the edit makes
    const char* shown; // the line that zeldrive then prints
};

// Text longer than any sample's model (it moves behind the block), a fraction and a number
// (a colour space that the tables do not name).
const Edit edits[] = {
    {"Ascii", "0x0110=A model name longer than the one the camera wrote",
        "[IFD0]          Model                           : A model name longer than the one the "
        "camera wrote",
        "0110|Camera Model|A model name longer than the one the camera wrote"},
    {"Rational", "0x011A=700/2", "[IFD0]          XResolution                     : 350",
        "011A|Horizontal Resolution|350 dpInch"},
    {"Short", "0xA001=2", "[ExifIFD]       ColorSpace                      : Adobe RGB",
        "A001|Color Space Information|Unknown"},
};

void PrintTo(const Edit& edit, std::ostream* out)
{
    *out << edit.assignment;
}

// What exiftool lists of a file, in its order, without the file system's fields and the values
// it derives from others.
std::vector<std::string> listing(const std::filesystem::path& file)
{
    const std::string text
        = test::textOf(test::judge("exiftool", {"-a", "-G1", "-s", file.string()}));
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        if (!line.starts_with("[System]") && !line.starts_with("[Composite]"))
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

using EditCase = std::tuple<const char*, Edit>;

class ExifVerb : public testing::TestWithParam<EditCase>
{
};

} // namespace

TEST_P(ExifVerb, ExiftoolSeesOnlyTheEditedTagChange)
{
    const auto& [name, edit] = GetParam();
    const auto source = test::sample(std::string("exif/") + name);
    if (source.empty())
        GTEST_SKIP() << "no sample " << name;
    test::ScratchFolder folder;
    const auto file = folder.write("edit.jpg", asBytes(readFile(source).value()));
    const auto before = listing(file);

    const auto printed = runChildChecked({ZELDRIVE, {"exif", file.string(), edit.assignment}});
    ASSERT_TRUE(printed) << printed.message();
    EXPECT_NE(test::textOf(*printed).find(std::string("\n") + edit.shown), std::string::npos)
        << test::textOf(*printed);

    // The same lines in the same order, the edited one changed, no warning added.
    const auto after = listing(file);
    ASSERT_EQ(after.size(), before.size()) << testing::PrintToString(after);
    std::vector<std::string> changed;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changed.push_back(after[i]);
    EXPECT_EQ(changed, std::vector<std::string>{edit.changed});
}

INSTANTIATE_TEST_SUITE_P(Samples, ExifVerb,
    testing::Combine(testing::ValuesIn(cameraFiles), testing::ValuesIn(edits)),
    [](const testing::TestParamInfo<EditCase>& info) {
        std::string name = std::get<0>(info.param);
        name = name.substr(0, name.find('.'));
        std::replace(name.begin(), name.end(), '-', '_');
        return name + "_" + std::get<1>(info.param).name;
    });

TEST(ExifVerb, RefusesWhatItCannotWrite)
{
    const auto source = test::sample("exif/Canon_PowerShot_S40.jpg");
    if (source.empty())
        GTEST_SKIP();
    test::ScratchFolder folder;
    const auto file = folder.write("edit.jpg", asBytes(readFile(source).value()));
    const ByteBuffer original = readFile(file).value();
    for (const char* assignment : {"Model=x", "0x0110", "0xBEEF=1", "0x829D=f/2.8", "0x011A=1/0"}) {
        EXPECT_FALSE(runChildChecked({ZELDRIVE, {"exif", file.string(), assignment}}))
            << assignment;
        EXPECT_EQ(readFile(file).value(), original) << assignment;
    }
}

} // namespace zel
