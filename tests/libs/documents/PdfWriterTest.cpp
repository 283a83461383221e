/*
 * Turns short texts into PDF bytes and searches them for the page count, page box, font name and
 * end mark; nothing is parsed or drawn.
 */
#include "documents/pdf/PdfWriter.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextToPdf, PaginatesSixtySixLinesAndSizesThePage)
{
    std::string text;
    // A page takes 66 lines, so the 67th starts a second page and gives /Count 2.
    for (int line = 0; line < 67; ++line)
        text += "line " + std::to_string(line) + "\r\n";
    struct Case
    {
        int type;
        const char* box;
    };
    for (const Case& c : {Case{0, "[0 0 842.00 1190.00]"}, Case{1, "[0 0 595.00 842.00]"},
             Case{2, "[0 0 612.00 792.00]"}}) {
        auto pdf = zel::pdf::textToPdf(text, c.type);
        ASSERT_TRUE(pdf);
        const std::string out = zel::test::textOf(*pdf);
        EXPECT_NE(out.find(c.box), std::string::npos) << c.type;
        EXPECT_NE(out.find("/Count 2"), std::string::npos);
        EXPECT_NE(out.find("/BaseFont /STSong-Light"), std::string::npos);
        EXPECT_TRUE(out.ends_with("%%EOF\n"));
    }
}

TEST(TextToPdf, AnEmptyTextGivesOnePageAndBrokenUtf8IsKept)
{
    auto empty = zel::pdf::textToPdf("");
    ASSERT_TRUE(empty);
    EXPECT_NE(zel::test::textOf(*empty).find("/Count 1"), std::string::npos);
    // Holds a three-byte UTF-8 sequence cut after two bytes, the byte FF, and the brackets and
    // backslash that have a meaning in PDF strings; only success is checked.
    auto broken = zel::pdf::textToPdf("a\xe4\xb8 (b) \\ \xff");
    ASSERT_TRUE(broken);
}

} // namespace
