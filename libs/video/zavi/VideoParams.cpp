// The coding parameters of a film: frame rate code and repetition, picture size, bit rate and
// the limits that the sequence header can hold.
#include "video/zavi/VideoEncoder.h"
#include "video/zavi/VideoInternal.h"

#include <array>

namespace zel::zavi {

namespace {

// Both bounds belong to the range. A film of 10 frames a second gives 1000, which lies in 951 to
// 1009, so it is coded with code 5 and each frame counts three times: 30 pictures a second.
struct RateRange
{
    int lowest; // frames a second in hundredths
    int highest;
    int code;
    int repeat;
};

// The ranges must not overlap, because the search below runs through all of them and a later match
// would replace an earlier one. Rates in the gaps, such as 2000 for 20 frames a second, match
// nothing.
constexpr std::array<RateRange, 9> rateRanges{{
    {951, 1009, 5, 3},
    {1151, 1224, 2, 2},
    {1225, 1274, 3, 2},
    {1451, 1549, 5, 2},
    {2351, 2399, 1, 1},
    {2400, 2449, 2, 1},
    {2451, 2549, 3, 1},
    {2951, 2999, 4, 1},
    {3000, 3049, 5, 1},
}};

// Rounds up to the next even number: 241 becomes 242, while 240 stays as it is.
int even(int value)
{
    return (value + 1) & ~1;
}

} // namespace

double framesPerSecondOf(int frameRateCode)
{
    static constexpr std::array<double, 9> rates{
        0, 24000.0 / 1001, 24, 25, 30000.0 / 1001, 30, 50, 60000.0 / 1001, 60};
    // A code outside 1 to 8 gives the rate 0 instead of an index outside the table.
    return rates[size_t(frameRateCode >= 1 && frameRateCode <= 8 ? frameRateCode : 0)];
}

Result<VideoCodingParams> deriveVideoParams(const FrameSource& source, const VideoRequest& request)
{
    VideoCodingParams params;
    if (request.forcedFrameRateCode != 0) {
        params.frameRateCode = request.forcedFrameRateCode;
    } else {
        // The division cuts off, so 30000/1001 becomes 2997 and finds code 4, and 24000/1001
        // becomes 2397 and finds code 1. A scale of 0 gives 0, which no range holds.
        const int64_t hundredths
            = source.scale() > 0 ? int64_t(source.rate()) * 100 / source.scale() : 0;
        for (const RateRange& range : rateRanges)
            if (hundredths >= range.lowest && hundredths <= range.highest) {
                params.frameRateCode = range.code;
                params.frameRepeat = range.repeat;
            }
        if (params.frameRateCode == 0) {
            if (!request.forceFrameRate || !request.forceFrameRate())
                return fail("Frame rate not correct.\nZelmorand will convert 10, 12, 12.5, 15 "
                            "fps avi files.");
            params.frameRateCode = 1;
        }
    }

    int outputWidth = request.outputWidth;
    int outputHeight = request.outputHeight;
    if (request.videoCd) {
        outputWidth = 352;
        outputHeight = params.frameRateCode == 2 || params.frameRateCode == 3 ? 288 : 240;
        params.pelAspectRatio = 14;
    }
    // Both sizes must be given; with only one of them the film's own size is taken.
    if (outputWidth > 0 && outputHeight > 0) {
        params.horizontalSize = even(outputWidth);
        params.verticalSize = even(outputHeight);
    } else {
        // The width goes up to a multiple of 16, 350 becoming 352, but the height only to an even
        // number.
        params.horizontalSize = (source.width() + 15) / 16 * 16;
        params.verticalSize = even(source.height());
    }

    params.bitRate = request.videoCd ? 1040000.0 : request.bitRate;
    params.vbvBufferSize = request.videoCd ? 20 : request.vbvBufferSize;
    params.searchPreset = request.searchPreset;
    params.floatDct = request.floatDct;
    params.padShortReads = request.padShortReads;
    params.gopSize = params.frameRateCode <= 3 ? 12 : 15;
    // Every frame is coded, the last one too.
    params.pictureCount = source.frameCount() * params.frameRepeat;

    // AVItoMPEG subtracts the share of the sound, so a small system rate can arrive here as a
    // negative number.
    if (params.bitRate <= 81920)
        return fail("the bit rate left for the pictures is too low");
    const double rate = framesPerSecondOf(params.frameRateCode);
    const int macroblocks = params.columns() * params.rows();
    // An f_code over 4, at either distance and in either direction, is enough to lose the
    // constrained flag.
    bool wideSearch = false;
    for (const PictureType type : {PictureType::P, PictureType::B})
        for (int position = 1; position <= 2; ++position) {
            const PictureSearch search = searchFor(params.searchPreset, type, position);
            wideSearch = wideSearch || search.forward.fCode > 4 || search.backward.fCode > 4;
        }
    // A picture of 352 by 288 at 25 a second has 396 macroblocks and 9900 a second, which just
    // meets both limits.
    params.constrainedParameters = !(params.horizontalSize > 768 || params.verticalSize > 576
        || macroblocks > 396 || macroblocks * rate > 9900 || rate > 30 || wideSearch);

    // This runs after the rounding, so a height of 4095, made 4096 by then, is refused.
    auto sizeOk = [](int value) { return value >= 1 && value <= 4095 && value % 2 == 0; };
    if (!sizeOk(params.horizontalSize) || !sizeOk(params.verticalSize))
        return fail("the picture size cannot be coded");
    if (params.frameRateCode < 1 || params.frameRateCode > 8)
        return fail("the frame rate cannot be coded");
    if (params.bitRate > 104857200.0)
        return fail("the bit rate cannot be coded");
    if (params.vbvBufferSize < 1 || params.vbvBufferSize > 1023)
        return fail("the VBV buffer size cannot be coded");
    if (params.pictureCount < 1)
        return fail("the film has no frames");
    return params;
}

} // namespace zel::zavi
