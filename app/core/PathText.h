// Paths as Qt texts and back. A path is bytes from the file system to the file system: `pathText`
// keeps every byte of a name that is no UTF-8 (see nameToUtf16), so `textPath` gives back the
// very file, whatever went between (a signal, a socket, a list of recent files). Only what is
// shown is decoded, with a replacement mark for each such byte: `shownPath`.
#pragma once

#include "base/Text.h"

#include <QString>

#include <filesystem>
#include <string_view>

namespace zel::core {

inline QString pathText(const std::filesystem::path& path)
{
    const std::u16string text = nameToUtf16(path.native());
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

inline std::filesystem::path textPath(const QString& text)
{
    return std::filesystem::path(nameFromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()))));
}

// The text to show for a path or a name, or for a text that `pathText` made.
inline QString shownPath(const std::filesystem::path& path)
{
    return QString::fromStdString(withReplacementMarks(path.native()));
}
inline QString shownPath(const QString& text)
{
    return shownPath(textPath(text));
}

} // namespace zel::core
