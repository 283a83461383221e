// Zplugin: runs filter plug-ins on an RGB picture. A plug-in file carries a property block that
// names its filters (category and name), the image modes it takes, the interface version it needs
// and its entry point. Native shared objects are run; a Windows plug-in is recognised and refused
// in plain words, since its code cannot run here.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zel::plugin {

struct FilterEntry
{
    std::string title; // "category/name", each with '/' turned into ':'
    int modes = 0; // 1 greyscale, 2 RGB
    std::string entryPoint;
};

// Parses one property block; problems are collected in `notes` and refuse the block.
Result<FilterEntry> readPipl(Bytes block, std::vector<std::string>& notes);
// Leading and trailing blanks go, '/' becomes ':'.
std::string trimName(std::string name);

// True for a Windows plug-in, whose filters are listed from its resources but never run.
bool isWindowsPlugin(const std::filesystem::path& plugin);
// The plain words that say so.
std::string windowsPluginNotice(const std::filesystem::path& plugin);

// The filters of a plug-in file. A native file is loaded in a child process: one that faults
// while it is loaded or read gives an error of kind PluginFailed.
Result<std::vector<FilterEntry>> enumerateFilters(const std::filesystem::path& plugin);

// Zget_menu_name: the name part of every filter, each followed by "|".
Result<std::string> menuNames(const std::filesystem::path& plugin);
// Zload_plugin: runs the filter on `source` (3 bytes a pixel, rows top first) into `target`, in a
// child process: a plug-in that faults ends that run with an error of kind PluginFailed.
Status runFilter(const std::filesystem::path& plugin, int index, std::span<const uint8_t> source,
    std::span<uint8_t> target, int width, int height);
// Zplug_about: calls the about selector of the first filter, in a child process as well.
Status showAbout(const std::filesystem::path& plugin);

} // namespace zel::plugin
