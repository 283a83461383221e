/*
 * Makes a film with gaps between its pictures and reads it to the end, checking that each gap
 * repeats the picture before it.
 */
#include "media/FilmReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace zel::media {

TEST(FilmReader, GivesEveryFrameTheFilmStatesRepeatingWhereNoPictureBegins)
{
    const test::ScratchFolder folder;
    // Ten pictures at 10 frames a second, one every fourth frame: the AVI holds empty chunks
    // between and after them, which its header counts.
    const auto film = folder / "gaps.avi";
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=5:duration=2", "-vf",
            "setpts=N*2", "-time_base", "1/10", "-fps_mode", "passthrough", "-c:v", "mpeg4",
            film.string()});
    auto reader = FilmReader::open(film);
    ASSERT_TRUE(reader) << reader.message();
    EXPECT_EQ(reader->width(), 64);
    EXPECT_EQ(reader->height(), 48);
    EXPECT_EQ(reader->rate() / reader->scale(), 10);
    const int stated = reader->frameCount();
    // The tenth picture begins at frame 9 * 4 = 36, so at least 37 frames are stated.
    ASSERT_GE(stated, 37);
    std::vector<Raster> frames;
    while (true) {
        auto next = reader->next();
        ASSERT_TRUE(next) << next.message();
        // An empty raster marks the end of the film, a failure does not.
        if (next->empty())
            break;
        frames.push_back(std::move(*next));
    }
    ASSERT_EQ(int(frames.size()), stated);
    // Frame 4 must differ from frame 3 and frame 5 equal frame 4; past 36 no picture begins, so
    // even frame 40 would repeat.
    for (size_t index = 1; index < frames.size(); ++index)
        EXPECT_EQ(frames[index] == frames[index - 1], index % 4 != 0 || index > 36)
            << "frame " << index;
}

} // namespace zel::media
