/*
 * Checks the lossless JPEG reader against files that ffmpeg codes while the test runs. A
 * parameterised test compares the decoded samples one by one with ffmpeg's own decoding for
 * predictors 1 to 3. A second test expects a baseline JPEG to be refused, then feeds in shortened
 * and altered files whose results are thrown away, so there only a normal return counts.
 */
#include "imageconv/ljpeg/LosslessJpeg.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

class LosslessJpegWithFfmpeg : public testing::TestWithParam<int>
{
};

TEST_P(LosslessJpegWithFfmpeg, DecodesTheComponentsFfmpegCodes)
{
    test::ScratchFolder folder;
    const auto source
        = folder.write("in.ppm", asBytes(pnm::write(test::testPicture(45, 23, PixelKind::Rgb8))));
    const auto coded = folder / "picture.ljpg";
    test::judge("ffmpeg",
        {"-v", "error", "-i", source.string(), "-c:v", "ljpeg", "-pix_fmt", "yuvj444p", "-pred",
            std::to_string(GetParam()), "-f", "image2", coded.string()});
    // Raw yuvj444p output is three full planes one after another, while the Raster interleaves its
    // samples. Channel 2 of pixel 1 is therefore sample 5 in ours and byte 2 * 1035 + 1 = 2071 in
    // theirs. No colour conversion takes place on either side, so the PNM holds the components as
    // they were coded.
    const ByteBuffer planes = test::judge("ffmpeg",
        {"-v", "error", "-i", coded.string(), "-f", "rawvideo", "-pix_fmt", "yuvj444p", "-"});
    auto ours = ljpeg::readToPnm(asBytes(readFile(coded).value()));
    ASSERT_TRUE(ours) << ours.message();
    const Raster picture = pnm::read(asBytes(*ours)).value();
    ASSERT_EQ(planes.size(), size_t(45 * 23 * 3));
    const size_t plane = 45 * 23;
    for (size_t pixel = 0; pixel < plane; ++pixel)
        for (size_t channel = 0; channel < 3; ++channel)
            ASSERT_EQ(picture.samples()[pixel * 3 + channel],
                std::to_integer<uint8_t>(planes[channel * plane + pixel]))
                << pixel << " " << channel;
}

INSTANTIATE_TEST_SUITE_P(Predictors, LosslessJpegWithFfmpeg, testing::Values(1, 2, 3),
    [](const auto& info) { return "Predictor" + std::to_string(info.param); });

TEST(LosslessJpeg, RefusesBaselineFilesAndSurvivesDamage)
{
    test::ScratchFolder folder;
    const auto source
        = folder.write("in.ppm", asBytes(pnm::write(test::testPicture(16, 8, PixelKind::Rgb8))));
    const ByteBuffer baseline = test::judge(test::convertProgram(), {source.string(), "JPEG:-"});
    EXPECT_FALSE(ljpeg::readToPnm(asBytes(baseline)));
    const auto coded = folder / "picture.ljpg";
    test::judge("ffmpeg",
        {"-v", "error", "-i", source.string(), "-c:v", "ljpeg", "-pix_fmt", "yuvj444p", "-f",
            "image2", coded.string()});
    const ByteBuffer file = readFile(coded).value();
    for (size_t length = 0; length < file.size(); length += 7)
        (void)ljpeg::readToPnm(Bytes(file).first(length));
    uint32_t seed = 5;
    for (int round = 0; round < 200; ++round) {
        ByteBuffer mutated = file;
        seed = seed * 1103515245 + 12345;
        // The mask lies between 1 and 255, never 0, so the chosen byte really changes. The fixed
        // seed gives the same 200 files on each run.
        mutated[(seed >> 8) % mutated.size()] ^= std::byte(1 + (seed >> 24) % 255);
        (void)ljpeg::readToPnm(asBytes(mutated));
    }
}

} // namespace zel::imageconv
