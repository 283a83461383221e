/*
 * Checks that pictures hidden in a larger run of bytes are found with their format, offset and
 * size, and that the loader presents them as numbered frames. The inputs are built in memory: real
 * pictures drawn by ImageMagick are glued between bytes from seeded generators, so the right
 * offsets are known from the buffer's length as it grows. The same finder is then given noise,
 * shortened pictures and dense false starts, where it must report nothing and stay quick.
 */
#include "readers/EmbeddedPictures.h"

#include "base/SafeFile.h"
#include "convert/Loader.h"
#include "convert/OptionalReaders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace zel::readers {

namespace {

namespace fs = std::filesystem;

// A 24x12 picture written by ImageMagick in the given format.
ByteBuffer madeByMagick(const test::ScratchFolder& folder, const std::string& coder)
{
    // The format name serves as the file extension and, as the prefix before the colon, tells
    // ImageMagick which format to write.
    const auto path = folder / ("picture." + coder);
    test::judge(test::convertProgram(),
        {"-size", "24x12", "gradient:red-blue", "-type", "TrueColor", coder + ":" + path.string()});
    auto bytes = readFile(path);
    EXPECT_TRUE(bytes);
    return bytes ? *bytes : ByteBuffer{};
}

// The same count and seed give the same bytes on every run, so a failure can be repeated from the
// seed alone.
ByteBuffer randomBytes(size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    ByteBuffer bytes(count);
    for (auto& byte : bytes)
        byte = std::byte(generator() & 0xff);
    return bytes;
}

void append(ByteBuffer& to, const ByteBuffer& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

TEST(EmbeddedPictures, FindsEachKindBetweenForeignBytesWithItsExactPlace)
{
    const test::ScratchFolder folder;
    ByteBuffer file = randomBytes(777, 1);
    std::vector<EmbeddedPicture> expected;
    for (std::string coder : {"JPEG", "PNG", "GIF", "BMP"}) {
        const ByteBuffer picture = madeByMagick(folder, coder);
        // The size of the buffer before the picture is appended is the picture's offset: 777 for
        // the first one. The format name stays empty here, since the names are compared with a
        // list of their own below.
        expected.push_back({"", file.size(), picture.size()});
        append(file, picture);
        append(file, randomBytes(300, unsigned(file.size())));
    }
    const auto found = findEmbeddedPictures(file);
    // Stops the test on a wrong count, because the loop below uses the index of each find in two
    // lists of four.
    ASSERT_EQ(found.size(), 4u);
    const std::array<std::string_view, 4> coders{"JPEG", "PNG", "GIF", "BMP"};
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].coder, coders[i]);
        EXPECT_EQ(found[i].offset, expected[i].offset) << coders[i];
        EXPECT_EQ(found[i].size, expected[i].size) << coders[i];
    }
}

TEST(EmbeddedPictures, FindsNothingInRandomBytesNorInACutPicture)
{
    for (unsigned seed = 1; seed <= 8; ++seed)
        EXPECT_TRUE(findEmbeddedPictures(randomBytes(1 << 20, seed)).empty()) << seed;

    const test::ScratchFolder folder;
    for (std::string coder : {"JPEG", "PNG", "GIF", "BMP"}) {
        ByteBuffer picture = madeByMagick(folder, coder);
        // Four bytes are enough to break each format: a JPEG loses its end marker, a PNG the
        // checksum of its last chunk, a GIF its trailer, and a BMP becomes shorter than its header
        // states.
        picture.resize(picture.size() - 4);
        EXPECT_TRUE(findEmbeddedPictures(picture).empty()) << coder;
    }
}

TEST(EmbeddedPictures, TimeGrowsWithTheSizeNotItsSquare)
{
    // Many false starts of every kind: each must not search the rest of the file again.
    const auto measure = [](size_t count) {
        ByteBuffer file;
        const std::string starts
            = std::string("\xff\xd8\xff\xc4\x00\x04\x00\x00\xff\xdb\x00\x02"
                          "\xff\xc0\x00\x0b\x08\x00\x01\x00\x01\x01\x01\x11\x00"
                          "\xff\xda\x00\x02",
                  29)
            + "GIF89a\x01\x00\x01\x00" + "BM";
        while (file.size() < count)
            append(file,
                ByteBuffer(reinterpret_cast<const std::byte*>(starts.data()),
                    reinterpret_cast<const std::byte*>(starts.data()) + starts.size()));
        const auto begin = std::chrono::steady_clock::now();
        EXPECT_TRUE(findEmbeddedPictures(file).empty());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    const double small = measure(1 << 18);
    const double large = measure(1 << 22);
    // The large input is 2^22 / 2^18 = 16 times the small one. Linear work takes about 16 times as
    // long and the limit allows 64 times, while quadratic work would take about 256 times. The
    // 0.05 seconds keep timer noise from deciding when the small time is close to zero.
    EXPECT_LT(large, small * 16 * 4 + 0.05) << small << " " << large;
}

TEST(EmbeddedPictures, TheLoaderShowsThePicturesOfAContainerAsFrames)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    ByteBuffer file = randomBytes(64, 3);
    append(file, madeByMagick(folder, "PNG"));
    append(file, randomBytes(64, 4));
    append(file, madeByMagick(folder, "JPEG"));
    const auto container = folder / "previews.cache";
    ASSERT_TRUE(writeFileAtomically(container, file));

    // Frames count from 0, so 1 asks for the JPEG, which ends exactly where the file ends.
    auto second = convert::loadPicture(container, {.frame = 1});
    ASSERT_TRUE(second) << second.message();
    EXPECT_EQ(second->reader, "embedded pictures");
    EXPECT_EQ(second->frameCount, 2);
    EXPECT_EQ(second->image.width(), 24);
    EXPECT_EQ(second->image.height(), 12);

    const auto empty = folder / "empty.cache";
    ASSERT_TRUE(writeFileAtomically(empty, randomBytes(5000, 5)));
    auto none = convert::loadPicture(empty);
    ASSERT_FALSE(none);
    EXPECT_NE(none.message().find("no picture"), std::string::npos) << none.message();
}

} // namespace zel::readers
