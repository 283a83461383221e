#include "convert/OwnCodecs.h"

#include "base/SafeFile.h"
#include "base/Text.h"
#include "convert/Loader.h"
#include "convert/WriterTable.h"
#include "convert/Writers.h"
#include "imageconv/Formats.h"
#include "imageconv/pnm/Pnm.h"
#include "imaging/icons/Icon.h"

#include <mutex>

namespace zel::convert {

namespace {

// The colours that a format of ours holds at most, where it holds few (MAG: a palette of 256,
// one of which the conversion keeps free).
int colourLimitOf(std::string_view extension)
{
    return extension == ".mag" ? 255 : 0;
}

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
        const int colourLimit = colourLimitOf(extension);
        registerWriter("imageconv" + extension,
            [write, colourLimit](
                const magick::Image& frames, const TargetOptions&) -> Result<ByteBuffer> {
                auto first = frames.frame(0);
                if (!first)
                    return fail(first.error());
                // A format of few colours is given a picture reduced to them.
                if (colourLimit > 0) {
                    auto reduced
                        = first->write({.coder = "PPM", .depth = 8, .colours = colourLimit});
                    if (!reduced)
                        return fail(reduced.error());
                    auto pixels = pnm::read(asBytes(*reduced));
                    if (!pixels)
                        return fail(pixels.error());
                    return write(*pixels);
                }
                // Pictures without transparency go as RGB: most of these formats know no alpha.
                auto pixels
                    = first->toRaster(first->hasAlpha() ? PixelKind::Rgba8 : PixelKind::Rgb8);
                if (!pixels)
                    return fail(pixels.error());
                return write(*pixels);
            });
    }
}

// Icons and cursors through Zico: the picture is first scaled to the icon's size with the
// conversion's filter, so that Zico's own stretching has nothing left to do.
void registerIconWriter(std::string id, icons::IconKind kind)
{
    registerWriter(std::move(id),
        [kind](const magick::Image& frames, const TargetOptions& options) -> Result<ByteBuffer> {
            const icons::IconFormat format = kind == icons::IconKind::Icon
                ? icons::IconFormat{options.iconSize, options.iconBits}
                : icons::IconFormat{32, 1};
            auto first = frames.frame(0);
            if (!first)
                return fail(first.error());
            auto sized = first->resized(format.size, format.size, options.filter);
            if (!sized)
                return fail(sized.error());
            auto pixels = sized->toRaster(PixelKind::Rgba8);
            if (!pixels)
                return fail(pixels.error());
            const icons::DibPicture picture{std::move(*pixels), 32, {}};
            return icons::makeIconFile(picture, std::span(&format, 1), kind, std::nullopt);
        });
}

} // namespace

void registerOwnCodecs()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        for (const imageconv::Format& format : imageconv::formats())
            registerFormat(format);
        registerIconWriter("icons.ico", icons::IconKind::Icon);
        registerIconWriter("icons.cur", icons::IconKind::Cursor);
    });
}

} // namespace zel::convert
