// What the main window asks of the rooms beside it. The program's entry fills these in as each
// room is built; a command whose service is missing is shown disabled. What lies on a lower floor
// (the format tables, the identification, the conversion engine) the window reaches itself.
#pragma once

#include "browser/Category.h"
#include "browser/FileListing.h"
#include "core/formats/TargetTables.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace zel::core {
struct Settings;
}

namespace zel::browser {

struct BrowserServices
{
    // Opens a file in the image viewer.
    std::function<void(const std::filesystem::path&)> openInViewer;
    // Opens the options dialog of a target row; without it the options button stays disabled.
    std::function<void(core::OptionsDialog)> openOptions;
    // The run's work folder, below which opened archives are taken out; without it the window
    // makes a private folder of its own.
    std::filesystem::path workFolder;
};

} // namespace zel::browser
