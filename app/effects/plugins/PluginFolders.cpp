/*
 * Reads and writes a numbered list of folders in a profile, and turns such a list into one record
 * for each ".8bf" file found there. The plug-in host is asked for the menu text of each file, and
 * splitMenuNames cuts it into filter names. A file that cannot be read still gets its record, with
 * the error in place of the names, so it does not stop the search. The functions share no state.
 */
#include "effects/plugins/PluginFolders.h"

#include "base/ProfileFile.h"
#include "base/SafeFile.h"
#include "imaging/plugin/PluginHost.h"

#include <algorithm>

namespace zel::effects {

std::vector<std::string> readPluginFolders(const std::filesystem::path& profile)
{
    std::vector<std::string> folders;
    auto file = ProfileFile::load(profile);
    if (!file)
        return folders;
    // The first number that yields an empty text ends the list, so the keys must run without a
    // gap: with plugin_0, plugin_1 and plugin_3 stored, two folders are read.
    for (int n = 0;; ++n) {
        const std::string folder = file->text("PATHS", "plugin_" + std::to_string(n));
        if (folder.empty())
            break;
        folders.push_back(folder);
    }
    return folders;
}

Status writePluginFolders(const std::filesystem::path& profile, std::vector<std::string> folders)
{
    std::sort(folders.begin(), folders.end());
    // Starting from an empty profile instead of the stored one leaves no keys of a longer earlier
    // list behind.
    ProfileFile file;
    file.addSection("PATHS");
    for (size_t n = 0; n < folders.size(); ++n)
        file.set("PATHS", "plugin_" + std::to_string(n), folders[n]);
    return file.save(profile);
}

std::vector<std::string> splitMenuNames(std::string text)
{
    if (!text.empty() && text.front() == '"')
        text.erase(0, 1);
    if (!text.empty() && text.back() == '"')
        text.pop_back();
    std::vector<std::string> names;
    size_t start = 0;
    // With "a|b|" the bars at 1 and 3 give "a" and "b"; start is then 4, the size of the text,
    // where nothing is left to cut, and 5 ends the loop. Empty pieces are dropped and do not count
    // towards the ten.
    while (start <= text.size() && names.size() < 10) {
        const size_t bar = std::min(text.find('|', start), text.size());
        if (bar > start)
            names.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return names;
}

std::vector<FoundPlugin> findPlugins(const std::vector<std::string>& folders)
{
    std::vector<FoundPlugin> found;
    for (const std::string& folder : folders) {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        // With the error code a folder that cannot be opened gives an empty loop instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with('.') || !entry.is_regular_file(error)
                || lowerExtension(entry.path()) != ".8bf")
                continue;
            files.push_back(entry.path());
        }
        // A directory is listed in no set order. Sorting folder by folder keeps the order of the
        // folders themselves.
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            FoundPlugin plugin{path, path.stem().string(), {}, {}};
            if (auto names = plugin::menuNames(path))
                plugin.filters = splitMenuNames(*names);
            else
                plugin.problem = names.error();
            // An error from reading the names is not overwritten by this notice. A Windows plug-in
            // whose names could be read keeps them and carries the notice as well.
            if (plugin.problem.message.empty() && plugin::isWindowsPlugin(path))
                plugin.problem = Error{plugin::windowsPluginNotice(path), ErrorKind::CannotRun,
                    path.filename().string()};
            found.push_back(std::move(plugin));
        }
    }
    return found;
}

} // namespace zel::effects
