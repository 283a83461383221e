// The album's entry to the PDF writer: a script written by the album, its pictures as a table,
// and the page of the album's settings.
#pragma once

#include "documents/pdf/PdfScript.h"

#include <filesystem>
#include <span>

namespace zel::pdf {

// Of the album's settings the writer reads only the paper and its orientation.
struct PdfAlbumPaper
{
    int page = 0; // 0 A4, 1 A5, 2 Letter
    int orientation = 0; // 1 turns the page
};

using PdfAlbumImage = AlbumPicture;

// Width and height in points of an album's page.
std::pair<int, int> albumPageSize(const PdfAlbumPaper& paper);

// Compiles the script into the PDF at `pdfPath`, one table row for each "jpg" command in turn.
// The PDF is put in place only when whole.
Status makePdf(const std::filesystem::path& scriptPath, const std::filesystem::path& pdfPath,
    const PdfAlbumPaper& paper, std::span<const PdfAlbumImage> images);

// The same, 1 when the PDF was written and 0 otherwise.
int make_pdf(const std::filesystem::path& scriptPath, const std::filesystem::path& pdfPath,
    const PdfAlbumPaper& paper, std::span<const PdfAlbumImage> images);

} // namespace zel::pdf
