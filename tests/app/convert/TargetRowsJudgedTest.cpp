// Every picture target row that this build writes, one test case a row: a photograph converted by
// the row is read back by the row's outside judge and by our own loader, and both pictures must
// match the photograph within the row's tolerance. A row with no outside reader says so, and is
// read back by our own loader only. Then real files, samples and files that outside programs
// make, read by our loader as their judge reads them.
#include "convert/Conversion.h"
#include "convert/Loader.h"
#include "convert/OptionalReaders.h"
#include "convert/OptionsFromSettings.h"
#include "convert/WriterJudges.h"
#include "convert/WriterTable.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"
#include "base/Text.h"
#include "magick/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace zel::convert {

namespace {

namespace fs = std::filesystem;

constexpr int photoWidth = 48;
constexpr int photoHeight = 32;

// Coders whose files ImageMagick writes and reads without loss.
const std::set<std::string> losslessCoders{"PNG", "PPM", "PNM", "TIFF", "BMP3", "TGA", "MIFF",
    "SGI", "SUN", "PCX", "PSD", "XWD", "VIFF", "AVS", "PTIF", "ICB", "VST", "FITS", "DPX"};

// Formats of our own writers that keep every sample.
const std::set<std::string> losslessExtensions{".xwd", ".sir"};

// The row's judge, with ImageMagick's real convert (a stand-in may stand before it on PATH).
std::optional<WriterJudge> judgeFor(const WriterRow& row)
{
    auto judge = judgeOf(row, photoWidth, photoHeight);
    if (judge && judge->program == "convert")
        judge->program = test::convertProgram();
    return judge;
}

// The photograph: a camera's picture reduced to a small size.
fs::path photograph(const test::ScratchFolder& folder)
{
    const auto path = folder / "photo.png";
    const auto camera = test::sample("exif/Canon_PowerShot_S40.jpg");
    if (camera.empty()) {
        // Without the samples: smooth colours, as a photograph has.
        test::judge(test::convertProgram(),
            {"-size", std::to_string(photoHeight) + "x" + std::to_string(photoWidth),
                "gradient:orange-navy", "-rotate", "90", "-depth", "8", "PNG24:" + path.string()});
    } else {
        test::judge(test::convertProgram(),
            {camera.string(), "-resize",
                std::to_string(photoWidth) + "x" + std::to_string(photoHeight) + "!", "-depth", "8",
                "-strip", "PNG24:" + path.string()});
    }
    return path;
}

// The root mean square difference of two pictures in 0..1, both at the photograph's size and
// without transparency; a grey or black and white second picture is compared in grey.
double rmse(const fs::path& first, const fs::path& second)
{
    const std::string type(asText(asBytes(test::judge(
        test::convertProgram(), {second.string() + "[0]", "-format", "%[type]", "info:"}))));
    const bool grey
        = type.find("Gray") != std::string::npos || type.find("Bilevel") != std::string::npos;
    const std::string size = std::to_string(photoWidth) + "x" + std::to_string(photoHeight) + "!";
    std::vector<std::string> arguments{"(", first.string() + "[0]", "-resize", size, ")", "(",
        second.string() + "[0]", "-resize", size, ")", "-alpha", "off"};
    if (grey)
        arguments.insert(arguments.end(), {"-colorspace", "Gray"});
    arguments.insert(
        arguments.end(), {"-metric", "RMSE", "-compare", "-format", "%[distortion]", "info:"});
    const std::string text(asText(asBytes(test::judge(test::convertProgram(), arguments))));
    return std::atof(text.c_str());
}

// The colours a picture holds, up to a few hundred.
int coloursOf(const fs::path& picture)
{
    const std::string text(asText(asBytes(test::judge(
        test::convertProgram(), {picture.string() + "[0]", "-format", "%k", "info:"}))));
    return std::atoi(text.c_str());
}

// How far a picture read back may lie from the photograph (root mean square, 0..1): lossless rows
// not at all; lossy ones a little; a palette of a few colours or a fixed size more; black and white
// most.
double toleranceOf(const WriterRow& row, const fs::path& drawn)
{
    const bool exact = (row.writer == WriterKind::Png || losslessCoders.contains(row.coder)
                           || (row.writer == WriterKind::Registered
                               && losslessExtensions.contains(row.extension)))
        && row.width == 0 && row.colours == 0;
    if (exact)
        return 0.0;
    const int colours = coloursOf(drawn);
    if (colours <= 2)
        return 0.7; // little more than "a picture": the two readers' agreement is the real test
    if (colours <= 256 || row.width > 0)
        return 0.35;
    return 0.12;
}

// Rows whose written file two readers disagree on, or that lie further from the photograph than
// their kind allows; open faults, named so that the table shows them.
const std::map<std::string, std::string> openFaults{};

// Rows that hold something other than the photograph's pixels (traced lines, letters, the two
// bytes of a potential side by side): read back only.
const std::set<std::string> notPhotographs{".dxf", ".txt", ".pot"};

// Rows whose files our loader does not read back (pixels without a header, which leave their
// size untold, OTA bitmaps, HDF rasters and fax files): their outside judge alone reads them.
const std::set<std::string> judgedAlone{".gry", ".hdf", ".iax", ".ota", ".rgb", ".sff"};

// A test case's name: letters and digits, the rest underscores.
std::string caseName(std::string name)
{
    for (char& letter : name)
        if (!std::isalnum(static_cast<unsigned char>(letter)))
            letter = '_';
    return name;
}

// Words with every "PHOTO" and "FILE" replaced by the paths they stand for.
std::vector<std::string> substituted(
    const std::vector<std::string>& words, const fs::path& photo, const fs::path& file)
{
    std::vector<std::string> result;
    for (std::string word : words) {
        for (const auto& [mark, path] : {std::pair{"PHOTO", photo}, std::pair{"FILE", file}})
            for (size_t at = word.find(mark); at != std::string::npos;
                 at = word.find(mark, at + path.string().size()))
                word.replace(at, std::strlen(mark), path.string());
        result.push_back(word);
    }
    return result;
}

struct RowCase
{
    int index;
    std::string name;
};

std::vector<RowCase> availableRows()
{
    registerOptionalReaders();
    std::vector<RowCase> cases;
    const auto rows = core::targetRows(Category::Images);
    for (size_t index = 0; index < rows.size(); ++index) {
        const WriterRow row = writerFor(rows[index]);
        if (row.writer == WriterKind::Unavailable || row.frames
            || row.writer == WriterKind::Digifax)
            continue;
        cases.push_back(
            {int(index), caseName(std::to_string(index) + "_" + row.extension.substr(1))});
    }
    return cases;
}

void PrintTo(const RowCase& row, std::ostream* out)
{
    *out << row.name;
}

class TargetRowRoundTrip : public testing::TestWithParam<RowCase>
{
};

} // namespace

TEST_P(TargetRowRoundTrip, TheJudgeAndOurLoaderReadThePhotographBack)
{
    registerOptionalReaders();
    const auto rows = core::targetRows(Category::Images);
    const WriterRow row = writerFor(rows[size_t(GetParam().index)]);
    const test::ScratchFolder folder;
    const auto photo = photograph(folder);
    const test::ScratchFolder out;
    DefaultAnswers answers;
    auto outcomes = convertSelection(
        {.targetRow = GetParam().index, .folder = out.path(), .files = {photo}}, answers, answers);
    ASSERT_EQ(outcomes.size(), 1u);
    if (outcomes[0].state == FileState::Failed
        && (row.extension == ".jpm" || row.extension == ".ecw"))
        GTEST_SKIP() << "written by an optional module or program that is not installed: "
                     << outcomes[0].reason;
    ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
    ASSERT_EQ(outcomes[0].written.size(), 1u);
    const fs::path written = outcomes[0].written[0];

    if (openFaults.contains(row.extension))
        GTEST_SKIP() << "open fault: " << openFaults.at(row.extension);

    const auto judge = judgeFor(row);
    ASSERT_TRUE(judge) << "no judge is named for " << row.extension;
    if (!judge->program.empty() && judge->arguments.empty())
        GTEST_SKIP() << judge->program << " judges the row in a test of its own";
    std::optional<fs::path> judged;
    if (!judge->program.empty()) {
        const auto arguments = substituted(judge->arguments, photo, written);
        judged = folder.write(
            "judged." + asciiLower(judge->coder), asBytes(test::judge(judge->program, arguments)));
        if (!notPhotographs.contains(row.extension)) {
            EXPECT_LE(rmse(photo, *judged), toleranceOf(row, *judged))
                << "judged by " << judge->program;
        }
    }
    // Pixels without a header are read at the photograph's size, as the user would give it.
    auto ours = loadPicture(written, {.rawWidth = photoWidth, .rawHeight = photoHeight});
    if (!ours) {
        EXPECT_TRUE(judged) << ours.message();
        EXPECT_TRUE(judgedAlone.contains(row.extension)) << ours.message();
        return;
    }
    const auto back = folder / "ours.png";
    ASSERT_TRUE(ours->image.writeFile(back, {.coder = "PNG"}));
    if (notPhotographs.contains(row.extension))
        return;
    if (judged) {
        // The same file through two readers: the same picture.
        // Fixed sizes are scaled down for the comparison, which blurs the two a little apart.
        EXPECT_LE(rmse(*judged, back), toleranceOf(row, back) == 0.0 ? 0.0 : 0.05)
            << "read back by " << ours->reader << ", judged by " << judge->program;
    } else {
        EXPECT_LE(rmse(photo, back), toleranceOf(row, back))
            << "read back by " << ours->reader << " only";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TargetRowRoundTrip, testing::ValuesIn(availableRows()),
    [](const auto& info) { return info.param.name; });

} // namespace zel::convert

namespace zel::convert {

namespace {

// A real file: a sample, or one that an outside program makes from the photograph ("PHOTO" and
// "FILE" stand for the two); read by our loader and by its judge, which writes PNM or PNG.
struct RealFile
{
    std::string name;
    std::string sample; // under the samples folder; empty: made
    std::vector<std::string> make; // the maker and its arguments
    WriterJudge judge;
    double tolerance = 0; // root mean square, 0..1
};

void PrintTo(const RealFile& file, std::ostream* out)
{
    *out << file.name;
}

class RealFileReads : public testing::TestWithParam<RealFile>
{
};

} // namespace

TEST_P(RealFileReads, OurLoaderReadsWhatTheJudgeReads)
{
    registerOptionalReaders();
    const RealFile& real = GetParam();
    const test::ScratchFolder folder;
    const auto photo = photograph(folder);
    fs::path file = real.sample.empty() ? folder / real.name : test::sample(real.sample);
    if (file.empty())
        GTEST_SKIP() << "the sample is not here";
    if (real.sample.empty()) {
        const auto words = substituted(real.make, photo, file);
        const ByteBuffer written
            = test::judge(words[0], std::vector<std::string>(words.begin() + 1, words.end()));
        if (!fs::exists(file))
            folder.write(real.name, asBytes(written));
    }
    const auto judgeWords = substituted(real.judge.arguments, photo, file);
    const auto judged = folder.write(real.judge.coder == "PNG" ? "judged.png" : "judged.pnm",
        asBytes(test::judge(real.judge.program, judgeWords)));
    auto ours = loadPicture(file, {.rawWidth = photoWidth, .rawHeight = photoHeight});
    ASSERT_TRUE(ours) << ours.message();
    const auto back = folder / "ours.png";
    ASSERT_TRUE(ours->image.writeFile(back, {.coder = "PNG"}));
    EXPECT_LE(rmse(judged, back), real.tolerance)
        << "read by " << ours->reader << ", judged by " << real.judge.program;
}

INSTANTIATE_TEST_SUITE_P(Files, RealFileReads,
    testing::Values(
        // The standard's own decoding of its restart-marker streams is its test8.ppm.
        RealFile{"restart_lines", "jpegls/test8_ilv_none_rm_7.jls", {},
            {test::convertProgram(), {test::sample("jpegls/test8.ppm").string(), "PNM:-"}}},
        RealFile{"restart_pixels", "jpegls/test8_ilv_sample_rm_7.jls", {},
            {test::convertProgram(), {test::sample("jpegls/test8.ppm").string(), "PNM:-"}}},
        RealFile{"colour_transform", "jpegls/banny-hp1.jls", {},
            {"ffmpeg", {"-v", "error", "-i", "FILE", "-f", "image2pipe", "-c:v", "ppm", "-"}}},
        RealFile{"nitf.ntf", "", {"gdal_translate", "-q", "-of", "NITF", "PHOTO", "FILE"},
            {"gdal_translate", {"-q", "-of", "PNG", "FILE", "/vsistdout/"}, "PNG"}},
        RealFile{"page.djvu", "", {"sh", "-c", "pngtopnm PHOTO > PHOTO.ppm && c44 PHOTO.ppm FILE"},
            {"ddjvu", {"-format=ppm", "FILE", "-"}}},
        RealFile{"gem.img", "",
            {"sh", "-c", "pngtopnm PHOTO | ppmtopgm | pgmtopbm -threshold | pbmtogem"},
            {"gemtopnm", {"FILE"}}},
        RealFile{"interleaf.img", "", {"sh", "-c", "pngtopnm PHOTO | ppmtoleaf 2>/dev/null"},
            {"leaftoppm", {"FILE"}}},
        RealFile{"degas.pi1", "",
            {"sh", "-c",
                "pngtopnm PHOTO | pnmscale -width 320 -height 200 | pnmquant 16 2>/dev/null | "
                "ppmtopi1"},
            // The palette's eight levels a channel are spread to bytes by our own formula.
            {"pi1toppm", {"FILE"}}, 0.08},
        RealFile{"neochrome.neo", "",
            {"sh", "-c",
                "pngtopnm PHOTO | pnmscale -width 320 -height 200 | pnmquant 16 2>/dev/null | "
                "ppmtoneo > FILE"},
            // Eight levels a channel, rounded to bytes in our picture.
            {"neotoppm", {"FILE"}}, 0.02},
        // A TrueColor picture in a DirectColor visual without a colour map.
        RealFile{
            "magick.xwd", "", {"convert", "PHOTO", "XWD:FILE"}, {"convert", {"XWD:FILE", "PNM:-"}}},
        RealFile{"netpbm.fts", "", {"sh", "-c", "pngtopnm PHOTO | pnmtofits > FILE"},
            {"fitstopnm", {"FILE"}}},
        // netpbm's own reader is a sample off; the photograph is the answer.
        RealFile{"netpbm.sir", "", {"sh", "-c", "pngtopnm PHOTO | pnmtosir > FILE"},
            {"pngtopnm", {"PHOTO"}}},
        // Raw samples, read at the photograph's size: planes of 4:2:0, and 4:2:2 in pairs.
        RealFile{"planes.yuv", "",
            {"ffmpeg", "-v", "error", "-i", "PHOTO", "-f", "rawvideo", "-pix_fmt", "yuv420p",
                "FILE"},
            {"ffmpeg",
                {"-v", "error", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "48x32", "-i",
                    "FILE", "-f", "image2pipe", "-c:v", "ppm", "-"}},
            0.01},
        RealFile{"pairs.yuv", "",
            {"ffmpeg", "-v", "error", "-i", "PHOTO", "-f", "rawvideo", "-pix_fmt", "uyvy422",
                "FILE"},
            {"ffmpeg",
                {"-v", "error", "-f", "rawvideo", "-pix_fmt", "uyvy422", "-s", "48x32", "-i",
                    "FILE", "-f", "image2pipe", "-c:v", "ppm", "-"}},
            0.01}),
    [](const auto& info) { return caseName(info.param.name); });

// Common formats under the names of the programs that wrote them: ImageMagick writes each under
// its own coder's name and judges it so, and our loader must know it by the extension alone.
std::vector<RealFile> renamedFormats()
{
    struct Renamed
    {
        std::string extension;
        std::string coder;
        std::vector<std::string> options;
    };
    std::vector<Renamed> renamed{{".rl4", "BMP3", {"-colors", "16", "-compress", "RLE"}},
        {".rl8", "BMP3", {"-colors", "200", "-compress", "RLE"}}, {".cov", "PSD", {}},
        {".e4e", "PSD", {}}, {".org", "PSD", {}}, {".pdd", "PSD", {}}, {".iris", "SGI", {}},
        {".rs", "SUN", {}}, {".eif", "TIFF", {}}, {".ond", "TIFF", {}}, {".bm", "XBM", {}},
        {".x11", "XWD", {}}, {".pxm", "PPM", {}}, {".rppm", "PPM", {}}, {".rpgm", "PGM", {}},
        {".rpbm", "PBM", {}}, {".rpnm", "PNM", {}}, {".pcj", "PCX", {}}, {".tpi", "TGA", {}},
        {".jpx", "JP2", {}}, {".v", "VIPS", {}}, {".vif", "VIFF", {}}, {".fpr", "PNG", {}},
        {".opf", "PNG", {}}, {".bpr", "GIF", {}}, {".gnm", "GIF", {}}};
    for (const char* bitmap :
        {".640", ".800", ".bkg", ".cfx", ".cfy", ".dta", ".mkh", ".pok", ".rif", ".sav", ".sbj",
            ".std", ".stp", ".tbn", ".wzl", ".atp", ".clk", ".dft", ".mix"})
        renamed.push_back({bitmap, "BMP3", {}});
    for (const char* jpeg :
        {".crd", ".dmt", ".fh11", ".jfi", ".sda", ".tifx", ".tl", ".zif", ".zpg"})
        renamed.push_back({jpeg, "JPEG", {}});
    std::vector<RealFile> files;
    for (const Renamed& each : renamed) {
        std::vector<std::string> make{test::convertProgram(), "PHOTO"};
        make.insert(make.end(), each.options.begin(), each.options.end());
        make.push_back(each.coder + ":FILE");
        files.push_back({"renamed" + each.extension, "", make,
            {test::convertProgram(), {each.coder + ":FILE[0]", "PNM:-"}}});
    }
    return files;
}

INSTANTIATE_TEST_SUITE_P(Renamed, RealFileReads, testing::ValuesIn(renamedFormats()),
    [](const auto& info) { return caseName(info.param.name); });

// Formats that an outside program reads under an extension of theirs.
INSTANTIATE_TEST_SUITE_P(OutsideReaders, RealFileReads,
    testing::Values(
        RealFile{"thumbnail.p7", "", {"sh", "-c", "pngtopnm PHOTO | pamtoxvmini > FILE"},
            {"xvminitoppm", {"FILE"}}},
        RealFile{"bilevel.wap", "", {test::convertProgram(), "PHOTO", "-monochrome", "WBMP:FILE"},
            {"wbmptopbm", {"FILE"}}},
        // A planetary data system label of six 96-byte records, then the grey pixels.
        RealFile{"planet.pds", "",
            {"sh", "-c",
                "printf 'PDS_VERSION_ID = PDS3\\r\\nRECORD_TYPE = FIXED_LENGTH\\r\\n"
                "RECORD_BYTES = 96\\r\\nFILE_RECORDS = 70\\r\\nLABEL_RECORDS = 6\\r\\n"
                "^IMAGE = 7\\r\\nOBJECT = IMAGE\\r\\nLINES = 64\\r\\nLINE_SAMPLES = 96\\r\\n"
                "SAMPLE_TYPE = UNSIGNED_INTEGER\\r\\nSAMPLE_BITS = 8\\r\\nBANDS = 1\\r\\n"
                "END_OBJECT = IMAGE\\r\\nEND\\r\\n' > FILE && truncate -s 576 FILE && "
                "convert PHOTO -resize '96x64!' -colorspace gray -depth 8 GRAY:- >> FILE"},
            {"gdal_translate", {"-q", "-of", "PNG", "FILE", "/vsistdout/"}, "PNG"}}),
    [](const auto& info) { return caseName(info.param.name); });

// A DPX picture whose samples are not said to be linear light keeps its levels in every format
// it is converted to, as ffmpeg reads it (ImageMagick calls them linear and brightens them).
TEST(DpxSource, ConvertsInTheLevelsItStores)
{
    const test::ScratchFolder folder;
    const auto photo = photograph(folder);
    const auto dpx = folder / "scan.dpx";
    test::judge(test::convertProgram(), {photo.string(), "DPX:" + dpx.string()});
    const auto judged = folder.write("judged.ppm",
        asBytes(test::judge("ffmpeg",
            {"-v", "error", "-i", dpx.string(), "-f", "image2pipe", "-c:v", "ppm", "-"})));
    const test::ScratchFolder out;
    DefaultAnswers answers;
    const auto outcomes = convertSelection(
        {.targetRow = targetRowFor(Category::Images, ".ppm"), .folder = out.path(), .files = {dpx}},
        answers, answers);
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
    EXPECT_LE(rmse(judged, outcomes[0].written.at(0)), 0.0);
}

// ImageMagick writes 4:2:2 pairs of an odd width whole, a pixel more than the picture holds.
TEST(YuvSource, AnOddWidthInWholePairsReadsAtItsSize)
{
    const test::ScratchFolder folder;
    const auto photo = photograph(folder);
    const auto odd = folder / "odd.png";
    test::judge(
        test::convertProgram(), {photo.string(), "-crop", "47x31+0+0", "+repage", odd.string()});
    const auto yuv = folder / "odd.yuv";
    test::judge(test::convertProgram(), {odd.string(), "UYVY:" + yuv.string()});
    auto ours = loadPicture(yuv, {.rawWidth = 47, .rawHeight = 31});
    ASSERT_TRUE(ours) << ours.message();
    const auto back = folder / "ours.png";
    ASSERT_TRUE(ours->image.writeFile(back, {.coder = "PNG"}));
    EXPECT_LE(rmse(odd, back), 0.05);
}

} // namespace zel::convert
