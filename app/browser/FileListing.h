// Lists a folder for the file list: which files a category shows, and the texts of their rows.
// Every row carries its own full path, so that sorting, renaming or a catalogue never makes one
// row act on another row's file.
#pragma once

#include "browser/Category.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace zel::browser {

struct FileEntry
{
    std::filesystem::path path;
    QString name; // the file name with its extension
    QString typeName;
    QString iconName; // the desktop's icon name of the file's type
    std::uint64_t size = 0;
    QDateTime modified;
    QString description;
};

// Whether a category lists a file (the identification of the application core answers it).
using CategoryTest = std::function<bool(const std::filesystem::path&, Category)>;

// Whether the extension table lists a file's extension in a category.
bool listedByExtension(const std::filesystem::path& path, Category category);

struct ListingFilter
{
    Category category = Category::Images;
    int sourceRow = 0; // the row of the source filter; 0 for every known format
    CategoryTest test = listedByExtension;
};

// The listed files of `folder`: no folders, no names beginning with ".", no names without an
// extension, no empty files. A file that cannot be read is listed all the same.
std::vector<FileEntry> listFolder(const std::filesystem::path& folder, const ListingFilter& filter);

// The row of one file wherever it lies (a catalogue's files); nothing when it is not a file.
std::optional<FileEntry> describeFile(const std::filesystem::path& path);

// "1.234.567" for sizes of four to nine digits; shorter and longer sizes stay as they are.
QString sizeText(std::uint64_t size);
// "05/03/2004  07:08 ": day, month, year, two blanks, hour and minute, one blank.
QString dateText(const QDateTime& time);

// The description of a file, kept in the folder's description file.
QString readDescription(const std::filesystem::path& file);

} // namespace zel::browser
