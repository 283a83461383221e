/*
 * Writes what surrounds the pages: the header and fonts before them, and in document everything
 * that closes the file. document has to run last, because bookmarks, links and the open action
 * find their targets through pageObject, which knows only pages already written. Objects 1 to 7
 * have fixed numbers that other objects name literally. beginObject records where each object
 * starts, and document turns those offsets into the cross-reference table.
 */
#include "documents/pdf/PdfStrings.h"
#include "documents/pdf/ScriptCompiler.h"

#include "base/Version.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace zel::pdf::script {

void Compiler::header()
{
    // The second line is a PDF comment with bytes above 127, the usual sign to transfer tools that
    // a file is binary. putBytes leaves last_ at 0, so a line feed right after the bytes is kept.
    puts("%PDF-1.2\n%");
    putBytes(asBytes("\x88\x89\x8a"));
    if (album())
        puts(" This is a binary file. Don't edit.\n%created by Zelmorand v "
            + std::string(productVersion) + "\n");
    else
        puts("\n\t%created by Zelmorand\n");
}

void Compiler::fonts()
{
    counter_ = fontDictionary;
    std::string dictionary = "<<\n";
    // The loop runs one step past standardFonts to name the Chinese font too. With 14 standard
    // fonts the last index is 14, giving /F15, the name flushWide uses, and object fontDictionary
    // + 15, which must equal chineseFont.
    for (size_t index = 0; index <= standardFonts.size(); ++index)
        dictionary += "/F" + std::to_string(index + 1) + " "
            + std::to_string(fontDictionary + 1 + int(index)) + " 0 R\n";
    dictionary += ">>";
    object(fontDictionary, dictionary);
    for (size_t index = 0; index < standardFonts.size(); ++index) {
        const std::string_view name = standardFonts[index];
        std::string body = "<<\n/Type /Font\n/Subtype /Type1\n/Name /F" + std::to_string(index + 1)
            + "\n/BaseFont /" + std::string(name) + "\n";
        // These two fonts have built-in encodings of their own; WinAnsiEncoding would ask them for
        // glyphs they do not have.
        if (name != "Symbol" && name != "ZapfDingbats")
            body += "/Encoding /WinAnsiEncoding\n";
        object(fontDictionary + 1 + int(index), body + ">>");
    }
    // The bodies name their neighbours literally as 24 and 25, so chineseFont must stay 23. The
    // encoding takes UTF-16 codes, which is why flushWide writes wide letters as UTF-16 hex.
    object(chineseFont,
        "<<\n/Type /Font\n/Subtype /Type0\n/Name /F15\n/BaseFont /STSong-Light\n"
        "/Encoding /UniGB-UTF16-H\n/DescendantFonts [24 0 R]\n>>");
    object(chineseFont + 1,
        "<<\n/Type /Font\n/Subtype /CIDFontType0\n/BaseFont /STSong-Light\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 4 >>\n"
        "/FontDescriptor 25 0 R\n/DW 1000\n>>");
    object(chineseFont + 2,
        "<<\n/Type /FontDescriptor\n/FontName /STSong-Light\n/Flags 6\n"
        "/FontBBox [-25 -254 1000 880]\n/ItalicAngle 0\n/Ascent 880\n/Descent -120\n"
        "/CapHeight 880\n/StemV 93\n>>");
    counter_ = firstFreeObject;
}

int Compiler::pageObject(int page) const
{
    // Pages count from 1, so slot 0 of pageObjects_ is a filler. A page not written yet fails just
    // like one that never comes, so forward links must wait for document.
    if (page < 1 || page > pagesWritten_)
        fault("page " + std::to_string(page) + " does not exist");
    return pageObjects_[size_t(page)];
}

// Bookmark i becomes object first + i, and its relations are found by comparing levels in the flat
// list. With first 100 and levels 1, 2, 3, 2, objects 101 and 103 are children of 100 and siblings
// of each other, and 102 is a child of 101.
void Compiler::writeBookmarks(int first)
{
    const int count = int(bookmarks_.size());
    for (int i = 0; i < count; ++i) {
        const Bookmark& mark = bookmarks_[size_t(i)];
        int parent = 2;
        for (int j = i - 1; j >= 0; --j)
            if (bookmarks_[size_t(j)].level < mark.level) {
                parent = first + j;
                break;
            }
        beginObject(first + i);
        puts("<<\n/Parent " + std::to_string(parent) + " 0 R\n/Dest ["
            + std::to_string(pageObject(mark.page)) + " 0 R /XYZ null " + std::to_string(height_)
            + " null]\n/Title " + pdfString(pooled(mark.title)) + "\n");
        // The scan stops at a shallower mark, since marks of the same level beyond it belong to
        // another parent.
        for (int j = i - 1; j >= 0 && bookmarks_[size_t(j)].level >= mark.level; --j)
            if (bookmarks_[size_t(j)].level == mark.level) {
                puts("/Prev " + std::to_string(first + j) + " 0 R\n");
                break;
            }
        for (int j = i + 1; j < count && bookmarks_[size_t(j)].level >= mark.level; ++j)
            if (bookmarks_[size_t(j)].level == mark.level) {
                puts("/Next " + std::to_string(first + j) + " 0 R\n");
                break;
            }
        // A negative /Count makes the entry start closed. For levels 1, 2, 3, 2 the first mark
        // gets /Last 103 and /Count -2, as only direct children count.
        if (i + 1 < count && bookmarks_[size_t(i) + 1].level == mark.level + 1) {
            int last = i + 1;
            int children = 0;
            for (int j = i + 1; j < count && bookmarks_[size_t(j)].level > mark.level; ++j)
                if (bookmarks_[size_t(j)].level == mark.level + 1) {
                    last = j;
                    ++children;
                }
            puts("/First " + std::to_string(first + i + 1) + " 0 R\n/Last "
                + std::to_string(first + last) + " 0 R\n/Count -" + std::to_string(children)
                + "\n");
        }
        puts(">>\nendobj\n");
    }
}

std::string Compiler::rectangleText(const int (&box)[4]) const
{
    return std::to_string(box[0]) + " " + std::to_string(box[1]) + " " + std::to_string(box[2])
        + " " + std::to_string(box[3]);
}

// writePage has already listed these numbers in /Annots and moved counter_ past them; the bodies
// follow here, when all target pages are known.
void Compiler::writeAnnotations()
{
    for (const Annotation& note : annotations_) {
        beginObject(note.object);
        puts(std::string("<<\n/Type /Annot\n/Subtype /")
            + (note.kind == Annotation::Note ? "Text" : "Link") + "\n/Rect ["
            + rectangleText(note.rectangle) + "]\n");
        if (note.kind != Annotation::Note)
            puts("/Border [0 0 " + std::to_string(note.border) + "]\n/C [1 0 0.5]\n");
        if (note.kind == Annotation::Note) {
            puts("/Contents " + pdfString(pooled(note.contents)) + "\n>>\nendobj\n");
            continue;
        }
        if (note.kind == Annotation::Link) {
            puts("/Dest [" + std::to_string(pageObject(note.page)) + " 0 R /XYZ null "
                + std::to_string(height_) + " null]\n>>\nendobj\n");
            continue;
        }
        // Actions take the numbers right after their annotation and are chained by /Next:
        // annotation 40 with three actions has /A 41, then 41 leads to 42 and 42 to 43.
        puts("/A " + std::to_string(note.object + 1) + " 0 R \n>>\nendobj\n");
        for (size_t index = 0; index < note.actions.size(); ++index) {
            const Action& action = note.actions[index];
            const int number = note.object + 1 + int(index);
            beginObject(number);
            puts("<<\n");
            if (index + 1 < note.actions.size())
                puts("/Next " + std::to_string(number + 1) + " 0 R\n");
            puts(actionText(action));
            puts("\n>>\nendobj\n");
        }
    }
}

// Pooled texts go between parentheses unchanged, so they must already carry the backslashes that
// poolEscaped adds. action.number is an index into sounds_ for a sound, but a page number for
// GoTo.
std::string Compiler::actionText(const Action& action) const
{
    switch (action.kind) {
    case Action::Uri:
        return "/Type /Action /S /URI\n/URI (" + std::string(pooled(action.text)) + ")";
    case Action::Launch: {
        std::string text
            = "/Type /Action /S /Launch\n/Win <</F (" + std::string(pooled(action.text)) + ")";
        if (!pooled(action.parameters).empty())
            text += " /P (" + std::string(pooled(action.parameters)) + ")";
        return text + ">>";
    }
    case Action::Sound:
        return "/Type /Action /S /Sound /Synchronous true \n/Sound "
            + std::to_string(sounds_[size_t(action.number)]) + " 0 R";
    case Action::GoTo:
        return "/Type /Action /S /GoTo\n/D [" + std::to_string(pageObject(action.number))
            + " 0 R /FitR " + rectangleText(action.rectangle) + " ]";
    case Action::First:
        return "/Type /Action /S /Named /N /FirstPage ";
    case Action::Previous:
        return "/Type /Action /S /Named /N /PrevPage ";
    case Action::Next:
        return "/Type /Action /S /Named /N /NextPage ";
    case Action::Last:
        return "/Type /Action /S /Named /N /LastPage ";
    case Action::Back:
        return "/Type /Action /S /Named /N /GoBack";
    case Action::Forward:
        return "/Type /Action /S /Named /N /GoForward ";
    }
    return {};
}

void Compiler::document()
{
    const int firstBookmark = counter_;
    counter_ += int(bookmarks_.size());
    if (counter_ > maximumObject)
        fault("the document needs more than 29999 objects");
    writeBookmarks(firstBookmark);
    writeAnnotations();
    object(1,
        std::string("<<\n/Type /Catalog\n/Outlines 2 0 R\n/Pages 3 0 R\n")
            + (bookmarks_.empty() ? "" : "/PageMode /UseOutlines\n")
            + "/OpenAction 4 0 R\n/ViewerPreferences 5 0 R\n>>");
    // The first bookmark has no mark before it, so its parent is always the root and it can serve
    // as /First; /Last has to be looked up.
    int topLevel = 0;
    int lastTop = 0;
    for (size_t i = 0; i < bookmarks_.size(); ++i)
        if (bookmarks_[i].level == 1) {
            ++topLevel;
            lastTop = firstBookmark + int(i);
        }
    std::string outlines = "<<\n/Type /Outlines\n/Count " + std::to_string(topLevel);
    if (!bookmarks_.empty())
        outlines += "\n/First " + std::to_string(firstBookmark) + " 0 R\n/Last "
            + std::to_string(lastTop) + " 0 R";
    object(2, outlines + "\n>>");
    std::string kids;
    for (int node : nodes_)
        kids += std::to_string(node) + " 0 R ";
    object(3,
        "<<\n/Type /Pages\n/Count " + std::to_string(pagesWritten_) + "\n/Kids [" + kids + "]\n>>");
    for (size_t node = 0; node < nodes_.size(); ++node) {
        std::string pages;
        // The last node may be short: with 10 pages per node and 23 pages, node 2 gets pages 21 to
        // 23. writePage takes nodes_.back() as the parent, so nodes must be added at these same
        // page boundaries.
        const int from = int(node) * pagesPerNode + 1;
        const int to = std::min(pagesWritten_, from + pagesPerNode - 1);
        for (int page = from; page <= to; ++page)
            pages += std::to_string(pageObjects_[size_t(page)]) + " 0 R ";
        object(nodes_[node],
            "<<\n/Type /Pages\n/Parent 3 0 R\n/Count " + std::to_string(to - from + 1) + "\n/Kids ["
                + pages + "]\n>>");
    }
    // A document without pages gets no further than this, because pageObject(1) fails.
    object(4, "<<\n/S /GoTo\n/D [" + std::to_string(pageObject(1)) + " 0 R /Fit]\n>>");
    object(5, "<<\n/PageLayout /OneColumn\n>>");
    object(6, "[/PDF /Text /ImageB /ImageC /ImageI]");
    if (album()) {
        object(7, "<<\n/Producer (Zelmorand " + std::string(productVersion) + ")\n>>");
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char date[32];
        std::snprintf(date, sizeof date, "D:%04d%02d%02d%02d%02d", local.tm_year + 1900,
            local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
        object(7,
            std::string("<<\n/Producer(Zelmorand_txt2txt) /Author (Zelmorand) /Creator "
                        "(Zelmorand) /Title (Zelmorand) /Subject (Zelmorand) /CreationDate (")
                + date + ")\n>>");
    }
    // The table covers numbers that were taken but not written as well as the highest one written,
    // and entry 0 counts towards the size.
    const int size = std::max(counter_, offsets_.rbegin()->first + 1);
    const size_t xref = out_.size();
    puts("xref\n0 " + std::to_string(size) + "\n");
    // Entries are 20 bytes: ten digits, five digits, a letter and CR LF.
    out_ += "0000000000 65535 f\r\n";
    // Entries go straight into out_, because putc would add a second CR and make them 21 bytes
    // long. A number without an offset is listed as free; an object at offset 1234 gives
    // "0000001234 00000 n".
    for (int number = 1; number < size; ++number) {
        char entry[24];
        const auto found = offsets_.find(number);
        if (found == offsets_.end())
            std::snprintf(entry, sizeof entry, "0000000000 65535 f\r\n");
        else
            std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", found->second);
        out_ += entry;
    }
    last_ = '\n';
    puts("trailer\n<<\n/Size " + std::to_string(size)
        + "\n/Root 1 0 R\n/Info 7 0 R\n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
}

} // namespace zel::pdf::script
