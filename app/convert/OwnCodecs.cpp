#include "convert/OwnCodecs.h"

#include "base/SafeFile.h"
#include "base/Text.h"
#include "convert/Loader.h"
#include "convert/OutsideWriters.h"
#include "convert/WriterTable.h"
#include "imageconv/Formats.h"

#include <mutex>

namespace zel::convert {

namespace {

void registerFormat(const imageconv::Format& format)
{
    const std::string extension(format.extension);
    if (format.read) {
        const imageconv::ReadFunction read = format.read;
        registerReader(ReaderRow{"Zgraphc",
            [extension](
                const Candidate& file) { return equalsIgnoringCase(file.extension, extension); },
            [read](const fs::path& path, const LoadOptions&) -> Result<Picture> {
                auto bytes = readFile(path, uint64_t(1) << 30);
                if (!bytes)
                    return fail(bytes.error());
                return pictureFromRaster(read(asBytes(*bytes)), "Zgraphc");
            }});
    }
    if (format.write) {
        const imageconv::WriteFunction write = format.write;
        registerWriter("imageconv" + extension,
            [write](const magick::Image& frames, const TargetOptions&) -> Result<ByteBuffer> {
                auto first = frames.frame(0);
                if (!first)
                    return fail(first.error());
                // Pictures without transparency go as RGB: most of these formats know no alpha.
                auto pixels
                    = first->toRaster(first->hasAlpha() ? PixelKind::Rgba8 : PixelKind::Rgb8);
                if (!pixels)
                    return fail(pixels.error());
                return write(*pixels);
            });
    }
}

} // namespace

void registerOwnCodecs()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        for (const imageconv::Format& format : imageconv::formats())
            registerFormat(format);
        registerOutsideWriters();
    });
}

} // namespace zel::convert
