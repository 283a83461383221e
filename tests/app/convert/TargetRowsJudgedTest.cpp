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

// A picture's width and height, "48x32".
std::string sizeOf(const fs::path& picture)
{
    return std::string(asText(asBytes(test::judge(
        test::convertProgram(), {picture.string() + "[0]", "-format", "%wx%h", "info:"}))));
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
    // Formats that no reader here takes: TargetRowSources decodes their layout.
    if (row.extension == ".epson" || row.extension == ".sfi" || row.extension == ".pcl"
        || row.extension == ".cip")
        GTEST_SKIP() << "read back by its layout in TargetRowSources";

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
    EXPECT_EQ(sizeOf(back), sizeOf(judged)) << "read by " << ours->reader;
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
        // FITS rows are drawn from the bottom up, as GDAL, FFmpeg and ImageMagick draw them.
        RealFile{"netpbm.fts", "", {"sh", "-c", "pngtopnm PHOTO | pnmtofits > FILE"},
            {"gdal_translate", {"-q", "-of", "PNG", "FILE", "/vsistdout/"}, "PNG"}},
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

// The other pictures among the samples, each with its answer: the conformance streams of JPEG-LS
// with the pictures they encode (near-lossless within its three levels), the cameras' JPEG
// files as ImageMagick reads them, and a Softimage picture with the PNG beside it.
std::vector<RealFile> samplePictures()
{
    const auto answer = [](const std::string& sample) {
        return WriterJudge{test::convertProgram(), {test::sample(sample).string(), "PNM:-"}};
    };
    std::vector<RealFile> files{
        {"t8c0e0", "jpegls/t8c0e0.jls", {}, answer("jpegls/test8.ppm")},
        {"t8c1e0", "jpegls/t8c1e0.jls", {}, answer("jpegls/test8.ppm")},
        {"t8c2e3", "jpegls/t8c2e3.jls", {}, answer("jpegls/test8.ppm"), 3.0 / 255},
        // Twelve-bit samples are widened to sixteen by a shift, the answer by scaling: a level
        // apart.
        {"t16e0", "jpegls/t16e0.jls", {}, answer("jpegls/test16.pgm"), 1.0 / 4096},
        {"softimage", "softimage/4x4-simple-color.pic", {},
            answer("softimage/4x4-simple-color.png")},
    };
    for (const char* camera : {"BlueSquare", "Canon_PowerShot_S40", "Fujifilm_FinePix6900ZOOM",
             "Konica_Minolta_DiMAGE_Z3", "Nikon_D70", "Olympus_C8080WZ", "Panasonic_DMC-FZ30",
             "Ricoh_Caplio_RR330", "Samsung_Digimax_i50_MP3", "Sony_HDR-HC3", "landscape_6",
             "nikon-e950", "sanyo-vpcg250"}) {
        const std::string sample = "exif/" + std::string(camera) + ".jpg";
        files.push_back({camera, sample, {},
            {test::convertProgram(), {"JPEG:" + test::sample(sample).string(), "PNM:-"}}});
    }
    return files;
}

INSTANTIATE_TEST_SUITE_P(Samples, RealFileReads, testing::ValuesIn(samplePictures()),
    [](const auto& info) { return caseName(info.param.name); });

// Common formats under the names of the programs that wrote them, and formats that ImageMagick
// alone writes here: ImageMagick writes each under its own coder's name and judges it so, and our
// loader must know it by the extension alone.
std::vector<RealFile> renamedFormats()
{
    struct Renamed
    {
        std::string coder;
        std::vector<std::string> options;
        std::vector<std::string> extensions;
        double tolerance = 0;
    };
    // Fax pages are scaled down to the photograph's size for the comparison, which blurs the two
    // pictures a little apart (their sizes are compared apart).
    constexpr double page = 0.05;
    const std::vector<Renamed> renamed{
        {"BMP3", {"-colors", "16", "-compress", "RLE"}, {".rl4"}},
        {"BMP3", {"-colors", "200", "-compress", "RLE"}, {".rl8"}},
        {"BMP3", {},
            {".640", ".800", ".bkg", ".cfx", ".cfy", ".dta", ".mkh", ".pok", ".rif", ".sav", ".sbj",
                ".std", ".stp", ".tbn", ".wzl", ".atp", ".clk", ".dft", ".mix", ".2d", ".ace",
                ".ask", ".bm0", ".bm1", ".bmc", ".bmt", ".bmx", ".bum", ".csk", ".dmp", ".fcs",
                ".hgr", ".ncy", ".psi", ".ptr", ".skb", ".stm", ".tex", ".thb", ".thu", ".tjs",
                ".upi", ".csl", ".des", ".pho", ".thm"}},
        {"JPEG", {},
            {".crd", ".dmt", ".fh11", ".jfi", ".sda", ".tifx", ".tl", ".zif", ".zpg", ".dna",
                ".frm", ".jff", ".jps", ".mph", ".nib", ".psy", ".pxa", ".spf", ".stk", ".til",
                ".wps", ".xp0", ".bif", ".jpe", ".jpeg"}},
        {"PJPEG", {}, {".pjpeg"}},
        {"PSD", {}, {".cov", ".e4e", ".org", ".pdd", ".pts"}},
        {"SGI", {}, {".iris"}},
        {"SUN", {}, {".rs", ".sun"}},
        {"TIFF", {},
            {".eif", ".ond", ".amc", ".cch", ".cfp", ".ef3", ".fmf", ".ftf", ".g3f", ".g3s", ".gam",
                ".gmf", ".gp3", ".lsm", ".mpt", ".uni", ".exf", ".tiff"}},
        {"PTIF", {}, {".ptif"}},
        {"XBM", {}, {".bm"}},
        {"XWD", {}, {".x11"}},
        {"PPM", {}, {".pxm", ".rppm"}},
        {"PGM", {}, {".rpgm"}},
        {"PBM", {}, {".rpbm"}},
        {"PNM", {}, {".rpnm"}},
        {"PCX", {}, {".pcj", ".bmg", ".cdt", ".fcx", ".msk", ".st"}},
        {"TGA", {}, {".tpi", ".afi", ".bpx", ".win"}},
        {"JP2", {}, {".jpx"}},
        {"J2K", {}, {".j2k"}},
        {"VIPS", {}, {".v"}},
        {"VIFF", {}, {".vif", ".viff"}},
        {"PNG", {}, {".fpr", ".opf", ".car", ".skn"}},
        {"GIF", {}, {".bpr", ".gnm", ".mgg"}},
        {"FAX", {}, {".301", ".brk", ".brt", ".ezf", ".ica", ".wpf"}, page},
        {"ART", {}, {".bsg", ".pcp"}},
        {"FITS", {}, {".arf"}},
        {"MIFF", {}, {".miff"}},
        {"PICT", {}, {".pict"}},
        {"PGX", {}, {".pgx"}},
        {"CALS", {}, {".cal"}},
        // Slow-scan television: six bits a sample, which the reader brings to full range.
        {"HRZ", {}, {".hrz"}},
        // AVS, which ImageMagick would take for its screen coder "X" by the extension.
        {"AVS", {}, {".x"}},
    };
    std::vector<RealFile> files;
    for (const Renamed& each : renamed) {
        for (const std::string& extension : each.extensions) {
            std::vector<std::string> make{test::convertProgram(), "PHOTO"};
            make.insert(make.end(), each.options.begin(), each.options.end());
            make.push_back(each.coder + ":FILE");
            // ImageMagick reads a TGA's rows in their stored order, whichever corner the header
            // names for the first; netpbm puts them in their place.
            const WriterJudge judge = each.coder == "TGA"
                ? WriterJudge{"tgatoppm", {"FILE"}}
                : WriterJudge{test::convertProgram(), {each.coder + ":FILE[0]", "PNM:-"}};
            files.push_back({"renamed" + extension, "", make, judge, each.tolerance});
        }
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

// Formats that we read and do not write, made from the photograph by an outside writer and judged
// by the reader of the same program (or, where it has none, by ImageMagick).
std::vector<RealFile> outsideWriters()
{
    struct Made
    {
        std::string name;
        std::string pipeline; // from the photograph as PNM on standard input to FILE
        std::vector<std::string> judge;
        double tolerance = 0;
    };
    // Pages and screens of another size than the photograph's are scaled to it for the
    // comparison, which blurs the two pictures a little apart (their sizes are compared apart).
    constexpr double page = 0.05;
    const std::string grey = "ppmtopgm | ";
    const std::string bilevel = "ppmtopgm | pgmtopbm -threshold | ";
    const std::vector<Made> netpbm{
        {"netpbm.pfm", "pamtopfm", {"pfmtopam", "FILE"}},
        {"netpbm.fits", grey + "pamtofits",
            {"ffmpeg", "-v", "error", "-i", "FILE", "-f", "image2pipe", "-c:v", "ppm", "-"}},
        {"netpbm.g3", bilevel + "pbmtog3", {"g3topbm", "FILE"}, page},
        {"netpbm.icon", bilevel + "pbmtosunicon", {"sunicontopnm", "FILE"}},
        {"netpbm.ybm", bilevel + "pbmtoybm", {"ybmtopbm", "FILE"}},
        {"netpbm.escp", bilevel + "pbmtoescp2", {"escp2topbm", "FILE"}, page},
        {"netpbm.pnt", bilevel + "pbmtomacp", {"macptopbm", "FILE"}, page},
        {"netpbm.fs", grey + "pgmtofs", {"fstopgm", "FILE"}},
        {"netpbm.lispm", grey + "pgmtolispm", {"lispmtopgm", "FILE"}},
        {"netpbm.sld", "ppmtoacad", {"sldtoppm", "FILE"}},
        {"netpbm.j2k", "pamtojpeg2k", {"jpeg2ktopam", "FILE"}},
        {"netpbm.bbm", "ppmtoilbm", {"ilbmtoppm", "FILE"}},
        {"netpbm.srf", "pamtosrf", {"srftopam", "FILE"}},
        // netpbm has no PICT reader here.
        {"netpbm.pict", "pnmquant 256 2>/dev/null | ppmtopict",
            {test::convertProgram(), "PICT:FILE", "PNM:-"}},
    };
    std::vector<RealFile> files;
    for (const Made& each : netpbm)
        files.push_back(
            {each.name, "", {"sh", "-c", "pngtopnm PHOTO | " + each.pipeline + " > FILE"},
                {each.judge[0], std::vector<std::string>(each.judge.begin() + 1, each.judge.end())},
                each.tolerance});
    // A font of one character, the picture, with its metrics beside it.
    files.push_back({"netpbm.pk", "",
        {"sh", "-c",
            "pngtopnm PHOTO | " + bilevel + "cat > FILE.pbm && pbmtopk FILE FILE.tfm 300 FILE.pbm"},
        {"pktopbm", {"FILE", "-"}}});
    const WriterJudge gdal{"gdal_translate", {"-q", "-of", "PNG", "FILE", "/vsistdout/"}, "PNG"};
    for (const auto& [name, driver] : std::vector<std::pair<std::string, std::string>>{
             {"gdal.bil", "EHdr"}, {"gdal.nitf", "NITF"}})
        files.push_back({name, "", {"gdal_translate", "-q", "-of", driver, "PHOTO", "FILE"}, gdal});
    // A grid of heights, and elevation cells, which hold one band.
    files.push_back({"gdal.asc", "",
        {"sh", "-c",
            test::convertProgram() + " PHOTO -colorspace gray PNG:FILE.png && "
                + "gdal_translate -q -of AAIGrid FILE.png FILE"},
        gdal});
    for (const char* name : {"gdal.dt0", "gdal.dt1", "gdal.dhm"})
        files.push_back({name, "",
            {"gdal_translate", "-q", "-of", "DTED", "-b", "1", "-a_srs", "EPSG:4326", "-a_ullr",
                "0", "1", "1", "0", "-outsize", "121", "121", "PHOTO", "FILE"},
            gdal});
    // Heights of 16 bits whose values all lie within bytes, kept as they are.
    files.push_back({"gdal.bt", "",
        {"gdal_translate", "-q", "-of", "BT", "-ot", "Int16", "-b", "1", "PHOTO", "FILE"},
        {"gdal_translate", {"-q", "-ot", "Byte", "-of", "PNG", "FILE", "/vsistdout/"}, "PNG"}});
    // VICAR, which must not be taken for the VIC-20 pictures of the same extension, and CALS.
    for (const auto& [name, driver] : std::vector<std::pair<std::string, std::string>>{
             {"gdal.vic", "VICAR"}, {"gdal.cal", "CALS"}})
        files.push_back(
            {name, "", {"gdal_translate", "-q", "-of", driver, "-b", "1", "PHOTO", "FILE"},
                {test::convertProgram(), {driver + ":FILE", "PNM:-"}}});
    // Run-length true colour, whose bytes are blue, green, red as in the standard type (netpbm's
    // rasttopnm reads it so too).
    files.push_back({"ffmpeg.sun", "",
        {"ffmpeg", "-v", "error", "-i", "PHOTO", "-c:v", "sunrast", "-f", "image2", "FILE"},
        {"ffmpeg", {"-v", "error", "-i", "FILE", "-f", "image2pipe", "-c:v", "ppm", "-"}}});
    // Pages that Ghostscript writes from netpbm's PostScript, and draws on a transparent page; an
    // encapsulated one is cut to its bounding box.
    for (const auto& [name, device] : std::vector<std::pair<std::string, std::string>>{
             {"ghostscript.ps2", "ps2write"}, {"ghostscript.ps3", "ps2write"},
             {"ghostscript.ai", "pdfwrite"}, {"ghostscript.epi", "eps2write"}}) {
        std::vector<std::string> draw{"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-r150",
            "-sDEVICE=pngalpha", "-sOutputFile=-", "FILE"};
        if (device == "eps2write")
            draw.insert(draw.begin(), "-dEPSCrop");
        files.push_back({name, "",
            {"sh", "-c",
                "pngtopnm PHOTO | pnmtops -nocenter 2>/dev/null | gs -q -dSAFER -dBATCH "
                "-dNOPAUSE -sDEVICE="
                    + device + " -sOutputFile=FILE -"},
            {"gs", draw, "PNG"}});
    }
    // A film of one frame: the two decoders turn its YUV into RGB with their own rounding.
    files.push_back({"ffmpeg.roq", "",
        {"ffmpeg", "-v", "error", "-i", "PHOTO", "-r", "30", "-c:v", "roqvideo", "-f", "roq",
            "FILE"},
        {"ffmpeg",
            {"-v", "error", "-i", "FILE", "-frames:v", "1", "-f", "image2pipe", "-c:v", "ppm",
                "-"}},
        0.005});
    // A transport stream, whose first frame is the picture.
    files.push_back({"ffmpeg.ts", "",
        {"ffmpeg", "-v", "error", "-loop", "1", "-i", "PHOTO", "-t", "1", "-r", "25", "-c:v",
            "mpeg2video", "-q:v", "2", "-f", "mpegts", "FILE"},
        {"ffmpeg",
            {"-v", "error", "-i", "FILE", "-frames:v", "1", "-f", "image2pipe", "-c:v", "ppm",
                "-"}}});
    // Pixels without a header, read at the photograph's size; ".rgba" holds three samples a
    // pixel, as its reader takes them. CMYK and YUV are turned into RGB, which the judge rounds to
    // bytes.
    struct Raw
    {
        std::string name;
        std::string coder;
        double tolerance;
    };
    for (const Raw& raw : std::vector<Raw>{{"magick.rgba", "RGB", 0},
             {"magick.cmyk", "CMYK", 1.0 / 255}, {"magick.uyvy", "UYVY", 1.0 / 255}})
        files.push_back(
            {raw.name, "", {test::convertProgram(), "PHOTO", "-depth", "8", raw.coder + ":FILE"},
                {test::convertProgram(),
                    {"-size", std::to_string(photoWidth) + "x" + std::to_string(photoHeight),
                        "-depth", "8", raw.coder + ":FILE", "PNM:-"}},
                raw.tolerance});
    // Half floats in linear light, brought to bytes.
    files.push_back({"ffmpeg.exr", "",
        {"ffmpeg", "-v", "error", "-i", "PHOTO", "-c:v", "exr", "-pix_fmt", "gbrpf32le", "FILE"},
        {"ffmpeg", {"-v", "error", "-i", "FILE", "-f", "image2pipe", "-c:v", "ppm", "-"}}, 0.001});
    return files;
}

INSTANTIATE_TEST_SUITE_P(OutsideWriters, RealFileReads, testing::ValuesIn(outsideWriters()),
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
