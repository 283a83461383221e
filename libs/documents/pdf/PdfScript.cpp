#include "documents/pdf/PdfScript.h"

#include "base/SafeFile.h"
#include "base/Version.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <vector>

namespace zel::pdf {

namespace {

// Tokens of the reader: characters are 0 to 255.
constexpr int endOfScript = -1;
constexpr int openText = 256;
constexpr int closeText = 257;
constexpr int openGraphics = 258;
constexpr int closeGraphics = 259;
constexpr int openCommand = 260;
constexpr int closeCommand = 261;

constexpr int lineEnd = 10;
constexpr int formFeed = 12;

constexpr int maximumObject = 29999;
constexpr int maximumPages = 10000;
constexpr int pagesPerNode = 300;
constexpr int maximumImage = 256;
constexpr int maximumSound = 16;
constexpr int maximumBookmarks = 10000;
constexpr int maximumAnnotations = 256;
constexpr int maximumAnnotationWords = 5000;
constexpr size_t poolSize = 100000;
constexpr size_t queueSize = 1024;
constexpr size_t initialTextSize = 1024;
constexpr size_t wordSize = 256;

// The standard fonts F1 to F14, then the Chinese font F15 (objects 23 to 25).
constexpr std::array<std::string_view, 14> standardFonts{"Courier", "Courier-Bold",
    "Courier-Oblique", "Courier-BoldOblique", "Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
    "Helvetica-BoldOblique", "Symbol", "Times-Roman", "Times-Bold", "Times-Italic",
    "Times-BoldItalic", "ZapfDingbats"};
constexpr int fontDictionary = 8;
constexpr int chineseFont = 23;
constexpr int firstFreeObject = 26;

struct ScriptFault
{
    std::string message;
};

[[noreturn]] void fault(std::string message)
{
    throw ScriptFault{std::move(message)};
}

bool isOctal(int c)
{
    return c >= '0' && c <= '7';
}

// What a JPEG's frame header says of its samples.
struct JpegShape
{
    int width = 0;
    int height = 0;
    int components = 0;
    bool adobe = false; // an Adobe segment: CMYK samples are stored inverted
};

std::optional<JpegShape> jpegShape(Bytes file)
{
    auto at = [&](size_t index) { return std::to_integer<int>(file[index]); };
    if (file.size() < 4 || at(0) != 0xFF || at(1) != 0xD8)
        return std::nullopt;
    JpegShape shape;
    size_t index = 2;
    while (index + 4 <= file.size()) {
        if (at(index) != 0xFF)
            return std::nullopt;
        const int marker = at(index + 1);
        if (marker == 0xFF) {
            ++index;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            index += 2;
            continue;
        }
        const size_t length = size_t(at(index + 2) << 8 | at(index + 3));
        if (length < 2 || index + 2 + length > file.size())
            return std::nullopt;
        const size_t body = index + 4;
        if (marker == 0xEE && length >= 7 && at(body) == 'A' && at(body + 1) == 'd'
            && at(body + 2) == 'o' && at(body + 3) == 'b' && at(body + 4) == 'e')
            shape.adobe = true;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
            && marker != 0xCC;
        if (frame && length >= 8) {
            shape.height = at(body + 1) << 8 | at(body + 2);
            shape.width = at(body + 3) << 8 | at(body + 4);
            shape.components = at(body + 5);
            return shape.components == 1 || shape.components == 3 || shape.components == 4
                ? std::optional(shape)
                : std::nullopt;
        }
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt;
        index += 2 + length;
    }
    return std::nullopt;
}

// Decodes one UTF-8 letter at `at`; nullopt (and `at` unmoved) when the bytes are no letter.
std::optional<char32_t> utf8Letter(std::string_view text, size_t& at)
{
    const auto lead = uint8_t(text[at]);
    const int extra = (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0 || at + size_t(extra) >= text.size())
        return std::nullopt;
    char32_t value = lead & (0x3f >> extra);
    for (int index = 1; index <= extra; ++index) {
        const auto next = uint8_t(text[at + size_t(index)]);
        if ((next & 0xc0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (next & 0x3f);
    }
    at += size_t(extra) + 1;
    return value;
}

void appendUtf16Hex(std::string& out, char32_t letter)
{
    char digits[16];
    if (letter > 0xffff) {
        const unsigned v = unsigned(letter) - 0x10000;
        std::snprintf(digits, sizeof digits, "%04X%04X", 0xd800 + (v >> 10), 0xdc00 + (v & 0x3ff));
    } else {
        std::snprintf(digits, sizeof digits, "%04X", unsigned(letter));
    }
    out += digits;
}

// A text for a title or a note: a literal string when it is ASCII, else UTF-16 with its mark.
std::string pdfString(std::string_view escaped)
{
    bool ascii = true;
    for (char c : escaped)
        ascii = ascii && uint8_t(c) < 0x80;
    if (ascii)
        return "(" + std::string(escaped) + ")";
    std::string out = "<FEFF";
    for (size_t at = 0; at < escaped.size();) {
        if (escaped[at] == '\\' && at + 1 < escaped.size()) {
            ++at; // the pool's escapes of ( ) and backslash
        }
        if (auto letter = utf8Letter(escaped, at))
            appendUtf16Hex(out, *letter);
        else
            appendUtf16Hex(out, uint8_t(escaped[at++]));
    }
    return out + ">";
}

struct Bookmark
{
    int level;
    int page;
    size_t title; // offset in the pool
};

struct Action
{
    enum Kind
    {
        Uri = 1,
        Launch,
        Sound,
        GoTo,
        First,
        Previous,
        Next,
        Last,
        Back,
        Forward
    } kind;
    size_t text = 0; // address or program in the pool
    size_t parameters = 0; // launch parameters in the pool
    int number = 0; // the sound, or the page of a go-to
    int rectangle[4] = {};
};

struct Annotation
{
    enum Kind
    {
        Note,
        Link,
        Actions
    } kind;
    int object;
    int rectangle[4];
    int border = 0;
    int page = 0;
    size_t contents = 0;
    std::vector<Action> actions;
};

class Compiler
{
public:
    Compiler(std::string_view script, const ScriptOptions& options)
        : script_(script)
        , options_(options)
        , width_(options.pageWidth)
        , height_(options.pageHeight)
    {
        pool_.reserve(1024);
    }

    std::string run()
    {
        look_ = readByte();
        header();
        fonts();
        while (!ended_) {
            if (pagesWritten_ % pagesPerNode == 0)
                nodes_.push_back(reserve());
            pageText();
            writePage();
        }
        document();
        return std::move(out_);
    }

private:
    std::string_view script_;
    const ScriptOptions& options_;
    size_t at_ = 0;
    int current_ = 0;
    int look_ = 0;
    int previous_ = 0;
    bool inCommand_ = false;
    bool ended_ = false;

    std::string out_;
    char last_ = 0;
    std::map<int, size_t> offsets_;
    int counter_ = 1;

    int width_;
    int height_;
    int pagesWritten_ = 0;
    std::vector<int> pageObjects_{0};
    std::vector<int> nodes_;

    bool streamOpen_ = false;
    bool textOpen_ = false;
    bool stringOpen_ = false;
    bool textStateWritten_ = false;
    size_t streamStart_ = 0;
    int lengthObject_ = 0;
    std::string initialText_;
    bool haveInitialText_ = false;
    int linesPerPage_ = 0;
    int linesOnPage_ = 0;
    std::string queue_;
    std::string font_ = "/F1";
    std::string fontSize_ = "12";
    std::string wide_; // letters outside ASCII waiting to be shown in the Chinese font

    std::array<int, maximumImage + 1> images_{};
    std::array<int, maximumImage> placed_{};
    std::array<int, maximumSound + 1> sounds_{};
    size_t nextPicture_ = 0;

    std::vector<Bookmark> bookmarks_;
    std::vector<Annotation> annotations_;
    int annotationWords_ = 0;
    std::vector<size_t> pageAnnotations_;
    int pageActions_ = 0;
    std::string pool_;

    bool album() const { return options_.dialect == Dialect::Album; }

    // Output.

    void putc(char c)
    {
        if (c == '\n') {
            if (last_ == '\n')
                return;
            out_ += "\r\n";
        } else {
            out_ += c;
        }
        last_ = c;
    }
    void puts(std::string_view text)
    {
        for (char c : text)
            putc(c);
    }
    void putint(long long value) { puts(std::to_string(value)); }
    void putBytes(Bytes data)
    {
        out_.append(reinterpret_cast<const char*>(data.data()), data.size());
        last_ = 0;
    }

    int reserve()
    {
        if (counter_ > maximumObject)
            fault("the document needs more than 29999 objects");
        return counter_++;
    }
    void beginObject(int number)
    {
        if (number > maximumObject)
            fault("the document needs more than 29999 objects");
        offsets_[number] = out_.size();
        putint(number);
        puts(" 0 obj\n");
    }
    void object(int number, std::string_view body)
    {
        beginObject(number);
        puts(body);
        puts("\nendobj\n");
    }

    // Reading.

    int readByte()
    {
        while (at_ < script_.size()) {
            const auto c = uint8_t(script_[at_++]);
            if (c != 13)
                return c;
        }
        return endOfScript;
    }

    void advance()
    {
        previous_ = current_;
        current_ = look_;
        look_ = readByte();
        if (inCommand_ && current_ == '*' && previous_ != '\\') {
            for (;;) {
                const int c = look_;
                if (c == endOfScript)
                    fault("a comment is not closed");
                look_ = readByte();
                if (c == '*')
                    break;
            }
            current_ = look_;
            look_ = readByte();
        }
    }

    void dropBlank()
    {
        if (look_ == ' ' || look_ == '\n')
            advance();
    }

    int token()
    {
        // Inside a command every ">" follows a blank, which ends a word or number before it.
        if (inCommand_ && look_ == '>' && current_ != ' ') {
            current_ = ' ';
            return ' ';
        }
        advance();
        if ((current_ == ' ' || current_ == '\n') && !inCommand_
            && (look_ == '<' || look_ == '[' || look_ == '{'))
            advance();
        switch (current_) {
        case '<':
            inCommand_ = true;
            return openCommand;
        case '>':
            inCommand_ = false;
            dropBlank();
            return closeCommand;
        case ']':
            dropBlank();
            return closeText;
        case '}':
            dropBlank();
            return closeGraphics;
        case '[':
            return openText;
        case '{':
            return openGraphics;
        case '\\': {
            advance();
            if (current_ == 'f')
                return formFeed;
            if (current_ == 'n')
                return lineEnd;
            if (current_ == 'r')
                return 13;
            if (isOctal(current_)) {
                int value = current_ - '0';
                for (int digit = 1; digit < 3 && isOctal(look_); ++digit) {
                    advance();
                    value = value * 8 + (current_ - '0');
                }
                return value & 0xff;
            }
            return current_;
        }
        case endOfScript:
            ended_ = true;
            return endOfScript;
        default:
            return current_;
        }
    }

    int commandToken()
    {
        const int t = token();
        if (t == endOfScript)
            fault("the script ends inside a command");
        return t;
    }

    // A word and the token that ended it: 0 for a blank, or a bracket.
    std::pair<std::string, int> word()
    {
        int t = commandToken();
        while (t <= 32)
            t = commandToken();
        std::string text;
        while (t < 256) {
            if (t <= 32)
                return {text, 0};
            if (text.size() == wordSize)
                fault("a word is longer than 256 characters");
            text += char(t);
            t = commandToken();
        }
        return {text, t};
    }

    long long number()
    {
        int t = commandToken();
        while (t <= 32)
            t = commandToken();
        if (t >= 256)
            fault("a number is missing before a bracket");
        long long value = 0;
        while (t > 32) {
            if (t < '0' || t > '9')
                fault(std::string("a number holds '") + char(t) + "'");
            value = std::min<long long>(value * 10 + (t - '0'), 1LL << 40);
            t = commandToken();
        }
        return value;
    }

    int small(long long value, long long limit, const char* what)
    {
        if (value > limit)
            fault(std::string(what) + " is above " + std::to_string(limit));
        return int(value);
    }

    // The characters of "[...]"; with `escaped` each ( ) and backslash gets a backslash.
    std::string bracketed(bool escaped)
    {
        int t = commandToken();
        while (t != openText) {
            if (t >= 256)
                fault("a bracket stands where \"[\" is expected");
            t = commandToken();
        }
        std::string text;
        for (t = commandToken(); t != closeText; t = commandToken()) {
            if (t >= 256)
                fault("a bracket stands inside \"[...]\"");
            if (escaped && (t == '(' || t == ')' || t == '\\'))
                text += '\\';
            text += char(t);
        }
        return text;
    }

    size_t poolString(std::string_view text)
    {
        const size_t offset = pool_.size();
        if (offset + text.size() + 1 > poolSize)
            fault("the texts of the document pass 100000 characters");
        pool_ += text;
        pool_ += '\0';
        return offset;
    }
    size_t poolEscaped(std::string_view text)
    {
        std::string escaped;
        for (char c : text) {
            if (c == '(' || c == ')' || c == '\\')
                escaped += '\\';
            escaped += c;
        }
        return poolString(escaped);
    }
    std::string_view pooled(size_t offset) const { return pool_.c_str() + offset; }

    // Page content.

    void openStream()
    {
        if (streamOpen_)
            return;
        const int content = reserve();
        lengthObject_ = reserve();
        beginObject(content);
        puts("<< /Length ");
        putint(lengthObject_);
        puts(" 0 R >>\nstream\n");
        streamStart_ = out_.size();
        streamOpen_ = true;
        textStateWritten_ = false;
    }

    void openTextObject()
    {
        openStream();
        if (textOpen_)
            return;
        puts("BT\n");
        textOpen_ = true;
        if (!textStateWritten_) {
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

    void openString()
    {
        openTextObject();
        if (!stringOpen_) {
            putc('(');
            stringOpen_ = true;
        }
    }

    void closeString()
    {
        flushWide();
        if (stringOpen_) {
            puts(") Tj ");
            stringOpen_ = false;
        }
    }

    // The last "/Fn size Tf" of some text operators names the font that text shows in.
    void noteFont(std::string_view operators)
    {
        std::vector<std::string_view> words;
        for (size_t at = 0; at < operators.size();) {
            const size_t start = operators.find_first_not_of(" \t\r\n", at);
            if (start == std::string_view::npos)
                break;
            const size_t end
                = std::min(operators.find_first_of(" \t\r\n", start), operators.size());
            words.push_back(operators.substr(start, end - start));
            at = end;
        }
        for (size_t index = 2; index < words.size(); ++index)
            if (words[index] == "Tf" && words[index - 2].starts_with("/")) {
                font_ = words[index - 2];
                fontSize_ = words[index - 1];
            }
    }

    // Writes the waiting letters outside ASCII in the Chinese font, and goes back to the font of
    // the text. Bytes that are no UTF-8 letter are shown as they are, in the text's font.
    void flushWide()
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
            if (auto letter = utf8Letter(run, at)) {
                appendUtf16Hex(hex, *letter);
                continue;
            }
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

    void character(int t)
    {
        openTextObject();
        if (t >= 0x80) {
            wide_ += char(t);
            return;
        }
        flushWide();
        openString();
        if (t == '(' || t == ')' || t == '\\') {
            putc('\\');
            putc(char(t));
        } else if (t < 32 && t != '\t') {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", unsigned(t));
            puts(octal);
        } else {
            putc(char(t));
        }
    }

    // Reads one page of the script; false when the script ended.
    void pageText()
    {
        linesOnPage_ = 0;
        for (;;) {
            const int t = token();
            switch (t) {
            case endOfScript:
                return;
            case formFeed:
                return;
            case lineEnd: {
                closeString();
                openTextObject();
                puts("T*\n");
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

    void graphics()
    {
        std::string group;
        for (int t = token(); t != closeGraphics; t = token()) {
            if (t == endOfScript)
                fault("the script ends inside \"{...}\"");
            group += t >= 256 ? "[]{}<>"[t - 256] : char(t);
        }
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

    // In an album, the first two numbers after "q" that are not 0 state the size of the last
    // picture defined: they are replaced by that picture's real size.
    std::string withPictureSize(const std::string& group) const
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

    void endPage()
    {
        closeString();
        openStream();
        if (textOpen_)
            puts("\nET\n");
        puts(queue_);
        queue_.clear();
        const size_t length = out_.size() - streamStart_;
        puts("endstream\nendobj\n");
        object(lengthObject_, std::to_string(length));
        streamOpen_ = false;
        textOpen_ = false;
    }

    void writePage()
    {
        endPage();
        if (pagesWritten_ >= maximumPages)
            fault("the document has more than 10000 pages");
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

    // Commands.

    bool contentBegun() const { return streamOpen_; }

    void command()
    {
        for (;;) {
            auto [keyword, end] = word();
            if (keyword.empty()) {
                if (end == closeCommand)
                    return;
                fault("a bracket stands where a command is expected");
            }
            if (end != 0)
                fault("the command \"" + keyword + "\" has no arguments");
            if (keyword == "jpg")
                jpegCommand();
            else if (keyword == "gif" && !album())
                gifCommand();
            else if (keyword == "sound" && !album())
                soundCommand();
            else if (keyword == "paper")
                paperCommand();
            else if (keyword == "inittext")
                initialTextCommand();
            else if (keyword == "lines")
                linesPerPage_ = small(number(), 100000, "the lines a page");
            else if (keyword == "pict")
                pictureCommand();
            else if (keyword == "outline")
                bookmarkCommand();
            else if (keyword == "text")
                noteCommand();
            else if (keyword == "link")
                linkCommand();
            else if (keyword == "action")
                actionCommand();
            else
                fault("\"" + keyword + "\" is no command");
        }
    }

    void beforeContent(const char* what)
    {
        if (contentBegun())
            fault(std::string(what) + " is defined after the page's content began");
    }

    // A file that a text names: it must lie inside the script's folder.
    ByteBuffer embeddedFile(const std::string& name)
    {
        if (options_.folder.empty())
            fault("the script names the file " + name + " but has no folder");
        std::error_code error;
        fs::path folder = fs::weakly_canonical(options_.folder, error);
        if (folder.filename().empty())
            folder = folder.parent_path();
        const fs::path wanted = fs::path(name).is_absolute() ? fs::path(name) : folder / name;
        const fs::path real = fs::weakly_canonical(wanted, error);
        auto inside = [&] {
            auto f = folder.begin();
            auto r = real.begin();
            for (; f != folder.end(); ++f, ++r)
                if (r == real.end() || *f != *r)
                    return false;
            return r != real.end();
        };
        if (error || !inside())
            fault("the file " + name + " lies outside the script's folder");
        auto bytes = readFile(real, uint64_t(1) << 31);
        if (!bytes)
            fault("the file " + name + " cannot be read: " + bytes.message());
        return std::move(*bytes);
    }

    void imageObject(int n, int width, int height, std::string_view rest, Bytes data)
    {
        images_[size_t(n)] = reserve();
        const int length = reserve();
        beginObject(images_[size_t(n)]);
        puts("<< /Type /XObject /Subtype /Image /Name /Im" + std::to_string(n) + " /Width "
            + std::to_string(width) + " /Height " + std::to_string(height) + "\n");
        puts(rest);
        puts(" /Length " + std::to_string(length));
        puts(" 0 R");
        streamBody(length, data);
    }

    // The rest of an object after its dictionary's entries: its data and its length object.
    void streamBody(int length, Bytes data)
    {
        puts(" >>\nstream\n");
        putBytes(data);
        puts("\nendstream\nendobj\n");
        object(length, std::to_string(data.size()));
    }

    void jpegCommand()
    {
        beforeContent("a picture");
        const int n = small(number(), maximumImage, "a picture's number");
        number();
        number();
        ByteBuffer data;
        if (album()) {
            albumName();
            if (nextPicture_ >= options_.pictures.size())
                fault("the album has no picture for this \"jpg\" command");
            auto bytes = readFile(options_.pictures[nextPicture_++].path, uint64_t(1) << 31);
            if (!bytes)
                fault("a picture of the album cannot be read: " + bytes.message());
            data = std::move(*bytes);
        } else {
            auto [name, end] = word();
            if (name.empty() || end != 0)
                fault("the \"jpg\" command names no file");
            data = embeddedFile(name);
        }
        const auto shape = jpegShape(asBytes(data));
        if (!shape)
            fault("a picture of the script is not a JPEG file");
        std::string space = "/DeviceRGB";
        if (shape->components == 1)
            space = "/DeviceGray";
        else if (shape->components == 4)
            space = shape->adobe ? "/DeviceCMYK /Decode [1 0 1 0 1 0 1 0]" : "/DeviceCMYK";
        imageObject(n, shape->width, shape->height,
            "/BitsPerComponent 8 /ColorSpace " + space + " /Filter /DCTDecode", asBytes(data));
    }

    // The album's picture name, read up to "|" without escapes; only the table's file is used.
    void albumName()
    {
        for (;;) {
            advance();
            if (current_ == endOfScript)
                fault("the script ends inside a command");
            if (current_ == '|')
                return;
            if (current_ == '>' || current_ == '<')
                fault("a picture's name is not ended by \"|\"");
        }
    }

    void gifCommand()
    {
        beforeContent("a picture");
        const int n = small(number(), maximumImage, "a picture's number");
        const int width = small(number(), 1 << 20, "a width");
        const int height = small(number(), 1 << 20, "a height");
        auto [name, end] = word();
        if (name.empty() || end != 0)
            fault("the \"gif\" command names no file");
        const ByteBuffer file = embeddedFile(name);
        std::string palette;
        int highest = 0;
        const std::string codes = repackGif(asBytes(file), palette, highest);
        imageObject(n, width, height,
            "/BitsPerComponent 8  /Filter /LZWDecode /DecodeParms <</EarlyChange 0>>\n"
            "/ColorSpace [/Indexed /DeviceRGB "
                + std::to_string(highest) + " <" + palette + ">]",
            asBytes(codes));
    }

    // The GIF's codes, read least significant bit first, written again most significant first.
    static std::string repackGif(Bytes file, std::string& palette, int& highest)
    {
        auto at = [&](size_t index) {
            if (index >= file.size())
                fault("the GIF file ends early");
            return std::to_integer<int>(file[index]);
        };
        if (file.size() < 13 || at(0) != 'G' || at(1) != 'I' || at(2) != 'F')
            fault("a picture of the script is not a GIF file");
        const int flags = at(10);
        if ((flags & 0x80) == 0)
            fault("the GIF file has no global palette");
        const size_t entries = size_t(1) << ((flags & 7) + 1);
        highest = int(entries) - 1;
        char hex[4];
        for (size_t index = 0; index < entries * 3; ++index) {
            std::snprintf(hex, sizeof hex, "%02X", unsigned(at(13 + index)));
            palette += hex;
        }
        size_t index = 13 + entries * 3;
        if (at(index) != ',')
            fault("the GIF file holds a block before its picture");
        if ((at(index + 9) & 0xC0) != 0)
            fault("the GIF picture is interlaced or has its own palette");
        if (at(index + 10) != 8)
            fault("the GIF picture's code size is not 8");
        index += 11;
        std::string data;
        for (int length = at(index++); length != 0; length = at(index++)) {
            for (int byte = 0; byte < length; ++byte)
                data += char(at(index + size_t(byte)));
            index += size_t(length);
        }
        std::string out;
        uint32_t inBits = 0, outBits = 0;
        int inCount = 0, outCount = 0;
        size_t read = 0;
        int width = 9;
        int next = 257;
        for (;;) {
            while (inCount < width) {
                if (read >= data.size())
                    fault("the GIF picture's codes end before their end code");
                inBits |= uint32_t(uint8_t(data[read++])) << inCount;
                inCount += 8;
            }
            const int code = int(inBits & ((1u << width) - 1));
            inBits >>= width;
            inCount -= width;
            outBits = (outBits << width) | uint32_t(code);
            outCount += width;
            while (outCount >= 8) {
                out += char((outBits >> (outCount - 8)) & 0xff);
                outCount -= 8;
            }
            if (code == 257)
                break;
            if (code == 256) {
                next = 257;
                width = 9;
            } else if (next < 4096) {
                ++next;
            }
            // Codes never grow past 12 bits: a full table keeps its width until a clear code.
            if (next == (1 << width) && width < 12)
                ++width;
        }
        if (outCount > 0)
            out += char((outBits << (8 - outCount)) & 0xff);
        if (read < data.size() && (data.size() - read) > 1)
            fault("the GIF picture holds data after its end code");
        return out;
    }

    void soundCommand()
    {
        beforeContent("a sound");
        const int n = small(number(), maximumSound, "a sound's number");
        const long long rate = number();
        const long long channels = number();
        const long long bits = number();
        auto [encoding, end] = word();
        if (encoding.empty() || end != 0)
            fault("the \"sound\" command names no encoding");
        auto [name, nameEnd] = word();
        if (name.empty() || nameEnd != 0)
            fault("the \"sound\" command names no file");
        const ByteBuffer data = embeddedFile(name);
        sounds_[size_t(n)] = reserve();
        const int length = reserve();
        beginObject(sounds_[size_t(n)]);
        puts("<< /Type /Sound /R " + std::to_string(rate) + " /C " + std::to_string(channels)
            + " /B " + std::to_string(bits) + " /E /" + encoding + " /Length "
            + std::to_string(length) + " 0 R");
        streamBody(length, asBytes(data));
    }

    void paperCommand()
    {
        const int width = small(number(), 14400, "a page width");
        const int height = small(number(), 14400, "a page height");
        if (pagesWritten_ > 0 || contentBegun())
            fault("the paper is set after the first page began");
        width_ = width;
        height_ = height;
    }

    void initialTextCommand()
    {
        std::string operators = bracketed(false);
        if (operators.size() > initialTextSize)
            fault("the initial text state passes 1024 characters");
        initialText_ = operators + "\n";
        haveInitialText_ = true;
    }

    void pictureCommand()
    {
        const int n = small(number(), maximumImage - 1, "a picture's number");
        if (images_[size_t(n)] == 0)
            fault("picture " + std::to_string(n) + " is placed before it is defined");
        placed_[size_t(n)] = images_[size_t(n)];
    }

    void bookmarkCommand()
    {
        const long long level = number();
        if (level < 1 || level > 9)
            fault("a bookmark's level is not 1 to 9");
        const size_t title = poolString(bracketed(true));
        const int page = pagesWritten_ + 1;
        int from = bookmarks_.empty() ? 1 : bookmarks_.back().level + 1;
        for (; from < level; ++from)
            addBookmark(from, page, title);
        addBookmark(int(level), page, title);
    }

    void addBookmark(int level, int page, size_t title)
    {
        if (bookmarks_.size() >= maximumBookmarks)
            fault("the document has more than 10000 bookmarks");
        bookmarks_.push_back({level, page, title});
    }

    // x, y, width and height of an annotation, as x1 y1 x2 y2.
    void rectangle(int (&box)[4])
    {
        const int x = small(number(), 1 << 20, "a position");
        const int y = small(number(), 1 << 20, "a position");
        box[0] = x;
        box[1] = y;
        box[2] = x + small(number(), 1 << 20, "a width");
        box[3] = y + small(number(), 1 << 20, "a height");
    }

    Annotation& newAnnotation(Annotation::Kind kind, int words)
    {
        if (!contentBegun())
            fault("an annotation comes before the page's content");
        if (annotations_.size() >= maximumAnnotations)
            fault("the document has more than 256 annotations");
        annotationWords_ += words;
        if (annotationWords_ > maximumAnnotationWords)
            fault("the annotations of the document are too many");
        Annotation made{kind, 0, {}, 0, 0, 0, {}};
        pageAnnotations_.push_back(annotations_.size());
        made.object = lengthObject_ + 2 + int(pageAnnotations_.size()) + pageActions_;
        annotations_.push_back(std::move(made));
        return annotations_.back();
    }

    void noteCommand()
    {
        Annotation& note = newAnnotation(Annotation::Note, 7);
        rectangle(note.rectangle);
        note.contents = poolString(bracketed(true));
    }

    void linkCommand()
    {
        Annotation& link = newAnnotation(Annotation::Link, 8);
        rectangle(link.rectangle);
        link.border = small(number(), 1000, "a border width");
        link.page = small(number(), 9999, "a page number");
    }

    void actionCommand()
    {
        const size_t index = annotations_.size();
        newAnnotation(Annotation::Actions, 9);
        rectangle(annotations_[index].rectangle);
        annotations_[index].border = small(number(), 1000, "a border width");
        int t = commandToken();
        while (t != openCommand) {
            if (t >= 256)
                fault("an action list does not begin with \"<\"");
            t = commandToken();
        }
        std::vector<Action> actions;
        for (;;) {
            auto [name, end] = word();
            if (name.empty()) {
                if (end == closeCommand)
                    break;
                fault("a bracket stands inside an action list");
            }
            Action action{Action::Uri, 0, 0, 0, {}};
            if (name == "url" || name == "exec") {
                auto [text, textEnd] = word();
                if (text.empty() || textEnd != 0)
                    fault("the action \"" + name + "\" names nothing");
                action.kind = name == "url" ? Action::Uri : Action::Launch;
                action.text = poolEscaped(text);
                if (action.kind == Action::Launch)
                    action.parameters = poolString(bracketed(true));
            } else if (name == "sound" && !album()) {
                action.kind = Action::Sound;
                action.number = small(number(), maximumSound, "a sound's number");
                if (sounds_[size_t(action.number)] == 0)
                    fault("sound " + std::to_string(action.number) + " is not defined");
            } else if (name == "goto") {
                action.kind = Action::GoTo;
                action.number = small(number(), 9999, "a page number");
                rectangle(action.rectangle);
            } else if (name == "first" || name == "prev" || name == "next" || name == "last"
                || name == "back" || name == "forward") {
                static const std::map<std::string, Action::Kind> named{{"first", Action::First},
                    {"prev", Action::Previous}, {"next", Action::Next}, {"last", Action::Last},
                    {"back", Action::Back}, {"forward", Action::Forward}};
                action.kind = named.at(name);
                if (end == closeCommand) {
                    actions.push_back(action);
                    break;
                }
            } else {
                fault("\"" + name + "\" is no action");
            }
            actions.push_back(action);
            annotationWords_ += action.kind == Action::GoTo ? 6
                : action.kind == Action::Sound              ? 2
                                                            : 1;
        }
        if (actions.empty())
            fault("an action list holds no action");
        if (annotationWords_ > maximumAnnotationWords)
            fault("the annotations of the document are too many");
        pageActions_ += int(actions.size());
        annotations_[index].actions = std::move(actions);
    }

    // The document's own objects.

    void header()
    {
        puts("%PDF-1.2\n%");
        putBytes(asBytes("\x88\x89\x8a"));
        if (album())
            puts(" This is a binary file. Don't edit.\n%created by Zelmorand v "
                + std::string(productVersion) + "\n");
        else
            puts("\n\t%created by Zelmorand\n");
    }

    void fonts()
    {
        counter_ = fontDictionary;
        std::string dictionary = "<<\n";
        for (size_t index = 0; index <= standardFonts.size(); ++index)
            dictionary += "/F" + std::to_string(index + 1) + " "
                + std::to_string(fontDictionary + 1 + int(index)) + " 0 R\n";
        dictionary += ">>";
        object(fontDictionary, dictionary);
        for (size_t index = 0; index < standardFonts.size(); ++index) {
            const std::string_view name = standardFonts[index];
            std::string body = "<<\n/Type /Font\n/Subtype /Type1\n/Name /F"
                + std::to_string(index + 1) + "\n/BaseFont /" + std::string(name) + "\n";
            if (name != "Symbol" && name != "ZapfDingbats")
                body += "/Encoding /WinAnsiEncoding\n";
            object(fontDictionary + 1 + int(index), body + ">>");
        }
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

    int pageObject(int page) const
    {
        if (page < 1 || page > pagesWritten_)
            fault("page " + std::to_string(page) + " does not exist");
        return pageObjects_[size_t(page)];
    }

    void writeBookmarks(int first)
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
                + std::to_string(pageObject(mark.page)) + " 0 R /XYZ null "
                + std::to_string(height_) + " null]\n/Title " + pdfString(pooled(mark.title))
                + "\n");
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

    std::string rectangleText(const int (&box)[4]) const
    {
        return std::to_string(box[0]) + " " + std::to_string(box[1]) + " " + std::to_string(box[2])
            + " " + std::to_string(box[3]);
    }

    void writeAnnotations()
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

    std::string actionText(const Action& action) const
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

    void document()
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
            "<<\n/Type /Pages\n/Count " + std::to_string(pagesWritten_) + "\n/Kids [" + kids
                + "]\n>>");
        for (size_t node = 0; node < nodes_.size(); ++node) {
            std::string pages;
            const int from = int(node) * pagesPerNode + 1;
            const int to = std::min(pagesWritten_, from + pagesPerNode - 1);
            for (int page = from; page <= to; ++page)
                pages += std::to_string(pageObjects_[size_t(page)]) + " 0 R ";
            object(nodes_[node],
                "<<\n/Type /Pages\n/Parent 3 0 R\n/Count " + std::to_string(to - from + 1)
                    + "\n/Kids [" + pages + "]\n>>");
        }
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
        const int size = std::max(counter_, offsets_.rbegin()->first + 1);
        const size_t xref = out_.size();
        puts("xref\n0 " + std::to_string(size) + "\n");
        // Entries are 20 bytes: ten digits, five digits, a letter and CR LF.
        out_ += "0000000000 65535 f\r\n";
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
};

} // namespace

Result<ByteBuffer> compileScript(std::string_view script, const ScriptOptions& options)
{
    if (options.pageWidth <= 0 || options.pageHeight <= 0)
        return fail("the page has no size");
    try {
        Compiler compiler(script, options);
        const std::string pdf = compiler.run();
        return toBuffer(pdf);
    } catch (const ScriptFault& broken) {
        return fail(broken.message);
    }
}

std::string scriptText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == '\f')
            c = ' ';
        if (c == '[' || c == ']' || c == '{' || c == '}' || c == '<' || c == '>' || c == '\\'
            || c == '*')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace zel::pdf
