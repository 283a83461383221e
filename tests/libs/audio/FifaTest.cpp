/*
 * Checks gameAudioToWAV from end to end: a generated tone against ffmpeg's decoding, inputs that
 * must fail and leave no file, and the order in which plug-in decoders are asked. The small
 * writers build the source bytes, and u32At reads size fields back out of the finished WAV. Each
 * test works in its own scratch folder. The last one steers the plug-ins through the environment
 * variable ZF_TEST_FIRST, which has to be set before the conversion and is cleared right after it.
 */
#include "audio/fifa/Zfifa.h"
#include "base/SafeFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zel::audio {

namespace {

// Low byte first: 22050 (0x5622) becomes 22 56. Bits above the sixteenth are dropped, so callers
// must keep values below 65536.
void put16(ByteBuffer& out, uint32_t value)
{
    out.push_back(std::byte(value & 0xFF));
    out.push_back(std::byte(value >> 8));
}

void put32(ByteBuffer& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Copies because a field may lie at an unaligned offset such as 42. The value comes out in the
// host's byte order, so it matches the file only on a little-endian machine, and the four bytes
// must lie inside the buffer.
uint32_t u32At(const ByteBuffer& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// A Westwood AUD file of a 440 Hz tone: 8-bit mono chunks stored as they are (a chunk whose
// packed and unpacked sizes are equal holds plain unsigned samples).
ByteBuffer westwoodTone(int rate, int samples)
{
    ByteBuffer pcm;
    for (int index = 0; index < samples; ++index)
        pcm.push_back(
            std::byte(128 + int(std::lround(90 * std::sin(index * 2 * M_PI * 440 / rate)))));
    // The last chunk takes what is left: 22050 samples make ten chunks of 2048 and one of 1570.
    constexpr size_t chunk = 2048;
    ByteBuffer body;
    for (size_t at = 0; at < pcm.size(); at += chunk) {
        const size_t size = std::min(chunk, pcm.size() - at);
        put16(body, uint32_t(size));
        put16(body, uint32_t(size));
        put32(body, 0x0000DEAF);
        append(body, asBytes(pcm).subspan(at, size));
    }
    // The body comes first because its size goes into this 12-byte header and counts the 8 bytes
    // before each chunk: 22050 samples in 11 chunks make 22138.
    ByteBuffer file;
    put16(file, uint32_t(rate));
    put32(file, uint32_t(body.size()));
    put32(file, uint32_t(pcm.size()));
    file.push_back(std::byte(0)); // mono, 8 bits
    file.push_back(std::byte(1)); // Westwood's own coding
    append(file, body);
    return file;
}

} // namespace

TEST(Zfifa, WritesTheSoundThatFfmpegDecodesWithItsRealSizes)
{
    const test::ScratchFolder folder;
    const auto source = folder.write("intro.aud", westwoodTone(22050, 22050));
    const auto target = folder / "intro.wav";
    int lastPercent = -1;
    const Status done = gameAudioToWAV(source, target, [&](int percent) {
        lastPercent = percent;
        return true;
    });
    ASSERT_TRUE(done) << done.message();
    EXPECT_EQ(lastPercent, 100);
    const ByteBuffer wav = readFile(target).value();
    const ByteBuffer expected
        = test::judge("ffmpeg", {"-v", "error", "-i", source.string(), "-f", "s16le", "-"});
    // One second of mono at 22050 Hz, with each 8-bit sample widened to two bytes.
    ASSERT_EQ(expected.size(), 44100u);
    // 46 bytes of header: 12 for RIFF and WAVE, 26 for a fmt chunk with an 18-byte body, 8 for the
    // data chunk's head. The data size therefore sits at 42, and the RIFF size at 4 leaves out the
    // first 8 bytes.
    ASSERT_EQ(wav.size(), 46u + expected.size());
    EXPECT_EQ(u32At(wav, 4), wav.size() - 8);
    EXPECT_EQ(u32At(wav, 42), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), wav.begin() + 46));
    const ByteBuffer facts = test::judge("ffprobe",
        {"-v", "error", "-show_entries", "stream=codec_name,sample_rate,channels", "-of", "csv=p=0",
            target.string()});
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(facts.data()), facts.size()),
        "pcm_s16le,22050,1\n");
}

TEST(Zfifa, ForeignCutOffOrStoppedSoundsLeaveNoFile)
{
    const test::ScratchFolder folder;
    // Three seconds in 33 chunks, 66426 bytes in all. The cut below keeps 33218 of them, which
    // ends 302 samples into the seventeenth chunk rather than between two chunks.
    const ByteBuffer whole = westwoodTone(22050, 66150);
    struct Case
    {
        std::string name;
        ByteBuffer bytes;
        bool stop;
    };
    const Case cases[] = {
        {"letter.aud",
            ByteBuffer(asBytes(std::string_view("not a game sound")).begin(),
                asBytes(std::string_view("not a game sound")).end()),
            false},
        {"cut.aud", ByteBuffer(whole.begin(), whole.begin() + long(whole.size() / 2 + 5)), false},
        {"stopped.aud", whole, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const auto source = folder.write(each.name, each.bytes);
        const auto target = folder / (each.name + ".wav");
        // Returning false asks the conversion to stop; only the third case does so, at the first
        // report of 30 percent or more.
        const Status done = gameAudioToWAV(
            source, target, [&](int percent) { return !each.stop || percent < 30; });
        EXPECT_FALSE(done);
        EXPECT_FALSE(done.message().empty());
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    EXPECT_FALSE(gameAudioToWAV(folder / "missing.aud", folder / "missing.wav"));
    EXPECT_FALSE(gameAudioToWAV(folder / "letter.aud", folder / "x.wav", {}, folder.path()))
        << "a folder without plug-ins";
}

// With the test plug-ins: a container of two entries, each recognised by two decoders.
TEST(Zfifa, AsksFlaggedDecodersFirstAndWritesTheFirstSoundFound)
{
    const test::ScratchFolder folder;
    std::string bytes = "HEADER--";
    // Every sample value is different (100 to 124), so a lost, repeated or misplaced read would
    // show.
    for (int index = 0; index < 25; ++index)
        bytes.push_back(char(100 + index));
    const auto source = folder.write("level.pack", bytes);
    struct Case
    {
        bool silentFirst;
        std::string_view samples; // the WAV's data
    };
    // The expected samples are views into bytes, which must stay unchanged while the cases run.
    const Case cases[] = {
        // Nobody is flagged: every decoder adds its record, and the first one found is written,
        // its window cut to the entry and read to its end, seven bytes at a time.
        {false, std::string_view(bytes).substr(8)},
        // The flagged decoder is asked first and alone; it decodes nothing.
        {true, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.silentFirst);
        // The other case clears the variable, so that a value inherited from the shell can't flag
        // a decoder.
        if (each.silentFirst)
            ::setenv("ZF_TEST_FIRST", "1", 1);
        else
            ::unsetenv("ZF_TEST_FIRST");
        const auto target = folder / "level.wav";
        std::vector<std::string> said;
        const Status done = gameAudioToWAV(source, target, {}, TEST_PLUGINS,
            [&](const std::string& line) { said.push_back(line); });
        ::unsetenv("ZF_TEST_FIRST");
        ASSERT_TRUE(done) << done.message();
        // The two entries as they are looked at, then the steps of writing the WAV file.
        if (each.silentFirst) {
            EXPECT_EQ(said,
                (std::vector<std::string>{"a", "b", "Writing RIFF header...",
                    "Writing fmt chunk...", "Converting silent data block to PCM...",
                    "Rewriting WAV header...", "Freeing conversion buffers...",
                    "Shutting down silent decoder..."}));
        }
        const ByteBuffer wav = readFile(target).value();
        // With nothing decoded the conversion still succeeds and leaves a bare 46-byte header; the
        // 25 samples make 71 bytes.
        ASSERT_EQ(wav.size(), 46 + each.samples.size());
        EXPECT_EQ(u32At(wav, 4), 38 + each.samples.size());
        EXPECT_EQ(u32At(wav, 42), each.samples.size());
        EXPECT_EQ(u32At(wav, 16), 18u);
        EXPECT_EQ(u32At(wav, 24), 8000u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(wav.data()) + 46, each.samples.size()),
            each.samples);
    }
    // The bytes are those of level.pack, so it is the new name that gets the file refused.
    EXPECT_FALSE(
        gameAudioToWAV(folder.write("other.bin", bytes), folder / "other.wav", {}, TEST_PLUGINS))
        << "no container lists it";
}

} // namespace zel::audio
