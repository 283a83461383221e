/*
 * Encodes small films with ffmpeg and checks what is read back: single frames, the codec, and the
 * refusal of files that are no film. In the films of makeFilm the colour tells which half a frame
 * came from; the width test makes its own and compares with ffmpeg's decoding.
 */
#include "media/Film.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace zel::media {

namespace {

// A two-second film whose first second is red and second blue, made by ffmpeg.
std::filesystem::path makeFilm(
    const test::ScratchFolder& folder, const std::string& name, const std::string& codec)
{
    const auto path = folder / name;
    // Ten red frames and ten blue ones are joined into twenty. Motion JPEG gets the full-range
    // pixel format.
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "color=c=red:s=64x48:d=1:r=10", "-f", "lavfi", "-i",
            "color=c=blue:s=64x48:d=1:r=10", "-filter_complex", "[0][1]concat=n=2:v=1", "-c:v",
            codec, "-pix_fmt", codec == "mjpeg" ? "yuvj420p" : "yuv420p", "-y", path.string()});
    return path;
}

} // namespace

TEST(Film, GivesTheFirstFrameAndTheFrameAtAPercentage)
{
    const test::ScratchFolder folder;
    // The dash, blank and brackets must count as plain characters of the name.
    const auto film = makeFilm(folder, "-clip [0].mov", "mjpeg");
    auto first = filmFrame(film);
    ASSERT_TRUE(first) << first.message();
    EXPECT_EQ(first->width(), 64);
    EXPECT_EQ(first->height(), 48);
    EXPECT_GT(first->pixel(10, 10).red, 200);
    EXPECT_LT(first->pixel(10, 10).blue, 60);

    // 80 percent of two seconds is 1.6 seconds, inside the blue half.
    auto late = filmFrame(film, 80);
    ASSERT_TRUE(late) << late.message();
    EXPECT_GT(late->pixel(10, 10).blue, 200);
    EXPECT_LT(late->pixel(10, 10).red, 60);
}

// Both films are .mov files, so only the codec inside tells them apart.
TEST(Film, TellsMotionJpegApart)
{
    const test::ScratchFolder folder;
    EXPECT_TRUE(isMotionJpeg(makeFilm(folder, "a.mov", "mjpeg")));
    EXPECT_FALSE(isMotionJpeg(makeFilm(folder, "b.mov", "mpeg4")));
    EXPECT_EQ(pictureCodec(folder / "b.mov").value(), "mpeg4");
}

// Widths that are no multiple of 16 once made the scaler write past the rows of the frame; the
// frame must also hold the pixels that ffmpeg itself decodes.
TEST(Film, GivesFramesOfEveryWidth)
{
    const test::ScratchFolder folder;
    // 122 is 7 * 16 + 10; of these widths only 128 is a multiple of 16.
    for (const std::string name : {"120.mpg", "122.mpg", "126.avi", "122.avi", "128.mpg"}) {
        const auto film = folder / name;
        const std::string size = name.substr(0, 3) + "x76";
        test::judge("ffmpeg",
            {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=25", "-frames:v",
                "3", "-c:v", name.ends_with(".avi") ? "mpeg4" : "mpeg1video", film.string()});
        const ByteBuffer expected = test::judge("ffmpeg",
            {"-v", "error", "-i", film.string(), "-frames:v", "1", "-f", "rawvideo", "-pix_fmt",
                "rgb24", "-"});
        auto frame = filmFrame(film);
        ASSERT_TRUE(frame) << name << ": " << frame.message();
        ASSERT_EQ(frame->width(), std::stoi(name.substr(0, 3))) << name;
        // Rows must be packed without padding: 122 * 76 * 3 = 27816 bytes. The loop below indexes
        // both buffers and needs the sizes equal.
        ASSERT_EQ(frame->samples().size(), expected.size()) << name;
        int worst = 0;
        for (size_t index = 0; index < expected.size(); ++index)
            worst = std::max(worst, std::abs(int(frame->samples()[index]) - int(expected[index])));
        // Colour conversion may round differently, so a sample may be off by up to 24 of 255.
        EXPECT_LE(worst, 24) << name;
    }
}

TEST(Film, RefusesWhatIsNoFilm)
{
    const test::ScratchFolder folder;
    const auto text = folder.write("note.mov", std::string("not a film at all"));
    EXPECT_FALSE(filmFrame(text));
    EXPECT_FALSE(isMotionJpeg(text));
    EXPECT_FALSE(filmFrame(folder / "missing.mov"));
}

} // namespace zel::media
