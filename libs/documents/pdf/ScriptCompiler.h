// The compiler of the command script: one pass that reads the script and writes the document as
// it goes. It is one class in files of one idea each, named at each group of members below. A
// fault of the script is thrown as a ScriptFault, which ends the compiling; compileScript turns it
// into an error.
#pragma once

#include "documents/pdf/PdfScript.h"

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zel::pdf::script {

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

[[noreturn]] inline void fault(std::string message)
{
    throw ScriptFault{std::move(message)};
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
    int column_ = 0; // characters shown on the line so far, for the tab stops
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

    // The bytes written, and numbered objects (ScriptOutput.cpp).

    void putc(char c);
    void puts(std::string_view text);
    void putint(long long value) { puts(std::to_string(value)); }
    void putBytes(Bytes data);
    int reserve();
    void beginObject(int number);
    void object(int number, std::string_view body);

    // Reading the script: bytes, tokens, words and numbers (ScriptReading.cpp).

    // The next byte of the script, carriage returns left out.
    int readByte();

    // Moves one character on; inside a command a comment "*...*" is passed over whole.
    void advance();

    // Passes over one blank or line end after a closing bracket.
    void dropBlank();

    // The next token: a character (escapes such as "\n" and octal codes resolved), a bracket,
    // or the end of the script.
    int token();

    // A token inside a command, where the script may not end.
    int commandToken();

    // A word and the token that ended it: 0 for a blank, or a bracket.
    std::pair<std::string, int> word();

    long long number();
    // `value`, which a fault names as `what` when it is above `limit`.
    int atMost(long long value, long long limit, const char* what);

    // The characters of "[...]"; with `escaped` each ( ) and backslash gets a backslash.
    std::string bracketed(bool escaped);

    size_t poolString(std::string_view text);
    size_t poolEscaped(std::string_view text);
    std::string_view pooled(size_t offset) const { return pool_.c_str() + offset; }

    // The content of a page: its text and graphics operators (ScriptPages.cpp).

    void openStream();
    void openTextObject();
    void openString();
    void closeString();

    // The last "/Fn size Tf" of some text operators names the font that text shows in.
    void noteFont(std::string_view operators);

    // Writes the waiting letters outside ASCII in the Chinese font, and goes back to the font of
    // the text. Bytes that are no UTF-8 letter are shown as they are, in the text's font.
    void flushWide();

    void character(int t);

    // Reads one page of the script, up to a form feed or the script's end.
    void pageText();

    void graphics();

    // In an album, the first two numbers after "q" that are not 0 state the size of the last
    // picture defined: they are replaced by that picture's real size.
    std::string withPictureSize(const std::string& group) const;

    void endPage();
    void writePage();

    // The commands in "<...>" (ScriptCommands.cpp).

    bool contentBegun() const { return streamOpen_; }

    void command();
    void beforeContent(const char* what);

    // A file that a text names: it must lie inside the script's folder.
    ByteBuffer embeddedFile(const std::string& name);

    void imageObject(int n, int width, int height, std::string_view rest, Bytes data);

    // The rest of an object after its dictionary's entries: its data and its length object.
    void streamBody(int length, Bytes data);

    void jpegCommand();

    // The album's picture name, read up to "|" without escapes; only the table's file is used.
    void albumName();

    void gifCommand();

    // The GIF's codes, read least significant bit first, written again most significant first.
    static std::string repackGif(Bytes file, std::string& palette, int& highest);

    void soundCommand();
    void paperCommand();
    void initialTextCommand();
    void pictureCommand();
    void bookmarkCommand();
    void addBookmark(int level, int page, size_t title);

    // x, y, width and height of an annotation, as x1 y1 x2 y2.
    void rectangle(int (&box)[4]);

    Annotation& newAnnotation(Annotation::Kind kind, int words);
    void noteCommand();
    void linkCommand();
    void actionCommand();

    // The document's own objects: fonts, page tree, outline, annotations and the cross-reference
    // table (ScriptDocument.cpp).

    void header();
    void fonts();
    int pageObject(int page) const;
    void writeBookmarks(int first);
    std::string rectangleText(const int (&box)[4]) const;
    void writeAnnotations();
    std::string actionText(const Action& action) const;
    void document();
};

} // namespace zel::pdf::script
