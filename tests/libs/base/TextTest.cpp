#include "base/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zel {

TEST(Text, Utf8IsKeptAndOtherBytesReadAsGb18030)
{
    EXPECT_TRUE(isValidUtf8("照片 photo"));
    EXPECT_FALSE(isValidUtf8("\xD5\xD5\xC6\xAC")); // "照片" in GB18030
    EXPECT_FALSE(isValidUtf8("\xC0\x80")); // an overlong zero
    EXPECT_FALSE(isValidUtf8("\xE6\x97")); // cut short
    EXPECT_EQ(decodeLegacyText("\xD5\xD5\xC6\xAC"), "照片");
    EXPECT_EQ(decodeLegacyText("照片"), "照片");
    EXPECT_EQ(utf8ToGb18030("照片"), "\xD5\xD5\xC6\xAC");
    EXPECT_EQ(latin1ToUtf8("caf\xE9"), "café");
    EXPECT_EQ(withReplacementMarks("caf\xE9 照 \xE6\x97"), "caf\uFFFD 照 \uFFFD\uFFFD");
    EXPECT_EQ(withReplacementMarks("照片"), "照片");
}

TEST(Text, CaseIsIgnoredForAsciiOnly)
{
    EXPECT_TRUE(equalsIgnoringCase(".JPG", ".jpg"));
    EXPECT_TRUE(startsWithIgnoringCase("show.DIAX", "show.dia"));
    EXPECT_FALSE(equalsIgnoringCase("Ä", "ä"));
    EXPECT_EQ(escapeXml("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
}

// A file name's bytes survive the way through UTF-16 (a Qt text) and back, whatever they are;
// UTF-8 is decoded as itself.
TEST(Text, NameBytesSurviveUtf16)
{
    const std::vector<std::string> names{"plain.png", "中文 名.jpg", "bad\xff\xfe.png",
        "\xed\xb2\x80", "\xc3", "emoji \xf0\x9f\x98\x80", std::string("\x80\x81\xfe\xff", 4)};
    for (const std::string& name : names)
        EXPECT_EQ(nameFromUtf16(nameToUtf16(name)), name);
    EXPECT_EQ(nameToUtf16("中"), u"中");
    EXPECT_EQ(nameToUtf16("a\xff"), std::u16string(u"a\xDCFF"));
    EXPECT_EQ(nameFromUtf16(u"\xD800x"), "\xEF\xBF\xBDx"); // a lone surrogate of no byte
}

} // namespace zel
