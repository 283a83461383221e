// Pictures: every reader of Zgraphc's format table, chosen by the input's extension line, and the
// writer of that extension on what the reader gave.
#include "FuzzInput.h"

#include "imageconv/Formats.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto input = fuzz::splitNamed(data, size);
    if (!input)
        return 0;
    const imageconv::Format* format = imageconv::findFormat(input->extension);
    if (!format || !format->read)
        return 0;
    const Result<Raster> picture = format->read(input->file);
    if (picture && format->write && picture->width() <= 4096 && picture->height() <= 4096)
        (void)format->write(*picture);
    return 0;
}
