/*
 * Makes a stereo tone, a film with sound and one without, and checks the sound format and length
 * read from them.
 */
#include "media/Sound.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::media {

TEST(SoundFacts, GiveTheSoundStreamsFormatAndLength)
{
    const test::ScratchFolder folder;
    const auto wav = folder / "tone.wav";
    test::tone(wav, 22050, 2, "90");
    const auto film = folder / "clip.mkv";
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=32x32:r=10:d=2.5", "-f", "lavfi", "-i",
            "sine=f=440:d=2.5:r=44100", "-c:a", "pcm_s16le", "-shortest", film.string()});
    const auto silent = folder / "silent.mkv";
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=32x32:r=10:d=1", silent.string()});

    const WaveFormat format = getMediaAudioFormat(wav).value();
    EXPECT_EQ(format.formatTag, 1);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.samplesPerSecond, 22050u);
    // 22050 samples a second, each 2 channels of 2 bytes, make 22050 * 4 = 88200 bytes.
    EXPECT_EQ(format.averageBytesPerSecond, 88200u);
    EXPECT_EQ(format.blockAlign, 4);
    EXPECT_EQ(format.bitsPerSample, 16);
    // Lengths are in milliseconds: 90 seconds here.
    EXPECT_EQ(getMediaDuration(wav).value(), 90000u);

    EXPECT_EQ(getMediaAudioFormat(film).value().samplesPerSecond, 44100u);
    EXPECT_NEAR(double(getMediaDuration(film).value()), 2500, 30);

    const auto letter = folder.write("letter.wav", std::string("not a sound"));
    // The silent film runs for a second, yet its length is refused too: the length asked for is
    // that of the sound.
    for (const auto& refused : {silent, letter, folder / "missing.wav"}) {
        EXPECT_FALSE(getMediaAudioFormat(refused)) << refused;
        EXPECT_FALSE(getMediaDuration(refused)) << refused;
    }
}

} // namespace zel::media
