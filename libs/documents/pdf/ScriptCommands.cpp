#include "documents/pdf/JpegShape.h"
#include "documents/pdf/ScriptCompiler.h"

#include "base/SafeFile.h"

#include <cstdio>

namespace zel::pdf::script {

void Compiler::command()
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
            linesPerPage_ = atMost(number(), 100000, "the lines a page");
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

void Compiler::beforeContent(const char* what)
{
    if (contentBegun())
        fault(std::string(what) + " is defined after the page's content began");
}

ByteBuffer Compiler::embeddedFile(const std::string& name)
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

void Compiler::imageObject(int n, int width, int height, std::string_view rest, Bytes data)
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

void Compiler::streamBody(int length, Bytes data)
{
    puts(" >>\nstream\n");
    putBytes(data);
    puts("\nendstream\nendobj\n");
    object(length, std::to_string(data.size()));
}

void Compiler::jpegCommand()
{
    beforeContent("a picture");
    const int n = atMost(number(), maximumImage, "a picture's number");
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

void Compiler::albumName()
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

void Compiler::gifCommand()
{
    beforeContent("a picture");
    const int n = atMost(number(), maximumImage, "a picture's number");
    const int width = atMost(number(), 1 << 20, "a width");
    const int height = atMost(number(), 1 << 20, "a height");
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

std::string Compiler::repackGif(Bytes file, std::string& palette, int& highest)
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

void Compiler::soundCommand()
{
    beforeContent("a sound");
    const int n = atMost(number(), maximumSound, "a sound's number");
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
    puts("<< /Type /Sound /R " + std::to_string(rate) + " /C " + std::to_string(channels) + " /B "
        + std::to_string(bits) + " /E /" + encoding + " /Length " + std::to_string(length)
        + " 0 R");
    streamBody(length, asBytes(data));
}

void Compiler::paperCommand()
{
    const int width = atMost(number(), 14400, "a page width");
    const int height = atMost(number(), 14400, "a page height");
    if (pagesWritten_ > 0 || contentBegun())
        fault("the paper is set after the first page began");
    width_ = width;
    height_ = height;
}

void Compiler::initialTextCommand()
{
    std::string operators = bracketed(false);
    if (operators.size() > initialTextSize)
        fault("the initial text state passes 1024 characters");
    initialText_ = operators + "\n";
    haveInitialText_ = true;
}

void Compiler::pictureCommand()
{
    const int n = atMost(number(), maximumImage - 1, "a picture's number");
    if (images_[size_t(n)] == 0)
        fault("picture " + std::to_string(n) + " is placed before it is defined");
    placed_[size_t(n)] = images_[size_t(n)];
}

void Compiler::bookmarkCommand()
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

void Compiler::addBookmark(int level, int page, size_t title)
{
    if (bookmarks_.size() >= maximumBookmarks)
        fault("the document has more than 10000 bookmarks");
    bookmarks_.push_back({level, page, title});
}

void Compiler::rectangle(int (&box)[4])
{
    const int x = atMost(number(), 1 << 20, "a position");
    const int y = atMost(number(), 1 << 20, "a position");
    box[0] = x;
    box[1] = y;
    box[2] = x + atMost(number(), 1 << 20, "a width");
    box[3] = y + atMost(number(), 1 << 20, "a height");
}

Annotation& Compiler::newAnnotation(Annotation::Kind kind, int words)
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

void Compiler::noteCommand()
{
    Annotation& note = newAnnotation(Annotation::Note, 7);
    rectangle(note.rectangle);
    note.contents = poolString(bracketed(true));
}

void Compiler::linkCommand()
{
    Annotation& link = newAnnotation(Annotation::Link, 8);
    rectangle(link.rectangle);
    link.border = atMost(number(), 1000, "a border width");
    link.page = atMost(number(), 9999, "a page number");
}

void Compiler::actionCommand()
{
    const size_t index = annotations_.size();
    newAnnotation(Annotation::Actions, 9);
    rectangle(annotations_[index].rectangle);
    annotations_[index].border = atMost(number(), 1000, "a border width");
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
            action.number = atMost(number(), maximumSound, "a sound's number");
            if (sounds_[size_t(action.number)] == 0)
                fault("sound " + std::to_string(action.number) + " is not defined");
        } else if (name == "goto") {
            action.kind = Action::GoTo;
            action.number = atMost(number(), 9999, "a page number");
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
        annotationWords_ += action.kind == Action::GoTo ? 6 : action.kind == Action::Sound ? 2 : 1;
    }
    if (actions.empty())
        fault("an action list holds no action");
    if (annotationWords_ > maximumAnnotationWords)
        fault("the annotations of the document are too many");
    pageActions_ += int(actions.size());
    annotations_[index].actions = std::move(actions);
}

} // namespace zel::pdf::script
