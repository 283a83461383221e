// The MPEG-1 video encoder: pictures from a frame source coded into a video elementary stream at
// a constant bit rate, I, P and B pictures in groups of 12 or 15, one slice a macroblock row.
#pragma once

#include "base/Raster.h"
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace zel::zavi {

// The frames of a film in display order, as 8-bit RGB pictures of one size.
class FrameSource
{
public:
    virtual ~FrameSource() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int frameCount() const = 0;
    // Frames a second as the film states it: rate / scale.
    virtual int rate() const = 0;
    virtual int scale() const = 0;
    // Any frame, asked for a few ahead and behind of the last; the picture stays until the next
    // frame is asked for, so that it need not be copied.
    virtual Result<const Raster*> frame(int index) = 0;
};

// What the encoder is asked for: the switches that concern the pictures.
struct VideoRequest
{
    double bitRate = 0; // bits a second
    int forcedFrameRateCode = 0; // 0: from the film
    int outputWidth = 0; // 0: the film's width rounded up to 16
    int outputHeight = 0;
    int vbvBufferSize = 20; // units of 16 kbit
    int searchPreset = 0; // 0 to 4
    bool floatDct = false;
    bool padShortReads = false;
    bool videoCd = false;
    // Asked when the film's rate is none of those the encoder takes: true codes it as 23.976.
    std::function<bool()> forceFrameRate;
};

// The coding parameters derived from the film and the request.
struct VideoCodingParams
{
    int frameRateCode = 0;
    int frameRepeat = 1;
    int horizontalSize = 0;
    int verticalSize = 0;
    int pelAspectRatio = 1;
    double bitRate = 0;
    int vbvBufferSize = 20;
    bool constrainedParameters = true;
    int gopSize = 15;
    int pictureCount = 0;
    int searchPreset = 0;
    bool floatDct = false;
    bool padShortReads = false;
    int columns() const { return (horizontalSize + 15) / 16; }
    int rows() const { return (verticalSize + 15) / 16; }
};

Result<VideoCodingParams> deriveVideoParams(const FrameSource& source, const VideoRequest& request);

// Planes of one 4:2:0 picture at the coded size (whole macroblocks).
struct YuvPicture
{
    int width = 0; // luma
    int height = 0;
    std::vector<uint8_t> y;
    std::vector<uint8_t> cb;
    std::vector<uint8_t> cr;
    void allocate(int lumaWidth, int lumaHeight);
};

// Converts RGB frames into coded pictures: studio-range YCbCr, centred or cut to the picture's
// size, chroma filtered to half size in both directions. Its work rows are kept from frame to
// frame.
class FrameConverter
{
public:
    void convert(const Raster& frame, int verticalSize, YuvPicture& picture);

private:
    std::vector<int16_t> blue_; // one row at full width, padded with its edge samples
    std::vector<int16_t> red_;
    std::vector<int16_t> even_; // the even and the odd samples of a row
    std::vector<int16_t> odd_;
    std::vector<uint8_t> narrowBlue_; // half width, full height
    std::vector<uint8_t> narrowRed_;
};

struct VideoProgress
{
    // Called before each picture with the pictures coded so far and the total; false stops.
    std::function<bool(int done, int total)> picture;
    // Called with each reconstructed picture and its display number (for checks).
    std::function<void(int displayNumber, const YuvPicture&)> reconstructed;
};

struct VideoOutcome
{
    int pictures = 0;
    int paddedFrames = 0; // frames that could not be read and were replaced by the last good one
};

// Writes the whole elementary stream to `target`; a stop or a failure leaves no file there.
Result<VideoOutcome> encodeVideo(FrameSource& source, const VideoCodingParams& params,
    const std::filesystem::path& target, const VideoProgress& progress = {});

} // namespace zel::zavi
