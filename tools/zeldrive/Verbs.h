// The verbs of zeldrive, one table.
#pragma once

#include "base/Result.h"
#include "core/settings/Settings.h"

#include <QImage>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zel::drive {

using Arguments = std::vector<std::string>;

core::Settings defaultSettings();
// "KEY/NAME=VALUE", or "NAME=VALUE" for the main section.
Status applySetting(core::Settings& settings, const std::string& assignment);

void printUsage();
// `text` for one field of a line of output: a backslash, a tab, a line break and every other
// control byte are written as escapes ("\\", "\t", "\n", "\x1b"), so that a name cannot make
// another field or another line.
std::string escaped(std::string_view text);
// Makes a folder of output (with its parents) by the name's own bytes; one that is there is kept.
Status makeFolder(const std::filesystem::path& folder);
// Writes a picture as a PNG file at a path of any bytes.
Status savePng(const QImage& picture, const std::filesystem::path& file);

// 0 when all succeeded, 1 for a reported failure.
int run(const std::string& verb, const Arguments& arguments, const core::Settings& settings);

// The verbs, each in a file of its own.
int windowsVerb(const Arguments& arguments, const core::Settings& settings);
int towavVerb(const Arguments& arguments, const core::Settings& settings);
int aviToMpegVerb(const Arguments& arguments, const core::Settings& settings);
int thumbnailsVerb(const Arguments& arguments, const core::Settings& settings);
int effectsVerb(const Arguments& arguments, const core::Settings& settings);
int targetsVerb(const Arguments& arguments, const core::Settings& settings);
int loadVerb(const Arguments& arguments, const core::Settings& settings);
int readersVerb(const Arguments& arguments, const core::Settings& settings);
int convertVerb(const Arguments& arguments, const core::Settings& settings);
int exifVerb(const Arguments& arguments, const core::Settings& settings);
int viewVerb(const Arguments& arguments, const core::Settings& settings);
int viewBenchVerb(const Arguments& arguments, const core::Settings& settings);
int extractVerb(const Arguments& arguments, const core::Settings& settings);
int formatsVerb(const Arguments& arguments, const core::Settings& settings);
int listVerb(const Arguments& arguments, const core::Settings& settings);

} // namespace zel::drive
