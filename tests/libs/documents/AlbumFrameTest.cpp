/*
 * Checks the helpers that album pages are built from: escaping for HTML, scripts and addresses,
 * colour text, thumbnail sizes and picture copies. The first two tests compare returned values
 * alone, while the copy test works on real files in the system's temporary folder.
 */
#include "documents/html/AlbumFrame.h"
#include "base/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace zel::html;

TEST(AlbumFrame, EscapesPagesAndScriptsAndWritesColours)
{
    EXPECT_EQ(escapeHtml("<a href=\"x\">Tom & 'Jo'</a>"),
        "&lt;a href=&quot;x&quot;&gt;Tom &amp; &#39;Jo&#39;&lt;/a&gt;");
    // The less-than sign is escaped too, so a text with </script> cannot close the script element
    // that holds it.
    EXPECT_EQ(escapeScript("a\"b'\\</script>\n"), "a\\x22b\\x27\\x5C\\x3C/script\\x3E\\x0A");
    EXPECT_EQ(escapeScript("中文"), "中文");
    // A name in another encoding shows a replacement mark; its address keeps the byte.
    EXPECT_EQ(escapeHtml("caf\xe9 <1>"), "caf\xEF\xBF\xBD &lt;1&gt;");
    EXPECT_EQ(escapeScript("caf\xe9\xff中"), "caf\xEF\xBF\xBD\xEF\xBF\xBD中");
    EXPECT_EQ(addressOf("caf\xe9"), "caf%E9");
    // Red sits in the low byte: 0x000080FF is red FF, green 80, blue 00.
    EXPECT_EQ(zel::hexColour(0x000080FF), "#ff8000");
}

TEST(AlbumFrame, ThumbnailsFitTheirBox)
{
    struct Case
    {
        int w, h, box, tw, th;
    };
    // The longer side sets the scale and fractions are cut: 333x1000 in a box of 300 gives 99.9,
    // so 99. A 50x40 picture is not enlarged.
    for (const Case& c : {Case{50, 40, 100, 50, 40}, Case{400, 300, 100, 100, 75},
             Case{300, 400, 100, 75, 100}, Case{333, 1000, 300, 99, 300}}) {
        const Size size = thumbnailSize(c.w, c.h, c.box);
        EXPECT_EQ(size.width, c.tw) << c.w << "x" << c.h;
        EXPECT_EQ(size.height, c.th) << c.w << "x" << c.h;
    }
    EXPECT_EQ(thumbnailBox(2), 200);
}

TEST(AlbumFrame, ACopiedPictureNeverOverwritesAnother)
{
    const fs::path root = fs::temp_directory_path() / "zel_album_frame_test";
    // A my_photo.jpg left by an earlier run would shift the numbers expected below.
    fs::remove_all(root);
    fs::create_directories(root / "a");
    fs::create_directories(root / "b");
    std::ofstream(root / "a" / "my photo.jpg") << "first";
    std::ofstream(root / "b" / "my photo.jpg") << "second";
    auto first = copyPicture(root / "a" / "my photo.jpg", root / "images");
    auto second = copyPicture(root / "b" / "my photo.jpg", root / "images");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(*first, "my_photo.jpg");
    EXPECT_EQ(*second, "my_photo_2.jpg");
    std::ifstream kept(root / "images" / "my_photo.jpg");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "first");
    EXPECT_FALSE(copyPicture(root / "missing.jpg", root / "images"));
    fs::remove_all(root);
}
