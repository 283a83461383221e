// What the tests of Zavi share: films made in memory, and what ffmpeg and ffprobe make of our
// streams.
#pragma once

#include "video/zavi/VideoEncoder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zel::zavi::test {

enum class Pattern
{
    Noise, // a new random picture every frame
    Motion, // a textured picture moving a few pixels a frame
    Still, // one smooth picture
};

// Frames drawn on demand.
class SyntheticFilm : public FrameSource
{
public:
    SyntheticFilm(int width, int height, int frames, int rate, int scale, Pattern pattern);
    int width() const override { return width_; }
    int height() const override { return height_; }
    int frameCount() const override { return frames_; }
    int rate() const override { return rate_; }
    int scale() const override { return scale_; }
    Result<Raster> frame(int index) override;
    // Frames that report a failure when read.
    std::vector<int> broken;

private:
    int width_, height_, frames_, rate_, scale_;
    Pattern pattern_;
};

// ffprobe's value of one entry of the first stream of a kind ("v" or "a").
std::string probe(const std::filesystem::path& file, const std::string& stream,
    const std::string& entries, bool countFrames = false);

// The pictures of a video stream as ffmpeg decodes them, strict about errors: planes Y, Cb, Cr.
std::vector<YuvPicture> decodeWithFfmpeg(const std::filesystem::path& file, int width, int height);

// Peak signal-to-noise ratio of the luma of two pictures of one size, over width x height.
double lumaPsnr(const YuvPicture& first, const YuvPicture& second, int width, int height);

} // namespace zel::zavi::test
