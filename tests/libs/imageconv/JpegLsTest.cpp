/*
 * Checks the JPEG-LS codec from three sides: conformance streams with known pictures, ffmpeg as
 * the other party in both directions, and the codec's own round trips. The ffmpeg tests go through
 * Raster pictures; the round trips use jpegls::Image, whose maxval allows sample ranges other than
 * 8 bits. Tests that need sample files skip when these are absent, so a run without failures does
 * not prove that they ran. The last test feeds cut and altered files to the decoder.
 */
#include "imageconv/jpegls/JpegLs.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zel::imageconv {

namespace {

// An absent sample gives an empty buffer, so that the caller can skip instead of fail.
ByteBuffer sampleBytes(const std::string& name)
{
    const auto path = test::sample("jpegls/" + name);
    if (path.empty())
        return {};
    return readFile(path).value();
}

} // namespace

struct ConformanceCase
{
    const char* stream;
    const char* expected;
    // Largest difference allowed per sample; 0 asks for identical files.
    int near;
};

class JpegLsConformance : public testing::TestWithParam<ConformanceCase>
{
};

TEST_P(JpegLsConformance, DecodesTheStandardsStreams)
{
    const ByteBuffer stream = sampleBytes(GetParam().stream);
    const ByteBuffer expected = sampleBytes(GetParam().expected);
    if (stream.empty() || expected.empty())
        GTEST_SKIP() << "the conformance streams are not here";
    auto decoded = jpegls::readToPnm(asBytes(stream));
    ASSERT_TRUE(decoded) << decoded.message();
    // A lossless stream must match the whole PNM file, header included.
    if (GetParam().near == 0) {
        EXPECT_EQ(*decoded, expected);
        return;
    }
    // The loop indexes both buffers by the expected length, so the sizes must agree first.
    ASSERT_EQ(decoded->size(), expected.size());
    // Comparing byte by byte suits the 8-bit picture of the one lossy case. With two-byte samples,
    // 255 against 256 would differ by 1 as a number but by 255 in the low byte.
    int worst = 0;
    for (size_t index = 0; index < expected.size(); ++index)
        worst = std::max(worst,
            std::abs(int(std::to_integer<uint8_t>((*decoded)[index]))
                - int(std::to_integer<uint8_t>(expected[index]))));
    EXPECT_LE(worst, GetParam().near);
}

INSTANTIATE_TEST_SUITE_P(Streams, JpegLsConformance,
    testing::Values(ConformanceCase{"t8c0e0.jls", "test8.ppm", 0},
        ConformanceCase{"t8c1e0.jls", "test8.ppm", 0},
        ConformanceCase{"t8c2e3.jls", "test8.ppm", 3},
        ConformanceCase{"t16e0.jls", "test16.pgm", 0},
        ConformanceCase{"test8_ilv_none_rm_7.jls", "test8.ppm", 0},
        ConformanceCase{"test8_ilv_sample_rm_7.jls", "test8.ppm", 0}),
    [](const auto& info) { return test::caseName(info.param.stream); });

TEST(JpegLsReader, UndoesTheColourTransformAsFfmpegDoes)
{
    const auto path = test::sample("jpegls/banny-hp1.jls");
    if (path.empty())
        GTEST_SKIP() << "the colour-transform file is not here";
    auto read = jpegls::read(asBytes(readFile(path).value()));
    ASSERT_TRUE(read) << read.message();
    // Raw video has no header, so ffmpeg's bytes can be compared straight with the samples; rgb24
    // fixes the order at red, green, blue.
    const ByteBuffer expected = test::judge(
        "ffmpeg", {"-v", "error", "-i", path.string(), "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    const auto samples = read->samples();
    EXPECT_EQ(ByteBuffer(reinterpret_cast<const std::byte*>(samples.data()),
                  reinterpret_cast<const std::byte*>(samples.data() + samples.size())),
        expected);
}

class JpegLsWithFfmpeg : public testing::TestWithParam<PixelKind>
{
};

TEST_P(JpegLsWithFfmpeg, BothWays)
{
    test::ScratchFolder folder;
    const Raster source = test::testPicture(67, 41, GetParam());
    // Saved as PNM so that ffmpeg codes the very same pixels in the second half.
    const auto pnmFile = folder.write("source.pnm", asBytes(pnm::write(source)));

    // Ours to ffmpeg.
    auto encoded = jpegls::write(source);
    ASSERT_TRUE(encoded) << encoded.message();
    const auto ours = folder.write("ours.jls", asBytes(*encoded));
    // Every kind but Gray8 is asked for as rgb24, so a kind added to the suite below may need its
    // own pixel format here.
    const std::string pixelFormat = GetParam() == PixelKind::Gray8 ? "gray" : "rgb24";
    const ByteBuffer decoded = test::judge("ffmpeg",
        {"-v", "error", "-i", ours.string(), "-f", "rawvideo", "-pix_fmt", pixelFormat, "-"});
    const auto samples = source.samples();
    EXPECT_EQ(decoded,
        ByteBuffer(reinterpret_cast<const std::byte*>(samples.data()),
            reinterpret_cast<const std::byte*>(samples.data() + samples.size())));

    // ffmpeg to ours.
    const auto theirs = folder / "theirs.jls";
    test::judge("ffmpeg",
        {"-v", "error", "-i", pnmFile.string(), "-c:v", "jpegls", "-pred", "0", theirs.string()});
    auto read = jpegls::read(asBytes(readFile(theirs).value()));
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(*read, source);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegLsWithFfmpeg,
    testing::Values(PixelKind::Gray8, PixelKind::Rgb8),
    [](const auto& info) { return test::kindName(info.param); });

TEST(JpegLsWriter, RoundTripsDeepSamplesFlatPicturesAndOddMaxvals)
{
    // A flat picture drives the run index to its end; 12-bit samples keep their range.
    jpegls::Image flat{300, 40, 1, 255, std::vector<uint16_t>(300 * 40, 77)};
    // 997 is odd, so its multiples modulo 4096 do not repeat within the 1581 samples, and
    // successive values lie far apart.
    jpegls::Image deep{31, 17, 3, 4095, {}};
    for (int index = 0; index < 31 * 17 * 3; ++index)
        deep.samples.push_back(uint16_t((index * 997) % 4096));
    // 1000 is not one less than a power of two, so the decoder has to give back 1000 and not 1023,
    // the most ten bits hold. The samples reach 80 x 12 = 960 and stay in range.
    jpegls::Image odd{9, 9, 1, 1000, {}};
    for (int index = 0; index < 81; ++index)
        odd.samples.push_back(uint16_t(index * 12));
    for (const jpegls::Image& image : {flat, deep, odd}) {
        auto encoded = jpegls::encode(image);
        ASSERT_TRUE(encoded) << encoded.message();
        auto decoded = jpegls::decode(asBytes(*encoded));
        ASSERT_TRUE(decoded) << decoded.message();
        EXPECT_EQ(decoded->samples, image.samples);
        EXPECT_EQ(decoded->maxval, image.maxval);
    }
}

TEST(JpegLsReader, SurvivesTruncatedAndMutatedFiles)
{
    const Raster source = test::testPicture(40, 30, PixelKind::Rgb8);
    const ByteBuffer file = jpegls::write(source).value();
    // Each cut must be refused, even the last, which drops at most seven bytes.
    for (size_t length = 0; length < file.size(); length += 7)
        EXPECT_FALSE(jpegls::decode(Bytes(file).first(length))) << length;
    uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        ByteBuffer mutated = file;
        for (int flip = 0; flip < 4; ++flip) {
            seed = seed * 1103515245 + 12345;
            // Adding 1 keeps the mask in 1 to 255, as a zero mask would leave the byte unchanged.
            // An altered file may still decode, so the result is not checked.
            mutated[(seed >> 8) % mutated.size()] ^= std::byte(1 + (seed >> 20) % 255);
        }
        (void)jpegls::decode(asBytes(mutated));
    }
}

} // namespace zel::imageconv
