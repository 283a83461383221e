/*
 * Carries out conversions between files and memory by looking at which function pointers a
 * Converter has set. readToFile and writeFromFile prefer the exact functions, which go from bytes
 * to bytes, and otherwise pass through a Raster. Each step returns early on an error and the
 * target is written last, so a failed conversion does not reach it. The functions at the end
 * prepare pictures for writers.
 */
#include "imageconv/frame/Frame.h"

#include "base/DecodeScope.h"
#include "base/SafeFile.h"
#include "imageconv/pnm/Pnm.h"

namespace zel::imageconv {

Result<ByteBuffer> fileBytes(const Converter& converter, const Raster& picture)
{
    // An encoder overrides the PNM form, which is then ignored.
    if (converter.encode)
        return converter.encode(picture);
    return pnm::write(picture,
        pnm::WriteOptions{converter.form.plain, converter.form.comment, converter.form.maxval});
}

Result<ImageBlob> blobOf(const Converter& converter, const Raster& picture)
{
    if (converter.encode) {
        auto bytes = converter.encode(picture);
        if (!bytes)
            return fail(bytes.error());
        return ImageBlob{converter.encodedKind, std::move(*bytes)};
    }
    // The converter's form is not passed on: the plain form of the fax readers, for instance,
    // shapes their files but not their blobs.
    return ImageBlob{BlobKind::Pnm, pnm::write(picture)};
}

double densestOf(const Converter& reader)
{
    return reader.densest > 0 ? reader.densest : unstatedDensity;
}

Result<Raster> readBounded(const Converter& reader, Bytes file)
{
    // Has to be a named local, so that it lives until the reader has returned.
    const DecodeScope scope(file.size(), densestOf(reader));
    return reader.read(file);
}

Result<Raster> readPicture(const Converter& converter, const fs::path& source)
{
    // Takes precedence over `read` and gets the path itself, so no bytes are loaded here.
    if (converter.readPath)
        return converter.readPath(source);
    if (!converter.read)
        return fail(std::string(converter.name) + " is not available");
    auto file = readFile(source);
    if (!file)
        return fail(file.error());
    return converter.read(asBytes(*file)).context(source.filename().string());
}

Status readToFile(const Converter& converter, const fs::path& source, const fs::path& target)
{
    // Skips the Raster, and with it the rescaling of samples; `read` and `encode` play no part on
    // this path.
    if (converter.readExact) {
        auto file = readFile(source);
        if (!file)
            return fail(file.error());
        auto bytes = converter.readExact(asBytes(*file)).context(source.filename().string());
        if (!bytes)
            return fail(bytes.error());
        return writeFileAtomically(target, asBytes(*bytes));
    }
    auto picture = readPicture(converter, source);
    if (!picture)
        return fail(picture.error());
    auto bytes = fileBytes(converter, *picture);
    if (!bytes)
        return fail(bytes.error());
    return writeFileAtomically(target, asBytes(*bytes));
}

Status writeFromFile(const Converter& converter, const fs::path& source, const fs::path& target)
{
    // Tested before `writeExact`, so a converter with an exact writer must set `write` too.
    if (!converter.write)
        return fail(std::string(converter.name) + " is not available");
    auto file = readFile(source);
    if (!file)
        return fail(file.error());
    if (converter.writeExact) {
        auto bytes = converter.writeExact(asBytes(*file)).context(source.filename().string());
        if (!bytes)
            return fail(bytes.error());
        return writeFileAtomically(target, asBytes(*bytes));
    }
    auto picture = pnm::read(asBytes(*file)).context(source.filename().string());
    if (!picture)
        return fail(picture.error());
    auto bytes = converter.write(*picture);
    if (!bytes)
        return fail(bytes.error());
    // Stops an empty result from replacing an existing target.
    if (bytes->empty())
        return fail(std::string(converter.name) + " wrote nothing");
    return writeFileAtomically(target, asBytes(*bytes));
}

namespace {

Raster converted(const Raster& picture, PixelKind kind)
{
    // Takes the value unchecked, relying on the size being that of a picture that already exists.
    Raster result = Raster::create(picture.width(), picture.height(), kind).value();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            result.setPixel(x, y, picture.pixel(x, y));
    return result;
}

} // namespace

Raster asBitmap(const Raster& picture)
{
    return picture.kind() == PixelKind::Bit ? picture : converted(picture, PixelKind::Bit);
}

Raster asGray(const Raster& picture)
{
    if (picture.kind() == PixelKind::Gray8)
        return picture;
    Raster result = Raster::create(picture.width(), picture.height(), PixelKind::Gray8).value();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba colour = picture.pixel(x, y);
            // The weights add up to 1000 and the 500 rounds to nearest: pure red gives (76245 +
            // 500) / 1000 = 76, and white stays 255. Alpha is ignored.
            result.row(y)[size_t(x)]
                = uint8_t((colour.red * 299 + colour.green * 587 + colour.blue * 114 + 500) / 1000);
        }
    return result;
}

Raster asRgb(const Raster& picture)
{
    return picture.kind() == PixelKind::Rgb8 ? picture : converted(picture, PixelKind::Rgb8);
}

Status checkSixteenBitSize(const Raster& picture, std::string_view format)
{
    // 65535 itself still fits.
    if (picture.width() > 65535 || picture.height() > 65535)
        return fail(std::string(format) + " cannot hold a picture of "
            + std::to_string(picture.width()) + " x " + std::to_string(picture.height())
            + " pixels");
    return ok();
}

} // namespace zel::imageconv
