/*
 * Finds the user's folders by reading user-dirs.dirs below the configuration home and turning the
 * value found there into a path. Nothing is cached: each userFolder() call looks at the
 * environment and the file again. The home folder is the base of most answers, and the folder
 * helpers at the end build on userFolder() and homeFolder().
 */
#include "core/settings/UserFolders.h"

#include "base/SafeFile.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace zel::core {

namespace {

struct FolderName
{
    std::string_view variable;
    std::string_view fallback;
};

FolderName nameOf(UserFolder folder)
{
    switch (folder) {
    case UserFolder::Pictures:
        return {"XDG_PICTURES_DIR", "Pictures"};
    case UserFolder::Music:
        return {"XDG_MUSIC_DIR", "Music"};
    case UserFolder::Videos:
        return {"XDG_VIDEOS_DIR", "Videos"};
    }
    return {"", ""};
}

// A line of user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Bilder", the value quoted, relative to the
// home folder or absolute.
std::string lookUp(std::string_view text, std::string_view variable)
{
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Moved on before the line is judged, so that the continue below cannot loop on the same
        // line. A last line without a newline leaves the text empty.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        // The equals sign must follow the name at once, which keeps a longer name with the same
        // beginning from matching.
        if (!line.starts_with(variable) || line.substr(variable.size()).find('=') != 0)
            continue;
        std::string_view value = line.substr(variable.size() + 1);
        if (value.size() >= 2 && value.front() == '"') {
            const size_t close = value.find('"', 1);
            // For "$HOME/Bilder" in quotes the closing quote is at 13, so 12 characters are taken
            // from 1. Without a closing quote the rest of the line is the value.
            value = value.substr(1, close == std::string_view::npos ? close : close - 1);
        }
        return std::string(value);
    }
    return {};
}

} // namespace

std::filesystem::path homeFolder()
{
    const char* home = std::getenv("HOME");
    // An unset or relative HOME would make every path built on it depend on the current directory.
    return home && *home == '/' ? std::filesystem::path(home) : std::filesystem::path("/tmp");
}

std::filesystem::path configurationHome()
{
    if (const char* given = std::getenv("XDG_CONFIG_HOME"); given && *given == '/')
        return given;
    return homeFolder() / ".config";
}

std::filesystem::path userFolder(UserFolder folder)
{
    const FolderName name = nameOf(folder);
    std::string value;
    if (auto text = readFile(configurationHome() / "user-dirs.dirs", 1 << 20))
        value = lookUp(asText(asBytes(*text)), name.variable);
    // "$HOME/" alone means that the desktop switched the folder off: the home folder serves.
    if (value == "$HOME" || value == "$HOME/")
        return homeFolder();
    // The six characters of "$HOME/" are cut with their slash, for appending a path that begins
    // with one would replace the home folder.
    if (value.starts_with("$HOME/"))
        return homeFolder() / value.substr(6);
    if (value.starts_with('/'))
        return value;
    // Reached when the file or the variable is missing, or the value is neither absolute nor below
    // $HOME.
    return homeFolder() / name.fallback;
}

std::filesystem::path preparedFolder(const std::filesystem::path& folder)
{
    if (folder.empty())
        return folder;
    // Compared as folders: "Pictures", "Pictures/" and "Pictures/." are one.
    const auto asFolder
        = [](const std::filesystem::path& path) { return (path / "").lexically_normal(); };
    // Taking an error code keeps these calls from throwing on a file system error; a folder that
    // could not be made is still returned.
    std::error_code error;
    for (const UserFolder own : {UserFolder::Pictures, UserFolder::Music, UserFolder::Videos})
        if (asFolder(folder) == asFolder(userFolder(own))
            && !std::filesystem::exists(folder, error))
            std::filesystem::create_directories(folder, error);
    return folder;
}

std::filesystem::path chooserStart(const std::filesystem::path& folder)
{
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error) ? folder : homeFolder();
}

} // namespace zel::core
