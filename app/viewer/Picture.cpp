#include "viewer/Picture.h"

#include "base/ByteReader.h"
#include "convert/Loader.h"
#include "magick/Operations.h"
#include "magick/Profiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace zel::viewer {

namespace {

// The first directory of an EXIF block ("Exif", two zeros, then a TIFF header): where its entry
// count stands and the byte order; none when the block is not one.
struct FirstDirectory
{
    size_t tiff = 0; // offsets in the directory count from here
    size_t at = 0;
    bool little = true;
};

std::optional<FirstDirectory> firstDirectory(Bytes exif)
{
    FirstDirectory found;
    found.tiff = asText(exif).starts_with(std::string_view("Exif\0\0", 6)) ? 6 : 0;
    ByteReader in(exif);
    in.seek(found.tiff);
    const std::string order = in.text(2);
    found.little = order == "II";
    if (!found.little && order != "MM")
        return std::nullopt;
    const uint16_t magic = found.little ? in.u16le() : in.u16be();
    const uint32_t offset = found.little ? in.u32le() : in.u32be();
    found.at = found.tiff + offset;
    if (!in.ok() || magic != 42 || found.at + 2 > exif.size())
        return std::nullopt;
    return found;
}

// Where the first directory keeps the orientation: the offset of its two bytes and their order.
std::optional<std::pair<size_t, bool>> orientationPlace(Bytes exif)
{
    const auto directory = firstDirectory(exif);
    if (!directory)
        return std::nullopt;
    const bool little = directory->little;
    ByteReader in(exif);
    in.seek(directory->at);
    const auto u16 = [&] { return little ? in.u16le() : in.u16be(); };
    const auto u32 = [&] { return little ? in.u32le() : in.u32be(); };
    const int entries = u16();
    for (int entry = 0; entry < entries && in.ok(); ++entry) {
        const size_t at = in.position();
        const uint16_t tag = u16();
        const uint16_t type = u16();
        const uint32_t count = u32();
        const size_t value = at + 8;
        if (tag == 0x0112 && type == 3 && count == 1 && value + 2 <= exif.size())
            return std::pair{value, little};
        in.seek(at + 12);
    }
    return std::nullopt;
}

// Unlinks the directory that follows the first, the small picture that the camera made: it shows
// the photograph as it was, not as the viewer saves it.
void dropThumbnail(ByteBuffer& exif)
{
    const auto directory = firstDirectory(asBytes(exif));
    if (!directory)
        return;
    ByteReader in(asBytes(exif));
    in.seek(directory->at);
    const int entries = directory->little ? in.u16le() : in.u16be();
    const size_t next = directory->at + 2 + 12 * size_t(entries);
    if (in.ok() && next + 4 <= exif.size())
        std::fill_n(exif.begin() + std::ptrdiff_t(next), 4, std::byte{0});
}

const ByteBuffer* exifOf(const Metadata& metadata)
{
    for (const auto& [name, bytes] : metadata.profiles)
        if (name == "exif")
            return &bytes;
    return nullptr;
}

// Marks the EXIF block upright (orientation 1); nothing else changes.
void markUpright(ByteBuffer& exif)
{
    if (const auto place = orientationPlace(asBytes(exif))) {
        const auto [value, little] = *place;
        exif[value + (little ? 0 : 1)] = std::byte{1};
        exif[value + (little ? 1 : 0)] = std::byte{0};
    }
}

// The same for the orientation that an XMP packet records, in either of its two spellings.
ByteBuffer markedUpright(std::string_view xmp)
{
    std::string text(xmp);
    for (const auto& [turned, upright] :
        {std::pair{"tiff:Orientation=\"6\"", "tiff:Orientation=\"1\""},
            std::pair{"<tiff:Orientation>6<", "<tiff:Orientation>1<"}})
        for (size_t at = text.find(turned); at != std::string::npos; at = text.find(turned, at))
            text.replace(at, std::string_view(turned).size(), upright);
    return toBuffer(text);
}

Metadata metadataOf(const magick::Image& picture, bool turned)
{
    Metadata found;
    for (const char* name : {"exif", "icc", "iptc", "xmp", "8bim"})
        if (auto bytes = magick::profileOf(picture, name)) {
            // The viewer's pixels are RGB: a colour profile of another space (CMYK, grey) no
            // longer describes them.
            if (std::string_view(name) == "icc"
                && (bytes->size() < 20 || asText(asBytes(*bytes)).substr(16, 4) != "RGB "))
                continue;
            if (std::string_view(name) == "exif")
                dropThumbnail(*bytes);
            if (turned && std::string_view(name) == "exif")
                markUpright(*bytes);
            if (turned && std::string_view(name) == "xmp")
                *bytes = markedUpright(asText(asBytes(*bytes)));
            found.profiles.emplace_back(name, std::move(*bytes));
        }
    found.texts = magick::textsOf(picture);
    return found;
}

} // namespace

int recordedOrientation(const Metadata& metadata)
{
    const ByteBuffer* exif = exifOf(metadata);
    const auto place = exif ? orientationPlace(asBytes(*exif)) : std::nullopt;
    if (!place)
        return 0;
    const auto [value, little] = *place;
    const int low = std::to_integer<int>((*exif)[value + (little ? 0 : 1)]);
    const int high = std::to_integer<int>((*exif)[value + (little ? 1 : 0)]);
    return high * 256 + low;
}

void setDotsPerInch(QImage& picture, double horizontal, double vertical)
{
    picture.setDotsPerMeterX(int(std::lround(horizontal / 0.0254)));
    picture.setDotsPerMeterY(int(std::lround(vertical / 0.0254)));
    picture.setText(QStringLiteral("zel:dpi"), QStringLiteral("1"));
}

void setColourTable(QImage& picture, const std::vector<QRgb>& table)
{
    QString text;
    for (const QRgb entry : table)
        text += QStringLiteral("%1 ").arg(entry & 0xffffff, 6, 16, QLatin1Char('0'));
    picture.setText(QStringLiteral("zel:colours"), text.trimmed());
}

std::vector<QRgb> colourTable(const QImage& picture)
{
    std::vector<QRgb> table;
    const QString text = picture.text(QStringLiteral("zel:colours"));
    for (const QStringView entry : QStringView(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool number = false;
        const uint value = entry.toUInt(&number, 16);
        if (!number || value > 0xffffff || table.size() == 256)
            return {};
        table.push_back(qRgb(int(value >> 16), int(value >> 8 & 0xff), int(value & 0xff)));
    }
    return table;
}

QSize dotsPerInch(const QImage& picture)
{
    if (picture.text(QStringLiteral("zel:dpi")) != QLatin1String("1"))
        return {};
    return {
        int(picture.dotsPerMeterX() * 0.0254 + 0.5), int(picture.dotsPerMeterY() * 0.0254 + 0.5)};
}

bool isDeep(const QImage& picture)
{
    switch (picture.format()) {
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_Grayscale16:
        return true;
    default:
        return false;
    }
}

QImage::Format editFormat(const QImage& picture)
{
    return isDeep(picture) ? QImage::Format_RGBA64 : QImage::Format_RGBA8888;
}

QImage::Format paintFormat(const QImage& picture)
{
    return isDeep(picture) ? QImage::Format_RGBA64_Premultiplied
                           : QImage::Format_ARGB32_Premultiplied;
}

void setOpaque(QImage& picture, int x, int y, bool opaque)
{
    if (picture.format() == QImage::Format_RGBA64)
        reinterpret_cast<quint16*>(picture.scanLine(y))[4 * x + 3] = opaque ? 65535 : 0;
    else
        picture.scanLine(y)[4 * x + 3] = opaque ? 255 : 0;
}

bool opaque(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return true;
    if (isDeep(picture)) {
        const QImage rgba = picture.convertToFormat(QImage::Format_RGBA64);
        for (int y = 0; y < rgba.height(); ++y) {
            const auto* row = reinterpret_cast<const quint16*>(rgba.constScanLine(y));
            for (int x = 0; x < rgba.width(); ++x)
                if (row[4 * x + 3] != 65535)
                    return false;
        }
        return true;
    }
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
            if (row[4 * x + 3] != 255)
                return false;
    }
    return true;
}

namespace {

// The samples of a 16-bit picture, with alpha or without.
Result<Raster> deepSamples(const QImage& picture, bool alpha)
{
    auto raster = Raster::create(
        picture.width(), picture.height(), alpha ? PixelKind::Rgba16 : PixelKind::Rgb16);
    if (!raster)
        return raster;
    const QImage samples = picture.convertToFormat(QImage::Format_RGBA64);
    for (int y = 0; y < samples.height(); ++y) {
        const auto* in = reinterpret_cast<const quint16*>(samples.constScanLine(y));
        if (alpha) {
            std::memcpy(raster->row(y).data(), in, raster->rowBytes());
            continue;
        }
        auto* out = reinterpret_cast<uint16_t*>(raster->row(y).data());
        for (int x = 0; x < samples.width(); ++x, in += 4, out += 3)
            std::memcpy(out, in, 3 * sizeof(uint16_t));
    }
    return raster;
}

Result<Raster> samplesOf(const QImage& picture, bool alpha)
{
    if (isDeep(picture))
        return deepSamples(picture, alpha);
    auto raster = Raster::create(
        picture.width(), picture.height(), alpha ? PixelKind::Rgba8 : PixelKind::Rgb8);
    if (!raster)
        return raster;
    const QImage samples
        = picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    for (int y = 0; y < samples.height(); ++y)
        std::memcpy(raster->row(y).data(), samples.constScanLine(y), raster->rowBytes());
    return raster;
}

} // namespace

Result<magick::Image> toMagick(const QImage& picture, const Metadata& metadata)
{
    if (picture.isNull())
        return fail("the picture is empty");
    // An opaque picture goes without its alpha channel, so operations and writers see RGB.
    // The copies are gone before ImageMagick takes its own: a large picture is held twice at most.
    auto raster = samplesOf(picture, !opaque(picture));
    if (!raster)
        return fail(raster.error());
    auto image = magick::Image::fromRaster(*raster);
    *raster = Raster();
    // A picture that says nothing of its resolution keeps QImage's default out of the file.
    // A picture read with a colour table, edited within it, goes out with the table in its order.
    if (image && !isDeep(picture))
        if (const std::vector<QRgb> table = colourTable(picture); !table.empty()) {
            std::vector<uint32_t> entries;
            for (const QRgb entry : table)
                entries.push_back(uint32_t(entry) & 0xffffff);
            magick::setColourTable(*image, entries);
        }
    if (image && picture.text(QStringLiteral("zel:dpi")) == QLatin1String("1"))
        // Dots per metre are whole numbers: round the inch back to its hundredth.
        magick::setResolution(*image, std::round(picture.dotsPerMeterX() * 2.54) / 100,
            std::round(picture.dotsPerMeterY() * 2.54) / 100);
    if (!image || metadata.empty())
        return image;
    for (const auto& [name, bytes] : metadata.profiles)
        if (Status set = magick::setProfile(*image, name, asBytes(bytes)); !set)
            return fail(set.error());
    for (const auto& [name, text] : metadata.texts)
        magick::setText(*image, name, text);
    // Made from our own pixels, the picture has no orientation of its own: the block's stands.
    magick::setOrientation(*image, recordedOrientation(metadata));
    return image;
}

Result<QImage> toQImage(const magick::Image& picture, bool deep)
{
    // An operation may leave the picture in another colour space (OHTA, CMYK ...): it is shown
    // turned into sRGB, as a file written from it would hold it.
    auto turned = magick::inSrgb(picture);
    if (!turned)
        return fail(turned.error());
    auto raster = (turned->empty() ? picture : *turned)
                      .toRaster(deep ? PixelKind::Rgba16 : PixelKind::Rgba8);
    if (!raster)
        return fail(raster.error());
    QImage result(
        raster->width(), raster->height(), deep ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    if (result.isNull())
        return fail(ErrorKind::OutOfMemory, "not enough memory for the picture");
    for (int y = 0; y < result.height(); ++y)
        std::memcpy(result.scanLine(y), raster->row(y).data(), raster->rowBytes());
    const auto [horizontal, vertical] = magick::resolutionOf(picture);
    if (horizontal > 0 && vertical > 0)
        setDotsPerInch(result, horizontal, vertical);
    if (!deep && turned->empty()) {
        std::vector<QRgb> table;
        for (const uint32_t entry : magick::colourTableOf(picture))
            table.push_back(qRgb(int(entry >> 16), int(entry >> 8 & 0xff), int(entry & 0xff)));
        if (!table.empty())
            setColourTable(result, table);
    }
    return result;
}

Result<LoadedPicture> loadPicture(
    const std::filesystem::path& path, int frame, bool turnUpright, QSize rawSize)
{
    convert::LoadOptions options;
    options.frame = frame;
    if (rawSize.width() > 0 && rawSize.height() > 0) {
        options.rawWidth = rawSize.width();
        options.rawHeight = rawSize.height();
    }
    options.keepDamaged = true;
    auto read = convert::loadPicture(path, options);
    if (!read)
        return fail(read.error());
    LoadedPicture loaded;
    loaded.frameCount = read->frameCount;
    loaded.damage = read->damage;
    // Pages, film frames and pictures of our own codecs are not the file's own format: only what
    // ImageMagick read names a coder that can write the file back.
    if (read->reader == "ImageMagick")
        loaded.format = read->image.format();
    auto single = read->image.frame(0);
    if (!single)
        return fail(single.error());
    // Only a photograph taken on its side (orientation 6) is turned; the turned picture carries no
    // orientation of its own, so it is not turned again once it is saved.
    const bool turn
        = turnUpright && read->image.format() == "JPEG" && magick::orientationOf(*single) == 6;
    if (read->reader == "ImageMagick")
        loaded.metadata = metadataOf(*single, turn);
    if (turn) {
        auto turned = magick::rotated(*single, 90);
        if (!turned)
            return fail(turned.error());
        *single = std::move(*turned);
    }
    // A file of more than 8 bits a sample is shown and edited in 16.
    auto picture = toQImage(*single, single->depth() > 8);
    if (!picture)
        return fail(picture.error());
    loaded.picture = std::move(*picture);
    return loaded;
}

} // namespace zel::viewer
