/*
 * Turns BMPs made by ImageMagick into icon and cursor files and judges the result with outside
 * readers: ImageMagick for the pixels, icotool for the directory. makeBmp supplies the sources and
 * listing the directory text. The tests go through saveICON where files matter, and through
 * readBmp and makeIconFile where the picture has to be inspected between the two steps. Each test
 * works in its own scratch folder, so none depends on another's files.
 */
#include "imaging/icons/Icon.h"
#include "support/TestSupport.h"

#include "base/ByteReader.h"
#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::icons {

namespace {

// A BMP made by ImageMagick from our test picture: "BMP3" has the 40-byte header, "BMP" 124.
std::filesystem::path makeBmp(const test::ScratchFolder& folder, const std::string& name,
    const std::string& coder, std::vector<std::string> options = {})
{
    // The samples go into the PPM just as they lie in memory, so this relies on rows without
    // padding: 24 * 24 * 3 = 1728 bytes after the header.
    const Raster picture = test::testPicture(24, 24, PixelKind::Rgb8);
    const auto ppm = folder.write(name + ".ppm",
        std::string("P6\n24 24\n255\n")
            + std::string(
                reinterpret_cast<const char*>(picture.samples().data()), picture.samples().size()));
    std::vector<std::string> arguments{ppm.string()};
    // ImageMagick applies operators to what it has read so far, so the options have to stand
    // between the input and the output.
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(coder + ":" + (folder / (name + ".bmp")).string());
    test::judge(test::convertProgram(), arguments);
    return folder / (name + ".bmp");
}

std::string listing(const std::filesystem::path& icon)
{
    return std::string(asText(asBytes(test::judge("icotool", {"-l", icon.string()}))));
}

} // namespace

TEST(Icon, TrueColourIconsKeepEveryPixelOpaque)
{
    test::ScratchFolder folder;
    const auto bmp = makeBmp(folder, "photo", "BMP3");
    const IconFormat format{24, 32};
    auto saved = saveICON(false, 0, bmp, folder / "photo.ico", std::span(&format, 1));
    ASSERT_TRUE(saved) << saved.message();
    EXPECT_EQ(test::decodeWithMagick(folder / "photo.ico"), test::decodeWithMagick(bmp));
    EXPECT_NE(listing(folder / "photo.ico").find("--width=24 --height=24 --bit-depth=32"),
        std::string::npos);
}

TEST(Icon, SeveralFormatsLieOneAfterAnother)
{
    test::ScratchFolder folder;
    const auto bmp = makeBmp(folder, "photo", "BMP", {"-type", "TrueColor"}); // a 124-byte header
    // The format {32, 8} is asked for twice. The repeat is left out and reported, hence three
    // images and one notice for four formats.
    const std::vector<IconFormat> formats{{16, 4}, {32, 8}, {32, 8}, {48, 1}};
    auto saved = saveICON(false, 0, bmp, folder / "photo.ico", formats);
    ASSERT_TRUE(saved) << saved.message();
    EXPECT_EQ(saved->images, 3);
    ASSERT_EQ(saved->notices.size(), 1u);
    const ByteBuffer file = readFile(folder / "photo.ico").value();
    // The count is the word at offset 4 of the 6-byte header. Each directory entry takes 16 bytes
    // and holds its image's offset at byte 12, so the first offset lies at 18 and has to be 6 + 3
    // * 16 = 54.
    ByteReader in(file);
    in.seek(4);
    EXPECT_EQ(in.u16le(), 3);
    in.seek(6 + 12);
    EXPECT_EQ(in.u32le(), 6u + 3 * 16) << "the first image follows the directory";
    const std::string list = listing(folder / "photo.ico");
    for (const char* entry : {"--width=16 --height=16 --bit-depth=4",
             "--width=32 --height=32 --bit-depth=8", "--width=48 --height=48 --bit-depth=1"})
        EXPECT_NE(list.find(entry), std::string::npos) << entry << "\n" << list;
}

TEST(Icon, TheTransparentColourBecomesClearAndCursorsAreTypeTwo)
{
    test::ScratchFolder folder;
    const auto bmp = makeBmp(folder, "photo", "BMP3");
    const Raster source = test::decodeWithMagick(bmp);
    const Rgba corner = source.pixel(0, 0);
    // The key holds red in its lowest byte: red 10, green 20, blue 30 give 10 + 20 * 256 + 30 *
    // 65536 = 1971210.
    const int key = corner.red | corner.green << 8 | corner.blue << 16;
    const IconFormat format{24, 32};
    ASSERT_TRUE(saveICON(true, key, bmp, folder / "photo.cur", std::span(&format, 1)));
    const ByteBuffer file = readFile(folder / "photo.cur").value();
    // The type word starts at byte 2: 1 is an icon, 2 a cursor.
    EXPECT_EQ(std::to_integer<int>(file[2]), 2);
    ASSERT_TRUE(writeFileAtomically(folder / "as.ico", asBytes(file)));
    const Raster icon = test::decodeWithMagick(folder / "as.ico");
    int cleared = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Every pixel of the corner's colour has to become clear, wherever it lies, and every
            // other one stays opaque.
            const bool keyed = source.pixel(x, y) == corner;
            EXPECT_EQ(icon.pixel(x, y).alpha, keyed ? 0 : 255) << x << "," << y;
            cleared += keyed;
        }
    EXPECT_GT(cleared, 0);
}

TEST(Icon, AFourBitSourceKeepsItsOwnColours)
{
    test::ScratchFolder folder;
    const auto bmp = makeBmp(folder, "few", "BMP3", {"-colors", "16", "-type", "Palette"});
    auto picture = readBmp(asBytes(readFile(bmp).value()));
    ASSERT_TRUE(picture) << picture.message();
    // The number of colours does not force ImageMagick to a depth, and any depth but 4 would not
    // test that a source's own palette is kept.
    if (picture->bitCount != 4)
        GTEST_SKIP() << "ImageMagick wrote " << picture->bitCount << " bits";
    const IconFormat format{24, 4};
    auto file = makeIconFile(*picture, std::span(&format, 1), IconKind::Icon, std::nullopt);
    ASSERT_TRUE(file);
    const auto icon = folder.write("few.ico", asBytes(*file));
    EXPECT_EQ(test::decodeWithMagick(icon), test::decodeWithMagick(bmp));
}

TEST(Icon, UnreadableSourcesAreErrorsAndWriteNothing)
{
    test::ScratchFolder folder;
    // The signature is right but no usable header follows, so the failure comes from reading the
    // contents and not from opening the file.
    const auto junk = folder.write("junk.bmp", std::string("BM this is no picture"));
    const IconFormat format{32, 8};
    EXPECT_FALSE(saveICON(false, 0, junk, folder / "junk.ico", std::span(&format, 1)));
    EXPECT_FALSE(
        saveICON(false, 0, folder / "missing.bmp", folder / "junk.ico", std::span(&format, 1)));
    // Checked after both failures, as neither may leave a target behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "junk.ico"));
    const auto bmp = makeBmp(folder, "photo", "BMP3");
    // A directory entry has one byte for each side, with 0 standing for 256, so 300 cannot be
    // stored.
    const IconFormat tooLarge{300, 8};
    EXPECT_FALSE(saveICON(false, 0, bmp, folder / "big.ico", std::span(&tooLarge, 1)));
}

} // namespace zel::icons
