/*
 * Encodes synthetic sounds and a tiny film to scratch files, then checks the results with two
 * independent decoders and with ffprobe. A parameterised test takes one sound through the encoder,
 * ffprobe, ffmpeg, a walk over the frame headers and the project's own decoder. Plain tests follow
 * for sounds that run out early and for the multiplexer's handling of damaged inputs. A synthetic
 * sound keeps its read position, so each encode here gets a newly built one.
 */
#include "ZaviSupport.h"

#include "audio/mpeg/Frame.h"
#include "audio/mpeg/Zaudio.h"
#include "base/SafeFile.h"
#include "support/TestSupport.h"
#include "video/zavi/Multiplexer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zel::zavi {

namespace {

// One row of the table: the sound to synthesise, the request to encode it with and what must come
// out.
struct SoundCase
{
    const char* name;
    int channels;
    int rate;
    int layer;
    // In kbit/s; the test multiplies by 1000 to compare with ffprobe, so 128 becomes 128000.
    int bitRate;
    bool jointStereo;
    double seconds;
    // The sound at 44.1 kHz divided by the samples of a frame, rounded up: 44100 / 1152 = 38.3
    // gives 39 in layer II, 44100 / 384 = 114.8 gives 115 in layer I.
    int frames; // MPEG frames written
    double leastSnr; // dB of the decoded sound against the source, after the filter's delay
};

class AudioEncoder : public testing::TestWithParam<SoundCase>
{
};

// Signal-to-noise ratio of `decoded` (44.1 kHz) against the source, at the best delay.
double snrOf(const std::vector<int16_t>& decoded, int channels, int rate)
{
    // Whole-number ratio, so `rate` must divide 44100: 22050 gives 2 and 11025 gives 4.
    const int factor = 44100 / rate;
    // Stays at -100 when `decoded` is too short to compare a single frame, so an empty decode
    // fails the caller's threshold.
    double best = -100;
    // Codec filters delay the output by an amount not known here. Each candidate delay is tried,
    // and the one that lines up with the source stands out with the highest ratio.
    for (int delay = 400; delay < 600; ++delay) {
        double signal = 0;
        double noise = 0;
        // The first 4000 frames are skipped to stay clear of the start. A step of 3 shares no
        // factor with 2 or 4, so for upsampled sounds the comparison still visits every position
        // between two source samples.
        for (size_t frame = 4000;
             frame + size_t(delay) < decoded.size() / size_t(channels) && frame < 20000;
             frame += 3) {
            for (int channel = 0; channel < channels; ++channel) {
                // The division truncates, so an upsampled sound is compared with its last source
                // sample held: at factor 2, frames 4000 and 4001 both stand against source frame
                // 2000.
                const double source
                    = test::SyntheticSound::value(channel, int64_t(frame) / factor, rate);
                const double error
                    = decoded[(frame + size_t(delay)) * size_t(channels) + size_t(channel)]
                    - source;
                signal += source * source;
                noise += error * error;
            }
        }
        // Both sums cover the same samples, so their ratio needs no averaging. The test also keeps
        // an empty comparison from dividing by zero.
        if (noise > 0)
            best = std::max(best, 10 * std::log10(signal / noise));
    }
    return best;
}

} // namespace

// Follows one sound through encoding, probing and both decoders. The size checks come before the
// sample loop because that loop indexes both outputs with one counter.
TEST_P(AudioEncoder, FfmpegAndOurDecoderHearTheSound)
{
    const SoundCase& c = GetParam();
    const zel::test::ScratchFolder folder;
    test::SyntheticSound sound(c.channels, c.rate, int64_t(c.seconds * c.rate));
    AudioRequest request{c.layer, c.bitRate, c.jointStereo, false};
    const auto target = folder / "sound.mp2";
    auto outcome = encodeAudio(sound, request, target);
    ASSERT_TRUE(outcome) << outcome.message();
    EXPECT_EQ(outcome->frames, c.frames);
    EXPECT_EQ(test::probe(target, "a", "codec_name,sample_rate,channels,bit_rate"),
        std::string(c.layer == 1 ? "mp1" : "mp2") + ",44100," + std::to_string(c.channels) + ","
            + std::to_string(c.bitRate * 1000));
    const auto decoded = test::decodeSoundWithFfmpeg(target, c.channels);
    // Every frame must decode to its full length, the padded last one included: 39 * 1152 * 2 =
    // 89856 samples for a second of layer II stereo.
    EXPECT_EQ(decoded.size(), size_t(c.frames) * (c.layer == 1 ? 384 : 1152) * size_t(c.channels));
    EXPECT_GT(snrOf(decoded, c.channels, c.rate), c.leastSnr);
    // Joint stereo is chosen frame by frame, where the frame's bits cannot code both channels
    // without audible noise.
    const ByteBuffer stream = readFile(target).value();
    int jointFrames = 0;
    // Frames lie back to back, so each header's own length leads to the next header. A wrong
    // length lands between headers and stops the test at the assertion; the bound keeps the
    // four-byte read inside the stream.
    for (size_t at = 0; at + 4 <= stream.size();) {
        const uint32_t word = uint32_t(stream[at]) << 24 | uint32_t(stream[at + 1]) << 16
            | uint32_t(stream[at + 2]) << 8 | uint32_t(stream[at + 3]);
        const auto header = mpeg::parseHeader(word);
        ASSERT_TRUE(header) << "no frame at " << at;
        jointFrames += header->mode == mpeg::Mode::JointStereo;
        at += size_t(header->frameBytes());
    }
    // In the table one row asks for joint stereo, at 64 kbit/s. The other rows must not contain a
    // single joint frame.
    EXPECT_EQ(jointFrames > 0, c.jointStereo && c.bitRate < 96);
    auto ours = mpeg::decodeMpegAudio(asBytes(stream));
    ASSERT_TRUE(ours) << ours.message();
    ASSERT_EQ(ours->pcm.size(), decoded.size());
    int largest = 0;
    for (size_t index = 0; index < decoded.size(); ++index)
        largest = std::max(largest, std::abs(ours->pcm[index] - decoded[index]));
    // Two decoders may round differently, so a difference of two levels out of 16 bits is
    // accepted.
    EXPECT_LE(largest, 2);
}

// gtest registers these as Sounds/AudioEncoder, so the plain tests named AudioEncoder below form a
// separate suite.
INSTANTIATE_TEST_SUITE_P(Sounds, AudioEncoder,
    testing::Values(SoundCase{"LayerTwoStereo", 2, 44100, 2, 128, false, 1.0, 39, 40},
        SoundCase{"LayerTwoJoint", 2, 44100, 2, 64, true, 1.0, 39, 10},
        SoundCase{"LayerTwoMonoUpsampled", 1, 22050, 2, 64, false, 1.0, 39, 15},
        SoundCase{"LayerTwoLowRate", 1, 11025, 2, 32, false, 1.0, 39, 10},
        SoundCase{"LayerOneStereo", 2, 44100, 1, 384, false, 1.0, 115, 60}),
    [](const auto& info) { return std::string(info.param.name); });

// The sound announces 44100 frames but delivers 30000. Without padding the encode fails and leaves
// no file; with the request's last flag set, the frame count is that of the full length.
TEST(AudioEncoder, ASoundShorterThanItsLengthFailsOrEndsInSilence)
{
    const zel::test::ScratchFolder folder;
    const auto target = folder / "sound.mp2";
    test::SyntheticSound strict(2, 44100, 44100);
    strict.delivers = 30000;
    EXPECT_FALSE(encodeAudio(strict, AudioRequest{}, target));
    EXPECT_FALSE(std::filesystem::exists(target));
    test::SyntheticSound padded(2, 44100, 44100);
    padded.delivers = 30000;
    const auto outcome = encodeAudio(padded, AudioRequest{2, 128, false, true}, target);
    ASSERT_TRUE(outcome) << outcome.message();
    EXPECT_EQ(outcome->frames, 39);
    const auto decoded = test::decodeSoundWithFfmpeg(target, 2);
    ASSERT_EQ(decoded.size(), 39u * 1152u * 2u);
    int loudest = 0;
    // The window starts 3000 frames after the last delivered one, beyond the filter's delay and
    // ringing, and ends before the announced 44100. Index `frame * 2` reads the first channel.
    for (size_t frame = 33000; frame < 44000; ++frame)
        loudest = std::max(loudest, std::abs(int(decoded[frame * 2])));
    EXPECT_LT(loudest, 200); // the missing part is silence
}

// A container states the length of its longest stream, rounded: a sound that falls short of it by
// less than a fiftieth and a twentieth of a second (PCM in an AVI of 2 s holds 1.95 s) is whole.
TEST(AudioEncoder, ASoundAFrameShorterThanTheFilmIsWhole)
{
    const zel::test::ScratchFolder folder;
    const auto target = folder / "sound.mp2";
    test::SyntheticSound almost(2, 44100, 88200);
    // 2184 frames are missing, 0.0495 s at 44.1 kHz, and the default request must still accept
    // that.
    almost.delivers = 86016;
    const auto outcome = encodeAudio(almost, AudioRequest{}, target);
    ASSERT_TRUE(outcome) << outcome.message();
    EXPECT_EQ(test::decodeSoundWithFfmpeg(target, 2).size(), size_t(outcome->frames) * 1152u * 2u);
}

// Builds one good video and one good audio stream, derives damaged copies and multiplexes them in
// pairs. Junk or a missing file must be refused without leaving a target; truncated streams must
// still join.
TEST(Multiplexer, RefusesStreamsThatAreNotWhatTheyClaim)
{
    const zel::test::ScratchFolder folder;
    test::SyntheticFilm film(32, 32, 3, 25, 1, test::Pattern::Still);
    VideoRequest request;
    request.bitRate = 200000;
    const auto video = folder / "film.m1v";
    ASSERT_TRUE(encodeVideo(film, deriveVideoParams(film, request).value(), video));
    test::SyntheticSound sound(2, 44100, 4410);
    const auto audio = folder / "sound.mp2";
    ASSERT_TRUE(encodeAudio(sound, AudioRequest{}, audio));
    const ByteBuffer videoBytes = readFile(video).value();
    const ByteBuffer audioBytes = readFile(audio).value();
    // A run of 'x' holds neither the zero bytes of a video start code nor the 0xFF of an audio
    // sync word.
    const auto junk = folder.write("junk", std::string(5000, 'x'));
    const auto cutVideo = folder.write("cut.m1v", Bytes(videoBytes).first(videoBytes.size() / 2));
    const auto cutAudio = folder.write("cut.mp2", Bytes(audioBytes).first(audioBytes.size() - 100));
    struct Case
    {
        std::filesystem::path video;
        std::filesystem::path audio;
        bool joined;
    };
    const Case cases[] = {
        {video, audio, true}, {junk, audio, false}, {video, junk, false},
        {folder / "missing", audio, false}, {cutVideo, audio, true}, // the pictures up to the cut
        {video, cutAudio, true}, // the last frame cut short
    };
    for (const Case& each : cases) {
        const auto target = folder / "film.mpg";
        // The cases share one target, so a file left by the previous case would spoil the
        // existence check below.
        std::filesystem::remove(target);
        const Status joined = multiplexMPEG(each.video, each.audio, target, false);
        EXPECT_EQ(bool(joined), each.joined) << each.video << " " << each.audio;
        EXPECT_EQ(std::filesystem::exists(target), each.joined);
        if (each.joined)
            zel::test::judge("ffprobe", {"-v", "error", target.string()});
    }
}

} // namespace zel::zavi
