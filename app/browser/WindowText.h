// What the main window's source files share: the caption of their message boxes, and paths as
// texts and back.
#pragma once

#include <QString>

#include <filesystem>

namespace zel::browser {

inline const QString caption = QStringLiteral("Zelmorand");

inline QString toQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

inline std::filesystem::path toPath(const QString& text)
{
    return std::filesystem::path(text.toStdString());
}

} // namespace zel::browser
