// The resources category: the pictures held inside other files, written each to a file of its
// own so that the window can show, open, select and convert them. Program and library files give
// their bitmaps, cursors and icons (read as data by Zresource), icon libraries their icons, skins
// the pictures they pack, and any file the JPEG, PNG, GIF or BMP pictures embedded in it.
#pragma once

#include "base/Result.h"

#include <QString>

#include <filesystem>
#include <vector>

namespace zel::browser {

// The rows of the kind box, in its order.
enum class ResourceKind
{
    Bitmaps = 0,
    Cursors = 1,
    Icons = 2,
    Jpeg = 3,
    Png = 4,
    Gif = 5,
};

struct ResourcePicture
{
    QString text; // the row's label
    std::filesystem::path file; // the picture's own file
};

struct ResourceExtraction
{
    std::vector<ResourcePicture> pictures;
    QString status; // for the status bar: " 3 个图标"
    QString notice; // shown in a box when not empty
};

// At most this many resources of a kind are taken from one program file.
inline constexpr size_t resourceNameLimit = 569;

// Writes the pictures of `kind` that `source` holds into `folder` (which exists and is the
// extraction's own) and lists them in the file's order.
Result<ResourceExtraction> extractResourcePictures(
    const std::filesystem::path& source, ResourceKind kind, const std::filesystem::path& folder);

} // namespace zel::browser
