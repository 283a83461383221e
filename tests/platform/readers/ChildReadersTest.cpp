#include "readers/ChildReaders.h"

#include "base/SafeFile.h"
#include "convert/Loader.h"
#include "convert/OptionalReaders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zel::readers {

namespace {

namespace fs = std::filesystem;

// A 32x16 picture, red on the left half and blue on the right, as a portable pixmap by ImageMagick.
fs::path makePixmap(const test::ScratchFolder& folder)
{
    const auto path = folder / "source.ppm";
    test::judge(test::convertProgram(),
        {"-size", "16x16", "xc:#ff0000", "-size", "16x16", "xc:#0000ff", "+append", "-depth", "8",
            path.string()});
    return path;
}

// A file made from the pixmap by another program: `IN` is the pixmap, `OUT` the file when the
// program writes it itself; otherwise the file is what it writes on its standard output.
struct MadeBy
{
    std::string extension;
    std::string program;
    std::vector<std::string> arguments;
    int width = 32; // fixed-size screens are padded to their whole size
    int height = 16;
};

class MadeByAnotherProgram : public testing::TestWithParam<MadeBy>
{
};

TEST_P(MadeByAnotherProgram, IsReadThroughTheLoader)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto pixmap = makePixmap(folder);
    const MadeBy& made = GetParam();
    // The leading dash shows that a name is never taken for an option.
    const auto file = folder / ("-picture" + made.extension);
    auto arguments = made.arguments;
    bool writesItself = false;
    for (auto& argument : arguments) {
        if (argument == "IN")
            argument = pixmap.string();
        if (argument.ends_with("OUT")) {
            argument = argument.substr(0, argument.size() - 3) + file.string();
            writesItself = true;
        }
    }
    const std::string program = made.program == "convert" ? test::convertProgram() : made.program;
    const ByteBuffer bytes = test::judge(program, arguments);
    if (!writesItself) {
        ASSERT_TRUE(writeFileAtomically(file, bytes));
    }

    ASSERT_NE(childRoute(made.extension), nullptr);
    auto picture = convert::loadPicture(file);
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->image.width(), made.width);
    EXPECT_EQ(picture->image.height(), made.height);
    auto raster = picture->image.toRaster();
    ASSERT_TRUE(raster) << raster.message();
    EXPECT_GT(raster->pixel(4, 8).red, 200);
    EXPECT_LT(raster->pixel(4, 8).blue, 60);
    EXPECT_GT(raster->pixel(28, 8).blue, 200);
    EXPECT_LT(raster->pixel(28, 8).red, 60);
}

INSTANTIATE_TEST_SUITE_P(Routes, MadeByAnotherProgram,
    testing::Values(MadeBy{".pi1", "ppmtopi1", {"IN"}, 320, 200},
        MadeBy{".lbm", "ppmtoilbm", {"IN"}},
        MadeBy{".icb", "convert", {"IN", "-type", "TrueColor", "TGA:OUT"}},
        MadeBy{".pcc", "convert", {"IN", "PCX:OUT"}},
        MadeBy{".nitf", "gdal_translate", {"-q", "-of", "NITF", "IN", "OUT"}},
        MadeBy{".djvu", "c44", {"IN", "OUT"}},
        MadeBy{".vbn", "ffmpeg",
            {"-v", "error", "-i", "IN", "-pix_fmt", "rgba", "-c:v", "vbn", "-format", "raw", "-f",
                "image2", "-update", "1", "OUT"}}),
    [](const auto& info) { return info.param.extension.substr(1); });

// Rasters of bytes keep their levels through GDAL: the loader's pixels are those of GDAL's own PNG.
struct GdalRaster
{
    std::string name;
    std::vector<std::string> make; // gdal_translate's arguments before the source and the target
    std::string grid; // or the file's text
};

class GdalRasters : public testing::TestWithParam<GdalRaster>
{
};

TEST_P(GdalRasters, KeepTheirLevels)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const GdalRaster& raster = GetParam();
    auto file = folder / raster.name;
    if (raster.grid.empty()) {
        const auto photo = folder / "photo.png";
        test::judge(test::convertProgram(),
            {"-size", "48x32", "plasma:fractal", "-depth", "8", "+dither", "-colors",
                raster.name.starts_with("palette") ? "16" : "65536",
                raster.name.starts_with("palette") ? "PNG8:" + photo.string() : photo.string()});
        auto arguments = raster.make;
        arguments.insert(arguments.end(), {photo.string(), file.string()});
        test::judge("gdal_translate", arguments);
    } else {
        file = folder.write(raster.name, raster.grid);
    }
    const auto judged = folder / "judged.png";
    test::judge("gdal_translate", {"-q", "-of", "PNG", file.string(), judged.string()});
    const ByteBuffer expected
        = test::judge(test::convertProgram(), {judged.string(), "-depth", "8", "RGB:-"});
    auto picture = convert::loadPicture(file);
    ASSERT_TRUE(picture) << picture.message();
    const Raster ours = picture->image.toRaster(PixelKind::Rgb8).value();
    const auto samples = ours.samples();
    EXPECT_EQ(ByteBuffer(reinterpret_cast<const std::byte*>(samples.data()),
                  reinterpret_cast<const std::byte*>(samples.data() + samples.size())),
        expected);
}

INSTANTIATE_TEST_SUITE_P(Files, GdalRasters,
    testing::Values(GdalRaster{"rgb.ntf", {"-q", "-of", "NITF"}, ""},
        GdalRaster{"palette.ntf", {"-q", "-of", "NITF"}, ""},
        GdalRaster{"grid.asc", {},
            "ncols 4\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n"
            "0 17 128 255\n255 64 3 200\n"}),
    [](const auto& info) { return info.param.name.substr(0, info.param.name.find('.')); });

// An elevation model holds 16-bit heights, which are scaled to the picture's range.
TEST(ChildReaders, DeepMapRastersAreScaledToBytes)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto pixmap = makePixmap(folder);
    const auto model = folder / "heights.bt";
    test::judge("gdal_translate",
        {"-q", "-b", "1", "-ot", "Int16", "-scale", "0", "255", "0", "3000", "-of", "BT",
            pixmap.string(), model.string()});
    auto picture = convert::loadPicture(model);
    ASSERT_TRUE(picture) << picture.message();
    auto raster = picture->image.toRaster();
    ASSERT_TRUE(raster) << raster.message();
    ASSERT_EQ(raster->width(), 32);
    EXPECT_GT(raster->pixel(4, 8).red, 200);
    EXPECT_LT(raster->pixel(28, 8).red, 60);
}

TEST(ChildReaders, PlotterFilesAreDrawn)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto plot = folder / "frame.plo";
    ASSERT_TRUE(writeFileAtomically(
        plot, asBytes("IN;SP1;PU0,0;PD4000,0,4000,3000,0,3000,0,0;PU;PD0,0,4000,3000;PU;")));
    auto picture = convert::loadPicture(plot);
    ASSERT_TRUE(picture) << picture.message();
    auto raster = picture->image.toRaster();
    ASSERT_TRUE(raster) << raster.message();
    int inked = 0;
    for (int y = 0; y < raster->height(); ++y)
        for (int x = 0; x < raster->width(); ++x)
            inked += raster->pixel(x, y).red < 128 ? 1 : 0;
    // The frame and its diagonal are drawn, and most of the sheet stays white.
    EXPECT_GT(inked, raster->width());
    EXPECT_LT(inked, raster->width() * raster->height() / 4);

    // The reading settings' dots per inch and rotation reach hp2xx: twice the dots, twice the
    // size; turned by 90 degrees, the wide plot stands upright.
    const auto sizeAt = [&](int dpi, int rotation) {
        useDrawingSettings({.hpglDpi = dpi, .hpglRotation = rotation});
        auto drawn = convert::loadPicture(plot);
        EXPECT_TRUE(drawn) << drawn.message();
        return drawn ? std::pair(drawn->image.width(), drawn->image.height()) : std::pair(0, 0);
    };
    const auto [width150, height150] = sizeAt(150, 0);
    const auto [width300, height300] = sizeAt(300, 0);
    const auto [widthTurned, heightTurned] = sizeAt(150, 90);
    useDrawingSettings({});
    EXPECT_NEAR(width300, 2 * width150, 4);
    EXPECT_GT(width150, height150);
    EXPECT_LT(widthTurned, heightTurned);
}

TEST(ChildReaders, DrawingsAreDrawnInkOnPaper)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto bitmap = folder / "shapes.pbm";
    test::judge(test::convertProgram(),
        {"-size", "60x40", "xc:white", "-fill", "black", "-draw", "rectangle 5,5 30,30", "-draw",
            "circle 45,20 45,10", bitmap.string()});
    const auto drawing = folder / "shapes.dxf";
    test::judge("potrace", {"-b", "dxf", "-o", drawing.string(), bitmap.string()});
    auto picture = convert::loadPicture(drawing);
    ASSERT_TRUE(picture) << picture.message();
    auto raster = picture->image.toRaster();
    ASSERT_TRUE(raster) << raster.message();
    // The drawing is wider than high, drawn at the width of the reading settings (1000 unless
    // they say otherwise).
    EXPECT_EQ(raster->width(), 1000);
    EXPECT_LT(raster->height(), 700);
    int inked = 0;
    for (int y = 0; y < raster->height(); ++y)
        for (int x = 0; x < raster->width(); ++x)
            inked += raster->pixel(x, y).red < 128 ? 1 : 0;
    // Outlines only: the square's and the circle's edges, not their insides.
    EXPECT_GT(inked, 1500);
    EXPECT_LT(inked, 12000);
    EXPECT_GT(raster->pixel(raster->width() / 4, raster->height() / 2).red, 200);

    core::Settings settings;
    settings.dxf.width = 400;
    convert::useReadingSettings(settings);
    auto narrow = convert::loadPicture(drawing);
    useDrawingSettings({});
    ASSERT_TRUE(narrow) << narrow.message();
    EXPECT_EQ(narrow->image.width(), 400);
}

TEST(ChildReaders, TextFilesAreDrawnAtTheSizeOfTheReadingSettings)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto text = folder / "notes.txt";
    ASSERT_TRUE(writeFileAtomically(text, asBytes("第一行 first line\nsecond\n\nfourth line\n")));
    const auto inked = [](const magick::Image& image) {
        auto raster = image.toRaster();
        int dark = 0;
        for (int y = 0; raster && y < raster->height(); ++y)
            for (int x = 0; x < raster->width(); ++x)
                dark += raster->pixel(x, y).red < 128 ? 1 : 0;
        return dark;
    };
    core::Settings settings;
    core::FromTxtOptions& look = settings.fromTxt;
    look.font_size = 10;
    convert::useReadingSettings(settings);
    auto small = convert::loadPicture(text);
    look.font_size = 20;
    convert::useReadingSettings(settings);
    auto large = convert::loadPicture(text);
    look.image_width = 300;
    look.image_height = 120;
    convert::useReadingSettings(settings);
    auto sized = convert::loadPicture(text);
    useDrawingSettings({});
    ASSERT_TRUE(small) << small.message();
    ASSERT_TRUE(large) << large.message();
    ASSERT_TRUE(sized) << sized.message();
    // Ink on white, about twice as wide and high at twice the points; five lines high.
    EXPECT_GT(inked(small->image), 100);
    EXPECT_NEAR(double(large->image.width()) / small->image.width(), 2.0, 0.3);
    EXPECT_NEAR(double(large->image.height()) / small->image.height(), 2.0, 0.3);
    EXPECT_GT(small->image.height(), 4 * 10);
    EXPECT_EQ(sized->image.width(), 300);
    EXPECT_EQ(sized->image.height(), 120);
}

// A compound document made by libgsf's own tool: the joined streams are what it stored, and
// the photograph inside shows.
TEST(ChildReaders, CompoundDocumentsGiveThePicturesInTheirStreams)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto photo = folder / "photo.jpg";
    test::judge(test::convertProgram(), {"-size", "300x200", "plasma:fractal", photo.string()});
    const auto noise = folder / "noise";
    ByteBuffer random = test::judge("head", {"-c", "5000", "/dev/urandom"});
    ASSERT_TRUE(writeFileAtomically(noise, random));
    const auto document = folder / "slides.ppt";
    test::judge("gsf", {"createole", document.string(), noise.string(), photo.string()});

    auto joined = joinedStreams(document);
    ASSERT_TRUE(joined) << joined.message();
    EXPECT_EQ(*joined, test::judge("gsf", {"cat", document.string(), "noise", "photo.jpg"}));
    auto picture = convert::loadPicture(document);
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->reader, "embedded pictures");
    EXPECT_EQ(picture->image.width(), 300);
    EXPECT_FALSE(joinedStreams(photo));
}

TEST(ChildReaders, ADamagedFileGivesTheProgramsMessage)
{
    const test::ScratchFolder folder;
    const auto file = folder / "broken.pi1";
    ASSERT_TRUE(writeFileAtomically(file, asBytes("not a picture at all")));
    auto image = readThroughChild(file, *childRoute(".pi1"));
    ASSERT_FALSE(image);
    EXPECT_NE(image.message().find("pi1toppm"), std::string::npos) << image.message();
}

// A MicroDesign area of 96 x 40 pixels from netpbm, its header's sizes damaged: the converter
// would free its rows twice or read past its data, so the header is refused before it runs, by
// our own reader and by the outside program's route alike.
TEST(ChildReaders, MicroDesignSizesOutOfTheConvertersRangeAreRefusedFirst)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const ByteBuffer bitmap = test::judge("pbmmake", {"-gray", "96", "40"});
    const ByteBuffer good = test::judge("pbmtomda", {}, asBytes(bitmap));
    ASSERT_GT(good.size(), 132u);
    struct Damage
    {
        uint16_t rows;
        uint16_t rowBytes;
        char version;
    };
    for (const Damage damage :
        {Damage{0xFFFF, 12, '0'}, Damage{0xFFFE, 12, '0'}, Damage{32767, 12, '0'},
            Damage{40, 0xFFFF, '0'}, Damage{1, 0xFFFF, '3'}, Damage{32767, 12, '3'}}) {
        SCOPED_TRACE(std::to_string(damage.rows) + " rows of " + std::to_string(damage.rowBytes)
            + " bytes, version " + damage.version);
        ByteBuffer data = good;
        data[21] = std::byte(damage.version);
        data[128] = std::byte(damage.rows & 0xFF);
        data[129] = std::byte(damage.rows >> 8);
        data[130] = std::byte(damage.rowBytes & 0xFF);
        data[131] = std::byte(damage.rowBytes >> 8);
        const auto file = folder.write("damaged.mda", asBytes(data));
        auto image = readThroughChild(file, *childRoute(".mda"));
        ASSERT_FALSE(image);
        EXPECT_EQ(image.message().find("mdatopbm"), std::string::npos) << image.message();
        auto picture = convert::loadPicture(file);
        ASSERT_FALSE(picture);
        EXPECT_EQ(picture.message().find("mdatopbm"), std::string::npos) << picture.message();
    }
    const auto file = folder.write("good.mda", asBytes(good));
    auto picture = convert::loadPicture(file);
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->image.width(), 96);
    EXPECT_EQ(picture->image.height(), 40);
}

// netpbm's wireless bitmap of 32 x 16 pixels claiming 65535 rows (its converter took 3.6 GB for
// them), its window dump claiming 65535 columns in rows of 32 (its converter walked them until
// its time limit), its quadtree bitmap of no columns and its GEM and Lisp Machine bitmaps of
// 65535 columns (their converters ended with a signal) and its CMU bitmap of no columns in
// 2147483671 rows: each is refused before the converter runs.
TEST(ChildReaders, HeadersClaimingMoreThanTheRowsHoldAreRefusedFirst)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto pixmap = makePixmap(folder);
    const ByteBuffer bitmap = test::judge("ppmtopgm", {pixmap.string()});
    ByteBuffer wireless
        = test::judge("pbmtowbmp", {}, asBytes(test::judge("pgmtopbm", {}, asBytes(bitmap))));
    ASSERT_EQ(std::to_integer<int>(wireless[3]), 16); // the height
    wireless[3] = std::byte(0x83);
    wireless.insert(wireless.begin() + 4, {std::byte(0xFF), std::byte(0x7F)});
    ByteBuffer dump = test::judge("pnmtoxwd", {pixmap.string()});
    ASSERT_EQ(std::to_integer<int>(dump[19]), 32); // the width, big-endian
    dump[18] = dump[19] = std::byte(0xFF);
    ByteBuffer quadtree
        = test::judge("pbmtomrf", {}, asBytes(test::judge("pgmtopbm", {}, asBytes(bitmap))));
    quadtree[7] = std::byte(0); // a width of 0, by which its converter divides
    // No columns in rows past the largest count: its converter walked them until its time limit.
    ByteBuffer cmu
        = test::judge("pbmtocmuwm", {}, asBytes(test::judge("pgmtopbm", {}, asBytes(bitmap))));
    cmu[7] = std::byte(0);
    cmu[8] = std::byte(0x80);
    // Widths of 65535, which their converters take for -1.
    ByteBuffer gem
        = test::judge("pbmtogem", {}, asBytes(test::judge("pgmtopbm", {}, asBytes(bitmap))));
    gem[12] = gem[13] = std::byte(0xFF);
    ByteBuffer lispMachine = test::judge("pgmtolispm", {}, asBytes(bitmap));
    lispMachine[21] = lispMachine[22] = std::byte(0xFF);
    for (const auto& [name, data, converter] :
        {std::tuple{"tall.wbmp", wireless, "wbmptopbm"}, std::tuple{"wide.xwd", dump, "xwdtopnm"},
            std::tuple{"empty.mrf", quadtree, "mrftopbm"}, std::tuple{"wide.img", gem, "gemtopnm"},
            std::tuple{"wide.lispm", lispMachine, "lispmtopgm"},
            std::tuple{"empty.cmu", cmu, "cmuwmtopbm"}}) {
        SCOPED_TRACE(name);
        auto picture = convert::loadPicture(folder.write(name, asBytes(data)));
        ASSERT_FALSE(picture);
        EXPECT_EQ(picture.message().find(converter), std::string::npos) << picture.message();
    }
}

TEST(ChildReaders, AHangingProgramIsStoppedAtItsTimeLimit)
{
    const test::ScratchFolder folder;
    // A named pipe that nobody writes: the fax reader waits on it for ever.
    const auto file = folder / "endless.g3";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    auto image = readThroughChild(file, *childRoute(".g3"), std::chrono::milliseconds(300));
    ASSERT_FALSE(image);
    EXPECT_NE(image.message().find("too long"), std::string::npos) << image.message();
}

// Fonts that other projects made show as a sample sheet drawn by FreeType: the sheet is white
// paper with dark letters near its top, where the font's name stands. A file of another kind
// under a font's name is refused with FreeType's word and left to the next reader.
TEST(ChildReaders, FontsShowASampleSheet)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    for (const char* font : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
             "/usr/share/fonts/opentype/urw-base35/URWBookman-Light.otf",
             "/usr/share/fonts/X11/Type1/C059-Italic.pfb"}) {
        SCOPED_TRACE(font);
        if (!fs::exists(font))
            continue;
        const auto copy = folder / ("-sheet" + fs::path(font).extension().string());
        fs::copy_file(font, copy, fs::copy_options::overwrite_existing);
        auto picture = convert::loadPicture(copy);
        ASSERT_TRUE(picture) << picture.message();
        EXPECT_EQ(picture->reader, "FreeType");
        const Raster sheet = picture->image.toRaster().value();
        EXPECT_EQ(sheet.width(), 800);
        int dark = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 400; ++x)
                dark += sheet.pixel(x, y).green < 128 ? 1 : 0;
        EXPECT_GT(dark, 200);
        EXPECT_EQ(sheet.pixel(799, 0), (Rgba{255, 255, 255, 255}));
    }
    const auto notAFont = folder / "picture.ttf";
    ASSERT_TRUE(writeFileAtomically(notAFont, asBytes("no glyphs here, only words")));
    auto refused = readThroughChild(notAFont, *childRoute(".ttf"));
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.message().find("FreeType"), std::string::npos) << refused.message();
}

} // namespace

} // namespace zel::readers

namespace zel::readers {

namespace {

void little(ByteBuffer& out, uint32_t value, int bytes)
{
    for (int index = 0; index < bytes; ++index)
        out.push_back(std::byte((value >> (8 * index)) & 0xFF));
}

// A FLIC chunk: its size, its type and the data, padded to an even length.
ByteBuffer flicChunk(uint16_t type, ByteBuffer data)
{
    if (data.size() % 2 != 0)
        data.push_back(std::byte{0});
    ByteBuffer chunk;
    little(chunk, uint32_t(6 + data.size()), 4);
    little(chunk, type, 2);
    append(chunk, asBytes(data));
    return chunk;
}

// An 8 by 4 animation of three frames at 100 ms a frame, laid out by hand: a 256-colour palette
// (entry i is i, 255 - i, 7i) in the first frame, and every frame as byte runs whose pixel (x, y)
// is colour x + 8y + 10f.
ByteBuffer threeFrameFlic()
{
    ByteBuffer palette;
    little(palette, 1, 2); // one packet: skip none, 256 colours
    little(palette, 0, 2);
    for (int index = 0; index < 256; ++index)
        for (int value : {index, 255 - index, (index * 7) % 256})
            palette.push_back(std::byte(value));
    ByteBuffer frames;
    for (int frame = 0; frame < 3; ++frame) {
        ByteBuffer runs;
        for (int y = 0; y < 4; ++y) {
            runs.push_back(std::byte{0}); // the packet count, which readers ignore
            runs.push_back(std::byte(-8 & 0xFF)); // eight pixels as they stand
            for (int x = 0; x < 8; ++x)
                runs.push_back(std::byte(x + 8 * y + 10 * frame));
        }
        ByteBuffer chunks = frame == 0 ? flicChunk(4, palette) : ByteBuffer{};
        append(chunks, asBytes(flicChunk(15, runs)));
        little(frames, uint32_t(16 + chunks.size()), 4);
        little(frames, 0xF1FA, 2);
        little(frames, frame == 0 ? 2 : 1, 2);
        frames.insert(frames.end(), 8, std::byte{0});
        append(frames, asBytes(chunks));
    }
    ByteBuffer file;
    little(file, uint32_t(128 + frames.size()), 4);
    for (uint32_t value : {0xAF12U, 3U, 8U, 4U, 8U, 3U})
        little(file, value, 2);
    little(file, 100, 4); // milliseconds a frame
    file.resize(128, std::byte{0});
    append(file, asBytes(frames));
    return file;
}

Rgba flicColour(int x, int y, int frame)
{
    const int index = x + 8 * y + 10 * frame;
    return {uint8_t(index), uint8_t(255 - index), uint8_t((index * 7) % 256), 255};
}

} // namespace

// Every frame of an animation: its count, the frame asked for, and all of them for a conversion,
// each shown as long as the animation says.
TEST(LoaderReadsAnimations, EveryFrameOfAFlicAnimation)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto path = folder.write("walk.flc", asBytes(threeFrameFlic()));
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        auto picture = convert::loadPicture(path, {.frame = frame});
        ASSERT_TRUE(picture) << picture.message();
        EXPECT_EQ(picture->frameCount, 3);
        const Raster pixels = picture->image.toRaster().value();
        ASSERT_EQ(pixels.width(), 8);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(pixels.pixel(x, y), flicColour(x, y, frame)) << x << "," << y;
    }
    EXPECT_FALSE(convert::loadPicture(path, {.frame = 3}));
    auto all = convert::loadPicture(path, {.allFrames = true});
    ASSERT_TRUE(all) << all.message();
    ASSERT_EQ(all->image.frameCount(), 3);
    auto last = all->image.frame(2);
    EXPECT_EQ(last->toRaster().value().pixel(5, 3), flicColour(5, 3, 2));
    auto two = convert::loadPicture(path, {.frame = 1, .allFrames = true, .frameCount = 1});
    ASSERT_TRUE(two) << two.message();
    EXPECT_EQ(two->image.frameCount(), 1);
    EXPECT_EQ(two->image.toRaster().value().pixel(0, 0), flicColour(0, 0, 1));
    // A GIF of it keeps the three frames and their 100 ms.
    const auto gif = folder / "walk.gif";
    ASSERT_TRUE(all->image.writeFile(gif, {.coder = "GIF"}));
    const std::string timing(asText(asBytes(
        test::judge(test::convertProgram(), {"GIF:" + gif.string(), "-format", "%T ", "info:"}))));
    EXPECT_EQ(timing, "10 10 10 ");
}

} // namespace zel::readers
