/*
 * Makes AVI films from still pictures and a WAV file, then has ffprobe and ffmpeg report what the
 * films contain. The first test runs one picture list through several sizes and codecs and ends
 * with a list that has no readable picture. The second gives a film more sound than picture and
 * compares the joined samples with those of the source.
 */
#include "support/TestSupport.h"
#include "video/avifrombmp/Zavifrombmp.h"

#include <gtest/gtest.h>

namespace zel::video {

namespace {

// Gives the asked fields of one stream as a line such as "rawvideo,640,400,2". The frame count
// comes from -count_frames, which makes ffprobe decode the stream instead of trusting the header.
// Line ends and trailing commas are cut off so that the text can be compared directly.
std::string probe(
    const std::filesystem::path& file, const std::string& stream, const std::string& entries)
{
    const ByteBuffer out = test::judge("ffprobe",
        {"-v", "error", "-count_frames", "-select_streams", stream, "-show_entries",
            "stream=" + entries, "-of", "csv=p=0", file.string()});
    std::string text(reinterpret_cast<const char*>(out.data()), out.size());
    while (!text.empty() && (text.back() == '\n' || text.back() == ','))
        text.pop_back();
    return text;
}

} // namespace

TEST(Zavifrombmp, PicturesOfOneNameAndUnreadableOnesMakeTheRightFilm)
{
    const test::ScratchFolder folder;
    const auto jpg = folder / "a.jpg";
    const auto png = folder / "a.png";
    test::judge(test::convertProgram(), {"-size", "640x480", "xc:red", jpg.string()});
    test::judge(test::convertProgram(), {"-size", "800x400", "xc:blue", png.string()});
    const auto broken = folder.write("b.png", std::string("not a picture"));
    const auto sound = folder / "s.wav";
    test::tone(sound, 8000, 1, "2");
    struct Case
    {
        AviSize size;
        bool compress;
        std::string codec;
        std::string frameSize;
    };
    // Smallest takes the lesser width and height separately, 640 from the JPEG and 400 from the
    // PNG. Largest expects 850 by 530, which is 50 more each way than the greatest width, 800, and
    // the greatest height, 480. Preset doesn't follow the pictures.
    const Case cases[] = {
        {AviSize::Smallest, false, "rawvideo", "640,400"},
        {AviSize::Largest, true, "wmv2", "850,530"},
        {AviSize::Preset, false, "rawvideo", "352,288"},
    };
    for (const Case& each : cases) {
        AviFromPictures job;
        job.size = each.size;
        job.compress = each.compress;
        // The unreadable file stands between the good ones, so it must be left out without ending
        // the job: three pictures give 2 frames.
        job.pictures = {jpg, broken, png};
        job.framesPerSecond = 1;
        // The same target serves all cases, so a film that is already there has to be replaced.
        job.target = folder / "film.avi";
        job.sound = sound;
        auto frames = aviFromBmp(job);
        ASSERT_TRUE(frames) << frames.message();
        EXPECT_EQ(*frames, 2);
        EXPECT_EQ(probe(job.target, "v:0", "codec_name,width,height,nb_read_frames"),
            each.codec + "," + each.frameSize + ",2");
        EXPECT_EQ(probe(job.target, "a:0", "codec_name"), "pcm_s16le");
        // Called directly instead of through probe, which would trim the line end that is compared
        // here.
        const ByteBuffer title = test::judge("ffprobe",
            {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream_tags=title", "-of",
                "csv=p=0", job.target.string()});
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(title.data()), title.size()),
            "made by Zelmorand\n")
            << "no web address is made up";
    }
    // With no usable picture the job must fail and leave no file behind.
    AviFromPictures none;
    none.pictures = {broken};
    none.target = folder / "none.avi";
    EXPECT_FALSE(aviFromBmp(none));
    EXPECT_FALSE(std::filesystem::exists(none.target));
}

// The sound is joined whole: three seconds under one picture of a second stay three seconds, the
// samples as ffmpeg reads them from the WAV file.
TEST(Zavifrombmp, ASoundLongerThanThePicturesIsJoinedWhole)
{
    const test::ScratchFolder folder;
    const auto picture = folder / "a.png";
    test::judge(test::convertProgram(), {"-size", "64x48", "xc:green", picture.string()});
    const auto sound = folder / "s.wav";
    test::tone(sound, 22050, 2, "3");
    AviFromPictures job;
    job.pictures = {picture};
    job.framesPerSecond = 1;
    job.target = folder / "film.avi";
    job.sound = sound;
    int asked = 0;
    // Returning true lets the job go on; asked is raised on each call, so the result stays true.
    job.progress = [&](int done, int count) {
        EXPECT_LT(done, count) << "the index of a picture of the list";
        return ++asked > 0;
    };
    ASSERT_TRUE(aviFromBmp(job));
    EXPECT_GE(asked, 3) << "a stop is asked while the rest of the sound is joined";
    auto samples = [](const std::filesystem::path& file) {
        return test::judge(
            "ffmpeg", {"-v", "error", "-i", file.string(), "-map", "0:a", "-f", "s16le", "-"});
    };
    const ByteBuffer joined = samples(job.target);
    // 3 seconds of 22050 samples in 2 channels of 2 bytes make 264600 bytes. Sound cut to the
    // one-second picture would give a third of that.
    EXPECT_EQ(joined.size(), size_t(3 * 22050 * 2 * 2));
    EXPECT_TRUE(joined == samples(sound));
}

} // namespace zel::video
