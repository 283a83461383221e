/*
 * Calls WAVtoWMA with argument lists shaped like a command line, the program's name first. One
 * test encodes a short tone and lets ffprobe and ffmpeg judge the result; the other goes through
 * lists that must be refused without leaving a file, then shows that close neighbours of two
 * refused lists are accepted.
 */
#include "audio/wma/Zwma.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::audio {

namespace {

std::string text(const ByteBuffer& bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::filesystem::path tone(const test::ScratchFolder& folder)
{
    const auto wav = folder / "tone.wav";
    test::tone(wav, 22050, 1, "2");
    return wav;
}

} // namespace

TEST(Zwma, EncodesWithTheAttributeAndKeepsTheTone)
{
    const test::ScratchFolder folder;
    const auto wav = tone(folder);
    const auto wma = folder / "tone.wma";
    // The source is 22050 Hz mono, yet the probe below expects 44100 Hz stereo: with "music" the
    // output format does not follow the input.
    ASSERT_TRUE(WAVtoWMA({"Zelmorand", "-i", wav.string(), "-o", wma.string(), "-t", "music", "-a",
        "版权", "string", "由 Zelmorand 制作"}));
    EXPECT_EQ(text(test::judge("ffprobe",
                  {"-v", "error", "-show_entries",
                      "format=format_name:stream=codec_name,sample_rate,channels:format_tags=版权",
                      "-of", "default=nw=1", wma.string()})),
        "codec_name=wmav2\nsample_rate=44100\nchannels=2\nformat_name=asf\nTAG:版权=由 Zelmorand "
        "制作\n");
    // Decoded to 16-bit mono at 22050 Hz, two seconds are 88200 bytes: 88200 / 2 / 22050 = 2.0.
    // The tolerance lets the length differ by a tenth of a second.
    const ByteBuffer samples = test::judge("ffmpeg",
        {"-v", "error", "-i", wma.string(), "-f", "s16le", "-ac", "1", "-ar", "22050", "-"});
    EXPECT_NEAR(samples.size() / 2.0 / 22050, 2.0, 0.1);
}

TEST(Zwma, RefusesWhatItCannotDoAndLeavesNoFile)
{
    const test::ScratchFolder folder;
    const auto wav = tone(folder);
    const std::string wma = (folder / "out.wma").string();
    std::vector<std::string> tooMany{"Zelmorand", "-i", wav.string(), "-o", wma};
    // The `<=` adds one attribute more than maxWmaAttributes. Each has its own name, so a repeated
    // name cannot be the reason for the refusal.
    for (int index = 0; index <= maxWmaAttributes; ++index)
        tooMany.insert(tooMany.end(), {"-a", "n" + std::to_string(index), "dword", "1"});
    // Order counts: a rate before "speech" does not help, and a later "music" does not undo it.
    const std::vector<std::vector<std::string>> refused{
        {"Zelmorand"},
        {"Zelmorand", "-i", wav.string()},
        {"Zelmorand", "-i", wav.string(), "-o", wma, "-t", "speech"},
        {"Zelmorand", "-i", wav.string(), "-o", wma, "-s", "22050", "-t", "speech"},
        {"Zelmorand", "-i", wav.string(), "-o", wma, "-t", "speech", "-t", "music"},
        {"Zelmorand", "-i", wav.string(), "-o", wma, "-drm"},
        {"Zelmorand", "-i", wav.string(), "-o", wma, "-t", "noise"},
        {"Zelmorand", "-i", wav.string(), "-o", wma, "-a", "x", "float", "1"},
        {"Zelmorand", "-i", wav.string(), "-o", wma, "-b"},
        {"Zelmorand", "-i", (folder / "missing.wav").string(), "-o", wma},
        tooMany,
    };
    for (const auto& arguments : refused) {
        EXPECT_FALSE(WAVtoWMA(arguments)) << arguments.size();
        // All lists share one output path, so the accepted calls must come after this loop; a file
        // of theirs would make this check fail.
        EXPECT_FALSE(std::filesystem::exists(wma));
    }
    // An attribute takes four arguments, so dropping four leaves exactly the largest number
    // allowed.
    tooMany.resize(tooMany.size() - 4);
    EXPECT_TRUE(WAVtoWMA(tooMany));
    // A rate given after "speech" replaces it.
    EXPECT_TRUE(
        WAVtoWMA({"Zelmorand", "-i", wav.string(), "-o", wma, "-t", "speech", "-s", "22050"}));
}

} // namespace zel::audio
