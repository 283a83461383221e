// Real files made by ImageMagick, netpbm and ffmpeg are identified rightly.
#include "core/formats/Identify.h"
#include "core/formats/ExtensionTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zel::core {

namespace {

// Shared by the tests that need no helper modules. It is const so that no test can change what
// another one sees; ModulesDecideTheirFormats sets a flag and therefore builds its own.
const IdentifyContext noModules;

// The last argument, such as "bmp3:-", names the format to write and sends the picture to standard
// output, so it comes back as bytes without a file in between.
ByteBuffer magick(const std::vector<std::string>& arguments)
{
    return test::judge(test::convertProgram(), arguments);
}

// Eight by six pixels with a colour gradient, the common source picture for the netpbm converters.
ByteBuffer smallPpm()
{
    return magick({"-size", "8x6", "gradient:red-blue", "ppm:-"});
}

// The netpbm programs convert a picture they are given, so each call hands them a fresh
// smallPpm(). A converter that wants black and white input cannot be run through this helper.
ByteBuffer netpbm(const std::string& program, const std::vector<std::string>& arguments = {})
{
    return test::judge(program, arguments, smallPpm());
}

// Writes a file made by ffmpeg from a second of test signal.
std::filesystem::path ffmpeg(const test::ScratchFolder& folder, const std::string& name,
    const std::vector<std::string>& output)
{
    // "-y" overwrites an existing file without a question, which would otherwise stop the run, and
    // "-v error" keeps the output to real errors.
    std::vector<std::string> arguments{"-v", "error", "-y"};
    // The name alone chooses the signal: "tone.wav" and "tone.mp3" get a tone, other names a film.
    // "clip.mpg" is thus a film without sound even where it is tested as audio.
    const bool film
        = name.find(".wav") == std::string::npos && name.find(".mp3") == std::string::npos;
    if (film) {
        // 25 frames a second for 0.4 seconds gives 10 small frames, enough for a true film and
        // quick to encode.
        arguments.insert(
            arguments.end(), {"-f", "lavfi", "-i", "testsrc=size=32x24:rate=25:duration=0.4"});
    } else {
        arguments.insert(arguments.end(), {"-f", "lavfi", "-i", "sine=duration=0.2"});
    }
    // ffmpeg applies options to the file named after them, so the codec options have to stand
    // between the input and the output name. Put before "-i" they would describe the input.
    arguments.insert(arguments.end(), output.begin(), output.end());
    // ffmpeg picks the container by the extension of this name, which is why the callers pass
    // codecs but no format.
    arguments.push_back((folder / name).string());
    test::judge("ffmpeg", arguments);
    return folder / name;
}

// What one file should be identified as. The name labels failures, and in the picture test it is
// also the name the file is written under, so its extension is part of the test.
struct Expected
{
    std::string name;
    Category category;
    Route route;
    FormatNumber number;
    bool listed;
};

// Asks the three functions about the same file, so that they cannot drift apart. Without a target
// the route is the one for no chosen output format.
void expectIdentity(
    const std::filesystem::path& file, const Expected& expected, const TargetRow* target = nullptr)
{
    const SourceIdentity identity = identifySource(file, expected.category, target, noModules);
    EXPECT_EQ(identity.route, expected.route) << expected.name;
    EXPECT_EQ(identity.number, expected.number) << expected.name;
    // sourceRoute() must give the same route as the full identification above.
    EXPECT_EQ(sourceRoute(file, expected.category, target, noModules), expected.route);
    // Listing takes no target: whether a file is offered depends on the file and the category, not
    // on what it will be converted to.
    EXPECT_EQ(isListed(file, expected.category, noModules), expected.listed) << expected.name;
}

// The first target row of the category that writes the extension.
const TargetRow* rowWithExtension(Category category, std::string_view extension)
{
    // The extension is compared exactly and with its dot, so ".avi" finds a row and "avi" would
    // not. With no match the result is null, which expectIdentity() takes as no target.
    const auto rows = targetRows(category);
    const auto found = std::ranges::find(rows, extension, &TargetRow::extension);
    return found == rows.end() ? nullptr : &*found;
}

} // namespace

TEST(Identify, PicturesMadeByImageMagickAndNetpbm)
{
    test::ScratchFolder folder;
    // The bytes are kept beside the expectation because the file has to be written under the
    // expected name before it can be identified.
    struct Case
    {
        Expected expected;
        ByteBuffer bytes;
    };
    // "PHOTO.JPG" and "a.TIFF" show that the case of an extension does not matter. The plotter
    // file at the end needs no program, as the three bytes "IN;" are enough for it.
    const Case cases[] = {
        // A bitmap under 1024 bytes is still a bitmap.
        {{"small.bmp", Category::Images, Route::ImageLibrary, FormatNumber::Bmp, true},
            magick({"-size", "4x4", "xc:red", "bmp3:-"})},
        {{"PHOTO.JPG", Category::Images, Route::ImageLibrary, FormatNumber::Jpeg, true},
            magick({"-size", "16x16", "xc:red", "jpeg:-"})},
        {{"tiny.pfm", Category::Images, Route::ImageConverter, FormatNumber(717), true},
            magick({"-size", "2x2", "xc:gray", "pfm:-"})},
        {{"a.TIFF", Category::Images, Route::ImageLibrary, FormatNumber::Tiff, true},
            magick({"-size", "4x4", "xc:red", "tiff:-"})},
        {{"logo.sys", Category::Images, Route::ImageLibrary, FormatNumber::WindowsLogo, true},
            netpbm("ppmtobmp")},
        {{"gem.img", Category::Images, Route::Gbm, FormatNumber(42), true},
            magick({"-size", "64x64", "pattern:checkerboard", "-monochrome", "pbm:-"})},
        {{"amiga.iff", Category::Images, Route::Gbm, FormatNumber(41), true}, netpbm("ppmtoilbm")},
        {{"icon.ico", Category::Images, Route::ImageLibrary, FormatNumber(36), true},
            netpbm("ppmtowinicon")},
        {{"mac.pict", Category::Images, Route::ImageLibrary, FormatNumber(52), true},
            netpbm("ppmtopict")},
        {{"iris.sgi", Category::Images, Route::ImageLibrary, FormatNumber(75), true},
            netpbm("pnmtosgi")},
        {{"nokia.otb", Category::Images, Route::ImageLibrary, FormatNumber(411), true},
            magick({"-size", "8x8", "xc:black", "otb:-"})},
        {{"palm.pdb", Category::Images, Route::ImageLibrary, FormatNumber(154), true},
            magick({"-size", "8x8", "xc:red", "pdb:-"})},
        {{"magick.mif", Category::Images, Route::ImageLibrary, FormatNumber(127), true},
            magick({"-size", "8x8", "xc:red", "miff:-"})},
        {{"radiance.hdr", Category::Images, Route::Misc, FormatNumber(714), true},
            magick({"-size", "8x8", "xc:red", "hdr:-"})},
        {{"pages.dcx", Category::Images, Route::ImageLibrary, FormatNumber(12), true},
            magick({"-size", "8x8", "xc:red", "dcx:-"})},
        {{"vector.plt", Category::Images, Route::ImageConverter, FormatNumber(173), true},
            ByteBuffer{std::byte('I'), std::byte('N'), std::byte(';')}},
    };
    for (const Case& c : cases) {
        // A copy, because the table is const and the GEM picture still has to be converted.
        ByteBuffer bytes = c.bytes;
        // pbmtogem reads a black and white bitmap, while netpbm() would feed it a colour picture.
        // The table therefore holds a PBM from ImageMagick, and the last step is done here.
        if (c.expected.name == "gem.img")
            bytes = test::judge("pbmtogem", {}, c.bytes);
        expectIdentity(folder.write(c.expected.name, bytes), c.expected);
    }
}

TEST(Identify, SoundsAndFilmsMadeByFfmpeg)
{
    test::ScratchFolder folder;
    // No codec is given, so ffmpeg takes its default for WAV files.
    const auto wav = ffmpeg(folder, "tone.wav", {});
    expectIdentity(wav, {"tone.wav", Category::Audio, Route::SoundFile, FormatNumber::Wav, true});
    const auto mp3 = ffmpeg(folder, "tone.mp3", {"-c:a", "libmp3lame"});
    expectIdentity(
        mp3, {"tone.mp3", Category::Audio, Route::MediaStreams, FormatNumber::Mp3, true});

    // This one film is asked about six times below. The file stays the same, so each change of
    // route comes from the target row or the category.
    const auto avi = ffmpeg(folder, "clip.avi", {"-c:v", "mpeg4"});
    const Expected toAvi{"clip.avi", Category::Video, Route::WholeFilm, FormatNumber::Avi, true};
    expectIdentity(avi, toAvi, rowWithExtension(Category::Video, ".avi"));
    // The target decides how a film is read: to ".avi" it goes as a whole film, to ".mpg" through
    // the AVI to MPEG route, and to a picture such as ".png" through the image library.
    expectIdentity(avi, {"clip.avi", Category::Video, Route::AviToMpeg, FormatNumber::Avi, true},
        rowWithExtension(Category::Video, ".mpg"));
    expectIdentity(avi, {"clip.avi", Category::Video, Route::ImageLibrary, FormatNumber::Avi, true},
        rowWithExtension(Category::Video, ".png"));
    // The same film in the picture category goes by the picture list's rows.
    expectIdentity(avi, {"clip.avi", Category::Images, Route::WholeFilm, FormatNumber::Avi, false},
        rowWithExtension(Category::Images, ".avi"));
    // The route is the same as in the video category, but the film is not listed among the
    // pictures. A route for a file does not mean that the file is offered.
    expectIdentity(avi, {"clip.avi", Category::Images, Route::AviToMpeg, FormatNumber::Avi, false},
        rowWithExtension(Category::Images, ".mpg"));
    expectIdentity(avi,
        {"clip.avi", Category::Images, Route::ImageLibrary, FormatNumber::Avi, false},
        rowWithExtension(Category::Images, ".bmp"));

    // Unlike the AVI film, an MPEG film is listed both as audio and as a picture source, and each
    // category has its own route for it.
    const auto mpg = ffmpeg(folder, "clip.mpg", {"-c:v", "mpeg1video"});
    expectIdentity(
        mpg, {"clip.mpg", Category::Audio, Route::MediaStreams, FormatNumber::Mpeg, true});
    expectIdentity(mpg, {"clip.mpg", Category::Images, Route::MpegFrames, FormatNumber::Mpeg, true},
        rowWithExtension(Category::Images, ".png"));

    // A QuickTime film with motion JPEG frames, told apart by the film reader.
    const auto mov = ffmpeg(folder, "clip.mov", {"-c:v", "mjpeg"});
    // Without a film reader the codec stays unknown, so the film gets the general QuickTime route
    // and no number.
    expectIdentity(
        mov, {"clip.mov", Category::Video, Route::QuickTimeFilm, FormatNumber::Unknown, true});
    // The same name and container now give two answers, as the reader looks at the codec: the film
    // with mpeg4 frames keeps the QuickTime route, while the one with motion JPEG frames moves to
    // Misc with number 692.
    const IdentifyContext context = IdentifyContext::withFilmReader({});
    const auto h264 = ffmpeg(folder, "other.mov", {"-c:v", "mpeg4"});
    EXPECT_EQ(identifySource(h264, Category::Video, nullptr, context).route, Route::QuickTimeFilm);
    EXPECT_EQ(identifySource(mov, Category::Video, nullptr, context).route, Route::Misc);
    EXPECT_EQ(identifySource(mov, Category::Video, nullptr, context).number, FormatNumber(692));
}

// The folder "/none" is not expected to exist, so the answers rest on the name and the category,
// and on the fact that there is nothing to read.
TEST(Identify, NamesDecideWithoutTheFile)
{
    struct Case
    {
        std::string path;
        Category category;
        Route route;
        FormatNumber number;
        bool listed;
    };
    // A name without a dot counts as NoExtension, but "photo." has an empty extension and is
    // refused. The category matters too: "a.txt" is a picture made of text under Images and plain
    // text under Text. "x.al" keeps its sound route under Images but is not listed there.
    const Case cases[] = {
        {"/none/photo", Category::Images, Route::Misc, FormatNumber::NoExtension, true},
        {"/none/photo", Category::Audio, Route::Misc, FormatNumber::NoExtension, true},
        {"/none/photo", Category::Video, Route::Misc, FormatNumber::NoExtension, false},
        {"/none/photo.", Category::Images, Route::NotConvertible, FormatNumber::Unknown, false},
        {"/none/x.aifx", Category::Audio, Route::SoundLibrary, FormatNumber::Aiff, false},
        {"/none/x.albm", Category::Images, Route::Misc, FormatNumber(235), true},
        {"/none/x.al", Category::Audio, Route::SoundLibrary, FormatNumber(5), true},
        {"/none/x.al", Category::Images, Route::SoundLibrary, FormatNumber(5), false},
        {"/none/x.fitsx", Category::Images, Route::NotConvertible, FormatNumber::Unknown, false},
        {"/none/a.txt", Category::Images, Route::ImageLibrary, FormatNumber::ImageText, true},
        {"/none/a.txt", Category::Text, Route::Text, FormatNumber::PlainText, true},
        {"/none/a.gig", Category::Audio, Route::SoundLibrary, FormatNumber::Wav, true},
        {"/none/a.raw", Category::Audio, Route::SoundLibrary, FormatNumber(30), true},
        // Files that cannot be read are refused, whatever their extension promises.
        {"/none/a.raw", Category::Images, Route::NotConvertible, FormatNumber::Unknown, false},
        {"/none/a.psf", Category::Images, Route::Misc, FormatNumber::Unknown, true},
        {"/none/a.bmp", Category::Images, Route::ImageLibrary, FormatNumber::Unknown, true},
        {"/none/a.3ds", Category::Images, Route::NotConvertible, FormatNumber::Unknown, false},
        // Names that a category lists but no route reads are left out of the list.
        {"/none/a.fsh", Category::Images, Route::NotConvertible, FormatNumber::Unknown, false},
        {"/none/a.vap", Category::Audio, Route::NotConvertible, FormatNumber::Unknown, false},
        // Names that the tables once spelt wrongly or left without a route or number.
        {"/none/a.ncy", Category::Images, Route::ImageLibrary, FormatNumber(447), true},
        {"/none/a.mpt", Category::Images, Route::ImageLibrary, FormatNumber(478), true},
        {"/none/a.sgi", Category::Images, Route::ImageLibrary, FormatNumber(75), true},
        {"/none/a.man", Category::Text, Route::Text, FormatNumber::PlainText, true},
        {"/none/a.wmv", Category::Audio, Route::MediaStreams, FormatNumber::Wmv, true},
        {"/none/a.wmv", Category::Video, Route::ImageLibrary, FormatNumber::Wmv, true},
    };
    for (const Case& c : cases) {
        // Uses the first target row of the category, unlike the tests that pass null. Routes that
        // depend on the target, as film routes do, are therefore those for that first row.
        const SourceIdentity identity
            = identifySource(c.path, c.category, targetRow(c.category, 0), noModules);
        EXPECT_EQ(identity.route, c.route) << c.path;
        EXPECT_EQ(identity.number, c.number) << c.path;
        EXPECT_EQ(isListed(c.path, c.category, noModules), c.listed) << c.path;
    }
}

TEST(Identify, OnlyRegularFilesAreProbed)
{
    test::ScratchFolder folder;
    // A folder whose name looks like a bitmap. Its number must stay Unknown, since there is no
    // content to confirm the extension.
    std::filesystem::create_directories(folder / "folder.bmp");
    EXPECT_EQ(identifySource(folder / "folder.bmp", Category::Images, nullptr, noModules).number,
        FormatNumber::Unknown);
    // Neither name exists in the scratch folder yet, so both calls ask about missing files.
    EXPECT_FALSE(isListed(folder / "x.ani", Category::Images, noModules));
    EXPECT_FALSE(isListed(folder / "NTUSER.DAT", Category::Images, noModules));
    // A bitmap under the name of a registry hive is still left alone.
    const std::string bitmap = "BM" + std::string(1022, 'x');
    // The bitmap is 2 + 1022 = 1024 bytes long. The same bytes are refused here and listed as
    // "any.dat" in the next check, so it is the name that rules this file out.
    EXPECT_FALSE(isListed(folder.write("NTUSER.DAT", bitmap), Category::Images, noModules));
    EXPECT_TRUE(isListed(folder.write("any.dat", bitmap), Category::Images, noModules));
    // A file of the size of a listed kind that no reader takes is not offered.
    EXPECT_FALSE(
        isListed(folder.write("any.dat", std::string(131072, 'x')), Category::Images, noModules));
}

TEST(Identify, TheFileListOffersWhatARouteReads)
{
    test::ScratchFolder folder;
    struct Case
    {
        std::string name;
        std::string bytes;
        Category category;
        bool listed;
    };
    // Pairs with one extension and different bytes show that the content decides: both ".gbr"
    // files are 48 bytes long, so their size cannot tell them apart. Strings with zero bytes are
    // given their length, as a plain literal would end at the first zero. "list.asx" has the same
    // content twice and differs by category alone.
    const Case cases[] = {
        {"brush.gbr", std::string("\0\0\0\x1cGIMP", 8) + std::string(40, '\0'), Category::Images,
            true},
        {"other.gbr", std::string(48, 'x'), Category::Images, false},
        {"zipped.wmz", "PK\3\4" + std::string(20, 'x'), Category::Images, false},
        {"packed.wmz", "\x1f\x8b\x08" + std::string(20, 'x'), Category::Images, true},
        {"list.asx", "<asx version=\"3.0\">", Category::Audio, true},
        {"list.asx", "<asx version=\"3.0\">", Category::Video, false},
        // A short ".art" picture whose route is decided by its first bytes alone.
        {"short.art", std::string("\0\x05\x60\0", 4), Category::Images, true},
        {"other.art", std::string(64, 'x'), Category::Images, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isListed(folder.write(c.name, c.bytes), c.category, noModules), c.listed)
            << c.name;
}

TEST(Identify, ModulesDecideTheirFormats)
{
    // Starts with no module present, so the DjVu file is not listed at first.
    IdentifyContext context;
    EXPECT_FALSE(isListed("/none/a.djvu", Category::Images, context));
    // The context is changed between two questions about the same path, so the answer has to
    // follow the context and must not be remembered from the first call.
    context.modules.hasDjvuHelper = 1;
    EXPECT_TRUE(isListed("/none/a.djvu", Category::Images, context));
    // Setting the DjVu flag opens that format alone; the ".sid" file stays off the list.
    EXPECT_FALSE(isListed("/none/a.sid", Category::Images, context));
}

TEST(Identify, EveryRuleBelongsToAnExtensionThatAsksForIt)
{
    // Comparing the two truth values checks both directions: a row marked ByRule without a rule
    // fails, and so does a rule for a row that has a fixed route or number. When a new extension
    // is to be decided by a rule, the table row and the rule must therefore be added together.
    for (const ExtensionRow& row : extensionTable()) {
        EXPECT_EQ(row.route == Route::ByRule, hasRouteRule(row.extension)) << row.extension;
        EXPECT_EQ(row.number == FormatNumber::ByRule, hasNumberRule(row.extension))
            << row.extension;
    }
}

} // namespace zel::core
