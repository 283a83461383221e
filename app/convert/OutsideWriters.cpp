#include "convert/OutsideWriters.h"

#include "convert/GimpWriter.h"
#include "convert/WriterTable.h"
#include "convert/Writers.h"

namespace zel::convert {

namespace {

// These formats hold one picture: the engine hands each frame on its own.
template <class Write> EncodeFunction firstFrame(Write write)
{
    return
        [write](const magick::Image& frames, const TargetOptions& options) -> Result<ByteBuffer> {
            auto frame = frames.frame(0);
            if (!frame)
                return fail(frame.error());
            return write(*frame, options);
        };
}

} // namespace

void registerOutsideWriters()
{
    registerWriter("vector.dxf", firstFrame([](const magick::Image& frame, const TargetOptions&) {
        return writeTracedDxf(frame);
    }));
    registerWriter(
        "hdf.hdf4", firstFrame([](const magick::Image& frame, const TargetOptions& options) {
            return writeHdfRaster(frame, options.quality > 0 ? options.quality : 75);
        }));
    registerWriter("gimp.xcf", writeXcf);
    // A document keeps every page of the selection.
    registerWriter(
        "jpm.jpm",
        [](const magick::Image& pages, const TargetOptions& options) {
            return writeJpm(pages, options.jpm);
        },
        true);
}

} // namespace zel::convert
