/*
 * Makes films and sounds with ffmpeg in a scratch folder, runs STREAMtoWAV on them and judges the
 * WAV from outside: its samples must equal what ffmpeg decodes from the same film, and sox must
 * read the same length. The second test covers the calls that return false, where no target may be
 * left behind.
 */
#include "audio/stream/Zstream.h"
#include "base/SafeFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zel::audio {

namespace {

// Copies the bytes because an offset such as 42 is not a multiple of four. The caller must make
// sure that four bytes follow `at`.
uint32_t u32At(const ByteBuffer& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

} // namespace

TEST(Zstream, WritesTheRealSamplesWithTheirRealSizes)
{
    const test::ScratchFolder folder;
    const auto film = folder / "clip.mkv";
    // 2.5 seconds of 44.1 kHz stereo in a film with pictures.
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=32x32:r=10:d=2.5", "-f", "lavfi", "-i",
            "sine=f=440:d=2.5:r=44100", "-ac", "2", "-c:a", "flac", "-shortest", film.string()});
    const auto target = folder / "clip.wav";
    int calls = 0;
    int lastTotal = -1;
    ASSERT_TRUE(STREAMtoWAV(film, target, [&](int, int total) {
        ++calls;
        lastTotal = total;
        return true;
    }));
    const ByteBuffer wav = readFile(target).value();
    const ByteBuffer expected = test::judge(
        "ffmpeg", {"-v", "error", "-i", film.string(), "-f", "s16le", "-ac", "2", "-"});
    // 2.5 s * 44100 frames * 2 channels * 2 bytes = 441000.
    EXPECT_EQ(expected.size(), 441000u);
    // Stops the test on a wrong size, since the reads below would otherwise run past the buffer.
    // The data size at 42 ends at 46, where the samples begin.
    ASSERT_EQ(wav.size(), 46u + expected.size());
    EXPECT_EQ(u32At(wav, 4), wav.size() - 8);
    EXPECT_EQ(u32At(wav, 42), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), wav.begin() + 46));
    EXPECT_GE(calls, 3);
    // The callback counts in whole seconds, so 2.5 arrives as 2.
    EXPECT_EQ(lastTotal, 2);
    // sox reads what we wrote as 2.5 seconds.
    const ByteBuffer seconds = test::judge("sox", {"--i", "-D", target.string()});
    EXPECT_NEAR(
        std::stod(std::string(reinterpret_cast<const char*>(seconds.data()), seconds.size())), 2.5,
        0.001);
}

TEST(Zstream, SilentFilmsAndStoppedCopiesLeaveNoFile)
{
    const test::ScratchFolder folder;
    const auto silent = folder / "silent.mkv";
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=32x32:r=10:d=1", silent.string()});
    EXPECT_FALSE(STREAMtoWAV(silent, folder / "a.wav"));
    EXPECT_FALSE(STREAMtoWAV(folder.write("b.mp3", std::string("no sound")), folder / "b.wav"));
    const auto sound = folder / "long.flac";
    test::judge("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=f=440:d=20", sound.string()});
    // The callback asks to stop once 5 of the 20 seconds are reached, so the stop comes in the
    // middle of a copy.
    EXPECT_FALSE(
        STREAMtoWAV(sound, folder / "c.wav", [](int seconds, int) { return seconds < 5; }));
    EXPECT_FALSE(std::filesystem::exists(folder / "a.wav"));
    EXPECT_FALSE(std::filesystem::exists(folder / "b.wav"));
    EXPECT_FALSE(std::filesystem::exists(folder / "c.wav"));
}

} // namespace zel::audio
