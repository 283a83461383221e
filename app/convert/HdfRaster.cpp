/*
 * Turns a picture into an HDF file with one 24-bit JPEG-compressed image. The library writes to a
 * path, so the file is made in a work folder and read back.
 */
#include "convert/OutsideWriters.h"

#include "base/SafeFile.h"

#include <hdf/hdf.h>

#include <algorithm>
#include <mutex>

namespace zel::convert {

Result<ByteBuffer> writeHdfRaster(const magick::Image& picture, int quality)
{
    auto pixels = picture.toRaster(PixelKind::Rgb8);
    if (!pixels)
        return fail(pixels.error());
    auto work = WorkFolder::create({}, "zel-hdf");
    if (!work)
        return fail(work.error());
    const auto file = work->file("picture.hdf");
    {
        // The library keeps the settings of the next image in its own globals.
        static std::mutex library;
        // Held from the first setting to the written image, so that no other call changes the
        // settings in between.
        const std::lock_guard guard(library);
        comp_info compression{};
        compression.jpeg.quality = std::clamp(quality, 1, 100);
        compression.jpeg.force_baseline = 1;
        DF24restart();
        // Layout and compression apply to the next image written, so they must be set first. Pixel
        // interlace matches the raster's red, green, blue order, and the pointer to row 0 stands
        // for all the rows.
        if (DF24setil(DFIL_PIXEL) == FAIL || DF24setcompress(COMP_JPEG, &compression) == FAIL
            || DF24putimage(file.c_str(), pixels->row(0).data(), pixels->width(), pixels->height())
                == FAIL)
            return fail("the HDF library cannot write the picture");
    }
    return readFile(file);
}

} // namespace zel::convert
