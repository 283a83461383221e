/*
 * Checks the decisions taken before a picture is coded: sequence parameters, starting values of
 * the rate control and the conversion of a frame to YCbCr. The parameter tests run tables of
 * requests through deriveVideoParams, with a zero in a row marking a refusal. The other tests
 * drive RateControl and FrameConverter directly and compare with fixed numbers.
 */
#include "ZaviSupport.h"

#include "video/zavi/RateControl.h"
#include "video/zavi/VideoEncoder.h"

#include <gtest/gtest.h>

namespace zel::zavi {

namespace {

// `rate / scale` is the source's pictures per second, and `repeat` is how often each frame is
// shown to reach a codable rate.
struct RateCase
{
    int rate;
    int scale;
    int code; // 0: refused unless forced
    int repeat;
};

} // namespace

// Slow films reach a codable rate by repetition: 10 * 3 = 30 has code 5, and 25/2 * 2 = 25 has
// code 3. Rates of 24.5 and 50 are refused until the request's callback agrees.
TEST(VideoParams, FrameRatesBecomeCodesAndRepeatedPictures)
{
    const RateCase cases[] = {
        {10, 1, 5, 3},
        {12, 1, 2, 2},
        {25, 2, 3, 2},
        {15, 1, 5, 2},
        {24000, 1001, 1, 1},
        {25, 1, 3, 1},
        {30000, 1001, 4, 1},
        {30, 1, 5, 1},
        {49, 2, 0, 0},
        {50, 1, 0, 0},
    };
    for (const RateCase& each : cases) {
        test::SyntheticFilm film(32, 32, 100, each.rate, each.scale, test::Pattern::Still);
        VideoRequest request;
        request.bitRate = 1000000;
        const auto params = deriveVideoParams(film, request);
        if (each.code == 0) {
            EXPECT_FALSE(params) << each.rate << "/" << each.scale;
            bool asked = false;
            // Returns true and records that it was called, so the test can tell consent from a
            // rate accepted without asking.
            request.forceFrameRate = [&] { return asked = true; };
            const auto forced = deriveVideoParams(film, request);
            ASSERT_TRUE(forced);
            EXPECT_TRUE(asked);
            // A forced rate falls back to code 1, whatever the source's rate was.
            EXPECT_EQ(forced->frameRateCode, 1);
            continue;
        }
        ASSERT_TRUE(params) << each.rate << "/" << each.scale;
        EXPECT_EQ(params->frameRateCode, each.code) << each.rate << "/" << each.scale;
        EXPECT_EQ(params->frameRepeat, each.repeat);
        EXPECT_EQ(params->pictureCount, 100 * each.repeat); // the last frame too
    }
}

// Width grows to a multiple of 16 and height to an even number: 81x41 becomes 96x42. An output
// size of 0 keeps the source's size, and the Video CD switch sets 352x288 by itself.
TEST(VideoParams, SizesAreEvenOrWholeMacroblocksAndTheLimitsHold)
{
    struct Case
    {
        int width, height;
        int outputWidth, outputHeight;
        bool videoCd;
        double bitRate;
        int vbv;
        // A zero width marks a refused row. Those rows use a plain 64x64 film at 25 pictures a
        // second, which leaves the bit rate or the buffer size as the cause; 1024 does not fit the
        // 10-bit buffer field of an MPEG-1 sequence header.
        int horizontal, vertical; // 0: refused
        bool constrained;
    };
    const Case cases[] = {
        {320, 241, 0, 0, false, 1e6, 20, 320, 242, true},
        {81, 41, 0, 0, false, 1e6, 20, 96, 42, true},
        {320, 240, 352, 288, false, 1e6, 20, 352, 288, true},
        {320, 240, 0, 0, true, 1e6, 20, 352, 288, true},
        {1024, 768, 0, 0, false, 4e6, 20, 1024, 768, false},
        {64, 64, 0, 0, false, 81920, 20, 0, 0, false},
        {64, 64, 0, 0, false, 1e6, 1024, 0, 0, false},
    };
    for (const Case& each : cases) {
        test::SyntheticFilm film(each.width, each.height, 10, 25, 1, test::Pattern::Still);
        VideoRequest request;
        request.bitRate = each.bitRate;
        request.outputWidth = each.outputWidth;
        request.outputHeight = each.outputHeight;
        request.videoCd = each.videoCd;
        request.vbvBufferSize = each.vbv;
        const auto params = deriveVideoParams(film, request);
        if (each.horizontal == 0) {
            EXPECT_FALSE(params);
            continue;
        }
        ASSERT_TRUE(params) << params.message();
        EXPECT_EQ(params->horizontalSize, each.horizontal);
        EXPECT_EQ(params->verticalSize, each.vertical);
        EXPECT_EQ(params->constrainedParameters, each.constrained);
        EXPECT_EQ(params->pelAspectRatio, each.videoCd ? 14 : 1);
    }
}

// The starting values follow from the bit rate: the reaction is 2 * 958464 / 25 = 76677, and the
// complexities are 160, 60 and 42 parts in 115 of the bit rate, rounded to the nearest integer.
TEST(RateControl, StartsFromTheBitRateAndFollowsTheVirtualBuffer)
{
    // The default switches with sound: 958,464 bit/s at 25 pictures a second.
    RateControl rate(958464, 25, 396, 20);
    EXPECT_EQ(rate.reaction(), 76677);
    EXPECT_EQ(rate.complexity(PictureType::I), 1333515);
    EXPECT_EQ(rate.complexity(PictureType::P), 500068);
    EXPECT_EQ(rate.complexity(PictureType::B), 350048);
    // Ten thirty-firsts of the reaction, 76677 * 10 / 31 = 24735; the value for B pictures is 1.4
    // times as large.
    EXPECT_EQ(rate.fullness(PictureType::P), 24735);
    EXPECT_EQ(rate.fullness(PictureType::B), 34628);
    YuvPicture flat;
    flat.allocate(352, 288);
    // The group is started before the picture, and the quantisers are asked for after both.
    rate.startGop(4, 10);
    rate.startPicture(PictureType::I, flat, 0);
    EXPECT_EQ(rate.firstQuantiser(), 20);
    // Far fewer bits than planned empty the buffer; far more fill it.
    EXPECT_EQ(rate.macroblockQuantiser(395, 0), 2);
    // Macroblocks count from 0 to 395, as 352x288 has 22 * 18 = 396. The answers 2 and 62 are
    // twice the ends of MPEG-1's quantiser scale, 1 and 31, so they show the clamping.
    EXPECT_EQ(rate.macroblockQuantiser(0, 100000000), 62);
    // A first picture larger than the buffer's start level leaves no delay.
    EXPECT_EQ(rate.vbvDelay(PictureType::I, 10000000), 0);
}

// Centres a 320x240 frame in 352x288 and reads single pixels back. The borders are (352 - 320) / 2
// = 16 columns and (288 - 240) / 2 = 24 rows.
TEST(FrameInput, PlacesTheFrameAndKeepsPureColours)
{
    Raster frame = Raster::create(320, 240, PixelKind::Rgb8).value();
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const Rgba colours[] = {{255, 0, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}};
            // Four quadrants, indexed by row and column half: x = 200, y = 150 gives 1 * 2 + 1 =
            // 3, cyan.
            frame.setPixel(x, y, colours[(y / 120) * 2 + x / 160]);
        }
    YuvPicture picture;
    picture.allocate(352, 288);
    FrameConverter().convert(frame, 288, picture);
    auto y = [&](int x, int row) { return int(picture.y[size_t(row * 352 + x)]); };
    // Chroma has half the resolution both ways, so a position is halved before indexing rows of
    // 176; (60, 60) reads 30 * 176 + 30 = 5310.
    auto cb = [&](int x, int row) { return int(picture.cb[size_t(row / 2 * 176 + x / 2)]); };
    auto cr = [&](int x, int row) { return int(picture.cr[size_t(row / 2 * 176 + x / 2)]); };
    // 16 black columns on each side and 24 black rows above and below, black as decoders take it.
    EXPECT_EQ(y(15, 100), 16);
    EXPECT_EQ(y(100, 23), 16);
    EXPECT_EQ(y(336, 200), 16);
    EXPECT_EQ(y(100, 264), 16);
    EXPECT_EQ(cb(4, 4), 128);
    struct Expected
    {
        int x, row, y, cb, cr;
    };
    // The points lie well inside their quadrants, which meet at column 176 and row 144, so
    // filtering across an edge cannot mix the colours.
    const Expected colours[] = {
        {60, 60, 82, 90, 240}, // red
        {250, 60, 41, 240, 110}, // blue
        {60, 200, 210, 16, 146}, // yellow
        {250, 200, 169, 166, 16}, // cyan
    };
    for (const Expected& each : colours) {
        EXPECT_EQ(y(each.x, each.row), each.y);
        EXPECT_EQ(cb(each.x, each.row), each.cb);
        EXPECT_EQ(cr(each.x, each.row), each.cr);
    }
}

} // namespace zel::zavi
