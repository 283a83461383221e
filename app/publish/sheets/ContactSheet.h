// Contact sheets: the selected pictures in a grid of tiles, columns by rows a page, with an
// optional title, background texture, frames and captions, written as pictures or as one PDF.
#pragma once

#include "base/Result.h"
#include "core/settings/SheetOptions.h"
#include "publish/share/LongWork.h"

#include <QImage>
#include <QString>

#include <filesystem>
#include <vector>

namespace zel::publish {

namespace fs = std::filesystem;

// The output formats of a sheet, by the stored index.
struct SheetFormat
{
    const char* label;
    const char* extension;
    const char* coder; // empty: our own PDF writer
    bool pages; // one file holds every page
};
const std::vector<SheetFormat>& sheetFormats();

// The size of one tile with its gap, frame and caption, and of a whole page.
struct SheetGeometry
{
    int cellWidth = 0;
    int cellHeight = 0;
    int titleHeight = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    int picturesPerPage = 0;
};
SheetGeometry sheetGeometry(const core::SheetOptions& options);

// The files a sheet of `pages` pages is written to in `folder`.
std::vector<fs::path> sheetFiles(
    const core::SheetOptions& options, const fs::path& folder, int pages);

// The font family for the title and captions, from the options' font file (the application's
// default when it cannot be loaded).
QString sheetFontFamily(const core::SheetOptions& options);

struct SheetOutcome
{
    std::vector<fs::path> written;
    std::vector<fs::path> leftOut; // files that are no readable picture
};

// Lays out `files` in their order and writes the sheet into `folder`.
Result<SheetOutcome> buildContactSheet(const core::SheetOptions& options,
    const std::vector<fs::path>& files, const fs::path& folder, WorkProgress& progress);

} // namespace zel::publish
