#include "audio/mpeg/Zaudio.h"
#include "support/TestSupport.h"

#include "base/ByteReader.h"
#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace zel::mpeg {

namespace {

std::vector<int16_t> readPcm(const std::filesystem::path& file)
{
    const ByteBuffer bytes = readFile(file).value();
    std::vector<int16_t> samples(bytes.size() / 2);
    ByteReader in(bytes);
    for (int16_t& sample : samples)
        sample = in.s16le();
    return samples;
}

struct Difference
{
    int largest = 0;
    size_t compared = 0;
};

// Compares where both have samples; the reference may be padded or a frame short.
Difference compare(const std::vector<int16_t>& ours, const std::vector<int16_t>& reference)
{
    Difference difference;
    difference.compared = std::min(ours.size(), reference.size());
    for (size_t index = 0; index < difference.compared; ++index)
        difference.largest
            = std::max(difference.largest, std::abs(int(ours[index]) - int(reference[index])));
    return difference;
}

} // namespace

class ConformanceStreams : public testing::TestWithParam<const char*>
{
};

TEST_P(ConformanceStreams, DecodeWithinTwoOfTheReference)
{
    const auto stream = test::sample(std::string("mpeg-audio/") + GetParam() + ".mp3");
    const auto reference = test::sample(std::string("mpeg-audio/") + GetParam() + ".pcm");
    if (stream.empty() || reference.empty())
        GTEST_SKIP() << "the conformance streams are not here";
    auto sound = decodeMpegAudio(asBytes(readFile(stream).value()));
    ASSERT_TRUE(sound) << sound.message();
    const auto expected = readPcm(reference);
    const Difference difference = compare(sound->pcm, expected);
    EXPECT_LE(difference.largest, 2);
    const long frame = 1152 * sound->channels;
    // ffmpeg reads no stream of a free bit rate: there the reference alone judges the length.
    if (std::string_view(GetParam()).ends_with("_free")) {
        EXPECT_NEAR(double(sound->pcm.size()), double(expected.size()), double(frame));
        return;
    }
    // The reference may be padded: ffmpeg judges the length, to within one frame.
    const ByteBuffer judged
        = test::judge("ffmpeg", {"-v", "quiet", "-i", stream.string(), "-f", "s16le", "-"});
    EXPECT_NEAR(double(sound->pcm.size()), double(judged.size() / 2), double(frame));
    EXPECT_GE(difference.compared + size_t(frame), std::min(expected.size(), judged.size() / 2));
}

INSTANTIATE_TEST_SUITE_P(Samples, ConformanceStreams,
    testing::Values("l1-fl1", "l1-fl4", "l2-fl10", "l2-fl13", "l3-compl", "l3-si_huff",
        "M2L3_compl24", "l3-test45", "l3-he_free"),
    [](const auto& info) {
        std::string name = info.param;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace zel::mpeg

namespace zel::mpeg {

struct EncodedCase
{
    const char* name;
    const char* codec; // an encoder of ffmpeg's
    int rate;
    int channels;
    const char* bitRate;
};

class FfmpegEncodedStreams : public testing::TestWithParam<EncodedCase>
{
};

// Streams that ffmpeg encodes, of both standards' rates, decode as ffmpeg decodes them: a sweep
// and a tone with a little noise, so that every band carries something.
TEST_P(FfmpegEncodedStreams, DecodeWithinTwoOfFfmpeg)
{
    const EncodedCase& c = GetParam();
    test::ScratchFolder folder;
    const auto stream = folder / "sound.mpa";
    const std::string signal = "aevalsrc=0.4*sin(2*PI*(200+1500*t)*t)"
                               "+0.2*sin(2*PI*5000*t)*sin(2*PI*3*t)"
                               "|0.3*sin(2*PI*440*t)+0.1*(random(0)-0.5):s="
        + std::to_string(c.rate) + ":d=2";
    // Without the header frame of gapless playback, which ffmpeg would trim by.
    test::judge("ffmpeg",
        {"-v", "quiet", "-f", "lavfi", "-i", signal, "-ac", std::to_string(c.channels), "-c:a",
            c.codec, "-b:a", c.bitRate, "-write_xing", "0", "-id3v2_version", "0", "-f",
            std::string(c.codec) == "mp2" ? "mp2" : "mp3", stream.string()});
    const ByteBuffer judged = test::judge("ffmpeg",
        {"-v", "quiet", "-i", stream.string(), "-f", "s16le", "-ac", std::to_string(c.channels),
            "-"});
    auto sound = decodeMpegAudio(asBytes(readFile(stream).value()));
    ASSERT_TRUE(sound) << sound.message();
    EXPECT_EQ(sound->channels, c.channels);
    EXPECT_EQ(sound->samplingRate, c.rate);
    ASSERT_EQ(sound->pcm.size(), judged.size() / 2);
    ByteReader in(judged);
    int largest = 0;
    int loudest = 0;
    for (const int16_t sample : sound->pcm) {
        const int expected = in.s16le();
        largest = std::max(largest, std::abs(sample - expected));
        loudest = std::max(loudest, std::abs(expected));
    }
    EXPECT_LE(largest, 2);
    EXPECT_GT(loudest, 8000) << "the sound is there";
}

// Not layer III at 24 kHz, where the installed ffmpeg limits the bands wrongly.
INSTANTIATE_TEST_SUITE_P(Streams, FfmpegEncodedStreams,
    testing::Values(EncodedCase{"LayerThreeStereo44k", "libmp3lame", 44100, 2, "128k"},
        EncodedCase{"LayerThreeMono48k", "libmp3lame", 48000, 1, "320k"},
        EncodedCase{"LayerThreeStereo32k", "libmp3lame", 32000, 2, "96k"},
        EncodedCase{"LayerThreeMono22k", "libmp3lame", 22050, 1, "48k"},
        EncodedCase{"LayerThreeStereo16k", "libmp3lame", 16000, 2, "32k"},
        EncodedCase{"LayerThreeMono11k", "libmp3lame", 11025, 1, "32k"},
        EncodedCase{"LayerThreeStereo8k", "libmp3lame", 8000, 2, "24k"},
        EncodedCase{"LayerThreeMono8k", "libmp3lame", 8000, 1, "16k"},
        EncodedCase{"LayerThreeStereo12k", "libmp3lame", 12000, 2, "32k"},
        EncodedCase{"LayerTwoStereo48k", "mp2", 48000, 2, "192k"},
        EncodedCase{"LayerTwoStereo24k", "mp2", 24000, 2, "64k"},
        EncodedCase{"LayerTwoMono16k", "mp2", 16000, 1, "32k"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

ByteBuffer sampleStream(const char* name)
{
    const auto path = test::sample(std::string("mpeg-audio/") + name);
    return path.empty() ? ByteBuffer{} : readFile(path).value();
}

} // namespace

TEST(MpegAudio, ChannelChoicesAndTheWavFile)
{
    const ByteBuffer stream = sampleStream("l2-fl10.mp3");
    if (stream.empty())
        GTEST_SKIP() << "the conformance streams are not here";
    const auto both = decodeMpegAudio(asBytes(stream)).value();
    const auto left = decodeMpegAudio(asBytes(stream), ChannelChoice::Left).value();
    const auto mixed = decodeMpegAudio(asBytes(stream), ChannelChoice::Downmix).value();
    ASSERT_EQ(both.channels, 2);
    EXPECT_EQ(left.channels, 1);
    EXPECT_EQ(left.pcm.size() * 2, both.pcm.size());
    for (size_t index = 0; index < left.pcm.size(); index += 997) {
        EXPECT_EQ(left.pcm[index], both.pcm[index * 2]);
        // The mix is the mean of both channels, not one of them.
        EXPECT_NEAR(mixed.pcm[index], (both.pcm[index * 2] + both.pcm[index * 2 + 1]) / 2.0, 2.0);
    }

    test::ScratchFolder folder;
    const auto input = folder.write("in.mp2", asBytes(stream));
    ASSERT_TRUE(toWAV({input.string(), "-p", (folder / "out.wav").string()}));
    const ByteBuffer wav = readFile(folder / "out.wav").value();
    EXPECT_EQ(wav.size(), 46 + both.pcm.size() * 2);
    const ByteBuffer probe = test::judge("ffprobe",
        {"-v", "quiet", "-show_entries", "stream=channels,sample_rate", "-of", "csv=p=0",
            (folder / "out.wav").string()});
    const std::string expected = std::to_string(both.samplingRate) + ",2";
    EXPECT_EQ(asText(asBytes(probe)).substr(0, expected.size()), expected);
    EXPECT_FALSE(toWAV({input.string(), "-q"})) << "an unknown option is refused";
}

// Bytes between frames are a damaged stream: the sound and the WAV file both fail, and no file is
// left where the WAV file would be.
TEST(MpegAudio, FramesThatDoNotFollowOneAnotherAreAFailure)
{
    ByteBuffer stream = sampleStream("l2-fl10.mp3");
    if (stream.empty())
        GTEST_SKIP() << "the conformance streams are not here";
    const std::string junk(300, 'j');
    stream.insert(stream.begin() + long(stream.size() / 2),
        reinterpret_cast<const std::byte*>(junk.data()),
        reinterpret_cast<const std::byte*>(junk.data() + junk.size()));
    auto sound = decodeMpegAudio(asBytes(stream));
    ASSERT_FALSE(sound);
    EXPECT_NE(sound.message().find("do not follow one another"), std::string::npos)
        << sound.message();
    test::ScratchFolder folder;
    const auto input = folder.write("gap.mp2", asBytes(stream));
    EXPECT_FALSE(decodeMpegToWav(input, folder / "gap.wav"));
    EXPECT_FALSE(std::filesystem::exists(folder / "gap.wav"));
}

TEST(MpegAudio, TagsAndJunkBeforeTheFirstFrameArePassedOver)
{
    const ByteBuffer stream = sampleStream("l1-fl1.mp3");
    if (stream.empty())
        GTEST_SKIP() << "the conformance streams are not here";
    const auto plain = decodeMpegAudio(asBytes(stream)).value();
    // An ID3v2 tag whose body holds a false sync pattern, then junk with another.
    ByteBuffer tagged = toBuffer(std::string("ID3\x03\x00\x00\x00\x00\x00\x08", 10));
    append(tagged, asBytes(std::string("\xFF\xFB\x90\x00junk", 8)));
    append(tagged, asBytes(std::string("\x00\xFF\xF3\x12\x00", 5)));
    append(tagged, asBytes(stream));
    const auto decoded = decodeMpegAudio(asBytes(tagged)).value();
    EXPECT_EQ(decoded.pcm, plain.pcm);
}

// Layer III, then layer II, then layer III again, in one stream: each part decodes as it does
// alone once the synthesis filter's memory of the part before (512 samples) has passed, so the
// new layer III part brings neither reservoir nor overlap from the first.
TEST(MpegAudio, ALayerChangeStartsTheNewLayerAfresh)
{
    test::ScratchFolder folder;
    auto encode = [&](const std::string& codec, const std::string& name) {
        const auto path = folder / name;
        test::judge("ffmpeg",
            {"-v", "quiet", "-f", "lavfi", "-i", "sine=f=700:d=1", "-ac", "2", "-c:a", codec,
                "-b:a", "128k", "-write_xing", "0", "-id3v2_version", "0", "-f",
                codec == "mp2" ? "mp2" : "mp3", path.string()});
        return readFile(path).value();
    };
    std::vector<ByteBuffer> parts
        = {encode("libmp3lame", "a.mp3"), encode("mp2", "b.mp2"), encode("libmp3lame", "c.mp3")};
    // The first part ends after 20 frames, in the middle of the tone.
    FrameScanner scanner(asBytes(parts[0]));
    size_t end = 0;
    for (int frame = 0; frame < 20; ++frame) {
        const auto next = scanner.next();
        ASSERT_TRUE(next);
        end = size_t(next->bytes.data() + next->bytes.size() - parts[0].data());
    }
    parts[0].resize(end);
    ByteBuffer joined;
    for (const ByteBuffer& part : parts)
        append(joined, asBytes(part));
    const auto whole = decodeMpegAudio(asBytes(joined)).value();
    size_t start = 0;
    for (const ByteBuffer& part : parts) {
        const auto alone = decodeMpegAudio(asBytes(part)).value();
        ASSERT_LE(start + alone.pcm.size(), whole.pcm.size());
        int largest = 0;
        for (size_t index = 2 * 512; index < alone.pcm.size(); ++index)
            largest = std::max(largest, std::abs(whole.pcm[start + index] - alone.pcm[index]));
        EXPECT_LE(largest, 1);
        start += alone.pcm.size();
    }
    EXPECT_EQ(start, whole.pcm.size());
}

// A stream whose channel mode changes from frame to frame (single, dual, stereo, joint, single) is
// legal: it decodes to two channels, a single-channel frame heard on both, each frame within two
// of the reference, which writes each frame with its own channels.
TEST(MpegAudio, TheChannelModeMayChangeBetweenFrames)
{
    const ByteBuffer stream = sampleStream("l3-he_mode.mp3");
    const auto reference = test::sample("mpeg-audio/l3-he_mode.pcm");
    if (stream.empty() || reference.empty())
        GTEST_SKIP() << "the conformance streams are not here";
    auto sound = decodeMpegAudio(asBytes(stream));
    ASSERT_TRUE(sound) << sound.message();
    ASSERT_EQ(sound->channels, 2);
    const auto expected = readPcm(reference);
    FrameScanner scanner(asBytes(stream));
    size_t ours = 0;
    size_t theirs = 0;
    int largest = 0;
    int singles = 0;
    for (auto frame = scanner.next(); frame; frame = scanner.next()) {
        const int channels = frame->header.channels();
        singles += channels == 1;
        for (int sample = 0; sample < 1152; ++sample)
            for (int channel = 0; channel < 2; ++channel) {
                const size_t at
                    = theirs + size_t(sample * channels + std::min(channel, channels - 1));
                ASSERT_LT(at, expected.size());
                largest = std::max(largest, std::abs(sound->pcm[ours++] - expected[at]));
            }
        theirs += size_t(1152 * channels);
    }
    EXPECT_EQ(singles, 28);
    EXPECT_EQ(ours, sound->pcm.size());
    EXPECT_EQ(theirs, expected.size());
    EXPECT_LE(largest, 2);
}

// An encoder's first frame that holds its "Info" or "Xing" tag is no sound, and the delay and
// padding the tag counts are taken off: the sound is ffmpeg's, sample for sample within two. A
// stream joined behind the tagged one keeps the padding, since the file is larger than the tag's.
TEST(MpegAudio, TheEncodersTagFrameAndDelayAreTakenOff)
{
    test::ScratchFolder folder;
    for (const auto& [channels, rate, bitRate, joined] :
        {std::tuple{"2", "44100", "128k", false}, std::tuple{"1", "22050", "64k", false},
            std::tuple{"2", "48000", "160k", false}, std::tuple{"2", "44100", "128k", true}}) {
        const auto path = folder / "tagged.mp3";
        auto encode = [&](const std::filesystem::path& file, const char* frequency, bool tag) {
            test::judge("ffmpeg",
                {"-v", "quiet", "-y", "-f", "lavfi", "-i",
                    std::string("sine=f=") + frequency + ":d=1.3", "-ac", channels, "-ar", rate,
                    "-c:a", "libmp3lame", "-b:a", bitRate, "-id3v2_version", "0", "-write_xing",
                    tag ? "1" : "0", file.string()});
        };
        encode(path, "500", true);
        if (joined) {
            encode(folder / "more.mp3", "300", false);
            ByteBuffer both = readFile(path).value();
            append(both, asBytes(readFile(folder / "more.mp3").value()));
            ASSERT_TRUE(writeFileAtomically(path, asBytes(both)));
        }
        const ByteBuffer judged
            = test::judge("ffmpeg", {"-v", "quiet", "-i", path.string(), "-f", "s16le", "-"});
        const auto sound = decodeMpegAudio(asBytes(readFile(path).value())).value();
        ASSERT_EQ(sound.pcm.size(), judged.size() / 2) << rate;
        ByteReader in(judged);
        int largest = 0;
        for (const int16_t sample : sound.pcm)
            largest = std::max(largest, std::abs(sample - in.s16le()));
        EXPECT_LE(largest, 2) << rate;
        ASSERT_TRUE(decodeMpegToWav(path, folder / "tagged.wav"));
        EXPECT_EQ(std::filesystem::file_size(folder / "tagged.wav"), 46 + judged.size()) << rate;
    }
}

// Frames of which none can be decoded are no sound: 200 KB of one layer III header repeated gives
// a frame at the end whose main data lies before the stream, and nothing is written.
TEST(MpegAudio, AStreamOfWhichNoFrameDecodesFails)
{
    test::ScratchFolder folder;
    std::string headers;
    while (headers.size() < 200 * 1024)
        headers += "\xFF\xFB\x90\x64";
    const auto input = folder.write("headers.mp3", headers);
    EXPECT_FALSE(decodeMpegAudio(asBytes(headers)));
    const Status decoded = toWAV({input.string(), "-p", (folder / "headers.wav").string()});
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.message().find("can be decoded"), std::string::npos) << decoded.message();
    EXPECT_FALSE(std::filesystem::exists(folder / "headers.wav"));
}

TEST(MpegAudio, DamagedStreamsEndWithoutHarm)
{
    for (const char* name : {"l1-fl4.mp3", "l2-fl13.mp3", "l3-si_huff.mp3", "M2L3_compl24.mp3"}) {
        const ByteBuffer stream = sampleStream(name);
        if (stream.empty())
            GTEST_SKIP() << "the conformance streams are not here";
        uint32_t seed = 12345;
        for (int round = 0; round < 20; ++round) {
            ByteBuffer damaged = stream;
            for (int flip = 0; flip < 40; ++flip) {
                seed = seed * 1103515245 + 12345;
                damaged[seed % damaged.size()] ^= std::byte(1 << (seed >> 28) % 8);
            }
            damaged.resize(damaged.size() - (seed % 500));
            (void)decodeMpegAudio(asBytes(damaged));
        }
    }
    EXPECT_FALSE(decodeMpegAudio(asBytes(std::string("not a sound at all"))));
}

} // namespace zel::mpeg

namespace zel::mpeg {

TEST(MpegAudio, PlayingWithoutASoundDeviceFailsCleanly)
{
    const auto stream = test::sample("mpeg-audio/l1-fl4.mp3");
    if (stream.empty())
        GTEST_SKIP() << "the conformance streams are not here";
    // Here there is no sound device; where there is one, the short stream simply plays.
    const Status played = toWAV({stream.string()});
    if (!played) {
        EXPECT_NE(played.message().find("sound device"), std::string::npos) << played.message();
    }
}

} // namespace zel::mpeg
