/*
 * Converts small text files through convertSelection and judges both the reported state and the
 * bytes left on disk. textRow finds a target row by its id, and convertText wraps that row and one
 * source file in a request, so the tests read element 0 of the outcomes. Sources and results live
 * in separate scratch folders, except where a test needs them to collide. The later tests cover
 * refusals: a failed conversion has to leave the source as it was, even when deletion was asked
 * for.
 */
#include "convert/Conversion.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"
#include "core/formats/TargetTables.h"

#include <gtest/gtest.h>

namespace zel::convert {

namespace {

// The request addresses a row by its position in the Text table, so the id is searched for there.
// An id that no row carries gives -1, which convertText passes on unchanged.
int textRow(std::string_view id)
{
    const auto rows = core::targetRows(core::Category::Text);
    for (size_t index = 0; index < rows.size(); ++index)
        if (rows[index].writer.name == id)
            return int(index);
    return -1;
}

std::vector<FileOutcome> convertText(
    std::string_view id, const fs::path& folder, const fs::path& file, bool deleteAfter = false)
{
    // One object fills both answer parameters of convertSelection, and it has to live until that
    // call returns.
    DefaultAnswers answers;
    ConversionRequest request{.category = Category::Text,
        .targetRow = textRow(id),
        .folder = folder,
        .files = {file},
        .deleteAfter = deleteAfter};
    return convertSelection(request, answers, answers);
}

} // namespace

TEST(TextConversion, LineEndsTiVariablesAndPdf)
{
    const test::ScratchFolder folder;
    const auto source = folder.write("笔记.txt", std::string("first 中文\r\nsecond\r\n"));
    const test::ScratchFolder out;

    // The source ends its lines with CR LF and the Unix row leaves LF, so the CR before each line
    // end has to vanish while the Chinese letters stay whole.
    auto unix = convertText("text.unix", out.path(), source);
    ASSERT_EQ(unix[0].state, FileState::Converted) << unix[0].reason;
    EXPECT_EQ(asText(asBytes(readFile(out / "笔记.txt").value())), "first 中文\nsecond\n");

    auto variable = convertText("text.ti92", out.path(), source);
    ASSERT_EQ(variable[0].state, FileState::Converted) << variable[0].reason;
    const test::ScratchFolder back;
    // The same row works in both directions: a .txt source gave a .92t variable above, and that
    // variable now gives a .txt again, with the CR LF line ends of the source.
    auto text = convertText("text.ti92", back.path(), out / "笔记.92t");
    ASSERT_EQ(text[0].state, FileState::Converted) << text[0].reason;
    EXPECT_EQ(asText(asBytes(readFile(back / "笔记.txt").value())), "first 中文\r\nsecond\r\n");
    // A line-end row takes a variable's text out, as the TI-92 row does.
    const test::ScratchFolder again;
    auto unpacked = convertText("text.unix", again.path(), out / "笔记.92t");
    ASSERT_EQ(unpacked[0].state, FileState::Converted) << unpacked[0].reason;
    // Text taken out of a variable has CR LF ends here even though the row is text.unix, so the
    // expected value is the source's text and not the LF form of the first conversion.
    EXPECT_EQ(asText(asBytes(readFile(again / "笔记.txt").value())), "first 中文\r\nsecond\r\n");

    auto document = convertText("text.pdf", out.path(), source);
    ASSERT_EQ(document[0].state, FileState::Converted) << document[0].reason;
    // The "-" makes pdftotext print to standard output. The check searches for the first line
    // rather than comparing the whole text, because the extracted text also carries page layout.
    const ByteBuffer extracted = test::judge("pdftotext", {(out / "笔记.pdf").string(), "-"});
    EXPECT_NE(asText(asBytes(extracted)).find("first 中文"), std::string_view::npos);
}

// A text is never written over itself, and is removed after its conversion only when asked and
// when it succeeded.
TEST(TextConversion, ATextIsNeverWrittenOverItselfAndGoesOnlyOnceConverted)
{
    const test::ScratchFolder folder;
    const auto source = folder.write("a.txt", std::string("x\r\n"));
    // The target folder is the source's own, and the Unix row keeps the name a.txt, so the result
    // would land on the source. Deletion is asked for as well, which must not remove the file
    // after the failure.
    auto outcome = convertText("text.unix", folder.path(), source, true);
    EXPECT_EQ(outcome[0].state, FileState::Failed);
    EXPECT_EQ(asText(asBytes(readFile(source).value())), "x\r\n");
    const test::ScratchFolder out;
    auto moved = convertText("text.unix", out.path(), source, true);
    ASSERT_EQ(moved[0].state, FileState::Converted) << moved[0].reason;
    EXPECT_EQ(asText(asBytes(readFile(out / "a.txt").value())), "x\n");
    EXPECT_FALSE(std::filesystem::exists(source));
}

// A file that a row would write empty or in part fails and stays when sources are deleted: a
// UTF-16 text, a text whose bytes are damaged, and a NUL byte before the end of a TI-92 text.
TEST(TextConversion, AFileThatWouldLoseItsTextFailsAndStays)
{
    const std::string lines = "first line, ça va\nsecond line\n";
    // A little-endian byte order mark, followed by each letter with a zero high byte.
    std::string utf16 = "\xFF\xFE";
    for (const char letter : std::string("first line\nsecond line\n"))
        utf16 += std::string{letter, '\0'};
    std::string damaged = lines;
    // Bytes 12 and 13 hold the two-byte ç. The replacement starts at its second byte and also
    // takes the "a", so a lead byte without its continuation is followed by further bytes that are
    // invalid in UTF-8.
    damaged.replace(13, 2, "\xC3\x28\xA1\xFF");
    // The count and character form is needed because a literal "\0" would build an empty string.
    const std::string withZero = lines + std::string(1, '\0') + lines;
    struct Case
    {
        std::string_view id;
        // A reference, so the strings above have to outlive the table of cases.
        const std::string& text;
    };
    const Case cases[] = {{"text.unix", utf16}, {"text.dos", utf16}, {"text.mac", damaged},
        {"text.vax", damaged}, {"text.ti92", utf16}, {"text.ti92", withZero}};
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.id) + ", " + std::to_string(row.text.size()) + " bytes");
        const test::ScratchFolder folder;
        const auto source = folder.write("note.txt", row.text);
        const test::ScratchFolder out;
        auto outcome = convertText(row.id, out.path(), source, true);
        EXPECT_EQ(outcome[0].state, FileState::Failed);
        EXPECT_FALSE(outcome[0].reason.empty());
        EXPECT_EQ(asText(asBytes(readFile(source).value())), row.text);
        // The target folder has to be empty too, so a failed row may not leave a partial result
        // behind.
        EXPECT_TRUE(std::filesystem::is_empty(out.path()));
    }
}

} // namespace zel::convert
