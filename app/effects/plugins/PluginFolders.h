// The folders searched for filter plug-ins, kept in "plugins.ini" (section PATHS, keys
// "plugin_0", "plugin_1" ...), and the plug-ins found in them.
#pragma once

#include "base/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zel::effects {

std::vector<std::string> readPluginFolders(const std::filesystem::path& profile);
// Replaces the file with the folders in alphabetical order.
Status writePluginFolders(const std::filesystem::path& profile, std::vector<std::string> folders);

struct FoundPlugin
{
    std::filesystem::path path;
    std::string title; // the file name without ".8bf"
    std::vector<std::string> filters; // at most 10 names
    Error problem; // why the file lists no filter; its message is empty when it lists some
};

// Every ".8bf" file of every folder, folder by folder, names sorted; a folder that is missing
// or empty is passed over.
std::vector<FoundPlugin> findPlugins(const std::vector<std::string>& folders);
// Cuts "a|b|" into its names (at most 10), one leading and one trailing quote dropped.
std::vector<std::string> splitMenuNames(std::string text);

} // namespace zel::effects
