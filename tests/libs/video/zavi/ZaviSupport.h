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
    Result<const Raster*> frame(int index) override;
    // Frames that report a failure when read.
    std::vector<int> broken;

private:
    int width_, height_, frames_, rate_, scale_;
    Pattern pattern_;
    Raster drawn_;
};

// ffprobe's value of one entry of the first stream of a kind ("v" or "a").
std::string probe(const std::filesystem::path& file, const std::string& stream,
    const std::string& entries, bool countFrames = false);

// The pictures of a video stream as ffmpeg decodes them, strict about errors: planes Y, Cb, Cr.
std::vector<YuvPicture> decodeWithFfmpeg(const std::filesystem::path& file, int width, int height);

// Peak signal-to-noise ratio of the luma of two pictures of one size, over width x height.
double lumaPsnr(const YuvPicture& first, const YuvPicture& second, int width, int height);

} // namespace zel::zavi::test

#include "video/zavi/AudioEncoder.h"

namespace zel::zavi::test {

// A chord of sines, the same on every channel but for a phase, made on demand.
class SyntheticSound : public PcmSource
{
public:
    SyntheticSound(int channels, int rate, int64_t frames, int bits = 16)
        : channels_(channels)
        , rate_(rate)
        , frames_(frames)
        , bits_(bits)
    {
    }
    int channels() const override { return channels_; }
    int samplingRate() const override { return rate_; }
    int bitsPerSample() const override { return bits_; }
    bool isPcm() const override { return true; }
    int64_t frames() const override { return frames_; }
    Result<std::vector<int16_t>> read(int count) override;
    // Frames that the source really has, when fewer than it states.
    int64_t delivers = -1;
    // The sound as 16-bit samples at `rate` for `frames` frames.
    static double value(int channel, int64_t frame, int rate);

private:
    int channels_, rate_;
    int64_t frames_;
    int bits_;
    int64_t position_ = 0;
};

// The sound of a file as ffmpeg decodes it: interleaved 16-bit samples.
std::vector<int16_t> decodeSoundWithFfmpeg(const std::filesystem::path& file, int channels);

} // namespace zel::zavi::test

namespace zel::zavi::test {

// An AVI of uncompressed pictures (a moving test pattern), with PCM sound when `sampleFormat`
// ("s16", "u8") is not empty; the sound lasts `soundSeconds`, or as long as the pictures for 0.
std::filesystem::path makeAvi(const std::filesystem::path& path, int width, int height,
    const std::string& rate, double seconds, int soundRate = 0, int channels = 0,
    const std::string& sampleFormat = "s16", double soundSeconds = 0);

} // namespace zel::zavi::test
