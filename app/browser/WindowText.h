// What the main window's source files share: the caption of their message boxes, and paths as
// texts and back, every byte of a name kept (core/PathText.h).
#pragma once

#include "core/PathText.h"

#include <QString>

#include <filesystem>

namespace zel::browser {

inline const QString caption = QStringLiteral("Zelmorand");

inline QString toQString(const std::filesystem::path& path)
{
    return core::pathText(path);
}

inline std::filesystem::path toPath(const QString& text)
{
    return core::textPath(text);
}

} // namespace zel::browser
