/*
 * Checks how a picture becomes a browser tile, from the arithmetic of its size and place up to the
 * threaded loader that delivers finished tiles. The reading and loader tests make real files in a
 * scratch folder with outside programs. Loader tests connect their handlers before calling start,
 * so that no signal is missed, and then wait for the tiles or stop at once. A tile of size S
 * measures S + 30 on each side, hence the 110 that goes with 80 throughout.
 */
#include "browser/Thumbnails.h"

#include "support/EventLoop.h"
#include "support/TestSupport.h"
#include "widgets/StoredColour.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>

#include <functional>

#include <gtest/gtest.h>

namespace zel::browser {

using test::waitUntil;

// One row of the geometry table. The offset is counted within the whole tile of S + 30, not within
// the S that the picture must fit.
struct TileCase
{
    QSize picture;
    int size;
    QSize reduced;
    QPoint offset;
};

class TileGeometry : public testing::TestWithParam<TileCase>
{
};

TEST_P(TileGeometry, PictureIsReducedAndCentred)
{
    const TileCase& sample = GetParam();
    const QSize reduced = reducedSize(sample.picture, sample.size);
    EXPECT_EQ(reduced, sample.reduced);
    // The offset is half of what stays free on each axis, rounded down. For 800 x 600 at S = 80,
    // (110 - 80) / 2 = 15 and (110 - 60) / 2 = 25.
    EXPECT_EQ(tileOffset(QSize(sample.size + 30, sample.size + 30), reduced), sample.offset);
}

// Pictures that fit keep their size and are not enlarged. Pictures between S and S + 30 are still
// reduced: 109 x 109 would go into the tile of 130 but becomes 100 x 100.
INSTANTIATE_TEST_SUITE_P(Tiles, TileGeometry,
    testing::Values(TileCase{{800, 600}, 80, {80, 60}, {15, 25}},
        TileCase{{50, 40}, 80, {50, 40}, {30, 35}}, TileCase{{600, 800}, 80, {60, 80}, {25, 15}},
        // A picture that leaves less than 2 pixels stands at the edge.
        TileCase{{109, 109}, 100, {100, 100}, {15, 15}},
        TileCase{{129, 20}, 200, {129, 20}, {50, 105}},
        TileCase{{229, 229}, 200, {200, 200}, {15, 15}}),
    [](const auto& info) {
        // GoogleTest needs a distinct name for each row, so a new row must differ in picture or
        // size. The first is 800x600_In80.
        return std::to_string(info.param.picture.width()) + "x"
            + std::to_string(info.param.picture.height()) + "_In" + std::to_string(info.param.size);
    });

TEST(TileGeometry, LeavesLessThanTwoPixelsAtZero)
{
    // Across, 110 - 109 leaves 1 pixel, which halves to 0; down, 110 - 108 leaves 2 and gives 1.
    EXPECT_EQ(tileOffset(QSize(110, 110), QSize(109, 108)), QPoint(0, 1));
}

TEST(Tiles, GradientRunsFromTheTopColourToTheBottomColour)
{
    TileStyle style;
    style.size = 80;
    style.top = widgets::fromStored(0x0000FF); // stored as 0x00BBGGRR: red
    style.bottom = widgets::fromStored(0xFF0000); // blue
    const QImage tile = emptyTile(style);
    ASSERT_EQ(tile.size(), QSize(110, 110));
    EXPECT_GT(qRed(tile.pixel(55, 0)), 240);
    EXPECT_GT(qBlue(tile.pixel(55, 109)), 240);
}

TEST(Thumbnails, JpegIsReadAtTheThumbnailSizeWithItsOwnMeasures)
{
    test::ScratchFolder folder;
    const auto photo = folder / "photo.jpg";
    test::judge(test::convertProgram(), {"-size", "800x600", "gradient:red-blue", photo.string()});
    const auto thumbnail = readThumbnail(photo, 80);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->picture.size(), QSize(80, 60));
    EXPECT_EQ(thumbnail->original, QSize(800, 600));
    // The byte count is the argument and not read from the file. The measures are the original
    // ones, not those of the reduced picture.
    EXPECT_EQ(pictureTip("photo.jpg", *thumbnail, 12345),
        QStringLiteral("photo.jpg\n800 x 600\nRGB\n12.345 bytes"));
}

// A film shows its first frame, or the frame at the share of its length that the settings name.
TEST(Thumbnails, AFilmShowsTheFrameAtThePositionOfTheSettings)
{
    if (!test::hasProgram("ffmpeg"))
        GTEST_SKIP() << "no ffmpeg";
    test::ScratchFolder folder;
    const auto film = folder / "film.avi";
    test::judge("ffmpeg",
        {"-v", "quiet", "-f", "lavfi", "-i", "color=c=red:s=64x48:d=1:r=10", "-f", "lavfi", "-i",
            "color=c=blue:s=64x48:d=1:r=10", "-filter_complex", "[0][1]concat=n=2", "-c:v", "mjpeg",
            "-q:v", "2", film.string()});
    // The film is a second of red, then a second of blue. 75 percent is 1.5 s, far enough from the
    // cut that a neighbouring frame would do as well.
    for (const auto& [percent, red] : {std::pair{0.0, true}, std::pair{75.0, false}}) {
        const auto thumbnail = readThumbnail(film, 80, percent);
        ASSERT_TRUE(thumbnail) << percent;
        // At 64 x 48 the film fits within 80 and is not enlarged, so this is its middle. The
        // channels are compared with each other because lossy coding shifts exact values.
        const QRgb middle = thumbnail->picture.pixel(32, 24);
        EXPECT_EQ(qRed(middle) > qBlue(middle), red) << percent;
    }
}

TEST(Thumbnails, JpegAndTiffPicturesWithExifOrIptcGetTheirMarks)
{
    if (!test::hasProgram("exiftool"))
        GTEST_SKIP() << "no exiftool";
    test::ScratchFolder folder;
    struct Case
    {
        const char* name;
        const char* tags;
        bool exif, iptc;
    };
    // The PNG carries the Artist tag as well but must get no mark, so the tag alone is not enough:
    // the format counts too.
    const Case cases[] = {
        {"both.jpg", "-IPTC:City=Paris", true, true},
        {"exif.jpg", "-Artist=Zel", true, false},
        {"exif.png", "-Artist=Zel", false, false},
    };
    for (const Case& each : cases) {
        const auto file = folder / each.name;
        test::judge(test::convertProgram(), {"-size", "40x30", "xc:red", file.string()});
        test::judge(
            "exiftool", {"-q", "-overwrite_original", "-Artist=Zel", each.tags, file.string()});
        const auto thumbnail = readThumbnail(file, 80);
        ASSERT_TRUE(thumbnail) << each.name;
        EXPECT_EQ(thumbnail->hasExif, each.exif) << each.name;
        EXPECT_EQ(thumbnail->hasIptc, each.iptc) << each.name;
    }
    // For S = 80 the EXIF mark stands at (0, 93) and the IPTC mark at (80, 93).
    TileStyle style;
    const QImage empty = emptyTile(style);
    const QImage marked = markedTile(empty, style.size, true, true);
    // The first two points lie 8 to the right of and 7 below the corner of their mark, so they
    // must change. (8, 90) lies above row 93 and must keep the background.
    EXPECT_NE(marked.pixel(8, 100), empty.pixel(8, 100));
    EXPECT_NE(marked.pixel(88, 100), empty.pixel(88, 100));
    EXPECT_EQ(marked.pixel(8, 90), empty.pixel(8, 90));
}

TEST(ThumbnailLoader, FillsEveryTileAndGivesUnreadableFilesTheirIcon)
{
    test::ScratchFolder folder;
    std::vector<std::pair<std::filesystem::path, std::uint64_t>> files;
    for (int index = 0; index < 12; ++index) {
        const auto photo = folder / ("p" + std::to_string(index) + ".png");
        test::judge(test::convertProgram(), {"-size", "120x90", "xc:green", photo.string()});
        files.emplace_back(photo, 100);
    }
    const auto broken = folder.write("broken.jpg", std::string("not a picture at all"));
    files.emplace_back(broken, 20);

    ThumbnailLoader loader;
    EXPECT_GE(loader.threadCount(), 1);
    std::map<std::filesystem::path, QString> tips;
    // Connected without a receiver object, the handler runs in the thread that emits the signal.
    // The map has no lock, so the test relies on tiles being announced in its own thread.
    QObject::connect(&loader, &ThumbnailLoader::tileReady,
        [&](const std::filesystem::path& path, const QImage& tile, const QString& tip) {
            EXPECT_EQ(tile.size(), QSize(110, 110));
            tips[path] = tip;
        });
    bool finished = false;
    QObject::connect(&loader, &ThumbnailLoader::finished, [&] { finished = true; });
    TileStyle style;
    loader.start(files, style);
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    // The map is keyed by path, so the counts agree only if all 13 files got a tile, the broken
    // one included.
    ASSERT_EQ(tips.size(), files.size());
    EXPECT_EQ(tips[broken], QStringLiteral("broken.jpg\n20 字节"));
    EXPECT_TRUE(tips[files.front().first].contains(QStringLiteral("120 x 90")));
}

TEST(ThumbnailLoader, FormatsSwitchedOffAndLargeFilesShowTheirIcon)
{
    test::ScratchFolder folder;
    const auto small = folder / "small.png";
    const auto large = folder / "large.png";
    const auto off = folder / "off.gif";
    test::judge(test::convertProgram(), {"-size", "40x30", "xc:blue", small.string()});
    test::judge(test::convertProgram(), {"-size", "40x30", "xc:blue", off.string()});
    test::judge(test::convertProgram(), {"-size", "900x900", "plasma:", large.string()});
    ThumbnailRules rules;
    // The GIF is a readable picture, so the measures missing from its tip come from this rule and
    // not from a failed read.
    rules.shown = [](const std::filesystem::path& path) { return path.extension() != ".gif"; };
    rules.limitKilobytes = 100;
    ThumbnailLoader loader;
    std::map<std::filesystem::path, QString> tips;
    QObject::connect(&loader, &ThumbnailLoader::tileReady,
        [&](const std::filesystem::path& path, const QImage&, const QString& tip) {
            tips[path] = tip;
        });
    // The sizes are those the caller states, not those on disk: 101 * 1024 = 103424 bytes is above
    // the limit of 100 kilobytes, and the same number returns in the tip.
    loader.start({{small, 500}, {large, 101 * 1024}, {off, 500}}, TileStyle{}, rules);
    ASSERT_TRUE(waitUntil([&] { return tips.size() == 3; }));
    EXPECT_TRUE(tips[small].contains(QStringLiteral("40 x 30")));
    EXPECT_EQ(tips[large], QStringLiteral("large.png\n103.424 字节"));
    EXPECT_EQ(tips[off], QStringLiteral("off.gif\n500 字节"));
    // The flag outranks the extension, so a PNG gets the icon for large files. Without it the
    // extension decides, in capitals too.
    EXPECT_STREQ(iconTileOf(large, true), "file-large");
    EXPECT_STREQ(iconTileOf("/f/font.TTF", false), "font");
}

TEST(ThumbnailLoader, StopDropsTheTilesStillToCome)
{
    test::ScratchFolder folder;
    std::vector<std::pair<std::filesystem::path, std::uint64_t>> files;
    const auto photo = folder / "big.png";
    test::judge(test::convertProgram(), {"-size", "600x600", "plasma:", photo.string()});
    for (int index = 0; index < 200; ++index)
        files.emplace_back(photo, 1);
    ThumbnailLoader loader;
    int delivered = 0;
    // Signals are counted instead of paths collected, because all 200 entries share one path and a
    // map would hold just one.
    QObject::connect(&loader, &ThumbnailLoader::tileReady, [&] { ++delivered; });
    loader.start(files, TileStyle{});
    loader.stop();
    // The loader must count as stopped at once, before the test has waited for any work under way.
    EXPECT_FALSE(loader.running());
    loader.waitForDone();
    // This has to follow the wait: a tile queued for this thread by late work would be delivered
    // here and counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0) << "nothing arrives once the listing was stopped";
}

TEST(Thumbnails, OnlyFilesOfAMissingModuleAreOfferedIt)
{
    core::OptionalModules none;
    core::OptionalModules jpm;
    jpm.hasJpmLibrary = 1;
    struct Case
    {
        const char* file;
        // A reference, so both sets of modules must outlive the table.
        const core::OptionalModules& modules;
        const char* module; // null: nothing is offered
    };
    // Having the JPM library ends the offer for .jpm only; .fif is still offered its module with
    // the same set.
    const Case cases[] = {
        {"/p/a.jpm", none, "JPM"},
        {"/p/A.JPM", none, "JPM"},
        {"/p/a.jpm", jpm, nullptr},
        {"/p/a.fif", none, "FIF"},
        {"/p/a.fif", jpm, "FIF"},
        {"/p/a.png", none, nullptr},
        {"/p/a.jpg", none, nullptr},
    };
    for (const Case& c : cases) {
        const auto missing = missingModuleOf(c.file, c.modules);
        ASSERT_EQ(missing.has_value(), c.module != nullptr) << c.file;
        if (missing) {
            EXPECT_EQ(missing->name, QString::fromLatin1(c.module)) << c.file;
        }
    }
}

} // namespace zel::browser
