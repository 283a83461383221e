/*
 * Checks line end conversion and the TI-92 text container, on bytes in memory and through files.
 * Options are parsed before convertLineEnds sees them, and in the table an empty result means that
 * the input was taken as binary. The TI-92 tests build a file, look at fixed offsets in it, and
 * hand it or damaged copies to ti92ToText.
 */
#include "documents/text/LineEnds.h"
#include "documents/text/Ti92Text.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::text {

namespace {

std::string converted(const std::string& input, const std::vector<std::string>& options)
{
    const ByteBuffer out = convertLineEnds(asBytes(input), parseLineEndOptions(options));
    return std::string(asText(asBytes(out)));
}

} // namespace

struct LineEndCase
{
    const char* name;
    std::string input;
    std::string option;
    std::string expected;
};

class LineEndCases : public testing::TestWithParam<LineEndCase>
{
};

TEST_P(LineEndCases, EveryKindReachesEveryTarget)
{
    EXPECT_EQ(converted(GetParam().input, {GetParam().option}), GetParam().expected);
}

// The option names only the target; the kind of the source is found from its own line ends. A VAX
// line end is CR CR LF. A trailing 0x1A is dropped when DOS text becomes Unix text but kept from
// DOS to DOS.
INSTANTIATE_TEST_SUITE_P(Table, LineEndCases,
    testing::Values(LineEndCase{"DosToUnix", "a\r\nb\r\n\x1A", "-u", "a\nb\n"},
        LineEndCase{"DosToMac", "a\r\nb\r\n", "-m", "a\rb\r"},
        LineEndCase{"DosToVax", "a\r\nb", "-v", "a\r\r\nb"},
        LineEndCase{"DosStaysDos", "a\r\nb\x1A", "-d", "a\r\nb\x1A"},
        LineEndCase{"UnixToMac", "a\nb\n", "-m", "a\rb\r"},
        LineEndCase{"UnixToDos", "a\nb\n", "/D", "a\r\nb\r\n"},
        LineEndCase{"UnixToVax", "a\nb\n", "-v", "a\r\r\nb\r\r\n"},
        LineEndCase{"MacToUnix", "a\rb\r", "-u", "a\nb\n"},
        LineEndCase{"MacStaysMac", "a\rb\r", "-m", "a\rb\r"},
        LineEndCase{"MacToDos", "a\rb\r", "-d", "a\r\nb\r\n"},
        LineEndCase{"VaxToUnix", "a\r\r\nb\r\r\n", "-u", "a\nb\n"},
        LineEndCase{"VaxToVax", "a\r\r\nb\r\r\n", "-v", "a\r\r\nb\r\r\n"},
        LineEndCase{"ChineseIsText", "照片\n文字\n", "-d", "照片\r\n文字\r\n"},
        LineEndCase{"Gb18030IsText", "\xD5\xD5\xC6\xAC\n", "-d", "\xD5\xD5\xC6\xAC\r\n"},
        LineEndCase{"ControlBytesAreBinary", std::string("a\x01\nb", 4), "-d", ""},
        LineEndCase{"LoneHighByteIsBinary", "a\x80\n", "-d", ""},
        LineEndCase{"EmptyIsBinary", "", "-d", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineEnds, EightBitOptionAcceptsAnyHighByte)
{
    // With plain -d the same bytes give an empty result, so the 8 is what lets the lone 0x80
    // through.
    EXPECT_EQ(converted("a\x80\n", {"-8d"}), "a\x80\r\n");
}

TEST(LineEnds, ConvertsAFileOntoItselfWithoutLosingIt)
{
    test::ScratchFolder folder;
    const auto source = folder.write("notes.txt", std::string("one\r\ntwo\r\n"));
    // The target folder is the source's own and the name is kept, so the output path equals the
    // input path and the source has to be read before it is replaced.
    auto target = convertTXT({"-u"}, source, folder.path());
    ASSERT_TRUE(target) << target.message();
    EXPECT_EQ(*target, source);
    EXPECT_EQ(asText(asBytes(readFile(source).value())), "one\ntwo\n");
    EXPECT_FALSE(convertTXT({"-u"}, folder / "missing.txt", folder.path()));
}

TEST(Ti92, TextRoundTripsAndTabsExpand)
{
    const std::string text = "a\tb\nsecond line\n";
    auto file = textToTi92(asBytes(text), ti92VariableName("My.Notes.92t"));
    ASSERT_TRUE(file) << file.message();
    const ByteBuffer& bytes = *file;
    EXPECT_EQ(asText(asBytes(bytes)).substr(0, 8), "**TI92**");
    // The variable name ends at the first dot of My.Notes.92t. The explicit length 3 keeps the
    // closing zero byte in the comparison.
    EXPECT_EQ(asText(asBytes(bytes)).substr(64, 3), std::string("My\0", 3));
    // The tab after the a fills up to column 8, which takes 7 spaces.
    EXPECT_EQ(asText(asBytes(bytes)).substr(91, 9), "a       b");
    // Bytes 76 and 77 hold the size of the whole file, low byte first.
    EXPECT_EQ(bytes.size(),
        size_t(std::to_integer<int>(bytes[76])) + (std::to_integer<int>(bytes[77]) << 8));
    auto back = ti92ToText(asBytes(bytes));
    ASSERT_TRUE(back) << back.message();
    EXPECT_EQ(asText(asBytes(*back)), "a       b\r\nsecond line\r\n");
}

TEST(Ti92, DamagedFilesAndLongTextsAreRefusedAndWriteNothing)
{
    auto file = textToTi92(asBytes(std::string("hello")), "x").value();
    for (const size_t at : {size_t(76), size_t(87), file.size() - 1}) {
        // A fresh copy each time, so that a single flipped bit must be enough for the refusal.
        ByteBuffer damaged = file;
        damaged[at] ^= std::byte{1};
        EXPECT_FALSE(ti92ToText(asBytes(damaged))) << "byte " << at;
    }
    EXPECT_FALSE(ti92ToText(asBytes(ByteBuffer(file.begin(), file.begin() + 80))));
    // 70000 characters exceed 65535, the most that the two size bytes can express.
    EXPECT_FALSE(textToTi92(asBytes(std::string(70000, 'x')), "big"));

    test::ScratchFolder folder;
    const auto source = folder.write("big.txt", std::string(70000, 'x'));
    EXPECT_FALSE(TI92TtoTXT(source, folder / "big.92t"));
    EXPECT_FALSE(std::filesystem::exists(folder / "big.92t"));
}

} // namespace zel::text
