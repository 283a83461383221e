/*
 * Converts small generated AVI films to MPEG through convertSelection and lets ffprobe report what
 * the results hold. Each test makes one source and then runs a fresh request for each table row or
 * answer, each into a folder of its own, so that results cannot be mixed up. One answers object
 * serves as both the questions and the progress of a conversion, which lets a test record the
 * reports or steer the outcome.
 */
#include "convert/AudioRoute.h"
#include "convert/VideoRoute.h"
#include "core/formats/TargetTables.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zel::convert {

namespace {

// Returns the wanted entries of all streams as one line, so that a whole film compares with one
// string. The option count_frames makes ffprobe read the file through, without which
// nb_read_frames has no value.
std::string probeOf(const std::filesystem::path& file, const std::string& entries)
{
    const ByteBuffer out = test::judge("ffprobe",
        {"-v", "error", "-count_frames", "-show_entries", entries, "-of", "csv=p=0",
            file.string()});
    std::string text = test::textOf(out);
    // Two lines such as "mpeg1video,25" and "mp2,39" become "mpeg1video,25;mp2,39".
    for (char& letter : text)
        if (letter == '\n')
            letter = ';';
    while (!text.empty() && (text.back() == ';' || text.back() == ','))
        text.pop_back();
    return text;
}

// A second of uncompressed film, 96 by 64 at 25 pictures a second, with a tone at `rate`.
std::filesystem::path clipOf(const test::ScratchFolder& folder, int rate)
{
    // The name is fixed, so a folder takes one clip: ffmpeg does not replace an existing file
    // unasked.
    const auto clip = folder / "clip.avi";
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=96x64:r=25:d=1", "-f", "lavfi", "-i",
            "sine=f=440:d=1:sample_rate=" + std::to_string(rate), "-c:v", "rawvideo", "-pix_fmt",
            "bgr24", "-c:a", "pcm_s16le", clip.string()});
    return clip;
}

} // namespace

TEST(AviToMpegRoute, TheMpegSettingsChooseFilmWithSoundPicturesOnlyOrTheSound)
{
    const test::ScratchFolder folder;
    const auto source = clipOf(folder, 22050);
    struct Case
    {
        std::string_view extension;
        int videoOnly;
        int audioOnly;
        std::string written;
        std::string streams; // ffprobe's codecs and frames, stream by stream
    };
    // The 39 sound frames fit 44100 Hz: layer II codes 1152 samples a frame, and 44100 / 1152 =
    // 38.3 is rounded up. The source's 22050 Hz would fill only 20. The .m2v row changes just the
    // file's extension, and sound alone becomes a WAV file although the row is that of .mpg.
    const Case cases[] = {
        {".mpg", 1, 0, "clip.mpg", "mpeg1video,25"},
        {".mpg", 0, 0, "clip.mpg", "mpeg1video,25;mp2,39"},
        {".m2v", 0, 0, "clip.m2v", "mpeg1video,25;mp2,39"},
        {".mpg", 0, 1, "clip.wav", "pcm_s16le,11"},
    };
    for (const Case& each : cases) {
        ConversionRequest request;
        request.category = core::Category::Video;
        request.targetRow = targetRowFor(core::Category::Video, each.extension);
        ASSERT_GE(request.targetRow, 0);
        // The distance from the start of the array is the row's number, giving out0 to out3. This
        // holds only while the loop variable is a reference into the array.
        request.folder = folder / ("out" + std::to_string(&each - cases));
        std::filesystem::create_directory(request.folder);
        request.files = {source};
        request.settings.mpegAvi.video_only = each.videoOnly;
        request.settings.mpegAvi.audio_only = each.audioOnly;
        request.settings.mpegAvi.system_byterate_parm = 150;
        struct Recording : DefaultAnswers
        {
            std::vector<std::string> said;
            void status(const std::string& text) override { said.push_back(text); }
        } answers;
        const auto outcomes = convertSelection(request, answers, answers);
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        // The progress names the picture being coded, then the sound's step.
        if (!each.audioOnly) {
            ASSERT_FALSE(answers.said.empty());
            EXPECT_EQ(answers.said.front(), "frame #1");
            // One second has 25 pictures. With sound, the last report is the sound's, so the
            // pictures must be coded before it.
            EXPECT_EQ(answers.said.back(), each.videoOnly ? "frame #25" : "Audio conversion...");
        }
        ASSERT_EQ(outcomes[0].written.size(), 1u);
        EXPECT_EQ(outcomes[0].written[0], request.folder / each.written);
        // A single entry shows that no separate stream or working file stays behind beside the
        // result.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(request.folder),
                      std::filesystem::directory_iterator()),
            1);
        EXPECT_EQ(
            probeOf(outcomes[0].written[0], "stream=codec_name,nb_read_frames"), each.streams);
    }
}

// The sound's layer and bit rate of the MPEG settings are those that the film's sound carries.
TEST(AviToMpegRoute, TheChosenSoundLayerAndBitRateReachTheFilm)
{
    const test::ScratchFolder folder;
    const auto source = clipOf(folder, 44100);
    struct Case
    {
        int layer;
        int bitRate;
        int jointStereo;
        std::string sound; // ffprobe's codec and bit rate
    };
    // The settings give kilobits and ffprobe gives bits, so 96 is expected as 96000.
    const Case cases[]
        = {{2, 96, 0, "mp2,96000"}, {1, 384, 0, "mp1,384000"}, {2, 192, 1, "mp2,192000"}};
    for (const Case& each : cases) {
        ConversionRequest request;
        request.category = core::Category::Video;
        request.targetRow = targetRowFor(core::Category::Video, ".mpg");
        // The bit rate names the folder, so the rows need different ones. With a repeated rate
        // create_directory would quietly accept the existing folder, and two films would share it.
        request.folder = folder / ("out" + std::to_string(each.bitRate));
        std::filesystem::create_directory(request.folder);
        request.files = {source};
        request.settings.mpegAvi.video_only = 0; // a film with its sound
        request.settings.mpegAvi.layer = each.layer;
        request.settings.mpegAvi.audio_bitrate = each.bitRate;
        request.settings.mpegAvi.joint_stereo = each.jointStereo;
        request.settings.mpegAvi.system_byterate_parm = 150;
        const auto switches = mpegSwitches(request.settings.mpegAvi);
        // The text expected from ffprobe says nothing of joint stereo, so that setting is checked
        // here: "-j" stands once when it is on and not at all when it is off.
        EXPECT_EQ(std::ranges::count(switches, "-j"), each.jointStereo);
        DefaultAnswers answers;
        const auto outcomes = convertSelection(request, answers, answers);
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        // Only the sound stream is asked for, so a single line comes back and trimming its end is
        // enough.
        const ByteBuffer out = test::judge("ffprobe",
            {"-v", "error", "-select_streams", "a", "-show_entries", "stream=codec_name,bit_rate",
                "-of", "csv=p=0", outcomes[0].written[0].string()});
        std::string said(reinterpret_cast<const char*>(out.data()), out.size());
        while (!said.empty() && (said.back() == '\n' || said.back() == ','))
            said.pop_back();
        EXPECT_EQ(said, each.sound);
    }
}

TEST(AviToMpegRoute, AnOddFrameRateIsCodedAt23976OnlyWhenTheUserSaysSo)
{
    const test::ScratchFolder folder;
    const auto source = folder / "odd.avi";
    // MPEG-1 video allows a fixed list of frame rates, with 24 and 25 but nothing between them, so
    // 24.5 makes the question necessary.
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=64x48:r=24.5:d=1", "-c:v", "rawvideo",
            "-pix_fmt", "bgr24", source.string()});
    struct Answers : DefaultAnswers
    {
        bool force = false;
        int asked = 0;
        // Counts the calls and gives the answer prepared for this round.
        bool forceFrameRate(const fs::path&) override
        {
            ++asked;
            return force;
        }
    };
    for (const bool force : {false, true}) {
        ConversionRequest request;
        request.category = core::Category::Video;
        request.targetRow = targetRowFor(core::Category::Video, ".mpg");
        request.folder = folder / (force ? "forced" : "refused");
        std::filesystem::create_directory(request.folder);
        request.files = {source};
        request.settings.mpegAvi.video_only = 1;
        request.settings.mpegAvi.system_byterate_parm = 150;
        Answers answers;
        answers.force = force;
        const auto outcomes = convertSelection(request, answers, answers);
        // The question comes exactly once for the file, whichever way it is answered.
        EXPECT_EQ(answers.asked, 1);
        if (!force) {
            EXPECT_EQ(outcomes[0].state, FileState::Failed);
            EXPECT_NE(outcomes[0].reason.find("Frame rate not correct."), std::string::npos);
            // A refusal must leave nothing in the target folder, not even a file that was begun.
            EXPECT_TRUE(std::filesystem::is_empty(request.folder));
            continue;
        }
        ASSERT_EQ(outcomes[0].state, FileState::Converted) << outcomes[0].reason;
        // A second at 24.5 holds 25 pictures, and all are kept. None is dropped or repeated to
        // hold the length, so the film runs slightly longer: 25 / 23.976 = 1.04 s.
        EXPECT_EQ(probeOf(outcomes[0].written.at(0), "stream=r_frame_rate,nb_read_frames"),
            "24000/1001,25");
    }
}

} // namespace zel::convert
