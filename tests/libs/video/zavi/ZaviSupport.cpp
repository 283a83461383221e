/*
 * Supplies the encoder tests with sources computed from formulas and with ffmpeg and ffprobe as
 * outside judges. SyntheticFilm and SyntheticSound produce the same content on every run and can
 * be told to fail or run dry. The decoding helpers turn ffmpeg's raw output into pictures or
 * samples, which the tests compare with the source or with the encoder's own reconstruction.
 * makeAvi has ffmpeg generate input files.
 */
#include "ZaviSupport.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace zel::zavi::test {

SyntheticFilm::SyntheticFilm(
    int width, int height, int frames, int rate, int scale, Pattern pattern)
    : width_(width)
    , height_(height)
    , frames_(frames)
    , rate_(rate)
    , scale_(scale)
    , pattern_(pattern)
{
}

// Draws frame `index` afresh, so frames may be asked for in any order. The returned pointer refers
// to a member that the next successful call overwrites.
Result<const Raster*> SyntheticFilm::frame(int index)
{
    if (index < 0 || index >= frames_)
        return fail("no such frame");
    // Indices listed in `broken` fail on every request, as a damaged file would.
    for (const int each : broken)
        if (each == index)
            return fail("a damaged frame");
    Raster picture = Raster::create(width_, height_, PixelKind::Rgb8).value();
    // Seeded from the index, so a noise frame is the same each time it is drawn yet differs from
    // its neighbours.
    std::mt19937 random(uint32_t(index) * 7919u + 1u);
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = picture.row(y).data();
        for (int x = 0; x < width_; ++x) {
            uint8_t* pixel = row + x * 3;
            switch (pattern_) {
            case Pattern::Noise:
                pixel[0] = uint8_t(random());
                pixel[1] = uint8_t(random());
                pixel[2] = uint8_t(random());
                break;
            case Pattern::Motion: {
                // The picture depends on x and y through `u` and `v` alone, so the content shifts
                // by exactly 3 pixels left and 2 up per frame, a motion that a search can find.
                const int u = x + 3 * index;
                const int v = y + 2 * index;
                // Stays within 28..228, so the conversion to a byte does not wrap.
                pixel[0] = uint8_t(128 + 100 * std::sin(u * 0.11) * std::cos(v * 0.07));
                pixel[1] = uint8_t((u / 8 + v / 8) % 2 ? 200 : 40);
                pixel[2] = uint8_t((u * v / 64) % 256);
                break;
            }
            case Pattern::Still:
                // Runs from 0 to 255 across the width. The maximum with 1 avoids a division by
                // zero when the film is one pixel wide; the next line does the same for the
                // height.
                pixel[0] = uint8_t(x * 255 / std::max(1, width_ - 1));
                pixel[1] = uint8_t(y * 255 / std::max(1, height_ - 1));
                pixel[2] = 96;
                break;
            }
        }
    }
    drawn_ = std::move(picture);
    return &drawn_;
}

// Asks about the first stream of the given kind ("a" becomes "a:0") and returns the values
// separated by commas. ffprobe prints them in its own field order, whatever the order in
// `entries`.
std::string probe(const std::filesystem::path& file, const std::string& stream,
    const std::string& entries, bool countFrames)
{
    std::vector<std::string> arguments{"-v", "error"};
    if (countFrames)
        arguments.push_back("-count_frames");
    for (const std::string& each :
        {std::string("-select_streams"), stream + ":0", std::string("-show_entries"),
            "stream=" + entries, std::string("-of"), std::string("csv=p=0"), file.string()})
        arguments.push_back(each);
    const ByteBuffer out = zel::test::judge("ffprobe", arguments);
    std::string text(reinterpret_cast<const char*>(out.data()), out.size());
    // Line ends and a trailing comma would break the tests' exact string comparison. The check for
    // empty text comes first because back() needs a character.
    while (!text.empty() && (text.back() == '\n' || text.back() == ',' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Decodes strictly: ffmpeg is told to stop at errors rather than conceal them, and passthrough
// keeps it from dropping or repeating pictures. The size must be the coded one, positive and even.
std::vector<YuvPicture> decodeWithFfmpeg(const std::filesystem::path& file, int width, int height)
{
    const ByteBuffer raw = zel::test::judge("ffmpeg",
        {"-v", "error", "-err_detect", "explode", "-xerror", "-i", file.string(), "-vsync",
            "passthrough", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-"});
    const size_t lumaBytes = size_t(width) * size_t(height);
    // In 4:2:0 the two chroma planes add a quarter of the luma each: 32x32 takes 1024 + 256 + 256
    // = 1536 bytes.
    const size_t frameBytes = lumaBytes * 3 / 2;
    std::vector<YuvPicture> pictures;
    // A remainder means that the size passed in is wrong or the output incomplete; the loop then
    // ignores the partial picture.
    EXPECT_EQ(raw.size() % frameBytes, 0u);
    for (size_t at = 0; at + frameBytes <= raw.size(); at += frameBytes) {
        YuvPicture picture;
        picture.allocate(width, height);
        const auto* bytes = reinterpret_cast<const uint8_t*>(raw.data()) + at;
        // Whole planes are copied at once, in the order Y, Cb, Cr, which relies on rows of `width`
        // bytes without gaps.
        std::memcpy(picture.y.data(), bytes, lumaBytes);
        std::memcpy(picture.cb.data(), bytes + lumaBytes, lumaBytes / 4);
        std::memcpy(picture.cr.data(), bytes + lumaBytes * 5 / 4, lumaBytes / 4);
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

double lumaPsnr(const YuvPicture& first, const YuvPicture& second, int width, int height)
{
    double squares = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each picture is indexed with its own width, so the two may differ in size as long as
            // both cover the compared area.
            const double difference = double(first.y[size_t(y * first.width + x)])
                - double(second.y[size_t(y * second.width + x)]);
            squares += difference * difference;
        }
    const double mse = squares / (double(width) * height);
    // Identical pictures would give an infinite ratio, so 99 stands for them. The 45 dB asked of
    // films corresponds to a mean squared error of about 2.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace zel::zavi::test

namespace zel::zavi::test {

// Three tones, two of them shifted in phase by the channel number, so the channels differ. The sum
// stays within 14000 and fits 16 bits, and the highest tone, 3100 Hz, is below half of the lowest
// rate tested, 11025 Hz.
double SyntheticSound::value(int channel, int64_t frame, int rate)
{
    const double t = double(frame) / rate;
    return 8000 * std::sin(2 * M_PI * 440 * t + channel) + 4000 * std::sin(2 * M_PI * 1250 * t)
        + 2000 * std::sin(2 * M_PI * 3100 * t + 2 * channel);
}

// Returns up to `count` frames, interleaved, and moves the position on. A source that runs out
// gives a short and then an empty vector, not an error: with 30000 delivered and a count of 1152,
// 26 full reads are followed by one of 48.
Result<std::vector<int16_t>> SyntheticSound::read(int count)
{
    // A negative `delivers` means the full announced length.
    const int64_t end = delivers >= 0 ? delivers : frames_;
    std::vector<int16_t> samples;
    for (int index = 0; index < count && position_ < end; ++index, ++position_)
        for (int channel = 0; channel < channels_; ++channel)
            samples.push_back(int16_t(std::lround(value(channel, position_, rate_))));
    return samples;
}

std::vector<int16_t> decodeSoundWithFfmpeg(const std::filesystem::path& file, int channels)
{
    // `channels` should match the stream, because ffmpeg would otherwise mix it to the requested
    // number.
    const ByteBuffer raw = zel::test::judge("ffmpeg",
        {"-v", "error", "-err_detect", "explode", "-xerror", "-i", file.string(), "-f", "s16le",
            "-ac", std::to_string(channels), "-"});
    std::vector<int16_t> samples(raw.size() / 2);
    // The bytes are taken as they are, so the host must be little-endian like the requested s16le.
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    return samples;
}

} // namespace zel::zavi::test

namespace zel::zavi::test {

// Writes an uncompressed test film, with a 440 Hz tone if `soundRate` is positive. `rate` is text
// so that fractions such as 30000/1001 reach ffmpeg unchanged.
std::filesystem::path makeAvi(const std::filesystem::path& path, int width, int height,
    const std::string& rate, double seconds, int soundRate, int channels,
    const std::string& sampleFormat, double soundSeconds)
{
    const std::string length = std::to_string(seconds);
    // Without a length of its own the sound lasts as long as the film; a different one makes
    // streams of unequal length.
    const std::string soundLength = std::to_string(soundSeconds > 0 ? soundSeconds : seconds);
    std::vector<std::string> arguments{"-v", "error", "-y", "-f", "lavfi", "-i",
        "testsrc=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=" + rate
            + ":duration=" + length};
    // Both inputs have to precede the codec options, since ffmpeg applies options to the next file
    // named.
    if (soundRate > 0)
        for (const std::string& each : {std::string("-f"), std::string("lavfi"), std::string("-i"),
                 "sine=frequency=440:sample_rate=" + std::to_string(soundRate)
                     + ":duration=" + soundLength})
            arguments.push_back(each);
    for (const char* each : {"-c:v", "rawvideo", "-pix_fmt", "bgr24"})
        arguments.push_back(each);
    // 8-bit samples have no byte order, so "u8" becomes pcm_u8 while "s16" becomes pcm_s16le.
    if (soundRate > 0)
        for (const std::string& each :
            {std::string("-c:a"), "pcm_" + sampleFormat + (sampleFormat == "u8" ? "" : "le"),
                std::string("-ac"), std::to_string(channels)})
            arguments.push_back(each);
    arguments.push_back(path.string());
    zel::test::judge("ffmpeg", arguments);
    return path;
}

} // namespace zel::zavi::test
