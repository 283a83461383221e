#include "base/Text.h"

#include <gtest/gtest.h>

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

} // namespace zel
