/*
 * Turns the script's text and graphics into page content streams. pageText reads tokens until a
 * page is full or ends, and the open functions start the stream, the text object and the string
 * only when something needs them. Wide letters wait in wide_ and graphics that come after text
 * wait in queue_. writePage closes all this through endPage, then writes the page and its
 * resources under numbers that follow directly from lengthObject_.
 */
#include "documents/pdf/PdfStrings.h"
#include "documents/pdf/ScriptCompiler.h"

#include <algorithm>
#include <cstdio>

namespace zel::pdf::script {

void Compiler::openStream()
{
    if (streamOpen_)
        return;
    // The content and its length take neighbouring numbers, and writePage relies on that. The
    // length is an object of its own because it is known only in endPage.
    const int content = reserve();
    lengthObject_ = reserve();
    beginObject(content);
    puts("<< /Length ");
    putint(lengthObject_);
    puts(" 0 R >>\nstream\n");
    streamStart_ = out_.size();
    streamOpen_ = true;
    // A page starts with a fresh graphics state in PDF, so the font and position must be written
    // again.
    textStateWritten_ = false;
}

void Compiler::openTextObject()
{
    openStream();
    if (textOpen_)
        return;
    puts("BT\n");
    textOpen_ = true;
    if (!textStateWritten_) {
        // The default is built once and then kept for later pages. For a height of 842 the first
        // line stands at 811; 12 TL sets the step that T* uses.
        if (!haveInitialText_) {
            initialText_ = "/F1 12 Tf 25 " + std::to_string(height_ - 31) + " Td 12 TL\n";
            haveInitialText_ = true;
        }
        // Each page's text begins in the font of the initial text state.
        font_ = "/F1";
        fontSize_ = "12";
        noteFont(initialText_);
        puts(initialText_);
        textStateWritten_ = true;
    }
}

void Compiler::openString()
{
    openTextObject();
    if (!stringOpen_) {
        putc('(');
        stringOpen_ = true;
    }
}

void Compiler::closeString()
{
    // Waiting wide letters must come out first, or they would land after text that follows them.
    flushWide();
    if (stringOpen_) {
        puts(") Tj ");
        stringOpen_ = false;
    }
}

// Remembers the last font chosen, so that flushWide can return to it after a run in /F15. The
// operators "/F2 10 Tf" set font_ to /F2 and fontSize_ to 10; operators without Tf change nothing.
void Compiler::noteFont(std::string_view operators)
{
    std::vector<std::string_view> words;
    for (size_t at = 0; at < operators.size();) {
        const size_t start = operators.find_first_not_of(" \t\r\n", at);
        if (start == std::string_view::npos)
            break;
        const size_t end = std::min(operators.find_first_of(" \t\r\n", start), operators.size());
        words.push_back(operators.substr(start, end - start));
        at = end;
    }
    for (size_t index = 2; index < words.size(); ++index)
        if (words[index] == "Tf" && words[index - 2].starts_with("/")) {
            font_ = words[index - 2];
            fontSize_ = words[index - 1];
        }
}

void Compiler::flushWide()
{
    if (wide_.empty())
        return;
    std::string run = std::move(wide_);
    wide_.clear();
    std::string hex;
    auto showHex = [&] {
        if (hex.empty())
            return;
        if (stringOpen_) {
            puts(") Tj ");
            stringOpen_ = false;
        }
        puts("/F15 " + fontSize_ + " Tf <" + hex + "> Tj " + font_ + " " + fontSize_ + " Tf ");
        hex.clear();
    };
    for (size_t at = 0; at < run.size();) {
        // utf8Letter moves at past the letter it reads. At size 12 in /F1, the letter U+6587
        // becomes "/F15 12 Tf <6587> Tj /F1 12 Tf".
        if (auto letter = utf8Letter(run, at)) {
            appendUtf16Hex(hex, *letter);
            continue;
        }
        // A byte that is no part of a letter is shown in the current font as an octal escape, E9
        // as \351. The hex so far goes out first to keep the order.
        showHex();
        if (!stringOpen_) {
            putc('(');
            stringOpen_ = true;
        }
        char octal[8];
        std::snprintf(octal, sizeof octal, "\\%03o", unsigned(uint8_t(run[at++])));
        puts(octal);
    }
    showHex();
}

void Compiler::character(int t)
{
    openTextObject();
    // The bytes of a letter arrive one at a time, so they are gathered until an ASCII character or
    // the end of the string shows the run is complete.
    if (t >= 0x80) {
        wide_ += char(t);
        column_ += (t & 0xC0) != 0x80; // a letter counts once, however many bytes it takes
        return;
    }
    flushWide();
    openString();
    // At column 3 this writes five spaces, and at column 8 a full eight, since at least one is
    // always written.
    if (t == '\t') {
        // A tab goes on to the next stop of eight columns: Courier has no picture for it.
        do
            putc(' ');
        while (++column_ % 8 != 0);
        return;
    }
    ++column_;
    if (t == '(' || t == ')' || t == '\\') {
        putc('\\');
        putc(char(t));
    } else if (t < 32) {
        // Control codes need the escape because putc would turn a line feed into CR LF or drop it.
        char octal[8];
        std::snprintf(octal, sizeof octal, "\\%03o", unsigned(t));
        puts(octal);
    } else {
        putc(char(t));
    }
}

void Compiler::pageText()
{
    linesOnPage_ = 0;
    column_ = 0;
    for (;;) {
        const int t = token();
        switch (t) {
        case endOfScript:
            return;
        case formFeed:
            return;
        case lineEnd: {
            column_ = 0;
            closeString();
            openTextObject();
            puts("T*\n");
            // Without a set number of lines, a height of 842 gives (842 - 50) / 12 = 66.
            const int perPage = linesPerPage_ > 0 ? linesPerPage_ : (height_ - 50) / 12;
            if (++linesOnPage_ >= perPage)
                return;
            break;
        }
        case openText: {
            closeString();
            openTextObject();
            std::string operators;
            for (int inner = token(); inner != closeText; inner = token()) {
                if (inner == endOfScript)
                    fault("the script ends inside \"[...]\"");
                // The bracket tokens must be numbered from 256 in the order of this string.
                operators += inner >= 256 ? "[]{}<>"[inner - 256] : char(inner);
            }
            puts(operators);
            putc('\n');
            noteFont(operators);
            break;
        }
        case openGraphics:
            graphics();
            break;
        case openCommand:
            command();
            break;
        case closeText:
            character(']');
            break;
        case closeGraphics:
            character('}');
            break;
        case closeCommand:
            character('>');
            break;
        default:
            character(t);
        }
    }
}

void Compiler::graphics()
{
    std::string group;
    for (int t = token(); t != closeGraphics; t = token()) {
        if (t == endOfScript)
            fault("the script ends inside \"{...}\"");
        group += t >= 256 ? "[]{}<>"[t - 256] : char(t);
    }
    // Paths may not be drawn inside a PDF text object, so these operators wait until endPage has
    // written ET. They are therefore painted over the text, while graphics that come before it lie
    // beneath.
    if (textOpen_) {
        if (queue_.size() + group.size() + 1 > queueSize)
            fault("the graphics after the text of a page pass 1024 characters");
        queue_ += group;
        queue_ += '\n';
        return;
    }
    openStream();
    if (album())
        group = withPictureSize(group);
    puts(group);
    putc('\n');
}

// Replaces the first two nonzero whole numbers after the first q by the width and height of the
// picture. For 400 by 300, "q 595 0 0 842 0 0 cm" becomes "q 400 0 0 300 0 0 cm". nextPicture_
// counts from 1, and a group without a picture or a q stays as it is.
std::string Compiler::withPictureSize(const std::string& group) const
{
    if (nextPicture_ == 0 || nextPicture_ > options_.pictures.size())
        return group;
    const AlbumPicture& picture = options_.pictures[nextPicture_ - 1];
    const size_t q = group.find('q');
    if (q == std::string::npos)
        return group;
    std::string out = group.substr(0, q + 1);
    int replaced = 0;
    for (size_t at = q + 1; at < group.size();) {
        const size_t start = group.find_first_not_of(" \t\n", at);
        out += group.substr(at, std::min(start, group.size()) - at);
        if (start == std::string::npos)
            break;
        size_t end = group.find_first_of(" \t\n", start);
        if (end == std::string::npos)
            end = group.size();
        const std::string word = group.substr(start, end - start);
        const bool digits = word.find_first_not_of("0123456789") == std::string::npos;
        if (replaced < 2 && digits && word != "0")
            out += std::to_string(replaced++ == 0 ? picture.width : picture.height);
        else
            out += word;
        at = end;
    }
    return out;
}

void Compiler::endPage()
{
    closeString();
    openStream();
    if (textOpen_)
        puts("\nET\n");
    puts(queue_);
    queue_.clear();
    // Measured before endstream is written, so that only the content counts.
    const size_t length = out_.size() - streamStart_;
    puts("endstream\nendobj\n");
    object(lengthObject_, std::to_string(length));
    streamOpen_ = false;
    textOpen_ = false;
}

void Compiler::writePage()
{
    endPage();
    if (pagesWritten_ >= maximumPages)
        fault("the document has more than 10000 pages");
    // With content 30 and length 31, the page is 32, its resources 33, and its annotations and
    // actions start at 34. endPage must run first, as it opens a stream for an empty page and so
    // sets lengthObject_.
    const int page = lengthObject_ + 1;
    const int resources = page + 1;
    ++pagesWritten_;
    pageObjects_.push_back(page);
    counter_ = resources + 1;
    beginObject(page);
    puts("<<\n/Type /Page\n/Parent ");
    putint(nodes_.back());
    puts(" 0 R\n/Resources ");
    putint(resources);
    puts(" 0 R\n/MediaBox [0 0 ");
    putint(width_);
    putc(' ');
    putint(height_);
    puts("]\n/Contents ");
    putint(page - 2);
    puts(" 0 R\n");
    if (!pageAnnotations_.empty()) {
        puts("/Annots [");
        for (size_t index : pageAnnotations_) {
            putint(annotations_[index].object);
            puts(" 0 R ");
        }
        puts("]\n");
    }
    puts(">>\nendobj\n");
    beginObject(resources);
    puts("<<\n/Font 8 0 R\n/ProcSet 6 0 R\n");
    bool any = false;
    // A slot holds the object number of a picture used on this page, or 0; the slots are cleared
    // afterwards for the next page.
    for (size_t n = 0; n < placed_.size(); ++n) {
        if (placed_[n] == 0)
            continue;
        if (!any)
            puts("/XObject << ");
        any = true;
        puts("/Im" + std::to_string(n) + " " + std::to_string(placed_[n]) + " 0 R ");
    }
    if (any)
        puts(">>\n");
    puts(">>\nendobj\n");
    placed_.fill(0);
    counter_ = resources + 1 + int(pageAnnotations_.size()) + pageActions_;
    if (counter_ > maximumObject)
        fault("the document needs more than 29999 objects");
    pageAnnotations_.clear();
    pageActions_ = 0;
}

} // namespace zel::pdf::script
