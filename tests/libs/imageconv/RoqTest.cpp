/*
 * Compares the RoQ decoder with ffmpeg, which both makes the test films and decodes them for
 * reference. The same films then go through the file converter and the viewer call, whose frames
 * must agree with each other, and finally through cuts and byte changes that the decoder has to
 * survive.
 */
#include "imageconv/roq/Roq.h"
#include "imageconv/Zgraphc.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zel::imageconv {

namespace {

// A short film made by ffmpeg's RoQ encoder: moving test patterns, so that motion blocks occur.
ByteBuffer ffmpegFilm(const test::ScratchFolder& folder, int frames)
{
    // RoQ codes blocks of 16 x 16 pixels, so both sides of the picture are multiples of 16. The
    // film stays in the caller's folder under this name, and a second call there overwrites it
    // (-y).
    const auto film = folder / "film.roq";
    test::judge("ffmpeg",
        {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=10", "-frames:v",
            std::to_string(frames), "-c:v", "roqvideo", "-f", "roq", film.string()});
    return readFile(film).value();
}

} // namespace

TEST(Roq, DecodesEveryFrameAsFfmpegDoes)
{
    test::ScratchFolder folder;
    const ByteBuffer film = ffmpegFilm(folder, 6);
    const auto path = folder.write("film.roq", asBytes(film));
    // Raw rgb24 has no headers: the frames follow each other directly, 9,216 bytes apiece.
    const ByteBuffer theirs = test::judge(
        "ffmpeg", {"-v", "error", "-i", path.string(), "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    EXPECT_EQ(roq::frameCount(asBytes(film)).value(), 6);
    const size_t frameBytes = 64 * 48 * 3;
    // The callback below indexes this buffer by frame number, so a short one must stop the test
    // here.
    ASSERT_EQ(theirs.size(), frameBytes * 6);
    // Every frame, moved blocks included, is the same YUV picture; the turn into RGB rounds by
    // at most 1.
    size_t differences = 0;
    auto decoded
        = roq::decodeFrames(asBytes(film), [&](int number, const Raster& picture) -> Status {
              const auto samples = picture.samples();
              for (size_t index = 0; index < frameBytes; ++index) {
                  // Frame numbers start at 1: frame 2 is compared from byte 9,216 on.
                  const int difference = std::abs(int(samples[index])
                      - std::to_integer<int>(theirs[size_t(number - 1) * frameBytes + index]));
                  // Differing samples are counted, not reported singly, so a broken decoder gives
                  // one failure and not thousands.
                  if (difference > 1)
                      ++differences;
              }
              return ok();
          });
    ASSERT_TRUE(decoded) << decoded.message();
    EXPECT_EQ(differences, 0u);
}

TEST(Roq, WritesNumberedFramesAndServesTheViewer)
{
    test::ScratchFolder folder;
    const auto path = folder.write("film.roq", asBytes(ffmpegFilm(folder, 2)));
    // The target is only the stem of the names: a four-digit number from 0001 and the extension
    // are added after the whole of it.
    ASSERT_TRUE(zPBM(path, folder / "movie.ppm"));
    EXPECT_TRUE(isRegularFile(folder / "movie.ppm0001.ppm"));
    EXPECT_TRUE(isRegularFile(folder / "movie.ppm0002.ppm"));
    EXPECT_FALSE(isRegularFile(folder / "movie.ppm0003.ppm"));
    const Raster second
        = pnm::read(asBytes(readFile(folder / "movie.ppm0002.ppm").value())).value();
    const auto blob = seeMultiPBM(folder / "FILM.ROQ", 2);
    EXPECT_FALSE(blob); // no such file: the extension is compared without case, the name is not
    EXPECT_EQ(pnm::read(asBytes(seeMultiPBM(path, 2).value().bytes)).value(), second);
    // Frame 0 is served as the first frame, while a number past the last one fails.
    EXPECT_EQ(pnm::read(asBytes(seeMultiPBM(path, 0).value().bytes)).value(),
        pnm::read(asBytes(readFile(folder / "movie.ppm0001.ppm").value())).value());
    EXPECT_FALSE(seeMultiPBM(path, 3));
    EXPECT_EQ(nbFramesRoq(path).value(), 2);
}

TEST(Roq, RefusesOtherFilesAndSurvivesDamage)
{
    test::ScratchFolder folder;
    EXPECT_FALSE(roq::frameCount(asBytes(std::string(16, 'x'))));
    const ByteBuffer film = ffmpegFilm(folder, 3);
    // Eight bytes are just the opening chunk header of a RoQ file, so there is no frame to write
    // and the conversion must fail.
    const auto empty = folder.write("empty.roq", Bytes(film).first(8));
    EXPECT_FALSE(zPBM(empty, folder / "none.ppm"));
    // The result is ignored because a cut film may still hold whole frames.
    for (size_t length = 0; length < film.size(); length += 97)
        (void)roq::decodeFrames(Bytes(film).first(length), [](int, const Raster&) { return ok(); });
    // A fixed seed gives the same damaged films on each run, so a failure can be repeated.
    uint32_t seed = 3;
    for (int round = 0; round < 100; ++round) {
        ByteBuffer mutated = film;
        for (int flip = 0; flip < 3; ++flip) {
            seed = seed * 1103515245 + 12345;
            mutated[(seed >> 8) % mutated.size()] ^= std::byte(1 + (seed >> 24) % 255);
        }
        (void)roq::decodeFrames(asBytes(mutated), [](int, const Raster&) { return ok(); });
    }
}

} // namespace zel::imageconv
