/*
 * Checks the readers of animated cursors and Apple icon families against files that are built here
 * or packed by outside tools. Cursor files are assembled chunk by chunk from single cursors, then
 * loaded through the general loader or split directly into their frames. Icon families are
 * unpacked by both the loader and icns2png, and the pixels must agree. Damaged input is tried as
 * well: a cut cursor file keeps its whole frames, while a broken family is refused.
 */
#include "readers/IconFamilies.h"

#include "base/SafeFile.h"
#include "convert/Loader.h"
#include "convert/OptionalReaders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::readers {

namespace {

namespace fs = std::filesystem;

void append(ByteBuffer& out, std::string_view text)
{
    for (char c : text)
        out.push_back(std::byte(c));
}

// Writes the lowest byte first, as RIFF files store numbers: 36 becomes 24 00 00 00 in
// hexadecimal.
void appendU32(ByteBuffer& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::byte((value >> shift) & 0xff));
}

// A cursor of one colour, made by icotool from a picture that ImageMagick draws.
ByteBuffer cursorOf(const test::ScratchFolder& folder, const std::string& colour)
{
    // Dropping the leading # gives a plain file name such as ff0000.png, and each colour gets a
    // file of its own.
    const auto png = folder / (colour.substr(1) + ".png");
    test::judge(test::convertProgram(), {"-size", "32x32", "xc:" + colour, png.string()});
    return test::judge("icotool", {"-c", "--cursor", png.string()});
}

// An animated cursor: a header chunk and a list of frames, each a cursor file.
ByteBuffer animatedCursor(const std::vector<ByteBuffer>& frames)
{
    ByteBuffer list;
    // The list's type word is part of the list's content, so it is counted in the size written
    // before the list.
    append(list, "fram");
    for (const ByteBuffer& frame : frames) {
        append(list, "icon");
        appendU32(list, uint32_t(frame.size()));
        list.insert(list.end(), frame.begin(), frame.end());
        // RIFF chunks start at even offsets. The stated size leaves the filler out: a frame of 5
        // bytes states 5 but takes up 6, and without the filler the next chunk would be looked for
        // one byte too far.
        if (frame.size() % 2 != 0)
            list.push_back(std::byte{0});
    }
    ByteBuffer body;
    append(body, "ACON");
    append(body, "anih");
    // The nine values that follow take four bytes each, which makes 36. The first of them repeats
    // that size, and the next two both carry the number of frames.
    appendU32(body, 36);
    for (uint32_t value :
        {36u, uint32_t(frames.size()), uint32_t(frames.size()), 0u, 0u, 0u, 0u, 10u, 1u})
        appendU32(body, value);
    append(body, "LIST");
    appendU32(body, uint32_t(list.size()));
    body.insert(body.end(), list.begin(), list.end());
    ByteBuffer file;
    append(file, "RIFF");
    // This size counts from the word ACON onwards and leaves out the eight bytes of RIFF and the
    // size itself.
    appendU32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(AnimatedCursors, EachFrameIsACursorOfItsOwn)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const ByteBuffer file
        = animatedCursor({cursorOf(folder, "#ff0000"), cursorOf(folder, "#0000ff")});
    const auto path = folder / "busy.ani";
    ASSERT_TRUE(writeFileAtomically(path, file));

    auto second = convert::loadPicture(path, {.frame = 1});
    ASSERT_TRUE(second) << second.message();
    EXPECT_EQ(second->frameCount, 2);
    EXPECT_EQ(second->reader, "animated cursor");
    auto raster = second->image.toRaster();
    ASSERT_TRUE(raster) << raster.message();
    EXPECT_EQ(raster->width(), 32);
    // The second cursor is blue and the first red, so the middle pixel shows that frame 1 is
    // really the second one and that the colour channels are not swapped.
    EXPECT_GT(raster->pixel(16, 16).blue, 200);
    EXPECT_LT(raster->pixel(16, 16).red, 60);
    EXPECT_FALSE(convert::loadPicture(path, {.frame = 2}));

    // A file cut inside its second frame keeps the whole first one.
    auto cut = animatedCursorFrames(Bytes(file).first(file.size() - 20));
    // The twenty bytes come off the end of the file, where the second cursor lies, so only the
    // first is still complete.
    ASSERT_TRUE(cut) << cut.message();
    EXPECT_EQ(cut->size(), 1u);
    EXPECT_FALSE(animatedCursorFrames(asBytes("RIFF\x04\0\0\0ACON")));
}

// Writers state an INFO list two bytes longer than its chunks, and the file shorter than its
// chunks: each chunk is found where the one before it ends.
TEST(AnimatedCursors, AreReadWhereAListIsStatedLongerThanItsChunks)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const std::vector<ByteBuffer> cursors{cursorOf(folder, "#ff0000"), cursorOf(folder, "#0000ff")};
    ByteBuffer file = animatedCursor(cursors);
    ByteBuffer info;
    append(info, "LIST");
    // Four bytes for INFO, eight for the chunk's name and size and four for its text make 16, but
    // 18 is stated. A reader that skips by the stated size would land in the middle of the name
    // anih.
    appendU32(info, 4 + 8 + 4 + 2);
    append(info, "INFO");
    append(info, "INAM");
    appendU32(info, 4);
    append(info, "busy");
    // Offset 12 lies just behind RIFF, its size and ACON. The outer size is left as it was, so it
    // is now 24 bytes short, the length of the inserted list.
    file.insert(file.begin() + 12, info.begin(), info.end());
    const auto path = folder.write("busy.ani", asBytes(file));
    auto frames = convert::loadPicture(path, {.allFrames = true});
    ASSERT_TRUE(frames) << frames.message();
    EXPECT_EQ(frames->image.frameCount(), 2);

    const auto sample = test::sample("pictures/test.ani");
    if (sample.empty())
        GTEST_SKIP() << "the sample is not here";
    auto read = convert::loadPicture(sample, {.allFrames = true});
    ASSERT_TRUE(read) << read.message();
    ASSERT_EQ(read->image.frameCount(), 3);
    // Each frame as ImageMagick reads its cursor.
    const auto frameCursors = animatedCursorFrames(asBytes(readFile(sample).value())).value();
    for (int index = 0; index < 3; ++index) {
        // Each frame is a complete cursor file, so it can be written out alone and decoded by
        // ImageMagick for comparison.
        const auto cursor
            = folder.write("frame" + std::to_string(index) + ".ico", frameCursors[size_t(index)]);
        EXPECT_EQ(read->image.frame(index).value().toRaster(PixelKind::Rgba8).value(),
            test::decodeWithMagick(cursor))
            << index;
    }
}

// png2icns packs small pictures as run-length planes with an 8-bit mask, large ones as PNG;
// icns2png unpacks what it packed.
TEST(AppleIcons, AgreeWithTheIconTools)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    for (int side : {128, 256}) {
        SCOPED_TRACE(side);
        const auto png = folder / ("face" + std::to_string(side) + ".png");
        // The left half is opaque and the right half at half opacity, with a disc in the upper
        // left. A mask that is dropped, mirrored or shifted, or a picture that is turned, would
        // therefore change the compared pixels.
        test::judge(test::convertProgram(),
            {"-size", std::to_string(side) + "x" + std::to_string(side),
                "radial-gradient:", "-fill", "#c04010", "-draw", "circle 40,40 40,10", "-alpha",
                "set", "-channel", "A", "-fx", "i<w/2 ? 1 : 0.5", "+channel", png.string()});
        const auto icns = folder / ("face" + std::to_string(side) + ".icns");
        test::judge("png2icns", {icns.string(), png.string()});

        auto picture = convert::loadPicture(icns);
        ASSERT_TRUE(picture) << picture.message();
        EXPECT_EQ(picture->reader, "icon family");
        auto ours = picture->image.toRaster();
        ASSERT_TRUE(ours) << ours.message();
        test::judge("icns2png", {"-x", "-o", folder.path().string(), icns.string()});
        // icns2png chooses this name itself from the family's name, the size and the depth:
        // face128_128x128x32.png for the smaller one.
        const auto extracted = folder
            / ("face" + std::to_string(side) + "_" + std::to_string(side) + "x"
                + std::to_string(side) + "x32.png");
        auto theirs = convert::loadRaster(extracted);
        ASSERT_TRUE(theirs) << theirs.message();
        ASSERT_EQ(ours->width(), side);
        EXPECT_EQ(ours->toRgba8(), theirs->toRgba8());
    }
}

TEST(AppleIcons, DamagedFamiliesAreRefused)
{
    EXPECT_FALSE(readAppleIcon(asBytes("icns\0\0\0\x40")));
    EXPECT_FALSE(readAppleIcon(
        asBytes(std::string_view("icns\0\0\0\x18is32\0\0\0\x10\x05\x01\x02\x03\x04\x05", 24))));
    // The header states 16 bytes, highest byte first, but only ten are there. The literal is split
    // because a and b would otherwise be read as further digits of the escape before them.
    EXPECT_FALSE(readAppleIcon(asBytes(std::string_view("icns\0\0\0\x10"
                                                        "ab",
        10))));
}

} // namespace

} // namespace zel::readers
