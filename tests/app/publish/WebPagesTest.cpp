/*
 * Writes a slide show page and pages with picture effects, then plays them in a browser to see
 * that they work. Names are full of characters that HTML, scripts and addresses treat specially,
 * so a missing escape shows up as a failed step. Before the browser starts, the written folder is
 * moved and the source pictures are deleted: only copies kept with the page and relative links can
 * still load. Without a browser the playing parts are skipped.
 */
#include "publish/slideshow/HtaPage.h"
#include "publish/webeffects/WebEffectPages.h"

#include "support/BrowserJudge.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace zel;
using namespace zel::publish;

namespace {

// Reads the bytes as they stand, line ends included. A file that cannot be opened gives an empty
// string.
std::string readText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void makePicture(const fs::path& path, const char* colour, const char* size = "60x40")
{
    test::judge(
        test::convertProgram(), {"-size", size, std::string("xc:") + colour, path.string()});
}

fs::path screenshot(const std::string& name)
{
    const char* folder = std::getenv("ZEL_SCREENSHOTS");
    return folder != nullptr ? fs::path(folder) / (name + ".png") : fs::path();
}

} // namespace

TEST(HtaPage, PicturesGoBesideThePageWithoutReplacingAnythingOrLeavingHoles)
{
    test::ScratchFolder scratch;
    const fs::path target = scratch / "相册 <&>";
    const fs::path elsewhere = scratch / "来源 '\"#%";
    fs::create_directories(target);
    fs::create_directories(elsewhere);
    makePicture(target / "a.jpg", "red");
    makePicture(elsewhere / "b <i>'\".png", "green", "40x60");
    std::ofstream(elsewhere / "broken.png") << "not a picture";
    makePicture(elsewhere / "d.JPG", "blue");
    // This file has the name that the copy of d.JPG would take; the copy must go under another
    // name and leave it alone.
    std::ofstream(target / "d.jpg") << "someone else's file";
    const std::string aBefore = readText(target / "a.jpg");

    HtaOptions options;
    options.folder = target.string();
    options.name = "stopped";
    // A progress callback that returns false stops the work: the call fails and no page is left.
    EXPECT_FALSE(writeHtaPage(options, {target / "a.jpg"}, [](int, int) { return false; }));
    EXPECT_FALSE(fs::exists(target / "stopped.html"));
    options.name = "幻灯片 <b>&'\"";
    auto written = writeHtaPage(options,
        {target / "a.jpg", elsewhere / "b <i>'\".png", elsewhere / "broken.png",
            elsewhere / "d.JPG"});
    ASSERT_TRUE(written) << written.message();
    EXPECT_EQ(written->pictures, 3);
    EXPECT_EQ(written->leftOut.size(), 1u);
    EXPECT_EQ(readText(written->application), readText(written->page));
    EXPECT_EQ(readText(target / "a.jpg"), aBefore);
    // The picture is in the target folder already, so it is used where it lies and not copied
    // under a numbered name.
    EXPECT_FALSE(fs::exists(target / "a_1.jpg"));
    EXPECT_EQ(readText(target / "d.jpg"), "someone else's file");
    EXPECT_EQ(test::decodeWithMagick(target / "b <i>'\".jpg").width(), 40);
    // The count is of the pictures that were kept, three of four, so the numbering has no gap for
    // the broken one.
    EXPECT_NE(readText(written->page).find("var nbreImages = 3;"), std::string::npos);
    EXPECT_NE(readText(written->page).find("<table width=\"600\" height=\"440\" border=\"0\""),
        std::string::npos);

    if (!test::haveBrowser())
        GTEST_SKIP() << "no Chromium";
    const fs::path moved = scratch / "搬走 #?";
    fs::rename(target, moved);
    fs::remove_all(elsewhere);
    // The three pictures come round in a ring: a, b, d, then a again, and back from a to d. The
    // height of 60 shows that b loaded as the 40 x 60 picture, and the width of 60 that d is the
    // copy of d.JPG and not the text file of that name.
    const std::string steps = R"plan([
        {"do": "expect", "css": "input[name=commentaire]", "attribute": "value", "contains": "a"},
        {"do": "click", "css": "#next"},
        {"do": "expect", "css": "input[name=commentaire]", "attribute": "value", "contains": "b <i>'\""},
        {"do": "script", "js": "return document.getElementById('picture').naturalHeight", "equals": 60},
        {"do": "click", "css": "#next"},
        {"do": "click", "css": "#next"},
        {"do": "expect", "css": "input[name=commentaire]", "attribute": "value", "contains": "a"},
        {"do": "click", "css": "#previous"},
        {"do": "expect", "css": "input[name=commentaire]", "attribute": "value", "contains": "d"},
        {"do": "script", "js": "return document.getElementById('picture').naturalWidth", "equals": 60}])plan";
    EXPECT_EQ(test::playInBrowser(moved / written->page.filename(), steps, screenshot("hta")), "");
}

TEST(WebEffectPages, EveryLineEndsAsAsked)
{
    struct Case
    {
        LineEnd lineEnd;
        const char* end;
    };
    for (const Case& c :
        {Case{LineEnd::Windows, "\r\n"}, Case{LineEnd::Unix, "\n"}, Case{LineEnd::Mac, "\r"}}) {
        for (const std::string& page : {rolloverPage("a.gif", "b.gif", c.lineEnd),
                 cursorTrailPage("a.gif", c.lineEnd), zoomPage("a.gif", 10, 20, 2, c.lineEnd)}) {
            std::string rest = page;
            size_t lines = 0;
            // Each ending found is taken out, so a break that is left is of a wrong kind: with
            // Windows ends, a lone \n would stay behind and fail the check below. At least 11
            // lines must be found, or an empty page would pass.
            for (size_t at = rest.find(c.end); at != std::string::npos; at = rest.find(c.end)) {
                rest.erase(at, std::string(c.end).size());
                ++lines;
            }
            EXPECT_GT(lines, 10u);
            EXPECT_EQ(rest.find_first_of("\r\n"), std::string::npos);
        }
    }
}

namespace {

struct EffectCase
{
    WebEffect effect;
    // Becomes part of the test's name, so it may hold only letters, digits and underscores; it
    // also names the screenshot.
    const char* name;
    const char* steps;
};

// The addresses must be percent-encoded: a bare # in a picture's name would cut the address short.
// In the rollover, complete && naturalWidth gives 60 only once the second picture has loaded. The
// zoom opens a second window with the picture 60 x 3 = 180 wide.
const EffectCase effectCases[] = {
    {WebEffect::Rollover, "rollover", R"plan([
        {"do": "expect", "css": "#graphicholder", "attribute": "src", "contains": "%E6%8C%89%E9%92%AE"},
        {"do": "hover", "css": "#graphicholder"},
        {"do": "expect", "css": "#graphicholder", "attribute": "src", "contains": "over%20%23%27"},
        {"do": "script", "js": "return document.getElementById('graphicholder').complete && document.getElementById('graphicholder').naturalWidth", "equals": 60}])plan"},
    {WebEffect::CursorTrail, "trail", R"plan([
        {"do": "hover", "css": "body"},
        {"do": "script", "js": "return parseInt(document.getElementById('cursorDiv').style.left) > 100", "equals": true},
        {"do": "script", "js": "return document.querySelector('#cursorDiv img').naturalWidth", "equals": 60}])plan"},
    {WebEffect::Zoom, "zoom", R"plan([
        {"do": "click", "css": "#zoomed"},
        {"do": "windows", "equals": 2},
        {"do": "script", "js": "return zoomwin.document.getElementById('enlarged').width", "equals": 180}])plan"},
};

class WebEffectInBrowser : public ::testing::TestWithParam<EffectCase>
{
};

} // namespace

TEST_P(WebEffectInBrowser, WorksFromAMovedFolder)
{
    if (!test::haveBrowser())
        GTEST_SKIP() << "no Chromium";
    const EffectCase& c = GetParam();
    test::ScratchFolder scratch;
    const fs::path pictures = scratch / "图片 <>";
    fs::create_directories(pictures);
    makePicture(pictures / "按钮 <b>.gif", "orange");
    makePicture(pictures / "over #'.png", "purple", "60x40");
    WebEffectRequest request;
    request.effect = c.effect;
    // The test makes no such folder and gives the page no extension; the writer has to see to
    // both.
    request.page = scratch / "页面 & co" / "效果 \"1\"";
    request.first = pictures / "按钮 <b>.gif";
    request.over = pictures / "over #'.png";
    request.factor = 3;
    auto page = writeWebEffectPage(request);
    ASSERT_TRUE(page) << page.message();
    EXPECT_EQ(page->extension(), ".html");
    fs::rename(scratch / "页面 & co", scratch / "moved 移动");
    fs::remove_all(pictures);
    EXPECT_EQ(
        test::playInBrowser(scratch / "moved 移动" / page->filename(), c.steps, screenshot(c.name)),
        "");
}

INSTANTIATE_TEST_SUITE_P(Effects, WebEffectInBrowser, ::testing::ValuesIn(effectCases),
    [](const auto& info) { return std::string(info.param.name); });
