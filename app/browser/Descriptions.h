// Descriptions: a free text for any file, kept in the folder's "zeldes.ion" (one section a file,
// key "desc", line breaks stored as vertical bars), and the search through descriptions and file
// contents of a folder tree.
#pragma once

#include "base/Result.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

namespace zel::browser {

std::filesystem::path descriptionFileOf(const std::filesystem::path& file);
// The description with its line breaks; empty when there is none.
QString readFileDescription(const std::filesystem::path& file);
// Writes (or, with an empty text, empties) the description of a file.
Status writeFileDescription(const std::filesystem::path& file, const QString& text);

struct SearchOptions
{
    QString text;
    bool descriptions = false; // search the description files
    bool contents = true; // search the bytes of every other file
    bool recursive = false;
    bool caseSensitive = false;
};

// The files whose description or contents hold the text, each once. `showing` is told each file
// as it is searched and may return false to stop. Folder links are not followed.
std::vector<std::filesystem::path> searchFolder(const std::filesystem::path& folder,
    const SearchOptions& options,
    const std::function<bool(const std::filesystem::path&)>& showing = {});

} // namespace zel::browser
