#include "ZaviSupport.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace zel::zavi {

namespace {

struct FilmCase
{
    const char* name;
    int width;
    int height;
    int frames;
    int rate;
    int scale;
    test::Pattern pattern;
    double bitRate;
    int codedWidth; // what the sequence header says
    int codedHeight;
    int pictures; // what ffmpeg decodes
    const char* frameRate; // as ffprobe writes it
};

class VideoEncoder : public testing::TestWithParam<FilmCase>
{
};

} // namespace

TEST_P(VideoEncoder, FfmpegDecodesEveryPictureAsTheEncoderRebuiltIt)
{
    const FilmCase& c = GetParam();
    const zel::test::ScratchFolder folder;
    test::SyntheticFilm film(c.width, c.height, c.frames, c.rate, c.scale, c.pattern);
    VideoRequest request;
    request.bitRate = c.bitRate;
    auto params = deriveVideoParams(film, request);
    ASSERT_TRUE(params) << params.message();
    std::map<int, YuvPicture> rebuilt;
    VideoProgress progress;
    progress.reconstructed
        = [&](int number, const YuvPicture& picture) { rebuilt[number] = picture; };
    const auto target = folder / "film.m1v";
    auto encoded = encodeVideo(film, *params, target, progress);
    ASSERT_TRUE(encoded) << encoded.message();
    const long headerRate = long(std::ceil(c.bitRate / 400)) * 400;
    EXPECT_EQ(test::probe(target, "v", "codec_name,width,height,r_frame_rate,bit_rate"),
        std::string("mpeg1video,") + std::to_string(c.codedWidth) + ","
            + std::to_string(c.codedHeight) + "," + c.frameRate + "," + std::to_string(headerRate));
    if (c.pattern == test::Pattern::Noise) {
        // Noise takes all the bits there are: the stream keeps its rate.
        const double seconds = double(c.pictures) * c.scale / c.rate;
        const double bits = 8.0 * double(std::filesystem::file_size(target));
        EXPECT_NEAR(bits / seconds, c.bitRate, c.bitRate * 0.1);
    }
    const auto decoded = test::decodeWithFfmpeg(target, c.codedWidth, c.codedHeight);
    ASSERT_EQ(int(decoded.size()), c.pictures);
    ASSERT_EQ(int(rebuilt.size()), c.pictures);
    for (int number = 0; number < c.pictures; ++number)
        EXPECT_GT(
            test::lumaPsnr(decoded[size_t(number)], rebuilt[number], c.codedWidth, c.codedHeight),
            45.0)
            << "picture " << number;
}

INSTANTIATE_TEST_SUITE_P(Films, VideoEncoder,
    testing::Values(FilmCase{"Motion", 176, 144, 40, 25, 1, test::Pattern::Motion, 600000, 176, 144,
                        40, "25/1"},
        FilmCase{"Noise", 64, 48, 14, 30, 1, test::Pattern::Noise, 400000, 64, 48, 14, "30/1"},
        FilmCase{"OddSize", 81, 41, 9, 30000, 1001, test::Pattern::Motion, 300000, 96, 42, 9,
            "30000/1001"},
        FilmCase{"OneFrame", 48, 32, 1, 25, 1, test::Pattern::Still, 200000, 48, 32, 1, "25/1"},
        FilmCase{"TenFramesASecondRepeated", 32, 32, 4, 10, 1, test::Pattern::Motion, 200000, 32,
            32, 12, "30/1"},
        FilmCase{"TallerThanTheSliceCodes", 32, 2848, 4, 25, 1, test::Pattern::Motion, 3000000, 32,
            2848, 4, "25/1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VideoEncoder, AnUnreadableFrameEndsTheFilmOrRepeatsTheLastGoodOne)
{
    const zel::test::ScratchFolder folder;
    test::SyntheticFilm film(32, 32, 10, 25, 1, test::Pattern::Motion);
    film.broken = {5};
    VideoRequest request;
    request.bitRate = 300000;
    const auto target = folder / "film.m1v";
    const auto strict = encodeVideo(film, deriveVideoParams(film, request).value(), target);
    EXPECT_FALSE(strict);
    EXPECT_FALSE(std::filesystem::exists(target));
    request.padShortReads = true;
    const auto padded = encodeVideo(film, deriveVideoParams(film, request).value(), target);
    ASSERT_TRUE(padded) << padded.message();
    EXPECT_EQ(padded->paddedFrames, 1);
    EXPECT_EQ(test::decodeWithFfmpeg(target, 32, 32).size(), 10u);
}

} // namespace zel::zavi
