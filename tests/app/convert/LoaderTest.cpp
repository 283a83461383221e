#include "convert/Loader.h"
#include "support/TestSupport.h"

#include "base/Raster.h"
#include "base/SafeFile.h"
#include "convert/OptionalReaders.h"
#include "imageconv/Formats.h"
#include "imageconv/jpegls/JpegLs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace zel::convert {

namespace {

std::filesystem::path made(const test::ScratchFolder& folder, const std::string& name,
    const std::vector<std::string>& arguments)
{
    // The judge writes through a coder prefix into a plain name, then we give it the test's name.
    const auto plain = folder / "made.tmp";
    std::vector<std::string> words = arguments;
    words.back() = words.back() + plain.string();
    test::judge(test::convertProgram(), words);
    const auto path = folder / name;
    std::filesystem::rename(plain, path);
    return path;
}

} // namespace

struct LoadCase
{
    std::string name;
    std::vector<std::string> make; // the judge's arguments; the last is the coder prefix
    int frames;
    int width;
    int height;
    std::string reader;
};

class LoaderReads : public testing::TestWithParam<LoadCase>
{
};

TEST_P(LoaderReads, TheRightReaderGivesTheRightPicture)
{
    const LoadCase& c = GetParam();
    const test::ScratchFolder folder;
    const auto path = made(folder, c.name, c.make);
    auto picture = loadPicture(path);
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->frameCount, c.frames);
    EXPECT_EQ(picture->image.frameCount(), 1);
    EXPECT_EQ(picture->image.width(), c.width);
    EXPECT_EQ(picture->image.height(), c.height);
    EXPECT_EQ(picture->reader, c.reader);
}

INSTANTIATE_TEST_SUITE_P(Formats, LoaderReads,
    testing::Values(
        LoadCase{"photo.png", {"-size", "30x20", "xc:red", "PNG:"}, 1, 30, 20, "ImageMagick"},
        LoadCase{"a%d[0].png", {"-size", "7x5", "xc:blue", "PNG:"}, 1, 7, 5, "ImageMagick"},
        LoadCase{"-x.png", {"-size", "7x5", "xc:blue", "PNG:"}, 1, 7, 5, "ImageMagick"},
        LoadCase{"png:中 文.png", {"-size", "7x5", "xc:blue", "PNG:"}, 1, 7, 5, "ImageMagick"},
        // TGA has no signature: only the extension tells.
        LoadCase{
            "old.tga", {"-size", "9x4", "xc:green", "TGA:"}, 1, 9, 4, "ImageMagick (by extension)"},
        // A JPEG under another name goes to the JPEG coder.
        LoadCase{"scan.pic", {"-size", "12x8", "xc:white", "JPEG:"}, 1, 12, 8,
            "ImageMagick (named coder)"},
        LoadCase{"anim.gif", {"-size", "6x6", "xc:red", "xc:lime", "xc:blue", "GIF:"}, 3, 6, 6,
            "ImageMagick"},
        LoadCase{"pages.tif", {"-size", "6x6", "xc:red", "-size", "8x3", "xc:blue", "TIFF:"}, 2, 6,
            6, "ImageMagick"}),
    [](const auto& info) { return test::caseName(info.param.name); });

// A name without an extension, or with a bare trailing dot, is ordinary: a picture is read by its
// content and a text fails with a reason.
TEST(Loader, TakesNamesWithoutAnExtension)
{
    const test::ScratchFolder folder;
    for (const std::string name : {"rose", "rose.", "-rose"}) {
        const auto path = made(folder, name, {"rose:", "PNG:"});
        auto picture = loadPicture(path);
        ASSERT_TRUE(picture) << name << ": " << picture.message();
        EXPECT_EQ(picture->image.width(), 70) << name;
    }
    for (const std::string name : {"notes", "notes."}) {
        auto text = loadPicture(folder.write(name, std::string("text\n")));
        ASSERT_FALSE(text) << name;
        EXPECT_NE(text.message().find("cannot be read"), std::string::npos) << text.message();
    }
}

TEST(Loader, ReadsTheFormatsOfOurOwnLibrary)
{
    // A BETA picture of two 15-bit pixels: thumbnails, the viewer and conversion all load it here.
    const test::ScratchFolder folder;
    const auto path = folder.write("two.BET", std::string("beta\n2 1\n\x7C\x00\x03\xE0", 13));
    auto picture = loadPicture(path);
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->reader, "Zgraphc");
    const Raster pixels = picture->image.toRaster(PixelKind::Rgb8).value();
    EXPECT_EQ(pixels.pixel(0, 0), (Rgba{0, 248, 0, 255}));
    EXPECT_EQ(pixels.pixel(1, 0), (Rgba{248, 0, 0, 255}));
}

TEST(Loader, ReadsTheFrameAskedForAndAllFramesForConversion)
{
    const test::ScratchFolder folder;
    const auto path
        = made(folder, "anim.gif", {"-size", "6x6", "xc:red", "xc:lime", "xc:blue", "GIF:"});
    auto second = loadRaster(path, 1);
    ASSERT_TRUE(second) << second.message();
    EXPECT_EQ(second->pixel(2, 2), (Rgba{0, 255, 0, 255}));
    auto all = loadPicture(path, {.allFrames = true});
    ASSERT_TRUE(all);
    EXPECT_EQ(all->image.frameCount(), 3);
    EXPECT_FALSE(loadPicture(path, {.frame = 3}));
}

TEST(Loader, PagesThroughTheFramesOfARoqFilm)
{
    // Two frames each of red, green and blue, coded by ffmpeg's RoQ encoder.
    const test::ScratchFolder folder;
    const auto path = folder / "clip.roq";
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i",
            "color=c=red:s=32x32:r=10:d=0.2[a];"
            "color=c=lime:s=32x32:r=10:d=0.2[b];"
            "color=c=blue:s=32x32:r=10:d=0.2[c];[a][b][c]concat=n=3",
            "-r", "10", "-c:v", "roqvideo", "-f", "roq", "-y", path.string()});
    for (const auto& [frame, colour] : {std::pair{0, Rgba{255, 0, 0, 255}},
             {2, Rgba{0, 255, 0, 255}}, {5, Rgba{0, 0, 255, 255}}}) {
        auto picture = loadPicture(path, {.frame = frame});
        ASSERT_TRUE(picture) << picture.message();
        EXPECT_EQ(picture->frameCount, 6);
        const Rgba pixel = picture->image.toRaster(PixelKind::Rgb8).value().pixel(16, 16);
        EXPECT_NEAR(pixel.red, colour.red, 24) << frame;
        EXPECT_NEAR(pixel.green, colour.green, 24) << frame;
        EXPECT_NEAR(pixel.blue, colour.blue, 24) << frame;
    }
    EXPECT_FALSE(loadPicture(path, {.frame = 6}));
}

TEST(Loader, DecodesAJpegSmallerWhenGivenASizeHint)
{
    const test::ScratchFolder folder;
    const auto path = made(folder, "big.jpg", {"-size", "1600x1200", "plasma:", "JPEG:"});
    auto small = loadPicture(path, {.widthHint = 160, .heightHint = 120});
    ASSERT_TRUE(small) << small.message();
    EXPECT_LT(small->image.width(), 1600);
    EXPECT_GE(small->image.width(), 160);
}

TEST(Loader, RendersPdfPagesWithGhostscript)
{
    const test::ScratchFolder folder;
    // Two pages of 100 and 200 points wide, written by Ghostscript from PostScript.
    const auto source = folder.write("pages.ps",
        std::string("%!PS\n<< /PageSize [100 100] >> setpagedevice 1 0 0 setrgbcolor 0 0 100 100 "
                    "rectfill showpage\n<< /PageSize [200 100] >> setpagedevice 0 0 1 "
                    "setrgbcolor 0 0 200 100 rectfill showpage\n"));
    const auto path = folder / "-doc.pdf";
    test::judge("gs",
        {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
            "-sOutputFile=" + path.string(), source.string()});
    auto page = loadPicture(path, {.frame = 1, .density = 72});
    ASSERT_TRUE(page) << page.message();
    EXPECT_EQ(page->reader, "Ghostscript");
    EXPECT_EQ(page->frameCount, 2);
    EXPECT_NEAR(page->image.width(), 200, 2);
    auto all = loadPicture(path, {.allFrames = true, .density = 72});
    ASSERT_TRUE(all) << all.message();
    EXPECT_EQ(all->image.frameCount(), 2);
}

TEST(Loader, TakesAFilmsFirstFrame)
{
    const test::ScratchFolder folder;
    const auto path = folder / "clip.avi";
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "color=c=red:s=32x24:d=1", "-y", path.string()});
    auto frame = loadPicture(path);
    ASSERT_TRUE(frame) << frame.message();
    EXPECT_EQ(frame->reader, "FFmpeg");
    EXPECT_EQ(frame->image.width(), 32);
}

TEST(Loader, TriesTheNextReaderWhenARegisteredOneFails)
{
    const test::ScratchFolder folder;
    const auto path = made(folder, "odd.zzq", {"-size", "5x5", "xc:red", "PNG:"});
    int called = 0;
    registerReader({"refusing", [](const Candidate& file) { return file.extension == ".zzq"; },
        [&](const fs::path&, const LoadOptions&) -> Result<Picture> {
            ++called;
            return fail("not mine after all");
        }});
    auto picture = loadPicture(path);
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(picture->reader, "ImageMagick");
    EXPECT_EQ(readersFor(path).front(), "refusing");
}

TEST(Loader, SaysWhyAFileCannotBeRead)
{
    const test::ScratchFolder folder;
    const auto empty = folder.write("empty.png", std::string());
    const auto junk = folder.write("junk.png", std::string("these bytes are no picture"));
    auto cut = loadPicture(empty);
    ASSERT_FALSE(cut);
    EXPECT_NE(cut.message().find("empty"), std::string::npos);
    auto bad = loadPicture(junk);
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.message().find("junk.png"), std::string::npos);
    EXPECT_FALSE(loadPicture(folder / "missing.png"));
}

// ImageMagick's coder of the extension ".x" takes the screen and waits for a click on a window;
// a damaged AVS file of that name must fail instead.
TEST(Loader, NeverTakesTheScreenForAFileNamedX)
{
    const test::ScratchFolder folder;
    const auto damaged = folder.write("cut.x", std::string("\0\0\0\x30\0\0\0\x20", 8));
    const auto readers = readersFor(damaged);
    EXPECT_EQ(
        std::find(readers.begin(), readers.end(), "ImageMagick (by extension)"), readers.end());
    EXPECT_FALSE(loadPicture(damaged));
}

// ImageMagick draws the missing rows of a run-length Sun raster of smooth colours in black and
// says nothing.
TEST(Loader, RefusesARunLengthSunRasterThatEndsEarly)
{
    const test::ScratchFolder folder;
    const auto smooth = folder / "smooth.png";
    test::judge(test::convertProgram(),
        {"-size", "32x48", "gradient:orange-navy", "-rotate", "90", "PNG24:" + smooth.string()});
    const auto whole = folder / "whole.sun";
    test::judge("ffmpeg",
        {"-v", "error", "-i", smooth.string(), "-c:v", "sunrast", "-f", "image2", whole.string()});
    ASSERT_TRUE(loadPicture(whole));
    const auto bytes = readFile(whole).value();
    for (const size_t length : {size_t(30), bytes.size() / 2}) {
        const auto cut = folder.write(
            "cut.sun", asBytes(ByteBuffer(bytes.begin(), bytes.begin() + ptrdiff_t(length))));
        EXPECT_FALSE(loadPicture(cut)) << length;
        // Asked to show what there is, the loader says what is missing.
        const auto kept = loadPicture(cut, {.keepDamaged = true});
        EXPECT_TRUE(!kept || !kept->damage.empty()) << length;
    }
}

// Three bytes of runs give at most 256 bytes of rows: a header that claims more than its runs can
// give is refused before the rows are made, where 44 bytes claiming 20000 x 20000 true-colour
// pixels took 6 GB and 40 seconds.
TEST(Loader, RefusesARunLengthSunRasterThatClaimsMoreThanItsRunsGive)
{
    const test::ScratchFolder folder;
    ByteBuffer bytes;
    for (const uint32_t field : {0x59a66a95u, 4000u, 4000u, 8u, 0u, 2u, 0u, 0u})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(std::byte(field >> shift));
    for (int run = 0; run < 4; ++run)
        bytes.insert(bytes.end(), {std::byte(0x80), std::byte(0xff), std::byte(0)});
    const auto claim = folder.write("claim.ras", asBytes(bytes));
    const auto kept = loadPicture(claim, {.keepDamaged = true});
    ASSERT_FALSE(kept);
    EXPECT_TRUE(Raster::isRefusedSize(kept.message())) << kept.message();
}

// The runs of a Sun raster unpack to rows that a byte fills to an even length; ImageMagick's coder
// reads rows of an odd width without it, and slants the picture. Judged by netpbm's reader.
TEST(Loader, ReadsRunLengthSunRastersOfAnOddWidthAsNetpbmDoes)
{
    const test::ScratchFolder folder;
    const auto source = folder / "source.png";
    test::judge(test::convertProgram(),
        {"-size", "33x17", "gradient:orange-navy", "-fill", "red", "-draw", "circle 16,8 16,2",
            "PNG24:" + source.string()});
    const auto byFfmpeg = [&](const std::string& pixels) {
        const auto file = folder / "ffmpeg.ras";
        test::judge("ffmpeg",
            {"-v", "error", "-y", "-i", source.string(), "-vf", "format=" + pixels, "-c:v",
                "sunrast", "-f", "image2", file.string()});
        return readFile(file).value();
    };
    const auto byNetpbm = [&](std::vector<std::string> reduced) {
        reduced.insert(reduced.begin(), source.string());
        reduced.push_back("PNM:-");
        const ByteBuffer portable = test::judge(test::convertProgram(), reduced);
        return test::judge("pnmtorast", {"-rle"}, asBytes(portable));
    };
    const std::map<std::string, ByteBuffer> rasters{
        {"ffmpeg, true colour", byFfmpeg("bgr24")},
        {"ffmpeg, palette", byFfmpeg("pal8")},
        {"ffmpeg, black and white", byFfmpeg("monob")},
        {"pnmtorast, palette", byNetpbm({"-colors", "200"})},
        {"pnmtorast, black and white", byNetpbm({"-monochrome"})},
    };
    for (const auto& [maker, bytes] : rasters) {
        SCOPED_TRACE(maker);
        ASSERT_EQ(bytes[23], std::byte(2)); // run-length pixels
        const auto raster = folder.write("picture.ras", asBytes(bytes));
        const auto theirs
            = folder.write("theirs.pnm", asBytes(test::judge("rasttopnm", {}, asBytes(bytes))));
        auto ours = loadPicture(raster);
        ASSERT_TRUE(ours) << ours.message();
        EXPECT_TRUE(ours->damage.empty()) << ours->damage;
        EXPECT_EQ(ours->image.toRaster(PixelKind::Rgba8).value(), test::decodeWithMagick(theirs));
    }
}

TEST(Loader, ShowsOurOwnReadersReasonForAFileThatIsSurelyItsFormat)
{
    // A JPEG-LS file that names a colour transform we do not know: the general JPEG reader would
    // take it for its own and find nothing, and that must not be the reason shown.
    const test::ScratchFolder folder;
    const imageconv::jpegls::Image image{4, 2, 3, 255, std::vector<uint16_t>(24, 100)};
    ByteBuffer file = imageconv::jpegls::encode(image).value();
    const std::string transform("\xFF\xE8\x00\x07mrfx\x03", 9);
    file.insert(file.begin() + 2, reinterpret_cast<const std::byte*>(transform.data()),
        reinterpret_cast<const std::byte*>(transform.data() + transform.size()));
    const auto path = folder.write("hp3.jls", asBytes(file));
    auto picture = loadPicture(path);
    ASSERT_FALSE(picture);
    EXPECT_EQ(picture.message(), "hp3.jls: the colour transform 3 of this file is not supported");
}

// Where our library's viewer table names a reader, it comes before the outside program of the same
// extension: a Degas picture that netpbm wrote reads as netpbm reads it, through our own reader,
// and a Mavica thumbnail as our own formula gives it.
TEST(Loader, OurOwnReaderComesBeforeAnOutsideProgram)
{
    registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto pixmap = folder / "photo.ppm";
    test::judge(test::convertProgram(),
        {"-size", "320x200", "plasma:fractal", "-colors", "16", "-depth", "8", pixmap.string()});
    const auto degas
        = folder.write("photo.pi1", asBytes(test::judge("ppmtopi1", {pixmap.string()})));
    const auto judged
        = folder.write("judged.ppm", asBytes(test::judge("pi1toppm", {degas.string()})));
    auto picture = loadPicture(degas);
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->reader, "Zgraphc");
    // The palette's eight levels a channel are spread to bytes by our own formula, so the two agree
    // pixel for pixel on which palette colour each pixel has.
    const Raster ours = picture->image.toRaster(PixelKind::Rgb8).value();
    const Raster theirs = loadPicture(judged).value().image.toRaster(PixelKind::Rgb8).value();
    ASSERT_EQ(ours.width(), theirs.width());
    std::map<uint32_t, uint32_t> forward;
    std::map<uint32_t, uint32_t> backward;
    const auto key
        = [](Rgba colour) { return uint32_t(colour.red) << 16 | colour.green << 8 | colour.blue; };
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const uint32_t mine = key(ours.pixel(x, y));
            const uint32_t judge = key(theirs.pixel(x, y));
            EXPECT_EQ(forward.emplace(judge, mine).first->second, mine);
            EXPECT_EQ(backward.emplace(mine, judge).first->second, judge);
        }
    EXPECT_GT(forward.size(), 8u);

    std::string thumbnail(64 * 48 * 3 / 2, '\0');
    for (size_t index = 0; index < thumbnail.size(); ++index)
        thumbnail[index] = char(index * 37 % 251);
    const auto mavica = folder.write("thumb.411", thumbnail);
    auto read = loadPicture(mavica);
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(read->reader, "Zgraphc");
    EXPECT_EQ(read->image.toRaster(PixelKind::Rgb8).value(),
        imageconv::findFormat(".411")->read(asBytes(thumbnail)).value());
}

// A ".tfx" is a ZIP archive with its first two bytes changed; its picture is read in memory, and
// the entry's name, however it climbs, never becomes a file.
TEST(LoaderReadsDisguisedArchives, TheFirstEntryIsThePicture)
{
    const test::ScratchFolder folder;
    const auto sgi = made(folder, "picture.sgi", {"-size", "30x20", "xc:orange", "SGI:"});
    const auto zip = folder / "made.zip";
    test::judge("python3",
        {"-c",
            "import sys, zipfile\n"
            "with zipfile.ZipFile(sys.argv[1], 'w') as z: z.write(sys.argv[2], "
            "'../../escaped.rgb')\n",
            zip.string(), sgi.string()});
    ByteBuffer bytes = readFile(zip).value();
    bytes[0] = std::byte('T');
    bytes[1] = std::byte('F');
    const auto tfx = folder / "sheet.tfx";
    ASSERT_TRUE(writeFileAtomically(tfx, asBytes(bytes)));
    auto picture = loadPicture(tfx);
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->reader, "disguised archive");
    EXPECT_EQ(picture->image.width(), 30);
    EXPECT_EQ(picture->image.toRaster().value().pixel(4, 4), (Rgba{255, 165, 0, 255}));
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escaped.rgb"));
    EXPECT_FALSE(
        std::filesystem::exists(folder.path().parent_path().parent_path() / "escaped.rgb"));
}

} // namespace zel::convert
