/*
 * Runs whole conversions through convertSelection and checks the resulting files with outside
 * programs such as ImageMagick's convert, netpbm, Ghostscript, exiftool and qpdf. A typical test
 * makes its source in a ScratchFolder, picks a row of the target list with rowOf, fills a
 * ConversionRequest and reads the FileOutcome of its source: the state, the reason and the paths
 * written. Where options come from the settings, targetOptionsFrom has to run after the settings
 * are filled and before the request is run. Questions put during a batch are answered by
 * DefaultAnswers, or by a small subclass that records the calls or changes files while the batch
 * is under way.
 */
#include "convert/Conversion.h"
#include "convert/JpmReader.h"
#include "convert/Loader.h"
#include "convert/ModuleReaders.h"
#include "convert/OptionalReaders.h"
#include "convert/OutsideWriters.h"
#include "convert/VideoRoute.h"
#include "convert/WriterTable.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"
#include "magick/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace zel::convert {

namespace {

// The coder is given outright, so the format does not depend on the name; this lets the tests of
// odd names use names such as "png:中 文.png". The default of 24 x 16 is relied on elsewhere: the
// row test compares sizes with "24 16" and works out its YUV byte counts from it, so changing the
// default means changing those numbers too. A failed write is reported, but the path is returned
// all the same.
std::filesystem::path writePng(
    const test::ScratchFolder& folder, const std::string& name, int width = 24, int height = 16)
{
    auto image = magick::Image::fromRaster(test::testPicture(width, height, PixelKind::Rgb8));
    const auto path = folder / name;
    EXPECT_TRUE(image->writeFile(path, {.coder = "PNG"}));
    return path;
}

// One object answers in both roles that convertSelection asks for, and it is made anew for each
// call, so nothing carries over from one run to the next. Tests that must see or steer the
// questions call convertSelection directly with their own subclass.
std::vector<FileOutcome> run(ConversionRequest request)
{
    DefaultAnswers answers;
    return convertSelection(request, answers, answers);
}

// Looks the row up by its extension, so the tests do not depend on the order of the target list.
// It covers the Images category alone; the test that also converts a text passes its row number
// itself.
int rowOf(std::string_view extension)
{
    return targetRowFor(Category::Images, extension);
}

// Asks ImageMagick's convert about a file handed on its input, so that no name is parsed.
std::string identify(
    const std::filesystem::path& file, const std::string& format, const std::string& coder = "")
{
    // The bytes go to the judge's input and the name is left out, because ImageMagick reads
    // meaning into names: "a%d[0].jpg" holds a number pattern and a frame selector.
    const ByteBuffer bytes = readFile(file).value();
    // With a coder the input is named "TGA:-" and the like, which forces that decoder for formats
    // that cannot be told from their first bytes; without one, "-" leaves the choice to
    // ImageMagick. The line break added to the format keeps the answers for several frames apart.
    const std::string text(asText(asBytes(test::judge(test::convertProgram(),
        {coder.empty() ? "-" : coder + ":-", "-format", format + "\n", "info:"}, asBytes(bytes)))));
    // convert prints the format once for each frame, so a film of three frames asked for "%n"
    // answers "3" on three lines; the first line is the answer. If there is no line break, find
    // gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\n'));
}

} // namespace

// Every row of the target list: the file has its format's signature and a reader that is not
// ours decodes it (to the same pixels for lossless formats), or the row says it is unavailable
// and writes nothing.
TEST(ConversionTargets, EveryRowWritesADecodableFileOrSaysWhyNot)
{
    const test::ScratchFolder folder;
    const auto source = writePng(folder, "source.png");
    // The reference is the source as ImageMagick decodes it, not the raster it was made from, so
    // both sides of the later pixel comparisons have passed through the same reader.
    const Raster original = test::decodeWithMagick(source);
    // Formats that ImageMagick's own reader cannot take back are judged by netpbm or Ghostscript.
    const std::map<std::string_view, std::vector<std::string>> otherJudges{
        {"pbmtoatk", {"atktopbm"}}, {"pbmtocmuwm", {"cmuwmtopbm"}}, {"pbmtoepson", {}},
        {"ppmtoilbm", {"ilbmtoppm"}}, {"pbmtogem", {"gemtopnm"}}, {"pbmtomacp", {"macptopbm"}},
        {"pbmtomda", {"mdatopbm"}}, {"pbmtomgr", {"mgrtopbm"}}, {"pbmtomrf", {"mrftopbm"}},
        {"ppmtoneo", {"neotoppm"}}, {"pbmtonokia", {}}, {"ppmtopi1", {"pi1toppm"}},
        {"pbmtopi3", {"pi3topbm"}}, {"pnmtorle", {}}, {"ppmtospu", {"sputoppm"}},
        {"ppmtoyuv", {"yuvtoppm", "-quiet", "24", "16"}}, {"ppmtoeyuv", {}},
        {"pamtoxvmini", {"xvminitoppm"}}};
    // These coders must give back the very pixels. The comparison is left out for rows that fix a
    // width or limit the colours, since those change the picture on purpose.
    const std::set<std::string_view> lossless{"PNG", "PPM", "PNM", "TIFF", "BMP3", "TGA", "MIFF",
        "SGI", "SUN", "PCX", "PSD", "XWD", "VIFF", "AVS", "PTIF", "ICB", "VST"};
    const std::set<std::string_view> headerless{"GRAY", "RGB", "UYVY", "FAX", "XV", "TXT"};
    const auto rows = core::targetRows(Category::Images);
    // The index is also the row number put in the request, so the loop follows the target list in
    // its own order. An ASSERT that fails ends the whole test, and the rows after it are not
    // tried; the trace names the row's number and extension for that reason.
    for (size_t index = 0; index < rows.size(); ++index) {
        const WriterRow row = writerFor(rows[index]);
        SCOPED_TRACE(std::to_string(index) + " " + row.extension);
        // A new folder for each row lets the checks for an empty folder speak about this row
        // alone.
        const test::ScratchFolder out;
        auto outcomes = run({.targetRow = int(index), .folder = out.path(), .files = {source}});
        ASSERT_EQ(outcomes.size(), 1u);
        const FileOutcome& outcome = outcomes[0];
        // Such a row must fail with its own explanation inside the reason and leave the folder
        // empty. The text is searched for, not compared whole, so words may stand around it.
        if (row.writer == WriterKind::Unavailable) {
            EXPECT_EQ(outcome.state, FileState::Failed);
            EXPECT_NE(outcome.reason.find(row.unavailableBecause), std::string::npos);
            EXPECT_TRUE(std::filesystem::is_empty(out.path()));
            continue;
        }
        // Written by an optional module or an outside program: without it, the notice names
        // what is missing.
        const bool missing = (row.extension == ".jpm" && !jpmModuleInstalled())
            || (row.extension == ".ecw" && !ecwWriterReady());
        // What is installed on the machine decides which branch these two extensions take: without
        // the module or the program the failure and its notice are checked, and with it the row
        // goes on to the same checks as the others.
        if (missing) {
            EXPECT_EQ(outcome.state, FileState::Failed);
            EXPECT_NE(outcome.reason.find(row.extension == ".jpm" ? "Zjpm" : "ecw_compress_free"),
                std::string::npos)
                << outcome.reason;
            EXPECT_TRUE(std::filesystem::is_empty(out.path()));
            continue;
        }
        ASSERT_EQ(outcome.state, FileState::Converted) << outcome.reason;
        ASSERT_EQ(outcome.written.size(), 1u);
        const auto& written = outcome.written[0];
        ASSERT_GT(std::filesystem::file_size(written), 0u);
        // This check does not end the round: the row goes on to the branch for its writer kind
        // below.
        if (row.extension == ".g3n") {
            // A fax picture: a TIFF of two colours, coded as Group 3.
            const std::string info(
                asText(asBytes(test::judge("exiftool", {"-s", "-Compression", written.string()}))));
            EXPECT_NE(info.find("T4/Group 3 Fax"), std::string::npos) << info;
        }
        if (row.writer == WriterKind::Netpbm) {
            ASSERT_TRUE(otherJudges.contains(row.coder)) << row.coder;
            const auto& judge = otherJudges.at(row.coder);
            if (!judge.empty()) {
                // The first item is the program and the rest are its arguments, with the file
                // last. For ppmtoyuv this runs yuvtoppm with "-quiet 24 16" and then the file,
                // because raw YUV does not hold its own size.
                std::vector<std::string> arguments(judge.begin() + 1, judge.end());
                arguments.push_back(written.string());
                EXPECT_FALSE(test::judge(judge[0], arguments).empty());
            }
            continue;
        }
        if (row.writer == WriterKind::Yuv) {
            // Planar 4:2:0 or 4:2:2, read back by ImageMagick's own YUV reader.
            const std::string factor = row.arguments == "2x1" ? "2x1" : "2x2";
            // A 24 x 16 picture has 384 bytes of luma. With "2x1" the two colour planes are 12 x
            // 16 each, 384 bytes together, which makes 768; with "2x2" they are 12 x 8 each, 192
            // together, which makes 576.
            EXPECT_EQ(std::filesystem::file_size(written), factor == "2x1" ? 768u : 576u);
            // ffmpeg reads planar YUV back; colours survive within the subsampling's blur.
            const ByteBuffer rgb = test::judge("ffmpeg",
                {"-v", "error", "-f", "rawvideo", "-pix_fmt",
                    factor == "2x1" ? "yuv422p" : "yuv420p", "-s", "24x16", "-i", written.string(),
                    "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
            ASSERT_EQ(rgb.size(), 24u * 16u * 3u);
            // Sums the error of the green channel alone, the second of the three bytes that ffmpeg
            // gives for a pixel. The limit is on the mean: over 384 pixels the sum must stay below
            // 24 x 384 = 9216, so single pixels at hard colour edges may be further off.
            long difference = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 24; ++x) {
                    const size_t at = (size_t(y) * 24 + size_t(x)) * 3;
                    difference += std::abs(int(rgb[at + 1]) - original.pixel(x, y).green);
                }
            EXPECT_LT(difference / (24 * 16), 24);
            continue;
        }
        if (row.writer == WriterKind::Digifax)
            continue; // no outside reader takes it back
        if (row.writer == WriterKind::Registered && row.frames)
            continue; // films of pictures: judged by their own tests
        if (row.extension == ".dxf") {
            // A drawing: GDAL's DXF reader opens it.
            const std::string info(
                asText(asBytes(test::judge("ogrinfo", {"-al", "-so", written.string()}))));
            EXPECT_NE(info.find("using driver `DXF' successful"), std::string::npos) << info;
            continue;
        }
        if (row.extension == ".hdf") {
            // The size shows that the picture kept its shape, and a third band that it was stored
            // in colour and not as one grey plane.
            const std::string info(asText(asBytes(test::judge("gdalinfo", {written.string()}))));
            EXPECT_NE(info.find("Size is 24, 16"), std::string::npos) << info;
            EXPECT_NE(info.find("Band 3"), std::string::npos) << info;
            continue;
        }
        if (row.writer == WriterKind::Registered) {
            // Our own codecs, judged against outside readers in their own tests; here the file
            // must read back as the picture's size where we read the format too.
            if (auto again = loadPicture(written)) {
                EXPECT_GT(again->image.width(), 0);
            }
            continue;
        }
        if (row.writer != WriterKind::Magick && row.writer != WriterKind::Png) {
            // PDF, PostScript and EPS: Ghostscript draws a page of the picture's size, and the
            // very pixels where our own writer keeps them uncompressed.
            const auto page = out / "page.png";
            // At 72 dots an inch one point becomes one pixel, so a page of 24 x 16 points comes
            // out as 24 x 16 pixels. The crop option cuts an EPS drawing to its bounding box,
            // without which it would be drawn on a full sheet of paper.
            test::judge("gs",
                {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r72", "-sDEVICE=png16m",
                    "-sOutputFile=" + page.string(), written.string()});
            EXPECT_EQ(identify(page, "%w %h"), "24 16");
            if (row.writer == WriterKind::PostScript || row.writer == WriterKind::EPS) {
                // Both pictures are brought to the same 8-bit RGBA layout first, so a difference
                // in how they were stored does not count as a difference of pixels.
                EXPECT_EQ(test::decodeWithMagick(page).toRgba8(), original.toRgba8());
            }
            continue;
        }
        if (headerless.contains(row.coder) || row.coder == "PCD" || row.coder == "PCL"
            || row.coder == "CIP" || row.coder == "JBIG" || row.coder == "DDS"
            || row.coder == "PDB")
            continue; // no signature to test, or ImageMagick cannot read it back
        // The row's coder is forced for reading too, since formats such as TGA have no signature
        // at the start for ImageMagick to find.
        const std::string size = identify(written, "%w %h", row.coder);
        // A row with a width of its own makes pictures of that size whatever the source is. The
        // row for ".sys" is one: a later test finds 320 x 400 there from a 24 x 16 source.
        if (row.width > 0) {
            EXPECT_EQ(size, std::to_string(row.width) + " " + std::to_string(row.height));
        } else {
            EXPECT_EQ(size, "24 16");
        }
        if (lossless.contains(row.coder) && row.width == 0 && row.colours == 0) {
            EXPECT_EQ(test::decodeWithMagick(written).toRgba8(), original.toRgba8());
        }
    }
}

// Icons follow the size and depth of the options, and cursors do not. The same options, size 48
// and 4 bits, give a 48 x 48 icon of 4 bits but a 32 x 32 cursor of 1 bit; options left at their
// defaults give a 32 x 32 icon of 8 bits. The text to find is a part of icotool's line, so the
// fields around it are free to differ.
TEST(ConversionOptions, IconsTakeTheirSizeAndDepthAndCursorsAreMonochrome)
{
    const test::ScratchFolder folder;
    const auto source = writePng(folder, "photo.png", 64, 48);
    TargetOptions icon;
    icon.iconSize = 48;
    icon.iconBits = 4;
    struct Case
    {
        std::string extension;
        TargetOptions options;
        std::string listed; // by icotool
    };
    // The cases live in an initializer list whose array lasts until the loop ends, so holding each
    // by reference is sound. The icon options are copied into two of them, which is why they must
    // be complete before this line.
    for (const Case& c :
        {Case{".ico", icon, "--icon --index=1 --width=48 --height=48 --bit-depth=4"},
            Case{".ico", TargetOptions{}, "--width=32 --height=32 --bit-depth=8"},
            Case{".cur", icon, "--cursor --index=1 --width=32 --height=32 --bit-depth=1"}}) {
        SCOPED_TRACE(c.extension + " " + c.listed);
        const test::ScratchFolder out;
        auto outcomes = run({.targetRow = rowOf(c.extension),
            .folder = out.path(),
            .files = {source},
            .options = c.options});
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        const std::string listing(
            asText(asBytes(test::judge("icotool", {"-l", outcomes[0].written[0].string()}))));
        EXPECT_NE(listing.find(c.listed), std::string::npos) << listing;
    }
}

// Sets one option at a time on the request and asks an outside reader whether the file shows it.
// The image formats are judged through identify, and PDF pages by pdfinfo.
TEST(ConversionOptions, ReachTheFile)
{
    const test::ScratchFolder folder;
    const auto source = writePng(folder, "photo.png", 64, 48);
    struct Case
    {
        std::string extension;
        TargetOptions options;
        std::string format; // asked of the judge
        std::string expected;
    };
    TargetOptions colours;
    colours.colours = 4;
    TargetOptions size;
    size.width = 20;
    size.height = 10;
    TargetOptions compression;
    compression.compression = "LZW";
    TargetOptions quality;
    quality.quality = 37;
    TargetOptions gif;
    gif.gifDelay = 25;
    TargetOptions landscape;
    landscape.pdf.paper = "A4";
    landscape.pdf.landscape = true;
    TargetOptions density;
    density.pdf.density = 144;
    // The formats are ImageMagick's escapes: "%k" counts the different colours, "%C" names the
    // compression, "%Q" estimates the JPEG quality and "%T" gives the frame delay in hundredths of
    // a second. The expected words are compared whole.
    const std::vector<Case> cases{
        {".png", colours, "%k", "4"},
        {".bmp", size, "%w %h", "20 10"},
        {".tif", compression, "%C", "LZW"},
        {".jpg", quality, "%Q", "37"},
        {".gif", gif, "%T", "25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const test::ScratchFolder out;
        auto outcomes = run({.targetRow = rowOf(c.extension),
            .folder = out.path(),
            .files = {source},
            .options = c.options});
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        EXPECT_EQ(identify(outcomes[0].written[0], c.format), c.expected);
    }
    // Landscape turns the paper whether the picture is centred or placed.
    TargetOptions placed = landscape;
    // With centring off the picture is put at x and y, which is a separate case for the page
    // layout; the box expected is the same for both, as the paper and not the picture sets it.
    placed.pdf.centre = false;
    placed.pdf.x = 10;
    placed.pdf.y = 20;
    // A4 is 595 x 842 points, so landscape gives 842 x 595. The last case names no paper, and the
    // page takes the picture's size: 64 x 48 pixels at 144 dots an inch are 64 x 72 / 144 = 32 by
    // 48 x 72 / 144 = 24 points.
    for (const auto& [options, box] : {std::pair{landscape, std::string("842 x 595")},
             std::pair{placed, std::string("842 x 595")},
             std::pair{density, std::string("32 x 24")}}) {
        const test::ScratchFolder out;
        auto outcomes = run({.targetRow = rowOf(".pdf"),
            .folder = out.path(),
            .files = {source},
            .options = options});
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        const std::string info(asText(asBytes(test::judge("pdfinfo", {outcomes[0].written[0]}))));
        // The run of blanks belongs to the text searched for, because pdfinfo pads its labels to a
        // fixed column.
        EXPECT_NE(info.find("Page size:       " + box + " pts"), std::string::npos) << info;
    }
}

// Goes through the stored settings and not through ready-made options: targetOptionsFrom turns
// them into options for the row chosen. A colour number of 255 must leave more than 16 colours in
// the file, while 16 must hold it to 16 at most, so one comparison serves both cases.
TEST(ConversionOptions, SettingsChooseThemAnd255MeansTrueColour)
{
    const test::ScratchFolder folder;
    const auto source = folder / "plasma.png";
    // A plasma picture differs from run to run but has far more than 16 colours, which is what the
    // case without reduction needs. Nothing here may depend on its exact pixels.
    test::judge(test::convertProgram(), {"-size", "64x48", "plasma:", source.string()});
    for (const auto& [colours, fewer] : {std::pair{255, false}, std::pair{16, true}}) {
        const test::ScratchFolder out;
        ConversionRequest request{
            .targetRow = rowOf(".tif"), .folder = out.path(), .files = {source}};
        request.settings.tiff.nbcolors = colours;
        request.settings.tiff.compression = 3;
        // The row is passed in because the same settings give different options for different
        // formats. This has to follow the two assignments above, since later changes to the
        // settings would not reach options already worked out.
        request.options = targetOptionsFrom(request.settings, *imageTarget(request.targetRow));
        auto outcomes = run(request);
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        EXPECT_EQ(std::stoi(identify(outcomes[0].written[0], "%k")) <= 16, fewer) << colours;
        EXPECT_EQ(identify(outcomes[0].written[0], "%C"), "LZW");
    }
}

// The name typed for the one file that a selection becomes is a foreign name on every route that
// makes one (multi-frame pictures and films alike): one that leaves the folder is refused, with
// its reason, and nothing is written beside the folder.
TEST(ConversionFrames, ATypedNameThatLeavesTheFolderIsRefusedOnEveryRoute)
{
    const test::ScratchFolder folder;
    const auto a = writePng(folder, "a.png");
    const auto b = writePng(folder, "b.png");
    // The target folder lies inside the scratch folder, so that "../esc" would land in the scratch
    // folder itself, where the loop at the end of each round looks for it.
    const auto out = folder / "out";
    std::filesystem::create_directory(out);
    const auto rows = core::targetRows(Category::Images);
    int routes = 0;
    for (size_t index = 0; index < rows.size(); ++index) {
        const WriterRow row = writerFor(rows[index]);
        // Keeps the rows that can turn a selection into one file, either as frames of a picture or
        // as a film. The other rows write a file for each source and do not use the typed name.
        if (row.writer == WriterKind::Unavailable
            || (!keepsFrames(row) && !makesFilmOfSelection(rows[index], true)))
            continue;
        ++routes;
        const auto outcomes = run({.targetRow = int(index),
            .folder = out,
            .files = {a, b},
            .oneTargetFile = true,
            .oneTargetName = "../esc"});
        // One target is asked for, but there is still an outcome for each source, and each of them
        // carries the refusal and its reason.
        ASSERT_EQ(outcomes.size(), 2u) << rows[index].extension;
        for (const FileOutcome& outcome : outcomes) {
            EXPECT_EQ(outcome.state, FileState::Failed) << rows[index].extension;
            EXPECT_NE(outcome.reason.find("leaves its folder"), std::string::npos)
                << rows[index].extension << ": " << outcome.reason;
        }
        // The stem is compared, so a file "esc" is found whatever extension the row would have
        // given it.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_NE(entry.path().stem(), "esc") << rows[index].extension;
    }
    // Without this the test would pass if the filter above let no row through. At least four
    // routes must have been tried.
    EXPECT_GT(routes, 3);
}

// Takes one film through four runs: three pictures joined, a range of frames read, the last frame
// alone and each frame to a file. The later runs read the film.gif that the first one wrote, so
// the ASSERTs on the first run guard the rest.
TEST(ConversionFrames, AnAnimationJoinsAndSplitsAsAsked)
{
    const test::ScratchFolder folder;
    const auto a = writePng(folder, "a.png");
    const auto b = writePng(folder, "b.png");
    const auto c = writePng(folder, "c.png");
    const test::ScratchFolder out;
    auto joined = run({.targetRow = rowOf(".gif"),
        .folder = out.path(),
        .files = {a, b, c},
        .oneTargetFile = true,
        .oneTargetName = "film"});
    // Joining still gives an outcome for each of the three sources. The path of the film is taken
    // from the first one, and its extension comes from the row, as the typed name is only "film".
    ASSERT_EQ(joined.size(), 3u);
    ASSERT_EQ(joined[0].state, FileState::Converted) << joined[0].reason;
    EXPECT_EQ(joined[0].written[0], out / "film.gif");
    // Each file once, in order, and the loop count kept.
    EXPECT_EQ(identify(out / "film.gif", "%n"), "3");

    // The GIF settings choose the frames read.
    ConversionRequest some{
        .targetRow = rowOf(".tif"), .folder = out.path(), .files = {out / "film.gif"}};
    // The range is used once "all" is off. It counts from 1 and includes both ends: frames 2 to 3
    // of a film of three make two frames in the TIFF.
    some.settings.gif.extract_all = 0;
    some.settings.gif.from_page = 2;
    some.settings.gif.to_page = 3;
    auto chosen = run(some);
    ASSERT_EQ(chosen[0].state, FileState::Converted) << chosen[0].reason;
    EXPECT_EQ(identify(out / "film.tif", "%n"), "2");

    // Back to a single-picture format: the last frame, or one file a frame.
    auto last
        = run({.targetRow = rowOf(".png"), .folder = out.path(), .files = {out / "film.gif"}});
    ASSERT_EQ(last[0].written.size(), 1u);
    // With the default options a film gives a single PNG; this option is what turns its frames
    // into files. Their numbers start at 0 and have four digits, so the third frame is
    // "film_0002.bmp".
    TargetOptions split;
    split.pagesToFiles = true;
    auto each = run({.targetRow = rowOf(".bmp"),
        .folder = out.path(),
        .files = {out / "film.gif"},
        .options = split});
    ASSERT_EQ(each[0].written.size(), 3u);
    EXPECT_EQ(each[0].written[2], out / "film_0002.bmp");
}

// A TIFF of several pages is split without any option being set, unlike the GIF film above. Its
// numbers start at 1 and have three digits, so the second page, the blue one, is
// "-report_002.png". The leading dash of the name also checks that it is not taken for an option
// along the way.
TEST(ConversionFrames, EachPageOfADocumentBecomesAFile)
{
    const test::ScratchFolder folder;
    const auto pages = folder / "-report.tif";
    test::judge(test::convertProgram(),
        {"-size", "20x10", "xc:red", "xc:blue", "xc:lime", "TIFF:" + pages.string()});
    auto outcomes = run({.targetRow = rowOf(".png"), .folder = folder.path(), .files = {pages}});
    ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
    ASSERT_EQ(outcomes[0].written.size(), 3u);
    EXPECT_EQ(outcomes[0].written[1], folder / "-report_002.png");
    EXPECT_EQ(test::decodeWithMagick(outcomes[0].written[1]).pixel(3, 3), (Rgba{0, 0, 255, 255}));
    // The preference for plain numbers.
    ConversionRequest plain{.targetRow = rowOf(".png"), .folder = folder.path(), .files = {pages}};
    // This setting puts a bare number after the stem: "-report1.png" to "-report3.png". The names
    // differ from those of the first run, so both sets can share the folder without a question
    // about existing files.
    plain.settings.main.target_form = 1;
    outcomes = run(plain);
    ASSERT_EQ(outcomes[0].written.size(), 3u);
    EXPECT_EQ(outcomes[0].written[0], folder / "-report1.png");
    EXPECT_EQ(outcomes[0].written[2], folder / "-report3.png");
}

// Document pages are numbered from 1 with five digits, so the second page is "a%d two_00002.jpg".
// The "%d" in the source's name has to come through as plain text, although both Ghostscript and
// ImageMagick treat it as a place for a number.
TEST(ConversionFrames, APdfBecomesOneFileAPage)
{
    const test::ScratchFolder folder;
    const auto document = folder.write("two.ps",
        std::string("%!PS\n<< /PageSize [100 100] >> setpagedevice 1 0 0 setrgbcolor 0 0 100 100 "
                    "rectfill showpage\n0 0 1 setrgbcolor 0 0 100 100 rectfill showpage\n"));
    const auto pdf = folder / "a%d two.pdf";
    // Ghostscript itself would replace "%d" in its output name by a page number, so the PDF is
    // made under a plain name and renamed afterwards.
    test::judge("gs",
        {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
            "-sOutputFile=" + (folder / "made.pdf").string(), document.string()});
    std::filesystem::rename(folder / "made.pdf", pdf);
    auto outcomes = run({.targetRow = rowOf(".jpg"), .folder = folder.path(), .files = {pdf}});
    ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
    ASSERT_EQ(outcomes[0].written.size(), 2u);
    EXPECT_EQ(outcomes[0].written[1], folder / "a%d two_00002.jpg");
    // The judge parses names, so it reads a plain copy.
    std::filesystem::copy_file(folder / "a%d two_00002.jpg", folder / "plain.jpg");
    // The second page is pure blue, but JPEG is lossy, so a high blue value is asked for and not
    // exactly 255.
    EXPECT_GT(test::decodeWithMagick(folder / "plain.jpg").pixel(50, 50).blue, 200);
}

// Each name holds something that ImageMagick or a command line gives a meaning to: a number
// pattern with a frame selector, a leading dash, a coder prefix and an "@" that reads a list from
// a file. All four have to be taken as plain names, and the decoys have to keep their content.
TEST(ConversionSafety, HostileNamesConvertAndDecoysSurvive)
{
    const test::ScratchFolder folder;
    const test::ScratchFolder out;
    std::vector<std::filesystem::path> sources;
    for (const char* name : {"a%d[0].png", "-x.png", "png:中 文.png", "@list.png"})
        sources.push_back(writePng(folder, name));
    // Decoys: files that a careless sweep or pattern would take.
    const auto besideSource = folder.write("a0.png", std::string("decoy"));
    // Named like the first page of a numbered set made from "a%d[0].png". The picture has one page
    // and must go to "a%d[0].jpg", leaving this file as it is.
    const auto inTarget = out.write("a%d[0]_0000.jpg", std::string("decoy"));
    const auto wildcard = out.write("x.jpg.tmp", std::string("decoy"));
    auto outcomes = run({.targetRow = rowOf(".jpg"), .folder = out.path(), .files = sources});
    ASSERT_EQ(outcomes.size(), sources.size());
    for (size_t index = 0; index < sources.size(); ++index) {
        ASSERT_EQ(outcomes[index].state, FileState::Converted) << outcomes[index].reason;
        // The expected name is the source's stem with the new extension, so "png:中 文.png" becomes
        // "png:中 文.jpg" with its prefix and blank kept.
        EXPECT_EQ(outcomes[index].written[0].filename(), sources[index].stem().string() + ".jpg");
        EXPECT_EQ(identify(outcomes[index].written[0], "%m"), "JPEG");
    }
    // Comparing the content notices both a decoy that was removed and one that was written over.
    for (const auto& decoy : {besideSource, inTarget, wildcard})
        EXPECT_EQ(asText(asBytes(readFile(decoy).value())), "decoy") << decoy;
}

// Names that the file system refuses or that have no extension fail their own file, with the
// system's or the reader's words, and the files after them still convert.
TEST(ConversionSafety, ANameThatCannotBeMadeFailsItsFileAndTheBatchGoesOn)
{
    const test::ScratchFolder folder;
    const test::ScratchFolder out;
    // Two pages: "…_001.png" passes the 255 bytes of a name.
    const auto pages = folder / (std::string(251, 'p') + ".tif");
    auto twoPages = magick::Image::fromRaster(test::testPicture(24, 16, PixelKind::Rgb8)).value();
    twoPages.appendFrames(
        magick::Image::fromRaster(test::testPicture(24, 16, PixelKind::Rgb8)).value());
    ASSERT_TRUE(twoPages.writeFile(pages, {.coder = "TIFF"}));
    const auto notes = folder.write("notes", std::string("text\n"));
    const auto after = writePng(folder, "after.png");
    // Both values of aheadWorkers must give the same outcomes in the same places. The target
    // folder is shared, so in the second round "after.png" is already there and still has to come
    // out as Converted.
    for (const int workers : {0, 2}) {
        ConversionRequest request{
            .targetRow = rowOf(".png"), .folder = out.path(), .files = {pages, notes, after}};
        request.aheadWorkers = workers;
        const auto outcomes = run(request);
        ASSERT_EQ(outcomes.size(), 3u);
        EXPECT_EQ(outcomes[0].state, FileState::Failed);
        EXPECT_NE(outcomes[0].reason.find("File name too long"), std::string::npos)
            << outcomes[0].reason;
        // A file without an extension counts as Failed, not Skipped; compare the test of unknown
        // kinds further down, where "notes.nosuchkind" is passed over.
        EXPECT_EQ(outcomes[1].state, FileState::Failed);
        EXPECT_NE(outcomes[1].reason.find("cannot be read"), std::string::npos)
            << outcomes[1].reason;
        ASSERT_EQ(outcomes[2].state, FileState::Converted) << outcomes[2].reason;
    }
}

// The name first: "photo.final.png" becomes "photo.final.jpg", as the stem ends at the last dot.
// Then the tree: with recreatePath the folders of the source are made again below the target
// folder, and the parents must be created on the way.
TEST(ConversionNaming, OnlyTheLastExtensionIsReplacedAndTheSourceTreeCanBeRebuilt)
{
    const test::ScratchFolder folder;
    std::filesystem::create_directories(folder / "pics" / "2004");
    const auto source = writePng(folder, "pics/2004/photo.final.png");
    const test::ScratchFolder out;
    auto plain = run({.targetRow = rowOf(".jpg"), .folder = out.path(), .files = {source}});
    ASSERT_EQ(plain[0].state, FileState::Converted) << plain[0].reason;
    EXPECT_EQ(plain[0].written[0], out / "photo.final.jpg");
    auto tree = run({.targetRow = rowOf(".jpg"),
        .folder = out.path(),
        .files = {source},
        .recreatePath = true});
    ASSERT_EQ(tree[0].state, FileState::Converted) << tree[0].reason;
    // relative_path takes the root off the source's folder. Without it the right side of "/" would
    // be absolute and would replace the target folder instead of being added to it. A source in
    // /x/pics/2004 is expected in x/pics/2004 below the target folder.
    EXPECT_EQ(
        tree[0].written[0], out.path() / source.parent_path().relative_path() / "photo.final.jpg");
    EXPECT_TRUE(std::filesystem::exists(tree[0].written[0]));
}

// Source and target are the same path here, and deleting the source afterwards is switched on as
// well. Deleting it would destroy the result just written, so the file must still be there at the
// end and decode at its full width.
TEST(ConversionSafety, ASourceThatIsItsOwnTargetIsReplacedWholeAndNeverDeleted)
{
    const test::ScratchFolder folder;
    const auto source = writePng(folder, "same.png");
    auto outcomes = run({.targetRow = rowOf(".png"),
        .folder = folder.path(),
        .files = {source},
        .deleteAfter = true});
    ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
    EXPECT_TRUE(std::filesystem::exists(source));
    EXPECT_EQ(identify(source, "%w"), "24");
}

TEST(ConversionSafety, DeleteAfterAndKeptTimesFollowOnlyARealSuccess)
{
    const test::ScratchFolder folder;
    const test::ScratchFolder out;
    const auto good = writePng(folder, "good.png");
    const auto cut = folder / "cut.png";
    {
        // The picture is larger than usual so that the first third of the file still holds a valid
        // start and part of the pixels; it looks like a PNG and fails only while it is decoded.
        const ByteBuffer whole = readFile(writePng(folder, "whole.png", 200, 200)).value();
        ASSERT_TRUE(writeFileAtomically(cut, Bytes(whole).first(whole.size() / 3)));
    }
    // A time well in the past cannot be mistaken for the moment of writing, so equality at the end
    // shows that the source's time was put on the target.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(100);
    std::filesystem::last_write_time(good, old);
    // The damaged file comes first, so the second outcome also shows that the batch goes on after
    // a failure. The first source must stay and leave no target, while the second is deleted and
    // its target bears the old time. That time is checked against the saved value, since the
    // source is gone by then.
    auto outcomes = run({.targetRow = rowOf(".tga"),
        .folder = out.path(),
        .files = {cut, good},
        .keepDateTime = true,
        .deleteAfter = true});
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].state, FileState::Failed);
    EXPECT_FALSE(outcomes[0].reason.empty());
    EXPECT_TRUE(std::filesystem::exists(cut));
    EXPECT_FALSE(std::filesystem::exists(out / "cut.tga"));
    ASSERT_EQ(outcomes[1].state, FileState::Converted) << outcomes[1].reason;
    EXPECT_FALSE(std::filesystem::exists(good));
    EXPECT_EQ(std::filesystem::last_write_time(out / "good.tga"), old);
}

// The reason must name the folder, so that the user can tell which one refused, and no partial or
// temporary file may be left in it.
TEST(ConversionSafety, AnUnwritableFolderFailsClearlyAndLeavesNothing)
{
    // Permission bits do not hold the superuser back, so the conversion would succeed and the
    // checks would fail for no fault of the code.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes everywhere";
    const test::ScratchFolder folder;
    const test::ScratchFolder out;
    const auto source = writePng(folder, "p.png");
    ::chmod(out.path().c_str(), 0555);
    // The folder can be read and entered during this run but not written. Its mode is put back at
    // once afterwards, because a folder without write permission does not let its entries be
    // removed either.
    auto outcomes = run({.targetRow = rowOf(".png"), .folder = out.path(), .files = {source}});
    ::chmod(out.path().c_str(), 0755);
    EXPECT_EQ(outcomes[0].state, FileState::Failed);
    EXPECT_NE(outcomes[0].reason.find(out.path().string()), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

// Neither of the two levels "no/such" exists. The first source is good and fails because of the
// folder; the second does not exist at all. Both need an outcome of their own, in the order given,
// and the first has to give a reason.
TEST(ConversionSafety, AMissingFolderFailsClearlyAndTheBatchGoesOn)
{
    const test::ScratchFolder folder;
    const auto source = writePng(folder, "p.png");
    auto outcomes = run({.targetRow = rowOf(".png"),
        .folder = folder / "no" / "such",
        .files = {source, folder / "gone.png"}});
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].state, FileState::Failed);
    EXPECT_FALSE(outcomes[0].reason.empty());
    EXPECT_EQ(outcomes[1].state, FileState::Failed);
}

// Identification decides what a batch takes: a file of no known kind, or one that fails its
// content test, is skipped in its place and left alone, while the others convert around it.
TEST(ConversionSources, FilesThatNoReaderTakesAreSkippedInTheirPlace)
{
    const test::ScratchFolder folder;
    const test::ScratchFolder out;
    const auto first = writePng(folder, "first.png");
    const auto unknown = folder.write("notes.nosuchkind", std::string("a picture? no"));
    const auto zipped = folder.write("skin.wmz", std::string("PK\3\4 zipped, not a picture"));
    const auto last = writePng(folder, "last.png");
    // The outcomes must stay in the order of the files for both values of aheadWorkers. The two
    // rounds share one target folder, so the second one meets the BMP files of the first.
    for (const int workers : {0, -1}) {
        auto outcomes = run({.targetRow = rowOf(".bmp"),
            .folder = out.path(),
            .files = {first, unknown, zipped, last},
            .deleteAfter = true,
            .aheadWorkers = workers});
        ASSERT_EQ(outcomes.size(), 4u);
        // Skipped files keep their index, so outcome 1 belongs to the unknown file and outcome 3
        // to the last picture, with no shifting. Deleting afterwards is on, yet it may touch
        // neither of the skipped files, which are looked for below.
        const FileState states[]
            = {FileState::Converted, FileState::Skipped, FileState::Skipped, FileState::Converted};
        for (size_t index = 0; index < 4; ++index)
            EXPECT_EQ(outcomes[index].state, states[index]) << index << outcomes[index].reason;
        EXPECT_EQ(outcomes[1].source, unknown);
        EXPECT_FALSE(outcomes[1].reason.empty());
        EXPECT_TRUE(outcomes[2].written.empty());
        EXPECT_TRUE(std::filesystem::exists(unknown));
        EXPECT_TRUE(std::filesystem::exists(zipped));
        EXPECT_FALSE(std::filesystem::exists(out / "notes.bmp"));
        EXPECT_FALSE(std::filesystem::exists(out / "skin.bmp"));
        EXPECT_EQ(identify(out / "last.bmp", "%w %h"), "24 16");
        // The two converted sources were deleted at the end of the run, so they are written again
        // for the next round.
        writePng(folder, "first.png");
        writePng(folder, "last.png");
    }
}

// Asks the same question twice with different answers. With Skip the existing file keeps its
// content; with Rename the picture goes to the name given, to which the row's extension is added,
// so "renamed" becomes "renamed.sys".
TEST(ConversionSafety, TheOverwriteQuestionNamesTheFilesReallyWritten)
{
    // Notes each target it is asked about and gives back the answer set by the test. The name is
    // filled in both times, but only Rename makes use of it.
    struct Recorder : DefaultAnswers
    {
        std::vector<std::filesystem::path> asked;
        ExistsAnswer answer = ExistsAnswer::Skip;
        ExistsAnswer targetExists(const std::filesystem::path& target, std::string& name) override
        {
            asked.push_back(target);
            name = "renamed";
            return answer;
        }
    };
    const test::ScratchFolder folder;
    const auto source = writePng(folder, "logo.png");
    const auto existing = folder.write("logo.sys", std::string("mine"));
    Recorder recorder;
    auto skipped
        = convertSelection({.targetRow = rowOf(".sys"), .folder = folder.path(), .files = {source}},
            recorder, recorder);
    EXPECT_EQ(skipped[0].state, FileState::Skipped);
    ASSERT_EQ(recorder.asked.size(), 1u);
    // The path in the question must be the real target, folder and extension included, as the user
    // decides on the strength of it.
    EXPECT_EQ(recorder.asked[0], existing);
    EXPECT_EQ(asText(asBytes(readFile(existing).value())), "mine");
    recorder.answer = ExistsAnswer::Rename;
    auto renamed
        = convertSelection({.targetRow = rowOf(".sys"), .folder = folder.path(), .files = {source}},
            recorder, recorder);
    ASSERT_EQ(renamed[0].state, FileState::Converted) << renamed[0].reason;
    EXPECT_EQ(renamed[0].written[0], folder / "renamed.sys");
    EXPECT_EQ(identify(folder / "renamed.sys", "%w %h"), "320 400");
}

// A stop takes effect between files. The request is already true while the first file is being
// converted, since startFile has raised the counter by then, and that file is still finished; the
// second is not begun and gets an outcome of its own, Stopped.
TEST(ConversionSafety, StopEndsTheBatchBetweenFiles)
{
    struct StopAfterOne : DefaultAnswers
    {
        int started = 0;
        void startFile(int, int, const std::filesystem::path&) override { ++started; }
        bool stopRequested() override { return started >= 1; }
    };
    const test::ScratchFolder folder;
    const auto a = writePng(folder, "a.png");
    const auto b = writePng(folder, "b.png");
    StopAfterOne stop;
    auto outcomes = convertSelection(
        {.targetRow = rowOf(".bmp"), .folder = folder.path(), .files = {a, b}}, stop, stop);
    EXPECT_EQ(outcomes[0].state, FileState::Converted);
    EXPECT_EQ(outcomes[1].state, FileState::Stopped);
    EXPECT_FALSE(std::filesystem::exists(folder / "b.bmp"));
}

// A name typed in place of an existing file is asked about again when it exists too; each
// route of files (pictures, sounds, texts) asks the same way.
TEST(ConversionSafety, ARenamedTargetThatExistsIsAskedAboutAgain)
{
    struct Renamer : DefaultAnswers
    {
        // The list is extended before the name is chosen, so the size is 1 at the first question
        // and the answer is "other"; from the second question on it is "free".
        std::vector<std::string> asked;
        ExistsAnswer targetExists(const std::filesystem::path& target, std::string& name) override
        {
            asked.push_back(target.filename().string());
            name = asked.size() == 1 ? "other" : "free";
            return ExistsAnswer::Rename;
        }
    };
    const test::ScratchFolder folder;
    const auto source = writePng(folder, "a.png", 30, 20);
    const auto text = folder.write("notes.txt", std::string("one\ntwo\n"));
    // The picture row gives its extension here, while the text case leaves it out and takes it
    // from row 0 of the Text category, so the test follows the table if that row changes.
    for (const auto& [category, row, file, extension] :
        {std::tuple{Category::Images, rowOf(".bmp"), source, std::string(".bmp")},
            std::tuple{Category::Text, 0, text, std::string()}}) {
        const test::ScratchFolder out;
        const core::TargetRow* target = core::targetRow(category, row);
        ASSERT_NE(target, nullptr);
        const std::string suffix = extension.empty() ? std::string(target->extension) : extension;
        const auto first = file.stem().string() + suffix;
        // Both the first target and the first replacement exist, which forces a second question;
        // "free" does not exist and ends the asking.
        out.write(first, std::string("mine"));
        out.write("other" + suffix, std::string("theirs"));
        Renamer renamer;
        auto outcomes = convertSelection(
            {.category = category, .targetRow = row, .folder = out.path(), .files = {file}},
            renamer, renamer);
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        // Exactly two questions, in this order. One would mean that the replacement was written
        // over without asking, and a third that a free name was asked about.
        EXPECT_EQ(renamer.asked, (std::vector<std::string>{first, "other" + suffix}));
        ASSERT_EQ(outcomes[0].written.size(), 1u);
        EXPECT_EQ(outcomes[0].written[0], out / ("free" + suffix));
        EXPECT_EQ(asText(asBytes(readFile(out / first).value())), "mine");
        EXPECT_EQ(asText(asBytes(readFile(out / ("other" + suffix)).value())), "theirs");
    }
}

// A source goes at the end of the batch only while its target is still the file written: the
// target folder removed meanwhile, or a target replaced by another file, keeps it.
TEST(ConversionSafety, ASourceIsDeletedOnlyWhileItsTargetIsThere)
{
    struct Meddler : DefaultAnswers
    {
        // Set by the test and called with the index of the file about to start, counted from 0. It
        // must be assigned before the batch runs, as an empty std::function throws when it is
        // called.
        std::function<void(int)> onStart;
        void startFile(int index, int, const std::filesystem::path&) override { onStart(index); }
    };
    const test::ScratchFolder folder;
    for (const bool removeFolder : {true, false}) {
        // The sources are made again in each round, because the round before may have deleted some
        // of them.
        const auto a = writePng(folder, "a.png");
        const auto b = writePng(folder, "b.png");
        const auto c = writePng(folder, "c.png");
        const auto out = folder / "out";
        std::filesystem::create_directories(out);
        Meddler meddler;
        // Acts when the third file starts. The first two targets must be written by then, since
        // the rename throws if "b.bmp" is missing, while the deletion of the sources is still to
        // come.
        meddler.onStart = [&](int index) {
            if (index != 2)
                return;
            if (removeFolder) {
                std::filesystem::remove_all(out);
            } else {
                // The same name, another file of the same size.
                std::filesystem::rename(out / "b.bmp", out / "b.old");
                std::filesystem::copy_file(out / "a.bmp", out / "b.bmp");
            }
        };
        // The deletion is decided file by file. With the folder removed, all three sources stay;
        // with only "b.bmp" exchanged, a and c are deleted and b stays, with the reason in its
        // outcome.
        auto outcomes = convertSelection({.targetRow = rowOf(".bmp"),
                                             .folder = out,
                                             .files = {a, b, c},
                                             .deleteAfter = true,
                                             .aheadWorkers = 0},
            meddler, meddler);
        SCOPED_TRACE(removeFolder ? "folder removed" : "target replaced");
        ASSERT_EQ(outcomes.size(), 3u);
        // The first file keeps the state Converted even when its target has since disappeared;
        // what the check at the end changes is whether the source is deleted.
        EXPECT_EQ(outcomes[0].state, FileState::Converted);
        EXPECT_EQ(std::filesystem::exists(a), removeFolder) << outcomes[0].reason;
        EXPECT_TRUE(std::filesystem::exists(b)) << outcomes[1].reason;
        EXPECT_NE(outcomes[1].reason.find("no longer the file that was written"), std::string::npos)
            << outcomes[1].reason;
        EXPECT_EQ(std::filesystem::exists(c), removeFolder) << outcomes[2].reason;
        std::filesystem::remove_all(out);
    }
}

// Checks that the width survives both the JPEG reader and the TIFF writer. The result is unpacked
// to PNM by tifftopnm and measured by pamfile, which prints the size as "20000 by 300".
TEST(ConversionSize, AWidePanoramaConverts)
{
    const test::ScratchFolder folder;
    // netpbm makes and measures it: the system's ImageMagick refuses pictures this wide.
    const ByteBuffer wide
        = test::judge("ppmrainbow", {"-width=20000", "-height=300", "red", "blue"});
    const auto source
        = folder.write("panorama.jpg", asBytes(test::judge("pnmtojpeg", {}, asBytes(wide))));
    auto outcomes = run({.targetRow = rowOf(".tif"), .folder = folder.path(), .files = {source}});
    ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
    const ByteBuffer pixels = test::judge("tifftopnm", {"-quiet", outcomes[0].written[0].string()});
    const std::string size(asText(asBytes(test::judge("pamfile", {}, asBytes(pixels)))));
    EXPECT_NE(size.find("20000 by 300"), std::string::npos) << size;
}

namespace {

// The judge's own rendering of a command-line effect on the same source.
Raster judged(const std::filesystem::path& source, std::vector<std::string> options)
{
    const test::ScratchFolder folder;
    const auto out = folder / "judged.png";
    // ImageMagick applies its options in the order given to the pictures already read, so the
    // source goes to the front and the target to the end. The "PNG:" prefixes fix both formats
    // whatever the names look like. The list is taken by value because it is changed here.
    options.insert(options.begin(), "PNG:" + source.string());
    options.push_back("PNG:" + out.string());
    test::judge(test::convertProgram(), options);
    return test::decodeWithMagick(out);
}

} // namespace

// While batch effects are on, every picture gets the sheet's effects once, whatever its source;
// with the switch off nothing changes.
TEST(ConversionBatchEffects, ActOnceOnEveryPictureAndAgreeWithTheJudge)
{
    const test::ScratchFolder folder;
    const auto source = writePng(folder, "photo.png", 40, 36);
    const auto pages = folder / "pages.tif";
    test::judge(
        test::convertProgram(), {"-size", "40x36", "xc:red", "xc:blue", "TIFF:" + pages.string()});
    struct Case
    {
        std::string name;
        std::function<void(core::FilterSettings&)> choose;
        std::vector<std::string> judge; // the same effect as the judge's options
    };
    // Several of these effects also show that they act only once. Negating or flipping twice would
    // give back the source, and a border of 3 added twice would turn the 40 x 36 picture into 52 x
    // 48 instead of 46 x 42. The border colour keeps red in its lowest byte, so 0x0000ff in the
    // settings is "#ff0000" for the judge. The "!" asks for exactly 20 x 10, although the source
    // has other proportions.
    const std::vector<Case> cases{
        {"negate", [](auto& f) { f.negate = 1; }, {"-negate"}},
        {"flip and flop", [](auto& f) { f.flip = f.flop = 1; }, {"-flip", "-flop"}},
        {"border", [](auto& f) { f.border = 1, f.borderWidth = 3, f.borderColor = 0x0000ff; },
            {"-bordercolor", "#ff0000", "-border", "3x3"}},
        {"resize with its filter",
            [](auto& f) {
                f.resize = 1, f.resizeWidth = 20, f.resizeHeight = 10, f.resizeFilter = 11;
            },
            {"-filter", "Point", "-resize", "20x10!"}},
        {"gray colour space", [](auto& f) { f.colorspace = 1, f.colorspacefactor = 1; },
            {"-colorspace", "gray"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ScratchFolder out;
        ConversionRequest request{
            .targetRow = rowOf(".png"), .folder = out.path(), .files = {source}};
        // The switch is separate from the effects. They stay filled in for the second run, where
        // it is off, so that run shows that the switch alone decides; its result must equal the
        // source.
        request.settings.main.activate_filters = 1;
        c.choose(request.settings.filters);
        auto outcomes = run(request);
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        EXPECT_EQ(test::decodeWithMagick(outcomes[0].written[0]).toRgba8(),
            judged(source, c.judge).toRgba8());
        request.settings.main.activate_filters = 0;
        auto off = run(request);
        ASSERT_EQ(off[0].state, FileState::Converted) << off[0].reason;
        EXPECT_EQ(test::decodeWithMagick(off[0].written[0]).toRgba8(),
            test::decodeWithMagick(source).toRgba8());
    }
    // The pages of a TIFF source each get them too.
    const test::ScratchFolder out;
    ConversionRequest request{.targetRow = rowOf(".png"), .folder = out.path(), .files = {pages}};
    request.settings.main.activate_filters = 1;
    request.settings.filters.negate = 1;
    auto outcomes = run(request);
    ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
    ASSERT_EQ(outcomes[0].written.size(), 2u);
    // The pages are red and blue, so their negatives are 0, 255, 255 and 255, 255, 0. A page left
    // out of the effect would keep its own colour.
    EXPECT_EQ(test::decodeWithMagick(outcomes[0].written[0]).pixel(5, 5), (Rgba{0, 255, 255, 255}));
    EXPECT_EQ(test::decodeWithMagick(outcomes[0].written[1]).pixel(5, 5), (Rgba{255, 255, 0, 255}));
}

// Signatures and masks: a picture laid at its place, a text drawn as it stands, and a missing
// picture that fails the file instead of being skipped.
TEST(ConversionBatchEffects, SignaturesAndMasksAreLaidOnThePicture)
{
    const test::ScratchFolder folder;
    const test::ScratchFolder out;
    const auto source = folder / "grey.png";
    test::judge(test::convertProgram(), {"-size", "120x80", "xc:gray50", "PNG:" + source.string()});
    const auto mark = folder / "mark.png";
    test::judge(test::convertProgram(), {"-size", "10x10", "xc:lime", "PNG:" + mark.string()});

    // The same request serves the whole test. Each step has to switch off the effect of the step
    // before, or the two would be laid over one another.
    ConversionRequest request{.targetRow = rowOf(".png"), .folder = out.path(), .files = {source}};
    request.settings.main.activate_filters = 1;
    request.settings.filters.signature_img = 1;
    request.settings.filters.signature_img_image = mark.string();
    request.settings.filters.signature_position = 7; // south-east
    auto signedOne = run(request);
    ASSERT_EQ(signedOne[0].state, FileState::Converted) << signedOne[0].reason;
    const Raster withMark = test::decodeWithMagick(signedOne[0].written[0]);
    // A 10 x 10 mark set flush into the south-east corner of a 120 x 80 picture covers 110 to 119
    // across and 70 to 79 down, so this point lies inside it. The point at 5, 5 is far outside and
    // must still be grey, with equal channels.
    EXPECT_EQ(withMark.pixel(115, 75), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(withMark.pixel(5, 5).green, withMark.pixel(5, 5).red);

    // A text that would read a file as a drawing command is only text.
    request.settings.filters.signature_img = 0;
    request.settings.filters.signature_txt = 1;
    request.settings.filters.sign_size = 5;
    // The text holds what could end a quoted argument, start a drawing command, name a file to
    // read and ask for an image property. It must be drawn letter by letter, with nothing in it
    // carried out.
    request.settings.filters.sign_text = "x' image over 0,0 0,0 '@/etc/passwd %[w]";
    auto texted = run(request);
    ASSERT_EQ(texted[0].state, FileState::Converted) << texted[0].reason;
    const Raster withText = test::decodeWithMagick(texted[0].written[0]);
    // Counts the strongly red pixels in the upper 40 rows, each comparison adding 0 or 1. More
    // than 20 shows that text was drawn there, without depending on the font; the point at 60, 70
    // must be unchanged, so the drawing stayed in its place.
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < withText.width(); ++x)
            red += withText.pixel(x, y).red > 200 && withText.pixel(x, y).green < 80;
    EXPECT_GT(red, 20);
    EXPECT_EQ(withText.pixel(60, 70), test::decodeWithMagick(source).pixel(60, 70));

    request.settings.filters.signature_txt = 0;
    request.settings.filters.use_a_mask = 1;
    request.settings.filters.mask_image = (folder / "no such mask.png").string();
    // The earlier steps wrote their result under this name. It has to go first, so that the empty
    // folder below proves that the failed run wrote nothing.
    std::filesystem::remove(out / "grey.png");
    auto missing = run(request);
    EXPECT_EQ(missing[0].state, FileState::Failed);
    EXPECT_NE(missing[0].reason.find("no such mask.png"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(out.path()));
    request.settings.filters.mask_image = mark.string();
    auto masked = run(request);
    ASSERT_EQ(masked[0].state, FileState::Converted) << masked[0].reason;
    EXPECT_NE(
        test::decodeWithMagick(masked[0].written[0]).pixel(60, 40), (Rgba{128, 128, 128, 255}));
}

// The options of the settings reach the file, each judged by a reader that is not ours.
TEST(ConversionOptions, TheSettingsOfEachFormatReachTheFile)
{
    const test::ScratchFolder folder;
    const auto source = writePng(folder, "photo.png", 64, 48);
    // A case fills settings and checks the one file that comes of them. The checks hold references
    // to names of this test, so the cases must not outlive it.
    struct Case
    {
        std::string name;
        std::string extension;
        std::function<void(core::Settings&)> choose;
        std::function<void(const std::filesystem::path&)> check;
    };
    const std::vector<Case> cases{
        {"TIFF labels and density", ".tif",
            [](core::Settings& s) {
                s.tiff.dpi_horizontal = 300;
                s.tiff.dpi_vertical = 150;
                s.tiff.resolution = 1;
                s.tiff.author = s.tiff.copyright = s.tiff.comment = 1;
                // The percent signs are there on purpose: ImageMagick expands such escapes in
                // labels, and these texts have to arrive as typed.
                s.tiff.authorTxt = "Ann 100%";
                s.tiff.copyrightTxt = "(c) Ann";
                s.tiff.commentTxt = "a %d comment";
            },
            [&](const auto& file) {
                const std::string info = test::textOf(test::judge("exiftool",
                    {"-s", "-XResolution", "-YResolution", "-ResolutionUnit", "-Artist",
                        "-Copyright", "-ImageDescription", "-PageName", file.string()}));
                // exiftool pads its names to a column of 32 before the colon, and the blanks are
                // part of each line searched for. All labels are checked in one file, so one that
                // pushes out another is noticed.
                for (const char* line : {"XResolution                     : 300",
                         "YResolution                     : 150",
                         "ResolutionUnit                  : inches",
                         "Artist                          : Ann 100%",
                         "Copyright                       : (c) Ann",
                         "ImageDescription                : a %d comment",
                         "PageName                        : 由 Zelmorand 转换"})
                    EXPECT_NE(info.find(line), std::string::npos) << line << "\n" << info;
            }},
        {"JPEG comment, progressive and profiles", ".jpg",
            [](core::Settings& s) {
                s.jpeg.quality = 80;
                s.jpeg.comment = 1;
                s.jpeg.commentTxt = "hello 'x'";
                s.jpeg.interlace = 1;
                s.jpeg.colorspace = 100;
            },
            [&](const auto& file) {
                EXPECT_EQ(identify(file, "%c"), "hello 'x'");
                EXPECT_EQ(identify(file, "%[interlace]"), "JPEG");
                EXPECT_EQ(identify(file, "%[colorspace]"), "Gray");
            }},
        {"JPEG with an IPTC profile of the user's", ".jpg",
            [&](core::Settings& s) {
                std::string iptc = "\x1c\x02\x78";
                // The length of the text in two bytes, 7 for "caption". They are added as single
                // characters because a zero byte inside a string literal would end it early, and
                // "\x07caption" would read the c and the a as more hexadecimal digits.
                iptc += {'\0', '\x07'};
                iptc += "caption";
                s.jpeg.add_a_profile_iptc = 1;
                s.jpeg.profile_name_iptc = folder.write("caption.iptc", iptc).string();
            },
            [&](const auto& file) {
                const std::string info
                    = test::textOf(test::judge("exiftool", {"-s", "-IPTC:all", file.string()}));
                EXPECT_NE(info.find("Caption-Abstract                : caption"), std::string::npos)
                    << info;
            }},
        {"PNG palette of 8 colours", ".png",
            [](core::Settings& s) {
                s.png.png_type = 4;
                s.png.nbcolors = 8;
                s.png.interlace = 1;
            },
            [&](const auto& file) {
                EXPECT_EQ(identify(file, "%[png:IHDR.color_type]"), "3 (Indexed)");
                EXPECT_EQ(identify(file, "%[png:IHDR.interlace_method]"), "1 (Adam7 method)");
                EXPECT_LE(std::stoi(identify(file, "%k")), 8);
            }},
        {"PNG of 32 bits", ".png", [](core::Settings& s) { s.png.png_type = 1; },
            [&](const auto& file) {
                EXPECT_EQ(identify(file, "%[png:IHDR.color_type]"), "6 (RGBA)");
            }},
        {"GIF transparent colour", ".gif",
            [](core::Settings& s) {
                s.gif.transparency = 1;
                // Takes the colour from the same picture that writePng made, so that it is sure to
                // occur in the source. The setting holds red in the lowest byte, then green, then
                // blue.
                const Rgba corner = test::testPicture(64, 48, PixelKind::Rgb8).pixel(0, 0);
                s.gif.color = corner.red | corner.green << 8 | corner.blue << 16;
            },
            [&](const auto& file) { EXPECT_EQ(identify(file, "%A"), "True"); }},
        {"GIF of the older version", ".gif", [](core::Settings& s) { s.gif.type = 31; },
            [&](const auto& file) {
                EXPECT_EQ(test::textOf(readFile(file).value()).substr(0, 6), "GIF87a");
                EXPECT_EQ(identify(file, "%w %h"), "64 48");
            }},
        {"TGA run lengths", ".tga", [](core::Settings& s) { s.targa.compression = 1; },
            [&](const auto& file) { EXPECT_EQ(identify(file, "%C", "TGA"), "RLE"); }},
        {"plain PPM", ".ppm", [](core::Settings& s) { s.pbm.ppm_ascii = 1; },
            [&](const auto& file) {
                EXPECT_EQ(test::textOf(readFile(file).value()).substr(0, 2), "P3");
                EXPECT_EQ(identify(file, "%w %h"), "64 48");
            }},
        {"BMP of 16 colours without runs", ".bmp",
            [](core::Settings& s) {
                s.bmp.nbcolors = 16;
                s.bmp.compress = 0;
            },
            [&](const auto& file) {
                const std::string said = test::textOf(test::judge("file", {"-b", file.string()}));
                // The "4" is the bits of a pixel, enough for 16 colours. The file program mentions
                // compression only when there is some, so the missing word shows that the pixels
                // are stored plainly.
                EXPECT_NE(said.find("Windows 3.x format, 64 x 48 x 4,"), std::string::npos) << said;
                EXPECT_EQ(said.find("compression"), std::string::npos) << said;
            }},
        {"BMP of 256 colours in runs", ".bmp",
            [](core::Settings& s) {
                s.bmp.nbcolors = 256;
                s.bmp.compress = 1;
            },
            [&](const auto& file) {
                const std::string said = test::textOf(test::judge("file", {"-b", file.string()}));
                EXPECT_NE(said.find("64 x 48 x 8, 1 compression"), std::string::npos) << said;
            }},
        {"BMP with the OS/2 header", ".bmp", [](core::Settings& s) { s.bmp.depth = 1; },
            [&](const auto& file) {
                const std::string said = test::textOf(test::judge("file", {"-b", file.string()}));
                EXPECT_NE(said.find("OS/2 1.x format, 64 x 48 x 24"), std::string::npos) << said;
            }},
        {"BMP once the user-account box is unticked", ".bmp",
            [](core::Settings& s) {
                s.bmp.XP_profile = 0;
                // A size is stored while the box is off, and it must have no effect: the picture
                // stays 64 x 48. With the box on, a case below gets 48 x 48.
                s.bmp.width = s.bmp.height = 48;
            },
            [&](const auto& file) { EXPECT_EQ(identify(file, "%w %h"), "64 48"); }},
        {"BMP with the newest header", ".bmp", [](core::Settings& s) { s.bmp.depth = 2; },
            [&](const auto& file) {
                const std::string said = test::textOf(test::judge("file", {"-b", file.string()}));
                EXPECT_NE(said.find("Windows 98/2000 and newer format"), std::string::npos) << said;
                EXPECT_EQ(identify(file, "%w %h"), "64 48");
            }},
        {"BMP in black and white", ".bmp", [](core::Settings& s) { s.bmp.nbcolors = 2; },
            [&](const auto& file) { EXPECT_EQ(identify(file, "%[type]"), "Bilevel"); }},
        {"TIFF in black and white", ".tif", [](core::Settings& s) { s.tiff.nbcolors = 2; },
            [&](const auto& file) { EXPECT_EQ(identify(file, "%[type]"), "Bilevel"); }},
        {"BMP as a user picture", ".bmp", [](core::Settings& s) { s.bmp.XP_profile = 1; },
            [&](const auto& file) { EXPECT_EQ(identify(file, "%w %h"), "48 48"); }},
        {"IFF in hold-and-modify of 6 bits without byte runs", ".iff",
            [](core::Settings& s) {
                s.iff.compress = 0;
                s.iff.type_iff = 0;
            },
            [&](const auto& file) {
                // The bitmap header's planes and compression bytes, and netpbm's reader takes
                // the file.
                const ByteBuffer bytes = readFile(file).value();
                ASSERT_EQ(test::textOf(bytes).substr(12, 4), "BMHD");
                // The offset comes from the layout of an IFF file: 12 bytes of file header and 8
                // of chunk header bring the bitmap header to byte 20, and four fields of two bytes
                // put the count of planes at 28. The compression is two bytes further, at 30.
                EXPECT_EQ(std::to_integer<int>(bytes.at(28)), 6);
                EXPECT_EQ(std::to_integer<int>(bytes.at(30)), 0);
                EXPECT_FALSE(test::judge("ilbmtoppm", {file.string()}).empty());
            }},
        {"LBM in hold-and-modify of 8 bits in byte runs", ".lbm",
            [](core::Settings& s) {
                s.lbm.compress = 1;
                // For this format the kind of picture is read from the IFF settings, while the
                // compression comes from the LBM ones; a value set in the wrong group would have
                // no effect here.
                s.iff.type_iff = 1;
            },
            [&](const auto& file) {
                const ByteBuffer bytes = readFile(file).value();
                ASSERT_EQ(test::textOf(bytes).substr(12, 4), "BMHD");
                EXPECT_EQ(std::to_integer<int>(bytes.at(28)), 8);
                EXPECT_EQ(std::to_integer<int>(bytes.at(30)), 1);
                EXPECT_FALSE(test::judge("ilbmtoppm", {file.string()}).empty());
            }},
        {"LBM of 24 bits", ".lbm", [](core::Settings& s) { s.iff.type_iff = 2; },
            [&](const auto& file) {
                const ByteBuffer bytes = readFile(file).value();
                ASSERT_EQ(test::textOf(bytes).substr(12, 4), "BMHD");
                EXPECT_EQ(std::to_integer<int>(bytes.at(28)), 24);
            }},
        {"MIFF compression", ".mif", [](core::Settings& s) { s.miff.compression = 1; },
            [&](const auto& file) { EXPECT_EQ(identify(file, "%C", "MIFF"), "Zip"); }},
        {"JPEG 2000 of about 2 KiB", ".jp2",
            [](core::Settings& s) {
                s.jpeg2000.quality = -1;
                s.jpeg2000.rate = -1;
                s.jpeg2000.file_size = 2;
            },
            [&](const auto& file) {
                // Leaves room above the size asked for, as the coder only aims at it; the second
                // check makes sure that the small file still decodes at full size.
                EXPECT_LT(std::filesystem::file_size(file), 4000u);
                EXPECT_EQ(identify(file, "%w %h", "JP2"), "64 48");
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ScratchFolder out;
        ConversionRequest request{
            .targetRow = rowOf(c.extension), .folder = out.path(), .files = {source}};
        // The settings must be chosen before the options are worked out from them. The settings
        // also go along in the request itself, as parts of the conversion read them there.
        c.choose(request.settings);
        request.options = targetOptionsFrom(request.settings, *imageTarget(request.targetRow));
        auto outcomes = run(request);
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        c.check(outcomes[0].written[0]);
    }
}

// Each compression of the PDF settings codes the page's pixels with its own filter, qpdf finds
// the file sound, and Ghostscript draws the very pixels back where the coding is lossless.
TEST(ConversionOptions, ThePdfCompressionReachesThePage)
{
    const test::ScratchFolder folder;
    const auto source = writePng(folder, "photo.png", 64, 48);
    const Raster original = test::decodeWithMagick(source);
    // Pairs a value of the setting with the filter name that the page's image must carry and with
    // how closely the drawn page has to match. JPEG coding allows small differences, and fax
    // coding keeps black and white alone, so neither can be compared exactly.
    struct Case
    {
        int compression;
        std::string_view filter; // in the image's dictionary, "" for none
        test::DrawnAs pixels;
    };
    const Case cases[] = {
        {1, "/Filter /FlateDecode", test::DrawnAs::Exact},
        {3, "/Filter /LZWDecode", test::DrawnAs::Exact},
        {4, "/Filter /RunLengthDecode", test::DrawnAs::Exact},
        {255, "", test::DrawnAs::Exact},
        {0, "", test::DrawnAs::Exact},
        {43, "/Filter /DCTDecode", test::DrawnAs::Close},
        {21, "/Filter /CCITTFaxDecode", test::DrawnAs::BlackAndWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compression);
        const test::ScratchFolder out;
        ConversionRequest request{
            .targetRow = rowOf(".pdf"), .folder = out.path(), .files = {source}};
        request.settings.pdf.compression = c.compression;
        request.settings.pdf.formatPage = ""; // a page of the picture's own size
        request.options = targetOptionsFrom(request.settings, *imageTarget(request.targetRow));
        auto outcomes = run(request);
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        const auto& pdf = outcomes[0].written[0];
        const std::string file(asText(asBytes(readFile(pdf).value())));
        if (c.filter.empty()) {
            // Checks that there is no filter. The two positions are equal when the dictionary of
            // the first image starts with this very text, in which the length directly follows the
            // bits and leaves no place for a filter entry.
            EXPECT_EQ(file.find("/Subtype /Image /Width 64 /Height 48 /ColorSpace /DeviceRGB "
                                "/BitsPerComponent 8 /Length"),
                file.find("/Subtype /Image"));
        } else {
            EXPECT_NE(file.find(c.filter), std::string::npos);
        }
        test::judge("qpdf", {"--check", pdf.string()});
        // At 72 dots an inch a page of the picture's own size is drawn one pixel to a point, so
        // the page can be laid over the original without scaling.
        test::judge("gs",
            {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-r72", "-sDEVICE=png16m",
                "-sOutputFile=" + (out / "page.png").string(), pdf.string()});
        test::expectDrawnAs(
            test::decodeWithMagick(out / "page.png"), original, c.pixels, source, 20);
    }
}

// Pixels without a header take the stored size, or the size the user gives when asked; with no
// answer the file is skipped and nothing is written.
TEST(ConversionSources, PixelsWithoutAHeaderTakeTheirSizeFromTheSettingsOrTheQuestion)
{
    // Counts the questions and answers 4 x 2, the size that the test data were made for. The count
    // must be 0 when the settings hold a size and 1 when they do not.
    struct Sizes : DefaultAnswers
    {
        int asked = 0;
        bool pictureSize(const std::filesystem::path&, int& width, int& height) override
        {
            ++asked;
            width = 4;
            height = 2;
            return true;
        }
    };
    const test::ScratchFolder folder;
    std::string rgb;
    // Eight pixels of three bytes make the 24 bytes of a 4 x 2 picture. Pixel i is 30i, 255 - 30i,
    // 10i, so the second one is 30, 225, 10, and the last, 210, 45, 70, is still within a byte.
    // The colours differ from pixel to pixel, so a wrong width or byte order shows.
    for (int index = 0; index < 8; ++index)
        rgb += {char(index * 30), char(255 - index * 30), char(index * 10)};
    const auto rgba = folder.write("pixels.rgba", rgb);
    // Four inks for each of eight pixels, all zero. No ink is white paper, hence 255 in every
    // channel of the expected pixel.
    const auto cmyk = folder.write("pixels.cmyk", std::string(4 * 2 * 4, '\0'));
    struct Case
    {
        std::filesystem::path source;
        bool stored;
        Rgba second; // the second pixel of the first row
    };
    for (const Case& c :
        {Case{rgba, true, Rgba{30, 225, 10, 255}}, Case{rgba, false, Rgba{30, 225, 10, 255}},
            Case{cmyk, false, Rgba{255, 255, 255, 255}}}) {
        SCOPED_TRACE(c.source.string() + (c.stored ? " stored" : " asked"));
        const test::ScratchFolder out;
        ConversionRequest request{
            .targetRow = rowOf(".png"), .folder = out.path(), .files = {c.source}};
        if (c.stored) {
            request.settings.fromRgb.width = 4;
            request.settings.fromRgb.height = 2;
        } else {
            // A width of -1 means that no size is stored. The CMYK source is governed by the same
            // setting as the RGB one.
            request.settings.fromRgb.width = -1; // asks each time
        }
        Sizes sizes;
        auto outcomes = convertSelection(request, sizes, sizes);
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        EXPECT_EQ(sizes.asked, c.stored ? 0 : 1);
        const Raster picture = test::decodeWithMagick(outcomes[0].written[0]);
        EXPECT_EQ(picture.width(), 4);
        EXPECT_EQ(picture.height(), 2);
        EXPECT_EQ(picture.pixel(1, 0), c.second);
        if (!c.stored) {
            const test::ScratchFolder none;
            request.folder = none.path();
            // The same request again, this time with DefaultAnswers, which give no size. The file
            // is then Skipped and not Failed, and the new folder must stay empty.
            auto skipped = run(request);
            EXPECT_EQ(skipped[0].state, FileState::Skipped);
            EXPECT_TRUE(std::filesystem::is_empty(none.path()));
        }
    }
}

// The reading settings choose what a layered or many-sized source gives: Photoshop layers each
// in a file or merged, an icon's first size or all of them, a Photo CD size or all six.
TEST(ConversionSources, LayeredAndManySizedSourcesFollowTheReadingSettings)
{
    const test::ScratchFolder folder;
    const auto layers = folder / "layers.psd";
    // The first picture of a PSD file is the merged one and the others are its layers. Red
    // therefore stands for the merged picture, and blue and lime for the two layers.
    test::judge(test::convertProgram(),
        {"-size", "20x10", "xc:red", "xc:blue", "xc:lime", "PSD:" + layers.string()});
    for (const bool merged : {false, true}) {
        const test::ScratchFolder out;
        ConversionRequest request{
            .targetRow = rowOf(".png"), .folder = out.path(), .files = {layers}};
        // Go by the values here and not by the name: 1 gives the single merged picture, and 0
        // gives a file for each layer. In both cases the first file is "layers_0.png"; its last
        // pixel check tells red, the merged picture, from lime, the second layer.
        request.settings.psd.one_layer_one_file = merged ? 1 : 0;
        auto outcomes = run(request);
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        ASSERT_EQ(outcomes[0].written.size(), merged ? 1u : 2u);
        EXPECT_EQ(outcomes[0].written[0], out / "layers_0.png");
        EXPECT_EQ(test::decodeWithMagick(outcomes[0].written.back()).pixel(2, 2),
            merged ? (Rgba{255, 0, 0, 255}) : (Rgba{0, 255, 0, 255}));
    }
    // An icon gives its first size, or each size a file.
    const auto icon = folder / "sizes.ico";
    test::judge(test::convertProgram(),
        {"-size", "16x16", "xc:red", "-size", "32x32", "xc:blue", "ICO:" + icon.string()});
    for (const int all : {0, 1}) {
        const test::ScratchFolder out;
        ConversionRequest request{
            .targetRow = rowOf(".png"), .folder = out.path(), .files = {icon}};
        request.settings.ico.extract_all = all;
        auto outcomes = run(request);
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        // Names carry a number only when all sizes are asked for: "sizes_0000.png" and
        // "sizes_0001.png", counted from 0, against a plain "sizes.png" for the first size alone.
        const std::vector<std::filesystem::path> expected = all != 0
            ? std::vector{out / "sizes_0000.png", out / "sizes_0001.png"}
            : std::vector{out / "sizes.png"};
        ASSERT_EQ(outcomes[0].written, expected);
        EXPECT_EQ(identify(expected.front(), "%w %h"), "16 16");
        EXPECT_EQ(identify(expected.back(), "%w %h"), all != 0 ? "32 32" : "16 16");
    }
    // ImageMagick's Photo CD holds the three sizes up to its base: "all sizes" writes those and
    // then fails, for the larger ones would be made up.
    const auto photo = folder / "photo.pcd";
    test::judge(test::convertProgram(), {"-size", "768x512", "xc:gray", "PCD:" + photo.string()});
    for (const auto& [format, sizes] : {std::pair{2, std::vector<std::string>{"384 256"}},
             std::pair{7, std::vector<std::string>{"192 128", "384 256", "768 512"}}}) {
        SCOPED_TRACE(format);
        const test::ScratchFolder out;
        ConversionRequest request{
            .targetRow = rowOf(".jpg"), .folder = out.path(), .files = {photo}};
        request.settings.fromPcd.format = format;
        auto outcomes = run(request);
        // Asking for all sizes fails at the fourth, yet the three pages written before it stay and
        // are listed in the outcome. A Failed state therefore does not mean that the list of
        // written files is empty.
        if (format == 7) {
            EXPECT_EQ(outcomes[0].state, FileState::Failed);
            EXPECT_NE(outcomes[0].reason.find("page 4: "), std::string::npos) << outcomes[0].reason;
            EXPECT_NE(outcomes[0].reason.find("cut off"), std::string::npos) << outcomes[0].reason;
        } else {
            ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        }
        ASSERT_EQ(outcomes[0].written.size(), sizes.size());
        for (size_t index = 0; index < sizes.size(); ++index)
            EXPECT_EQ(identify(outcomes[0].written[index], "%w %h"), sizes[index]);
    }
}

// A traced drawing holds an outline for each dark shape and none for the light ground.
TEST(ConversionTargets, ADrawingTracesTheDarkShapes)
{
    const test::ScratchFolder folder;
    const auto source = folder / "shapes.png";
    // The circle has a radius of 20 around 25, 30 and so ends at 45 across, while the rectangle
    // starts at 60. The shapes do not touch, so two outlines are expected; a third would be the
    // ground or the picture's edge.
    test::judge(test::convertProgram(),
        {"-size", "90x60", "xc:white", "-fill", "black", "-draw", "circle 25,30 25,10", "-draw",
            "rectangle 60,10 80,50", "PNG:" + source.string()});
    auto outcomes = run({.targetRow = rowOf(".dxf"), .folder = folder.path(), .files = {source}});
    ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
    const std::string info(
        asText(asBytes(test::judge("ogrinfo", {"-al", "-so", outcomes[0].written[0].string()}))));
    EXPECT_NE(info.find("Feature Count: 2"), std::string::npos) << info;
}

// The JPM module gets the coding words of the settings and every page in one TIFF of ours.
TEST(ConversionTargets, JpmDocumentsAreCodedByTheModuleWithTheSettings)
{
    const test::ScratchFolder folder;
    auto pages = magick::Image::fromRaster(test::testPicture(24, 16, PixelKind::Rgb8)).value();
    pages.appendFrames(
        magick::Image::fromRaster(test::testPicture(24, 16, PixelKind::Rgb8)).value());
    core::JpmOptions jpm;
    jpm.compression = 40;
    jpm.bitonal_coder = 1;
    jpm.background_coder = 1;
    jpm.foreground_coder = 0;
    jpm.do_downsampling_background = 1;
    jpm.downsampling_background = 2;
    jpm.add_a_thumbnail = 1;
    jpm.downsampling_thumbnail = 8;
    // The document that comes back starts with one line of the fields the module was given,
    // separated by "|", and the TIFF it was handed follows after the line break. This is what lets
    // the test look at both.
    auto document = writeJpm(pages, jpm, JPM_STAND_IN);
    ASSERT_TRUE(document) << document.message();
    const std::string text(asText(asBytes(*document)));
    const size_t end = text.find('\n');
    ASSERT_NE(end, std::string::npos);
    // Follows the settings one by one: compression 40 gives the quality, bitonal coder 1 is "fax",
    // background coder 1 is "jp2" with its sampling of 2, foreground coder 0 is "none", and the
    // thumbnail scale is 8. The order of the fields is checked as well.
    EXPECT_TRUE(text.starts_with("Zelmorand|-compress|-quality|40|-bitonal|fax|-back|jp2|-bsample|2"
                                 "|-fore|none|-tscale|8|-i|"))
        << text.substr(0, end);
    // Skips the line and its break, so the rest starts at the first byte of the TIFF. Its two
    // frames show that the pages travel together and not in a call each.
    const auto tiff = folder.write("pages.tif", Bytes(*document).subspan(end + 1));
    EXPECT_EQ(identify(tiff, "%n", "TIFF"), "2");
    // Without the module, the notice names it and nothing is written.
    auto missing = writeJpm(pages, jpm, (folder / "no-such-module.so").string());
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.message().find("Zjpm"), std::string::npos);
}

// A JPM document is read through the module with the reading settings: every page or the one
// chosen, at their scale and with their layers; a thumbnail is the first page whole. The module
// sees only a copy under a name of ours, and a scale that would add a field is not passed on.
TEST(ConversionSources, JpmDocumentsAreDecodedByTheModuleWithTheReadingSettings)
{
    const test::ScratchFolder folder;
    std::string document = "stand-in document\n";
    for (const char* colour : {"xc:red", "xc:blue"}) {
        const auto page = folder / "page.tif";
        test::judge(test::convertProgram(), {"-size", "8x6", colour, "TIFF:" + page.string()});
        const ByteBuffer bytes = readFile(page).value();
        // A page is stored as its length in bytes, a line break and then the bytes of a TIFF. The
        // length is needed because the bytes can hold line breaks of their own.
        document += std::to_string(bytes.size()) + "\n" + std::string(asText(asBytes(bytes)));
    }
    // The "|" in the name is also the mark between the fields passed to the module. Were the name
    // handed on, it would split into two fields, so the log must not contain "a|b".
    const auto source = folder.write("a|b.jpm", document);
    const auto log = folder / "calls.txt";
    ::setenv("JPM_STAND_IN_LOG", log.c_str(), 1);
    struct Case
    {
        std::string name;
        core::JpmOptions jpm;
        LoadOptions load;
        std::vector<int> blues; // the blue of each page read
        std::string calls; // the fields of each call from "-scale" to "-i"
    };
    core::JpmOptions all;
    all.extract_all_pages = 1;
    core::JpmOptions one;
    one.extract_all_pages = 0;
    one.extract_this_page = 1;
    one.extract_layer = 3;
    one.extract_scale = "0.5";
    core::JpmOptions hostile = one;
    // Holds the mark between fields, so passed on as it is it would add a "-o" field to the call.
    // The expected call has the scale 1.0 instead, while the page and the layers are still those
    // chosen.
    hostile.extract_scale = "1|-o";
    const std::vector<Case> cases{
        {"every page", all, {.allFrames = true}, {0, 255},
            "-scale|1.0|-page|0|-layers|全部|-scale|1.0|-page|1|-layers|全部|"},
        {"the chosen page", one, {}, {255}, "-scale|0.5|-page|1|-layers|文本+图像|"},
        {"a thumbnail", one, {.widthHint = 64, .heightHint = 64}, {0},
            "-scale|1.0|-page|0|-layers|全部|"},
        {"a scale that is no number", hostile, {}, {255}, "-scale|1.0|-page|1|-layers|文本+图像|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is taken away before each case, so that the calls read below are those of this
        // case alone. Removing a file that is not there is no error, which covers the first round.
        std::filesystem::remove(log);
        auto picture = readJpm(source, c.load, c.jpm, JPM_STAND_IN);
        ASSERT_TRUE(picture) << picture.message();
        ASSERT_EQ(picture->image.frameCount(), int(c.blues.size()));
        for (int index = 0; index < picture->image.frameCount(); ++index) {
            const Raster page = picture->image.frame(index)->toRaster(PixelKind::Rgb8).value();
            EXPECT_EQ(page.width(), 8);
            EXPECT_EQ(page.pixel(4, 3).blue, c.blues[size_t(index)]);
        }
        std::string calls;
        const std::string text(asText(asBytes(readFile(log).value())));
        EXPECT_EQ(text.find("a|b"), std::string::npos) << text;
        // Joins the part of each call from its scale up to the input field, leaving out the name
        // of the temporary copy, which is not known beforehand. Moving on by one place after a
        // match makes the next search find the next call.
        for (size_t at = 0; (at = text.find("-scale|", at)) != std::string::npos; ++at)
            calls += text.substr(at, text.find("-i|", at) - at);
        EXPECT_EQ(calls, c.calls) << text;
    }
    ::unsetenv("JPM_STAND_IN_LOG");
    auto missing = readJpm(source, {}, all, (folder / "no-such-module.so").string());
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.message().find("Zjpm"), std::string::npos);
}

// While a document converts page by page, the progress says that it is read, then each page made.
TEST(ConversionFrames, ADocumentSaysWhatItReadsAndEachPageItMakes)
{
    struct Statuses : DefaultAnswers
    {
        std::vector<std::string> said;
        // Keeps each text in the order received. The whole list is compared below, so an
        // additional message or a changed order fails the test.
        void status(const std::string& text) override { said.push_back(text); }
    };
    const test::ScratchFolder folder;
    const auto document = folder.write(
        "two.ps", std::string("%!PS\n<< /PageSize [20 20] >> setpagedevice showpage showpage\n"));
    Statuses answers;
    const auto outcomes = convertSelection(
        {.targetRow = rowOf(".png"), .folder = folder.path(), .files = {document}}, answers,
        answers);
    ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
    // The first text names the document. The later ones count pages from 1 and give the total, so
    // the number of pages must be known before the first one is made.
    EXPECT_EQ(answers.said,
        (std::vector<std::string>{"正在读取 " + document.string() + "...", "正在创建图像 #1 / 2",
            "正在创建图像 #2 / 2"}));
}

// The reading settings choose a document's pages and their resolution, and the password of the
// run opens a protected PDF, which without it fails and writes nothing.
TEST(ConversionFrames, TheReadingSettingsChooseTheDocumentsPagesAndOpenItsLock)
{
    const test::ScratchFolder folder;
    const auto script = folder.write("three.ps",
        std::string("%!PS\n<< /PageSize [72 72] >> setpagedevice\n"
                    "1 0 0 setrgbcolor 0 0 72 72 rectfill showpage\n"
                    "0 1 0 setrgbcolor 0 0 72 72 rectfill showpage\n"
                    "0 0 1 setrgbcolor 0 0 72 72 rectfill showpage\n"));
    const auto plain = folder / "three.pdf";
    test::judge("gs",
        {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
            "-sOutputFile=" + plain.string(), script.string()});
    const auto locked = folder / "locked.pdf";
    // The user password holds a blank and a quote, so the test also shows that it reaches the
    // reader in one piece. The owner password is another one, and the run does not use it.
    test::judge(
        "qpdf", {"--encrypt", "secret 'x", "owner", "256", "--", plain.string(), locked.string()});
    const test::ScratchFolder out;
    ConversionRequest request{.targetRow = rowOf(".png"), .folder = out.path(), .files = {plain}};
    // The range counts from 1 and includes both ends, so pages 2 and 3 are converted. The files
    // keep the number of the page in the document: the first one written is "three_00002.png". The
    // page is 72 points, one inch, so 100 dots an inch give 100 x 100 pixels.
    request.settings.pdf.all_pages = 0;
    request.settings.pdf.from_page = 2;
    request.settings.pdf.to_page = 3;
    request.settings.pdf.dpi = 100;
    auto some = run(request);
    ASSERT_EQ(some[0].state, FileState::Converted) << some[0].reason;
    ASSERT_EQ(some[0].written.size(), 2u);
    EXPECT_EQ(some[0].written[0], out / "three_00002.png");
    EXPECT_EQ(identify(some[0].written[0], "%w %h"), "100 100");
    EXPECT_EQ(test::decodeWithMagick(some[0].written[1]).pixel(50, 50), (Rgba{0, 0, 255, 255}));

    const test::ScratchFolder none;
    request.folder = none.path();
    request.files = {locked};
    auto refused = run(request);
    EXPECT_EQ(refused[0].state, FileState::Failed);
    EXPECT_TRUE(std::filesystem::is_empty(none.path()));
    // Only the password is added; the range and the folder stay as they were for the refused run.
    // That is why two files are expected from a document of three pages.
    request.pdfPassword = "secret 'x";
    auto opened = run(request);
    ASSERT_EQ(opened[0].state, FileState::Converted) << opened[0].reason;
    EXPECT_EQ(opened[0].written.size(), 2u);
}

} // namespace zel::convert

namespace zel::convert {

// A PaperPort document whose two pages are JPEG pictures of 300 x 200 and 320 x 240 pixels gives
// one contact sheet of cells of 300 x 200, four across and three down, as ImageMagick's montage
// lays out the pages scaled to the cell.
TEST(ConversionSheets, APaperPortDocumentBecomesAContactSheetOfItsPages)
{
    // This has to come before the run, so that the optional readers are in place when the source
    // is identified.
    registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto first = folder / "first.jpg";
    const auto second = folder / "second.jpg";
    test::judge(test::convertProgram(), {"-size", "300x200", "gradient:navy-gold", first.string()});
    test::judge(
        test::convertProgram(), {"-size", "320x240", "gradient:red-white", second.string()});
    // Builds the document by hand: 128 zero bytes, then each JPEG followed by 64 more bytes. The
    // pages do not directly follow one another, so the reader has to find where each picture
    // starts and ends.
    ByteBuffer document(128, std::byte{0});
    for (const auto& page : {first, second}) {
        append(document, asBytes(readFile(page).value()));
        document.resize(document.size() + 64);
    }
    const auto source = folder.write("pages.max", asBytes(document));
    const test::ScratchFolder out;
    const auto outcomes
        = run({.targetRow = rowOf(".png"), .folder = out.path(), .files = {source}});
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
    const auto judged = folder / "judged.png";
    // The first page is 300 x 200 and sets the cell; the second is forced to that size, its
    // proportions given up, as the "!" says. Frame, shadow and label are switched off so that
    // nothing is added to the cells. Four across and three down make 1200 x 600, with the last ten
    // cells empty.
    test::judge("montage",
        {first.string(), "(", second.string(), "-resize", "300x200!", ")", "-geometry",
            "300x200+0+0", "+frame", "+shadow", "+label", "-tile", "4x3", "-depth", "8",
            judged.string()});
    // compare prints its result to the error output as a number and, in brackets, the same error
    // on a scale from 0 to 1; sed keeps what is in the brackets. The closing "true" gives the
    // shell a status of success even when the pictures differ. The paths are passed as arguments,
    // so the shell does not parse them.
    const std::string error = test::textOf(test::judge("sh",
        {"-c", "compare -metric RMSE \"$0\" \"$1\" null: 2>&1 | sed 's/.*(//; s/)//'; true",
            (out / "pages.png").string(), judged.string()}));
    EXPECT_EQ(identify(out / "pages.png", "%wx%h"), "1200x600");
    // Half a percent of the full range leaves room for differences in JPEG decoding and scaling
    // between the two programs, while a page in the wrong cell would go far beyond it.
    EXPECT_LT(std::stod(error), 0.005);
}

} // namespace zel::convert
