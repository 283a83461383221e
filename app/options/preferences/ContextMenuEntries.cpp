#include "options/preferences/ContextMenuEntries.h"

#include "base/SafeFile.h"

#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>

namespace zel::options {

namespace fs = std::filesystem;

namespace {

// Every entry we write carries this mark, and only a file that carries it is ever removed.
constexpr std::string_view mark = "zelmorand-zshell";
constexpr std::string_view actionOpen = "<action>";
constexpr std::string_view actionClose = "</action>";

} // namespace

// In double quotes, the four special characters escaped, and a per cent sign doubled so that it
// is not taken for a field code.
std::string desktopExecQuoted(const fs::path& program)
{
    // A plain path stands bare: tools that read the Exec key take its first word as it stands.
    const std::string path = program.string();
    if (std::all_of(path.begin(), path.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("/._+-", c);
        }))
        return path;
    std::string quoted = "\"";
    for (const char c : program.string()) {
        // Quoting puts a backslash before the four; the string value doubles every backslash.
        if (c == '\\')
            quoted += "\\\\\\";
        else if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        else if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

namespace {

// A path for a POSIX shell line, in single quotes.
std::string shellQuoted(const fs::path& program)
{
    std::string quoted = "'";
    for (const char c : program.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Nemo and Thunar replace every code that starts with a per cent sign in the whole command line;
// "%%" stands for the sign itself.
std::string percentDoubled(const std::string& line)
{
    std::string doubled;
    for (const char c : line) {
        if (c == '%')
            doubled += c;
        doubled += c;
    }
    return doubled;
}

// Nemo reads its Exec value as a key-file string, where a backslash starts an escape.
std::string nemoExecQuoted(const fs::path& program)
{
    std::string escaped;
    for (const char c : percentDoubled(shellQuoted(program))) {
        if (c == '\\')
            escaped += c;
        escaped += c;
    }
    return escaped;
}

std::string xmlEscaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string readText(const fs::path& path)
{
    auto bytes = readFile(path);
    if (!bytes)
        return {};
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

bool ours(const fs::path& path)
{
    return readText(path).find(mark) != std::string::npos;
}

Status writeEntry(const fs::path& path, const std::string& text, bool executable)
{
    std::error_code error;
    if (fs::exists(path, error) && !ours(path))
        return fail(path.string() + ": a file of the user's own stands there");
    fs::create_directories(path.parent_path(), error);
    if (error)
        return fail(path.parent_path().string() + ": " + error.message());
    if (Status written = writeFileAtomically(path, asBytes(text)); !written)
        return written;
    if (executable) {
        fs::permissions(path,
            fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
            fs::perm_options::add, error);
        if (error)
            return fail(path.string() + ": " + error.message());
    }
    return ok();
}

Status removeEntry(const fs::path& path)
{
    std::error_code error;
    if (!fs::exists(path, error) || !ours(path))
        return ok();
    fs::remove(path, error);
    if (error)
        return fail(path.string() + ": " + error.message());
    return ok();
}

std::string dolphinEntry(const fs::path& program)
{
    return "[Desktop "
           "Entry]\nType=Service\nName=Zelmorand\nX-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
           "MimeType=image/*;\nActions=zelmorand-zshell;\nX-KDE-Priority=TopLevel\n\n"
           "[Desktop Action zelmorand-zshell]\nName=Zelmorand\nIcon=zelmorand\nExec="
        + desktopExecQuoted(program) + " %F\n";
}

// Offered for pictures only, as in the other file managers: an extension list would match any file.
std::string nemoEntry(const fs::path& program)
{
    return "[Nemo Action]\n# " + std::string(mark)
        + "\nActive=true\nName=Zelmorand\nComment=Zelmorand\nIcon-Name=zelmorand\nExec="
        + nemoExecQuoted(program) + " %F\nSelection=notnone\nMimetypes=image/*;\n";
}

// The script gets the selection as its arguments, relative to the folder it runs in; each becomes
// an absolute path, so that no name is taken for an option.
std::string nautilusScript(const fs::path& program)
{
    return "#!/bin/sh\n# " + std::string(mark)
        + ": the context menu of pictures\nfor file do\n    case $file in\n        /*) ;;\n"
          "        *) file=$PWD/$file ;;\n    esac\n    set -- \"$@\" \"$file\"\n    shift\n"
          "done\nexec "
        + shellQuoted(program) + " \"$@\"\n";
}

std::string thunarAction(const fs::path& program)
{
    return "<action>\n\t<icon>zelmorand</icon>\n\t<name>Zelmorand</name>\n\t<submenu></submenu>\n"
           "\t<unique-id>"
        + std::string(mark) + "</unique-id>\n\t<command>"
        + xmlEscaped(percentDoubled(shellQuoted(program)))
        + " %F</command>\n\t<description>Zelmorand</description>\n\t<range>*</range>\n"
          "\t<patterns>*</patterns>\n\t<image-files/>\n</action>\n";
}

bool wellFormed(const std::string& text)
{
    QXmlStreamReader reader(QByteArray::fromStdString(text));
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// The user's list without our action, or an error for a list that cannot be read as one.
Result<std::string> withoutOurAction(const fs::path& file)
{
    std::error_code error;
    if (!fs::exists(file, error))
        return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n");
    std::string text = readText(file);
    if (!wellFormed(text) || text.find("</actions>") == std::string::npos)
        return fail(file.string() + ": not a list of actions that can be read");
    const std::string id = "<unique-id>" + std::string(mark) + "</unique-id>";
    for (size_t at = text.find(id); at != std::string::npos; at = text.find(id)) {
        const size_t begin = text.rfind(actionOpen, at);
        const size_t end = text.find(actionClose, at);
        if (begin == std::string::npos || end == std::string::npos)
            return fail(file.string() + ": not a list of actions that can be read");
        size_t after = end + actionClose.size();
        if (after < text.size() && text[after] == '\n')
            ++after;
        text.erase(begin, after - begin);
    }
    return text;
}

Status saveList(const fs::path& file, const std::string& text)
{
    if (!wellFormed(text))
        return fail(file.string() + ": the merged list would not be well formed");
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error)
        return fail(file.parent_path().string() + ": " + error.message());
    return writeFileAtomically(file, asBytes(text));
}

} // namespace

ContextMenuPlaces contextMenuPlaces(
    const fs::path& dataHome, const fs::path& configHome, const fs::path& program)
{
    return {dataHome / "kio" / "servicemenus" / "zelmorand-zshell.desktop",
        dataHome / "nemo" / "actions" / "zelmorand-zshell.nemo_action",
        dataHome / "nautilus" / "scripts" / "Zelmorand", configHome / "Thunar" / "uca.xml",
        program};
}

Status registerContextMenu(const ContextMenuPlaces& places)
{
    // Dolphin runs a service menu of the user's folder only when it may be executed.
    if (Status done = writeEntry(places.dolphin, dolphinEntry(places.program), true); !done)
        return done;
    if (Status done = writeEntry(places.nemo, nemoEntry(places.program), false); !done)
        return done;
    if (Status done = writeEntry(places.nautilus, nautilusScript(places.program), true); !done)
        return done;
    auto list = withoutOurAction(places.thunar);
    if (!list)
        return fail(list.error());
    std::string text = std::move(*list);
    text.insert(text.rfind("</actions>"), thunarAction(places.program));
    return saveList(places.thunar, text);
}

Status unregisterContextMenu(const ContextMenuPlaces& places)
{
    for (const fs::path& entry : {places.dolphin, places.nemo, places.nautilus})
        if (Status removed = removeEntry(entry); !removed)
            return removed;
    std::error_code error;
    if (!fs::exists(places.thunar, error))
        return ok();
    auto list = withoutOurAction(places.thunar);
    if (!list)
        return fail(list.error());
    if (*list == readText(places.thunar))
        return ok();
    return saveList(places.thunar, *list);
}

bool isContextMenuRegistered(const ContextMenuPlaces& places)
{
    std::error_code error;
    return fs::exists(places.dolphin, error) && ours(places.dolphin);
}

} // namespace zel::options
