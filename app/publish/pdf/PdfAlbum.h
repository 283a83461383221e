// The PDF album: a title page, an optional comment page, a page that lists the pictures, then a
// page for each picture with its bookmark and captions. The album writes a command script and
// hands it with the prepared pictures to the PDF writer. No widgets here: the sheet that edits the
// options is PdfAlbumSheet.
#pragma once

#include "base/Result.h"
#include "core/settings/AlbumPdfOptions.h"
#include "documents/pdf/MakePdf.h"
#include "publish/share/LongWork.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zel::publish {

namespace fs = std::filesystem;

// A picture of the album as its page shows it: the JPEG file the PDF embeds and its size, or
// nothing when the source could not be read.
struct AlbumPage
{
    fs::path source;
    bool readable = false;
    pdf::PdfAlbumImage image;
    long long bytes = 0; // the source's size
};

// Where a picture and its captions stand on its page, in points from the bottom left.
struct PictureLayout
{
    int x = 0;
    int y = 0;
    int captionY = 0; // the baseline of the first caption
};

// The number of caption lines that each picture gets.
int captionLines(const core::AlbumPdfOptions& options);

// The largest size a picture may have on a page of this size, captions included.
std::pair<int, int> pictureLimits(
    const core::AlbumPdfOptions& options, int pageWidth, int pageHeight, int width, int height);

PictureLayout placePicture(
    const core::AlbumPdfOptions& options, int pageWidth, int pageHeight, int width, int height);

// The album's script. `comment` is the typed comment or the comment file's text.
std::string albumScript(const core::AlbumPdfOptions& options, const std::string& comment,
    const std::vector<AlbumPage>& pages);

// Reads, frames and fits one picture, and writes it as a JPEG into `workFolder` (the source
// itself when it is a JPEG that needs no change).
Result<AlbumPage> preparePicture(
    const core::AlbumPdfOptions& options, const fs::path& source, const fs::path& workFolder);

struct AlbumOutcome
{
    fs::path pdf;
    std::vector<fs::path> unreadable; // pictures whose pages stay empty
};

// Makes the album `name`.pdf in the options' folder from `files`, in their order.
Result<AlbumOutcome> makePdfAlbum(const core::AlbumPdfOptions& options, const std::string& name,
    const std::vector<fs::path>& files, const fs::path& workFolder, WorkProgress& progress);

} // namespace zel::publish
