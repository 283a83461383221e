// The desktop's applications, as their entry files in the data folders describe them: the list
// that Open With offers, the default application of a file type, and starting one with a file.
// An application is started as a program with its arguments, never through a shell.
#pragma once

#include "base/Result.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zel::desktop {

struct DesktopApplication
{
    QString id; // the entry's name below its applications folder, "org.example.Viewer.desktop"
    QString name; // in the user's language where the entry has it
    QString icon; // an icon name of the theme, or a path
    std::filesystem::path entry; // the entry file
    QString exec; // the command line of the entry, with its field codes
    QStringList mimeTypes;
};

// The applications shown in menus, sorted by name; of two entries with one id the one in the
// earlier data folder counts.
std::vector<DesktopApplication> desktopApplications();
// The application that opens a file type by default: the first of the mimeapps.list files that
// names an installed one, else the first application that lists the type.
std::optional<DesktopApplication> defaultApplicationFor(const QString& mimeType);

// The program and its arguments that start `application` with `file` (none: without a file).
Result<QStringList> launchCommand(
    const DesktopApplication& application, const std::filesystem::path& file = {});
// Starts the application, detached from this program.
Status launch(const DesktopApplication& application, const std::filesystem::path& file = {});

} // namespace zel::desktop
