/*
 * Compiles page scripts and plain texts to PDF and lets outside programs judge the result: qpdf
 * checks the structure and counts pages, the poppler tools read text, positions and pictures back,
 * and ImageMagick makes and decodes the pictures. Most tests follow one path: compile in memory,
 * write the bytes to a scratch folder, then pass the file to checkedText. Some facts are looked up
 * in the raw bytes of the PDF instead, so those checks rely on how the writer spells and spaces
 * its objects. The last test goes through makePdf, which reads the script from a file and writes
 * the PDF itself.
 */
#include "documents/pdf/PdfScript.h"
#include "documents/pdf/MakePdf.h"
#include "documents/pdf/PdfWriter.h"

#include "base/SafeFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace zel;
using zel::test::judge;
using zel::test::ScratchFolder;

// qpdf must find nothing wrong; gives pdftotext's reading of the document.
std::string checkedText(const std::filesystem::path& pdf)
{
    const std::string check = test::textOf(judge("qpdf", {"--check", pdf.string()}));
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    return test::textOf(judge("pdftotext", {"-layout", pdf.string(), "-"}));
}

// The conversion stops at the line end after the number; output without a number makes it throw,
// which fails the test.
int pageCount(const std::filesystem::path& pdf)
{
    return std::stoi(test::textOf(judge("qpdf", {"--show-npages", pdf.string()})));
}

// Pairs the channels as int, so that a difference can be negative before its absolute value is
// taken.
std::vector<std::pair<int, int>> channelPairs(zel::Rgba shown, zel::Rgba wanted)
{
    return {{shown.red, wanted.red}, {shown.green, wanted.green}, {shown.blue, wanted.blue}};
}

// One script with the page count and the pieces of text it must give. The pieces are looked for
// one by one, so their order on the page is not checked.
struct Readable
{
    const char* name;
    const char* script;
    int pages;
    std::vector<std::string> shown;
};

class ScriptReads : public testing::TestWithParam<Readable>
{
};

// A script that does not compile ends the test at once, since there would be no bytes to write or
// check.
TEST_P(ScriptReads, QpdfAcceptsItAndPdftotextReadsItBack)
{
    const Readable& c = GetParam();
    ScratchFolder folder;
    pdf::ScriptOptions options;
    options.folder = folder.path();
    auto compiled = pdf::compileScript(c.script, options);
    ASSERT_TRUE(compiled) << compiled.message();
    const auto file = folder.write("out.pdf", asBytes(*compiled));
    const std::string shown = checkedText(file);
    EXPECT_EQ(pageCount(file), c.pages);
    for (const std::string& expected : c.shown)
        EXPECT_NE(shown.find(expected), std::string::npos) << expected << " in\n" << shown;
}

// An empty script still makes one page. A page break is a form feed or a backslash with f, so the
// three breaks of FormFeedsMakePages give four pages, the last one empty. Five lines at two to a
// page need three pages. In Escapes the octal codes 101 and 102 come out as A and B. The names may
// hold only letters, digits and underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptReads,
    testing::Values(Readable{"Empty", "", 1, {}},
        Readable{"Lines", "first line\nsecond (line) \\\\ here\r\n", 1,
            {"first line", "second (line) \\ here"}},
        Readable{"Escapes", "\\[kept\\] \\101\\102 \\* *", 1, {"[kept] AB * *"}},
        Readable{"FormFeedsMakePages", "one\fthree\\fthe end\f", 4, {"one", "three", "the end"}},
        Readable{"LinesPerPage", "<lines 2>a\nb\nc\nd\ne", 3, {"a", "e"}},
        Readable{"Chinese", "中文标题 and text 测试\n[/F5 20 Tf]大字", 1,
            {"中文标题 and text 测试", "大字"}},
        Readable{"TextOperatorsAndGraphics",
            "[/F6 14 Tf 1 0 0 rg]\nBold {0 0 1 RG 10 10 100 100 re S}\ntext", 1, {"Bold", "text"}},
        Readable{"BookmarksAndAnnotations",
            "<outline 3 [Deep] paper 612 792>page one\n"
            "<text 10 10 50 50 [a note] link 10 100 50 20 1 2>\f"
            "<outline 1 [Back \\[1\\]] outline 2 [二]>page two\n"
            "<action 10 10 80 20 1 *a comment* <url http://example.org/ first goto 1 0 0 100 "
            "100 > >",
            2, {"page one", "page two"}},
        Readable{"ActionLaunch", "x<action 1 1 10 10 0 <exec prog [-a (b)] next>>", 1, {"x"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes on one character after each hit, so overlapping hits count too: "aa" is found twice in
// "aaa".
size_t count(const std::string& text, const std::string& what)
{
    size_t found = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

// Page-tree nodes of 300 pages each, and the missing levels of a deep first bookmark.
TEST(Script, LargeDocumentsAndDeepBookmarks)
{
    ScratchFolder folder;
    // 300 form feeds separate 301 pages, one more than a node holds, so a second node is needed
    // for the last page.
    const std::string script = "<outline 3 [Deep]>" + std::string(300, '\f');
    auto compiled = pdf::compileScript(script, {});
    ASSERT_TRUE(compiled) << compiled.message();
    const auto file = folder.write("long.pdf", asBytes(*compiled));
    checkedText(file);
    EXPECT_EQ(pageCount(file), 301);
    const std::string pdf = test::textOf(*compiled);
    // The final s keeps the single pages, which are of type /Page, out of the count.
    EXPECT_EQ(count(pdf, "/Type /Pages"), 3u) << "the root and two nodes";
    EXPECT_EQ(count(pdf, "/Title (Deep)"), 3u) << "levels 1, 2 and 3";
}

TEST(Script, FaultsAreReportedAndNothingIsReturned)
{
    ScratchFolder folder;
    // The file exists, so the picture cases that name it fail on its content or its place in the
    // script and not because it is missing.
    folder.write("plain.txt", std::string("not a picture"));
    // Lets inner/../plain.txt lead back to a file inside the folder: the path has dots but does
    // not leave, so the fault must be "not a GIF" and not "outside".
    std::filesystem::create_directory(folder / "inner");
    struct Case
    {
        const char* script;
        const char* fault;
    };
    // Each script must fail with a message that holds the given words, so rewording a message can
    // break a case here. Several cases pin down the order within a page: a jpg command after text
    // is refused, and so is a link before it. A link to page 5 of a one-page document is reported
    // with that page number.
    for (const Case& c : {
             Case{"a <bogus 1> b", "no command"},
             Case{"<pict 3>", "before it is defined"},
             Case{"[unclosed", "ends inside"},
             Case{"<lines 4x>", "number"},
             Case{"x<action 1 1 1 1 1 < >>", "no action"},
             Case{"<outline 10 [x]>", "level"},
             Case{"text<jpg 1 8 8 plain.txt>", "after the page's content"},
             Case{"<jpg 1 8 8 plain.txt>", "not a JPEG"},
             Case{"<jpg 1 8 8 ../../etc/hostname>", "outside"},
             Case{"<jpg 1 8 8 /etc/hostname>", "outside"},
             Case{"<gif 1 8 8 inner/../plain.txt>", "not a GIF"},
             Case{"<link 1 1 1 1 1 5>x", "before the page's content"},
             Case{"x<link 1 1 1 1 1 5>", "page 5"},
             Case{"<paper 100 100>x\f<paper 200 200>", "first page"},
         }) {
        pdf::ScriptOptions options;
        options.folder = folder.path();
        auto compiled = pdf::compileScript(c.script, options);
        ASSERT_FALSE(compiled) << c.script;
        EXPECT_NE(compiled.message().find(c.fault), std::string::npos)
            << c.script << ": " << compiled.message();
    }
}

// A tab goes on to the next stop of eight Courier columns (7.2 points each at 12 points):
// pdftotext finds the words apart, where they stand.
TEST(Script, TabsGoOnToTheNextStopOfEightColumns)
{
    ScratchFolder folder;
    // A column is 7.2 points wide, so the stops lie 57.6 points apart. "line" and "ab" both end
    // before the first stop and go on at 57.6; "abcdefghi" takes nine columns, 64.8 points, and
    // goes on at 115.2.
    auto compiled = pdf::scriptOrTextToPdf("line\ttwo\nab\tc\nabcdefghi\tx\n", folder.path());
    ASSERT_TRUE(compiled) << compiled.message();
    const auto file = folder.write("tabs.pdf", asBytes(*compiled));
    const std::string boxes = test::textOf(judge("pdftotext", {"-bbox", file.string(), "-"}));
    std::vector<std::pair<std::string, double>> words;
    for (size_t at = boxes.find("<word xMin=\""); at != std::string::npos;
         at = boxes.find("<word xMin=\"", at + 1)) {
        // The searched text is 12 characters long, so the number starts right after it and the
        // conversion ends at the closing quote.
        const double left = std::stod(boxes.substr(at + 12));
        const size_t text = boxes.find('>', at) + 1;
        // The 25 points taken off are the left edge of the text, so that a line's first word
        // stands at 0.
        words.emplace_back(boxes.substr(text, boxes.find('<', text) - text), left - 25);
    }
    const std::vector<std::pair<std::string, double>> expected{
        {"line", 0}, {"two", 57.6}, {"ab", 0}, {"c", 57.6}, {"abcdefghi", 0}, {"x", 115.2}};
    // Has to end the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(words.size(), expected.size()) << boxes;
    for (size_t index = 0; index < words.size(); ++index) {
        EXPECT_EQ(words[index].first, expected[index].first);
        EXPECT_NEAR(words[index].second, expected[index].second, 0.01) << words[index].first;
    }
}

TEST(Script, APlainTextThatIsNoScriptPrintsAsItStands)
{
    ScratchFolder folder;
    // Angle brackets, square brackets and braces have a meaning in scripts, but here they must
    // reach the page unchanged.
    auto pdf = pdf::scriptOrTextToPdf("if a < b then [c] {d}\n下一行", folder.path());
    ASSERT_TRUE(pdf);
    const auto file = folder.write("literal.pdf", asBytes(*pdf));
    const std::string shown = checkedText(file);
    EXPECT_NE(shown.find("if a < b then [c] {d}"), std::string::npos) << shown;
    EXPECT_NE(shown.find("下一行"), std::string::npos) << shown;
    // The same version as a text that is a script.
    const std::string info = test::textOf(judge("pdfinfo", {file.string()}));
    const size_t version = info.find("PDF version:");
    ASSERT_NE(version, std::string::npos) << info;
    // Skips the 12 characters of the label and the blanks after it. The line end is part of the
    // comparison, so a longer number that begins with 1.2 does not pass.
    EXPECT_EQ(info.substr(info.find_first_not_of(' ', version + 12), 4), "1.2\n") << info;
}

// The script takes only GIF files whose picture follows the palette directly.
void dropExtensionBlocks(const std::filesystem::path& gif)
{
    std::string bytes = test::textOf(*zel::readFile(gif));
    // A GIF starts with a 6-byte signature and a 7-byte screen descriptor. The low three bits of
    // byte 10 give the palette size: 7 means 2 to the power of 8, so 256 colours of 3 bytes, and
    // the palette ends at 13 + 768 = 781.
    const size_t palette = 13 + 3 * (size_t(1) << ((uint8_t(bytes[10]) & 7) + 1));
    size_t end = palette;
    // An extension is an exclamation mark, a label byte and blocks that each begin with their
    // length, closed by a zero length. One block of four bytes makes 2 + 5 + 1 = 8 bytes to drop.
    // The lengths are read as unsigned, because a plain char above 127 could be negative and move
    // the position backwards.
    while (bytes[end] == '!') {
        end += 2;
        while (bytes[end] != 0)
            end += 1 + size_t(uint8_t(bytes[end]));
        ++end;
    }
    bytes.erase(palette, end - palette);
    ASSERT_TRUE(zel::writeFileAtomically(gif, zel::asBytes(bytes)));
}

// Pictures are embedded with the colour space of their samples, and poppler decodes them to the
// pixels that ImageMagick reads from the files.
TEST(Script, JpegAndGifPicturesShowTheirOwnPixels)
{
    ScratchFolder folder;
    const std::string convert = zel::test::convertProgram();
    struct Case
    {
        const char* file;
        std::vector<std::string> make;
        const char* command;
        const char* colour; // as pdfimages lists it
        // Largest difference allowed in a single colour channel. GIF loses nothing, so it must
        // match exactly; JPEG decoders may round differently.
        int tolerance;
    };
    for (const Case& c :
        {
            Case{"grey.jpg", {"-size", "40x30", "gradient:white-black", "-colorspace", "Gray"},
                "jpg", "gray", 12},
            Case{"colour.jpg", {"-size", "40x30", "gradient:red-blue"}, "jpg", "rgb", 12},
            Case{"cmyk.jpg", {"-size", "40x30", "gradient:yellow-cyan", "-colorspace", "CMYK"},
                "jpg", "cmyk", 100}, // the renderer's own CMYK model; inverted samples are ~250 off
            Case{"noise.gif",
                {"-size", "120x90", "xc:", "+noise", "Random", "-colors", "256", "+dither"}, "gif",
                "index", 0},
        }) {
        std::vector<std::string> arguments = c.make;
        arguments.push_back((folder / c.file).string());
        judge(convert, arguments);
        if (std::string(c.command) == "gif")
            dropExtensionBlocks(folder / c.file);
        const zel::Raster source = zel::test::decodeWithMagick(folder / c.file);
        const std::string w = std::to_string(source.width());
        const std::string h = std::to_string(source.height());
        // For a 40x30 picture this defines picture 7, makes the page 40 by 30 points and draws the
        // picture over the whole of it.
        const std::string script = "<paper " + w + " " + h + " " + c.command + " 7 " + w + " " + h
            + " " + c.file + " pict 7>{q " + w + " 0 0 " + h + " 0 0 cm /Im7 Do Q}";
        pdf::ScriptOptions options;
        options.folder = folder.path();
        auto compiled = pdf::compileScript(script, options);
        ASSERT_TRUE(compiled) << c.file << ": " << compiled.message();
        const auto pdfFile = folder.write(std::string(c.file) + ".pdf", asBytes(*compiled));
        checkedText(pdfFile);
        const std::string listed = test::textOf(judge("pdfimages", {"-list", pdfFile.string()}));
        EXPECT_NE(listed.find(c.colour), std::string::npos) << listed;
        // pdfimages numbers its files from 000 again in each round. Without this, the picture of
        // the round before could be compared if nothing new were written.
        std::filesystem::remove(folder / "image-000.png");
        judge("pdfimages", {"-png", pdfFile.string(), (folder / "image").string()});
        const zel::Raster page = zel::test::decodeWithMagick(folder / "image-000.png");
        // Both sizes must agree before the loops, which read the two pictures at the same
        // coordinates.
        ASSERT_EQ(page.width(), source.width());
        ASSERT_EQ(page.height(), source.height());
        int worst = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                for (auto [shown, wanted] : channelPairs(page.pixel(x, y), source.pixel(x, y)))
                    worst = std::max(worst, std::abs(shown - wanted));
        EXPECT_LE(worst, c.tolerance) << c.file;
    }
}

TEST(MakePdf, TakesPicturesAndSizesFromTheTable)
{
    ScratchFolder folder;
    judge(zel::test::convertProgram(),
        {"-size", "64x48", "gradient:green-white", (folder / "a b.jpg").string()});
    // The script names a file that does not exist and a size of 999 by 999. The table row has to
    // replace both, or the picture could not be loaded and the sizes checked below would differ.
    // The page break at the start accounts for the second page.
    const std::string script = "\\f\r\n<jpg 1 999 999 some name with blanks|>\r\n<pict 1>\r\n"
                               "{q 1 0 0 1 0 300 cm /Im1 Do Q}\r\n<outline 3 [a b]>\r\n"
                               "[/F5 12 Tf 1 0 0 1 0 280 Tm 25 TL]64 x 48 字节\r\n";
    folder.write("zelm.txt", script);
    const pdf::PdfAlbumImage rows[] = {{folder / "a b.jpg", 64, 48}};
    ASSERT_TRUE(pdf::makePdf(folder / "zelm.txt", folder / "album.pdf", {1, 1}, rows));
    const std::string shown = checkedText(folder / "album.pdf");
    EXPECT_NE(shown.find("64 x 48 字节"), std::string::npos) << shown;
    EXPECT_EQ(pageCount(folder / "album.pdf"), 2);
    const std::string pdf = test::textOf(*zel::readFile(folder / "album.pdf"));
    EXPECT_NE(pdf.find("/MediaBox [0 0 595 421]"), std::string::npos);
    // The script's matrix 1 0 0 1 0 300 comes out with the row's 64 and 48 as its scale, while the
    // offset of 300 is kept.
    EXPECT_NE(pdf.find("q 64 0 0 48 0 300 cm"), std::string::npos);
    EXPECT_NE(pdf.find("/Width 64 /Height 48"), std::string::npos);

    // A row that is no JPEG is refused, and nothing is written.
    folder.write("fake.jpg", std::string("GIF89a"));
    // The name ends in .jpg but the content begins like a GIF, so the refusal has to come from the
    // bytes and not from the extension.
    const pdf::PdfAlbumImage fake[] = {{folder / "fake.jpg", 8, 8}};
    EXPECT_FALSE(pdf::makePdf(folder / "zelm.txt", folder / "fake.pdf", {}, fake));
    EXPECT_FALSE(std::filesystem::exists(folder / "fake.pdf"));
}

} // namespace
