/*
 * Reads a script file, compiles it in the album dialect on a page sized by the paper settings, and
 * writes the PDF. A failure in reading or compiling returns before the target path is touched.
 */
#include "documents/pdf/MakePdf.h"

#include "base/SafeFile.h"

#include <utility>

namespace zel::pdf {

std::pair<int, int> albumPageSize(const PdfAlbumPaper& paper)
{
    // A4 also serves for page numbers other than 1 and 2.
    std::pair<int, int> size{595, 842};
    if (paper.page == 1)
        size = {421, 595};
    else if (paper.page == 2)
        size = {612, 792};
    // A turned A4 page becomes 842 by 595.
    if (paper.orientation == 1)
        std::swap(size.first, size.second);
    return size;
}

Status makePdf(const std::filesystem::path& scriptPath, const std::filesystem::path& pdfPath,
    const PdfAlbumPaper& paper, std::span<const PdfAlbumImage> images)
{
    auto script = readFile(scriptPath, 64 << 20);
    if (!script)
        return fail(script.error());
    const auto [width, height] = albumPageSize(paper);
    ScriptOptions options;
    options.dialect = Dialect::Album;
    options.pageWidth = width;
    options.pageHeight = height;
    options.pictures = images;
    auto pdf = compileScript(asText(asBytes(*script)), options);
    if (!pdf)
        return fail(pdf.error());
    return writeFileAtomically(pdfPath, asBytes(*pdf));
}

// The reason of a failure is dropped here.
int make_pdf(const std::filesystem::path& scriptPath, const std::filesystem::path& pdfPath,
    const PdfAlbumPaper& paper, std::span<const PdfAlbumImage> images)
{
    return makePdf(scriptPath, pdfPath, paper, images) ? 1 : 0;
}

} // namespace zel::pdf
