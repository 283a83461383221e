#include "ZaviSupport.h"

#include "support/TestSupport.h"

#include "base/SafeFile.h"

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

// Still frames of flat patches side by side, one colour each.
class Patches : public FrameSource
{
public:
    static constexpr int side = 32;
    explicit Patches(std::vector<Rgba> colours)
        : colours_(std::move(colours))
    {
    }
    int width() const override { return side * int(colours_.size()); }
    int height() const override { return side; }
    int frameCount() const override { return 2; }
    int rate() const override { return 25; }
    int scale() const override { return 1; }
    Result<const Raster*> frame(int) override
    {
        Raster picture = Raster::create(width(), side, PixelKind::Rgb8).value();
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < width(); ++x)
                picture.setPixel(x, y, colours_[size_t(x / side)]);
        drawn_ = std::move(picture);
        return &drawn_;
    }

private:
    std::vector<Rgba> colours_;
    Raster drawn_;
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

// A player shows the colours of the source: dark and light greys keep their level, and black and
// white are not crushed.
TEST(VideoEncoder, PlayersShowTheColoursOfTheSource)
{
    const std::vector<Rgba> colours{{0, 0, 0, 255}, {40, 40, 40, 255}, {128, 128, 128, 255},
        {225, 225, 225, 255}, {255, 255, 255, 255}, {200, 40, 30, 255}};
    Patches film(colours);
    VideoRequest request;
    request.bitRate = 2000000;
    const zel::test::ScratchFolder folder;
    const auto target = folder / "film.m1v";
    ASSERT_TRUE(encodeVideo(film, deriveVideoParams(film, request).value(), target));
    // ffmpeg's decoder and its standard conversion to RGB, as a player shows the film.
    const ByteBuffer shown = zel::test::judge("ffmpeg",
        {"-v", "error", "-i", target.string(), "-frames:v", "1", "-f", "rawvideo", "-pix_fmt",
            "rgb24", "-"});
    const int width = film.width();
    ASSERT_EQ(shown.size(), size_t(width) * Patches::side * 3);
    for (size_t patch = 0; patch < colours.size(); ++patch) {
        SCOPED_TRACE(patch);
        const size_t at = (size_t(Patches::side / 2) * size_t(width) + patch * Patches::side
                              + Patches::side / 2)
            * 3;
        EXPECT_NEAR(int(shown[at]), colours[patch].red, 3);
        EXPECT_NEAR(int(shown[at + 1]), colours[patch].green, 3);
        EXPECT_NEAR(int(shown[at + 2]), colours[patch].blue, 3);
    }
}

// What a decoder receives for flat colours is the studio-range BT.601 value of the source's
// colour, the nearest level in each plane: no bias up or down (chroma may take one level more
// of the coding noise that the filtered edges of the patches leave in its blocks). A player's own
// fast conversion back to RGB may show a level or two less; ffmpeg's encoder gives these planes.
TEST(VideoEncoder, DecodersReceiveTheLevelsOfTheSourceColours)
{
    const std::vector<Rgba> colours{{16, 31, 47, 255}, {222, 190, 158, 255}, {0, 0, 0, 255},
        {255, 255, 255, 255}, {128, 128, 128, 255}, {200, 40, 30, 255}, {30, 200, 60, 255}};
    Patches film(colours);
    VideoRequest request;
    request.bitRate = 2000000;
    const zel::test::ScratchFolder folder;
    const auto target = folder / "film.m1v";
    ASSERT_TRUE(encodeVideo(film, deriveVideoParams(film, request).value(), target));
    const ByteBuffer planes = zel::test::judge("ffmpeg",
        {"-v", "error", "-i", target.string(), "-frames:v", "1", "-f", "rawvideo", "-pix_fmt",
            "yuv420p", "-"});
    const int width = film.width();
    const size_t lumaSize = size_t(width) * Patches::side;
    ASSERT_EQ(planes.size(), lumaSize * 3 / 2);
    for (size_t patch = 0; patch < colours.size(); ++patch) {
        SCOPED_TRACE(patch);
        const double r = colours[patch].red;
        const double g = colours[patch].green;
        const double b = colours[patch].blue;
        const size_t column = patch * Patches::side + Patches::side / 2;
        const size_t chroma = size_t(Patches::side / 4) * size_t(width / 2) + column / 2;
        EXPECT_NEAR(int(planes[size_t(Patches::side / 2) * size_t(width) + column]),
            16 + (65.738 * r + 129.057 * g + 25.064 * b) / 256, 0.6);
        EXPECT_NEAR(int(planes[lumaSize + chroma]),
            128 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256, 1.0);
        EXPECT_NEAR(int(planes[lumaSize + lumaSize / 4 + chroma]),
            128 + (112.439 * r - 94.154 * g - 18.285 * b) / 256, 1.0);
    }
}

// The bytes of films as this encoder codes them today. A faster search, transform, quantiser or
// bit writer makes the same decisions, so it leaves them as they are.
TEST(VideoEncoder, KeepsItsBitStreamToTheByte)
{
    struct Film
    {
        const char* name;
        int width, height, frames;
        test::Pattern pattern;
        double bitRate;
        uint64_t hash; // FNV-1a of the stream
    };
    const Film films[] = {
        {"pan", 176, 144, 40, test::Pattern::Motion, 600000, 0x57a59e8e3736aadb},
        {"noise", 64, 48, 14, test::Pattern::Noise, 400000, 0x20a7c0a7b03a305c},
    };
    for (const Film& each : films) {
        SCOPED_TRACE(each.name);
        test::SyntheticFilm film(each.width, each.height, each.frames, 25, 1, each.pattern);
        VideoRequest request;
        request.bitRate = each.bitRate;
        const zel::test::ScratchFolder folder;
        const auto target = folder / "film.m1v";
        ASSERT_TRUE(encodeVideo(film, deriveVideoParams(film, request).value(), target));
        const ByteBuffer stream = readFile(target).value();
        uint64_t hash = 14695981039346656037ULL;
        for (std::byte value : stream)
            hash = (hash ^ uint64_t(value)) * 1099511628211ULL;
        EXPECT_EQ(hash, each.hash) << std::hex << hash;
    }
}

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
