/*
 * Writes whole web albums in six layouts from three small generated pictures and checks them as
 * text, as files on disk and in a real browser. AlbumFixture prepares the pictures, their
 * descriptions, the install folder and the list file that createAlbum reads; a test may write the
 * list again before it runs createAlbum. The layouts of one fixture share a single target folder,
 * so a later run meets what an earlier one left there. The browser tests hand the main page and a
 * JSON plan of steps to playInBrowser, and are skipped where there is no browser.
 */
#include "documents/html/AlbumPages.h"

#include "base/ProfileFile.h"
#include "base/SafeFile.h"
#include "support/BrowserJudge.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace zel;
using namespace zel::html;

namespace {

// Names that break pages which do not escape them, or addresses which do not encode them.
const std::string hostileName = "猫 <b>&\"'#1%";
// Listed as tree.png, the name that the copy test occupies beforehand with a foreign file.
const std::string plainName = "tree";

// Reads the bytes unchanged; a file that cannot be opened reads as an empty text.
std::string readText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Three pictures in a folder of their own, listed as the web album sheet lists them.
struct AlbumFixture
{
    // Has to stay the first member: the paths below are initialised from it, in the order of
    // declaration.
    test::ScratchFolder scratch;
    fs::path sources = scratch / "照片 & <src>";
    fs::path list = scratch / "zelm.txt";
    fs::path install = scratch / "install";

    AlbumFixture()
    {
        fs::create_directories(sources);
        fs::create_directories(install / "html");
        // The pictures differ in size so that the browser plans can tell which one is shown: a
        // natural width of 64 means the first, a height of 64 the second and a width of 40 the
        // third. A change of size here must be carried over to the plans and to writeList.
        const std::string magick = test::convertProgram();
        test::judge(
            magick, {"-size", "64x48", "xc:#C03030", (sources / (hostileName + ".jpg")).string()});
        test::judge(
            magick, {"-size", "48x64", "xc:#30A030", (sources / (plainName + ".png")).string()});
        test::judge(magick, {"-size", "40x40", "xc:#3030C0", (sources / "blue sky.gif").string()});
        test::judge(
            magick, {"-size", "35x35", "xc:white", (install / "html" / "prev.gif").string()});
        test::judge(
            magick, {"-size", "32x32", "xc:#E0E8F0", (install / "html" / "cloud.gif").string()});
        ProfileFile descriptions;
        descriptions.set(hostileName + ".jpg", "desc", "<script>alert(1)</script>|第二行");
        EXPECT_TRUE(descriptions.save(sources / "zeldes.ion"));
        // The count says four but three entries follow, so entry 4 has no path. The browser test
        // still expects createAlbum to report three pictures.
        writeList({hostileName + ".jpg", plainName + ".png", "blue sky.gif"}, 4);
    }

    // Writes the list file anew, with keys that count from 1 in each section. The count is passed
    // separately from the names so that the two can disagree. Sizes repeat in steps of three, so a
    // list that repeats the three pictures in the same order still gives the right ones: the
    // fourth entry gets 64x48 again.
    void writeList(const std::vector<std::string>& names, int count) const
    {
        ProfileFile album(ProfileFile::LineBreaks::Escaped);
        album.setInteger("FILES", "nb", count);
        const std::vector<std::string> sizes{"64x48", "48x64", "40x40"};
        for (size_t k = 0; k < names.size(); ++k) {
            const std::string key = std::to_string(k + 1);
            album.set("FILES", key, (sources / names[k]).string());
            album.set("DATES", key, "03/07/2004  14:05");
            album.set("SIZES", key, sizes[k % sizes.size()]);
            album.set("TAILLE", key, "2048 字节");
        }
        EXPECT_TRUE(album.save(list));
    }

    // Album name and title carry quotes, angle brackets and a closing script tag, so a page that
    // put them in unescaped would break. The target is the same site folder for each layout; only
    // page_type changes.
    WebAlbumSettings settings(int layout) const
    {
        WebAlbumSettings album;
        album.album_name = "相册 <i>\"&'";
        album.album_target = (scratch / "site").string();
        album.title = "假期 </script><b>";
        album.page_type = layout;
        album.add_comments = 1;
        album.add_shadow = 1;
        album.title_color = 0x000080FF;
        album.background_color = 0x00F0F0F0;
        return album;
    }
};

struct LayoutCase
{
    int layout;
    const char* steps; // a plan for browser_judge.py
};

// Each plan clicks through the album as a visitor would and checks what it then shows.
const LayoutCase layoutCases[] = {
    {0, R"plan([{"do": "count", "css": "#album a.thumbnail", "equals": 3},
            {"do": "expect", "css": "h1.title", "contains": "假期 </script><b>"},
            {"do": "click", "css": "#album a.thumbnail", "index": 0},
            {"do": "expect", "css": ".view .name", "contains": "猫_<b>&\"'#1%"},
            {"do": "expect", "css": ".comment", "contains": "<script>alert(1)</script>"},
            {"do": "script", "js": "return document.querySelector('img.picture').naturalWidth", "equals": 64},
            {"do": "click", "css": "a.back"},
            {"do": "count", "css": "#album a.thumbnail", "equals": 3}])plan"},
    {1, R"plan([{"do": "count", "frame": "sommaire", "css": "a.entry", "equals": 3},
            {"do": "expect", "frame": "sommaire", "css": "a.entry", "contains": "1. 猫_<b>&\"'#1%"},
            {"do": "click", "frame": "sommaire", "css": "a.entry", "index": 1},
            {"do": "expect", "frame": "principal", "css": ".view .name", "contains": "tree"},
            {"do": "script", "frame": "principal", "js": "return document.getElementById('img1').naturalHeight", "equals": 64}])plan"},
    {2, R"plan([{"do": "count", "frame": "sommaire", "css": "a.entry img", "equals": 3},
            {"do": "click", "frame": "sommaire", "css": "a.entry img", "index": 2},
            {"do": "expect", "frame": "principal", "css": ".view .name", "contains": "blue_sky"},
            {"do": "script", "frame": "principal", "js": "return document.getElementById('img1').naturalWidth", "equals": 40}])plan"},
    {3, R"plan([{"do": "count", "css": "img.picture", "equals": 3},
            {"do": "expect", "css": ".item .name", "contains": "猫_<b>&\"'#1%"},
            {"do": "script", "js": "return Array.from(document.images).every(function (i) { return i.naturalWidth > 0; })", "equals": true},
            {"do": "click", "css": "p.top a"}])plan"},
    {4, R"plan([{"do": "expect", "css": "#show", "attribute": "src", "contains": "images/"},
            {"do": "script", "js": "return document.getElementById('show').naturalWidth", "equals": 64},
            {"do": "click", "css": "#toNext"},
            {"do": "script", "js": "return document.getElementById('slide').selectedIndex", "equals": 1},
            {"do": "click", "css": "#toLast"},
            {"do": "expect", "css": "#slide option:checked", "contains": "3 - blue_sky"},
            {"do": "click", "css": "#slidebutton"},
            {"do": "expect", "css": "#slidebutton", "attribute": "value", "contains": "Stop"},
            {"do": "script", "js": "return document.getElementById('slide').selectedIndex", "equals": 0},
            {"do": "click", "css": "#slidebutton"},
            {"do": "expect", "css": "#slidebutton", "attribute": "value", "contains": "Show"}])plan"},
    {5, R"plan([{"do": "count", "frame": "top", "css": "a img", "equals": 3},
            {"do": "expect", "frame": "bottom", "css": "#imageTitle", "contains": "猫_<b>&\"'#1%"},
            {"do": "click", "frame": "top", "css": "a img", "index": 2},
            {"do": "expect", "frame": "bottom", "css": "#imageTitle", "contains": "blue_sky"},
            {"do": "script", "frame": "bottom", "js": "return document.getElementById('show').naturalWidth", "equals": 40}])plan"},
};

class AlbumLayout : public ::testing::TestWithParam<LayoutCase>
{
};

} // namespace

// The expected line holds the size text, the real size, the thumbnail's size and then the texts,
// with the last one escaped for a script. 480x640 in a box of 170 gives a width of 127.5, cut to
// 127, and 90x60 stays as it is in a box of 300. The byte count appears twice, shortened to 2KB
// and as it was passed.
TEST(AlbumPages, APictureLineHoldsItsSizesAndEscapedTexts)
{
    struct Case
    {
        const char* sizes;
        int box;
        const char* expected;
    };
    const Case cases[] = {
        {"640x480", 100,
            R"(addData("images/a.jpg","a","640x480",640,480,100,75,"2KB","640x480","2048 字节","d","x\x3C/script\x3E\x22",""))"},
        {"480x640", 170,
            R"(addData("images/a.jpg","a","480x640",480,640,127,170,"2KB","480x640","2048 字节","d","x\x3C/script\x3E\x22",""))"},
        {"90x60", 300,
            R"(addData("images/a.jpg","a","90x60",90,60,90,60,"2KB","90x60","2048 字节","d","x\x3C/script\x3E\x22",""))"},
        {"unreadable", 100, ""},
    };
    for (const Case& c : cases) {
        std::string line
            = addDataLine("images/a.jpg", "a", c.sizes, "2048 字节", "d", "x</script>\"", c.box);
        // A size that cannot be read gives an empty line, which has no ending to cut off.
        if (!line.empty())
            line = line.substr(0, line.size() - 3); // the ";" and CR LF
        EXPECT_EQ(line, c.expected) << c.sizes;
    }
}

// For each layout, first writes a good album and keeps the text of its main page. Then a run that
// is stopped and a run with an empty list must both fail and leave that text as it was, so
// createAlbum may not touch the main page before it knows that it can finish.
TEST(AlbumPages, AnEmptyListOrAStopFailsAndLeavesTheAlbumThatIsThere)
{
    AlbumFixture fixture;
    for (int layout = 0; layout < 6; ++layout) {
        const WebAlbumSettings settings = fixture.settings(layout);
        // The round before ended with an empty list, so the three pictures are listed again.
        fixture.writeList({hostileName + ".jpg", plainName + ".png", "blue sky.gif"}, 3);
        auto written = createAlbum(settings, fixture.list, fixture.install);
        ASSERT_TRUE(written) << written.message();
        const std::string before = readText(written->mainPage);
        // Returning false from the progress callback asks createAlbum to stop, here at the first
        // call.
        const auto stopAtOnce = [](int, int) { return false; };
        EXPECT_FALSE(createAlbum(settings, fixture.list, fixture.install, stopAtOnce));
        EXPECT_EQ(readText(written->mainPage), before) << layout;
        fixture.writeList({}, 0);
        EXPECT_FALSE(createAlbum(settings, fixture.list, fixture.install)) << layout;
        EXPECT_EQ(readText(written->mainPage), before) << layout;
    }
    WebAlbumSettings escaping = fixture.settings(0);
    escaping.album_name = "../outside";
    EXPECT_FALSE(createAlbum(escaping, fixture.list, fixture.install));
}

// A foreign tree.png already lies in the images folder, so the album's own copy has to become
// tree_2.png. The second run, with the same settings, must use that copy again; if it took its own
// earlier file for a foreign one, tree_3.png would appear.
TEST(AlbumPages, CopiesLeaveOtherFilesAloneAndAreNotDoubledOnASecondRun)
{
    AlbumFixture fixture;
    const fs::path images = fs::path(fixture.settings(0).album_target) / "images";
    fs::create_directories(images);
    std::ofstream(images / "tree.png") << "someone else's file";
    ASSERT_TRUE(createAlbum(fixture.settings(3), fixture.list, fixture.install));
    ASSERT_TRUE(createAlbum(fixture.settings(3), fixture.list, fixture.install));
    EXPECT_EQ(readText(images / "tree.png"), "someone else's file");
    EXPECT_TRUE(fs::exists(images / "tree_2.png"));
    EXPECT_FALSE(fs::exists(images / "tree_3.png"));
    // The main page is named after the album, with the special characters of the name kept in the
    // file name.
    const std::string page = readText(
        fs::path(fixture.settings(3).album_target) / (fixture.settings(3).album_name + ".html"));
    EXPECT_NE(page.find("images/tree_2.png"), std::string::npos);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    // Without this text anywhere, the page cannot name a web address in full, so it loads nothing
    // from a server that way.
    EXPECT_EQ(page.find("http"), std::string::npos);
}

TEST_P(AlbumLayout, WorksInABrowserAfterTheFolderIsMoved)
{
    // Comes before the fixture, so that no pictures are made for a test that cannot run.
    if (!test::haveBrowser())
        GTEST_SKIP() << "no Chromium";
    AlbumFixture fixture;
    const LayoutCase& c = GetParam();
    auto written = createAlbum(fixture.settings(c.layout), fixture.list, fixture.install);
    ASSERT_TRUE(written) << written.message();
    EXPECT_EQ(written->pictures, 3);
    // The sources and the first place go, so the pages can reach only what they carry.
    const fs::path moved = fixture.scratch / "搬走 #?%";
    // The new folder name holds a space and the characters #, ? and %, which have a meaning of
    // their own in addresses. Links that held the old absolute path would now lead nowhere.
    fs::rename(fixture.scratch / "site", moved);
    fs::remove_all(fixture.sources);
    // mainPage still names the place before the move, so only its last part is used.
    const fs::path page = moved / written->mainPage.filename();
    // With ZEL_SCREENSHOTS set, the path of a picture for this layout is passed on; without it, an
    // empty path.
    const char* shots = std::getenv("ZEL_SCREENSHOTS");
    const fs::path shot = shots != nullptr
        ? fs::path(shots) / ("album-" + std::to_string(c.layout) + ".png")
        : fs::path();
    // Compared with an empty text rather than tested as a flag, so a failure prints what
    // playInBrowser returned.
    EXPECT_EQ(test::playInBrowser(page, c.steps, shot), "");
}

TEST(AlbumPages, TheStripScrollsWhileThePointerIsInItsRightThird)
{
    if (!test::haveBrowser())
        GTEST_SKIP() << "no Chromium";
    AlbumFixture fixture;
    std::vector<std::string> many;
    // Six rounds of three names make 18 entries. The strip has to be wider than the window, or it
    // could not scroll at all.
    for (int copy = 0; copy < 6; ++copy)
        for (const std::string& name :
            {hostileName + ".jpg", plainName + ".png", std::string("blue sky.gif")})
            many.push_back(name);
    fixture.writeList(many, int(many.size()));
    auto written = createAlbum(fixture.settings(5), fixture.list, fixture.install);
    ASSERT_TRUE(written) << written.message();
    // The strip must stand at 0 first, so that a later position above 0 proves movement. The
    // pointer then goes to x 1260 and 1270, in the right third, and back to 640. How far the strip
    // got depends on timing, so the last step compares two positions 300 ms apart instead of
    // expecting a fixed number.
    EXPECT_EQ(test::playInBrowser(written->mainPage, R"plan([
        {"do": "count", "frame": "top", "css": "a img", "equals": 18},
        {"do": "script", "frame": "top", "js": "return window.scrollX", "equals": 0},
        {"do": "move", "x": 1260, "y": 60},
        {"do": "sleep", "seconds": 0.3},
        {"do": "move", "x": 1270, "y": 70},
        {"do": "sleep", "seconds": 1},
        {"do": "script", "frame": "top", "js": "return window.scrollX > 0", "equals": true},
        {"do": "move", "x": 640, "y": 70},
        {"do": "sleep", "seconds": 0.3},
        {"do": "script", "frame": "top", "js": "var x = window.scrollX; return new Promise(function (done) { setTimeout(function () { done(window.scrollX == x); }, 300); })", "equals": true}])plan"),
        "");
}

// Names the cases Layout0 to Layout5 after page_type, so two plans for one layout would clash.
INSTANTIATE_TEST_SUITE_P(Layouts, AlbumLayout, ::testing::ValuesIn(layoutCases),
    [](const auto& info) { return "Layout" + std::to_string(info.param.layout); });
