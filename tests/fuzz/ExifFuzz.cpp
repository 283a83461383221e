// EXIF: the property lines and rows of a JPEG file (or a bare TIFF block after a JPEG's start and
// APP1 marker, as the seeds hold them), with the maker notes they lead to; then the first rows
// that can be edited are written back, one as a number and one as a text.
#include "FuzzInput.h"

#include "imaging/exif/Exif.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path file
        = fuzz::writeScratch("photo.jpg", {reinterpret_cast<const std::byte*>(data), size});
    (void)exif::readEXIF(file);
    const auto rows = exif::readEXIFRows(file);
    if (!rows)
        return 0;
    std::vector<exif::ExifEdit> edits;
    for (const exif::ExifRow& row : *rows)
        if (row.ifd && edits.size() < 2)
            edits.push_back({row.tag, *row.ifd, row.label, edits.empty() ? "1" : "a\\ b"});
    if (!edits.empty())
        (void)exif::modifyEXIF(edits, file);
    return 0;
}
