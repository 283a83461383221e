// What the main window asks of the rooms beside it. The program's entry fills these in as each
// room is built; a command whose service is missing is shown disabled.
#pragma once

#include "browser/Category.h"
#include "browser/FileListing.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace zel::browser {

struct BrowserServices
{
    // Opens a file in the image viewer.
    std::function<void(const std::filesystem::path&)> openInViewer;
};

} // namespace zel::browser
