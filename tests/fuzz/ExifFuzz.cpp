// EXIF: the property lines and rows of a JPEG file (or a bare TIFF block after a JPEG's start and
// APP1 marker, as the seeds hold them), with the maker notes they lead to.
#include "FuzzInput.h"

#include "imaging/exif/Exif.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path file
        = fuzz::writeScratch("photo.jpg", {reinterpret_cast<const std::byte*>(data), size});
    (void)exif::readEXIF(file);
    (void)exif::readEXIFRows(file);
    return 0;
}
