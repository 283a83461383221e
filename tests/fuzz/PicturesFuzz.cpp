// Pictures: every reader of Zgraphc's format table, chosen by the input's extension line, and the
// writer of that extension on what the reader gave; for a film, its frame count and its first and
// last frames too.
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
    if (format->countFrames && format->readFrame) {
        const Result<int> frames = format->countFrames(input->file);
        if (frames && *frames > 0) {
            (void)format->readFrame(input->file, 0);
            (void)format->readFrame(input->file, *frames - 1);
        }
    }
    return 0;
}
