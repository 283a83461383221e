/*
 * Turns palette files into colour lists and back, and moves colours between a picture and such a
 * list. Reading goes by the format the caller names, and each reader checks its lengths before it
 * takes bytes. For pictures, paletteOf gives the list and recoloured applies an edited copy of it,
 * matching the two lists by position. Both split into a 16-bit and an 8-bit path, so that deep
 * colours are not rounded together. Alpha plays no part in telling colours apart and is kept when
 * pixels are painted.
 */
#include "viewer/palette/PaletteFiles.h"

#include "base/ByteReader.h"
#include "viewer/Picture.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#include <sstream>

namespace zel::viewer {

namespace {

// Shared by readers, writers and the colour count: some readers refuse a larger palette, while
// others and both writers stop at this length.
constexpr size_t largestPalette = 256;

// The reason a user reads, with the count that the file states.
Failure tooManyColours(const std::string& stated)
{
    return fail("调色板最多可有 256 种颜色，此文件声明了 " + stated + " 种。");
}

// Numbers separated by blanks and line ends, each kept as its low byte.
Palette readNumberTriples(std::string_view text, size_t wanted)
{
    Palette palette;
    std::istringstream numbers{std::string(text)};
    int red = 0;
    int green = 0;
    int blue = 0;
    // Ends at the wanted count, at the end of the text or at the first thing that is no number; an
    // unfinished triple is dropped. A value of 300 becomes 44.
    while (palette.size() < wanted && numbers >> red >> green >> blue)
        palette.push_back(QColor(red & 0xff, green & 0xff, blue & 0xff));
    return palette;
}

Result<Palette> readSwatches(Bytes file)
{
    ByteReader in(file);
    in.u16be(); // version
    const size_t count = in.u16be();
    if (!in.ok())
        return fail("not a Photoshop swatches file");
    Palette palette;
    // Each entry takes five 16-bit values, 10 bytes. A count beyond the data or beyond 256 is cut
    // short here, not refused.
    while (palette.size() < std::min(count, largestPalette) && in.remaining() >= 10) {
        in.u16be(); // colour space
        // The high byte of the 16-bit sample is kept, so 0x80ff becomes 128.
        const int red = in.u16be() >> 8;
        const int green = in.u16be() >> 8;
        const int blue = in.u16be() >> 8;
        in.u16be();
        palette.push_back(QColor(red, green, blue));
    }
    return palette;
}

// Two unrelated formats share this choice, so the first four bytes tell the text form from the
// binary one.
Result<Palette> readWindowsOrPaintShop(Bytes file)
{
    const std::string_view text = asText(file);
    if (text.substr(0, 4) == "JASC") {
        std::istringstream lines{std::string(text)};
        std::string line;
        // Each read replaces the one before, so after three of them the line holds the count. atoi
        // stops at the carriage return that may end it, and gives 0 for a line without a number.
        std::getline(lines, line);
        std::getline(lines, line);
        std::getline(lines, line);
        const int count = std::atoi(line.c_str());
        if (count < 0 || size_t(count) > largestPalette)
            return tooManyColours(std::to_string(count));
        // tellg gives -1 when the count line ran into the end of the text. The rest is then empty,
        // and so is the palette.
        const size_t rest = size_t(lines.tellg() < 0 ? text.size() : size_t(lines.tellg()));
        return readNumberTriples(text.substr(std::min(rest, text.size())), size_t(count));
    }
    if (text.substr(0, 4) == "RIFF") {
        ByteReader in(file);
        // Passes \"RIFF\", the size, \"PAL \", \"data\" and the data size, 4 bytes each, and the 2
        // byte version: 22 in all. The count follows, and the colours start at byte 24.
        in.skip(22);
        const size_t count = in.u16le();
        if (!in.ok() || count > largestPalette)
            return tooManyColours(std::to_string(count));
        Palette palette;
        // A file that ends early gives the whole colours it holds, fewer than its count.
        for (size_t index = 0; index < count && in.remaining() >= 4; ++index) {
            const int red = in.u8();
            const int green = in.u8();
            const int blue = in.u8();
            in.u8(); // flags
            palette.push_back(QColor(red, green, blue));
        }
        return palette;
    }
    return fail("not a Windows or Paint Shop Pro palette");
}

Result<Palette> readCfStudio(Bytes file)
{
    std::string_view text = asText(file);
    // remove_prefix must not take more than the text has, so shorter files are refused first.
    if (text.size() < 29)
        return fail("not a CF Studio palette");
    text.remove_prefix(29);
    // What is left of the line after the 29 bytes is skipped as well. Without a line end nothing
    // remains, and the palette is empty.
    const size_t lineEnd = text.find('\n');
    text = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
    return readNumberTriples(text, largestPalette);
}

Result<Palette> readFireworks(Bytes file)
{
    Palette palette;
    // There is no header to check, so this never fails: 768 bytes give 256 colours, 10 bytes give
    // three and leave the last byte unread.
    for (size_t at = 0; at + 3 <= file.size() && palette.size() < largestPalette; at += 3)
        palette.push_back(QColor(int(file[at]), int(file[at + 1]), int(file[at + 2])));
    return palette;
}

void putLe(ByteBuffer& out, uint32_t value, int bytes)
{
    // Lowest byte first, whatever the machine's own order: 0x0300 in two bytes is written as 00
    // 03.
    for (int index = 0; index < bytes; ++index)
        out.push_back(std::byte((value >> (8 * index)) & 0xff));
}

void putText(ByteBuffer& out, std::string_view text)
{
    for (const char letter : text)
        out.push_back(std::byte(letter));
}

} // namespace

Result<Palette> readPalette(Bytes file, PaletteFormat format)
{
    switch (format) {
    case PaletteFormat::PhotoshopSwatches:
        return readSwatches(file);
    case PaletteFormat::WindowsOrPaintShop:
        return readWindowsOrPaintShop(file);
    case PaletteFormat::CfStudio:
        return readCfStudio(file);
    case PaletteFormat::Fireworks:
        return readFireworks(file);
    }
    // Reached when a number that is no format was cast to the enum, so the switch has no default.
    return fail("unknown palette format");
}

ByteBuffer writeRiffPalette(const Palette& palette)
{
    const auto count = uint32_t(std::min(palette.size(), largestPalette));
    ByteBuffer out;
    putText(out, "RIFF");
    // The size leaves out the first 8 bytes of the file. For 16 colours it is 84, the data size
    // below is 72, and the whole file has 92 bytes.
    putLe(out, 4 * count + 20, 4);
    putText(out, "PAL data");
    putLe(out, 4 * count + 8, 4);
    putLe(out, 0x0300, 2);
    putLe(out, count, 2);
    for (uint32_t index = 0; index < count; ++index) {
        const QColor& colour = palette[index];
        out.push_back(std::byte(colour.red()));
        out.push_back(std::byte(colour.green()));
        out.push_back(std::byte(colour.blue()));
        out.push_back(std::byte(0));
    }
    putLe(out, 0, 4);
    return out;
}

std::string writeJascPalette(const Palette& palette)
{
    // The stated count and the lines written use the same limit, so they agree for a longer list
    // too.
    const size_t count = std::min(palette.size(), largestPalette);
    std::string text = "JASC-PAL\r\n0100\r\n" + std::to_string(count) + "\r\n";
    for (size_t index = 0; index < count; ++index)
        text += std::to_string(palette[index].red()) + " " + std::to_string(palette[index].green())
            + " " + std::to_string(palette[index].blue()) + "\r\n";
    return text;
}

namespace {

// Red, green and blue of a 16-bit pixel as one key, alpha left out.
quint64 colourKey(const quint16* pixel)
{
    return quint64(pixel[0]) << 32 | quint64(pixel[1]) << 16 | pixel[2];
}

// Must build the same key as the pixel version above, or deepRecoloured would find no pixel for a
// palette colour.
quint64 colourKey(const QColor& colour)
{
    const QRgba64 samples = colour.rgba64();
    return quint64(samples.red()) << 32 | quint64(samples.green()) << 16 | samples.blue();
}

// The distinct colours of a picture in the order they first come, alpha left out; none when
// there are more than a palette holds. `Pixel` reads a row's pixels as keys and colours.
template <class Pixel>
std::optional<Palette> distinctColours(const QImage& picture, QImage::Format format)
{
    // The format must be the one that `Pixel` reads, because its functions cast the raw row:
    // RGBA64 for DeepPixel and RGB32 for Pixel32.
    const QImage pixels = picture.convertToFormat(format);
    QSet<decltype(Pixel::key(nullptr, 0))> seen;
    Palette palette;
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            const auto key = Pixel::key(row, x);
            if (seen.contains(key))
                continue;
            // Checked only for a colour not seen before, so a picture of exactly 256 passes and
            // the 257th colour ends the scan.
            if (palette.size() == largestPalette)
                return std::nullopt;
            seen.insert(key);
            palette.push_back(Pixel::colour(row, x));
        }
    }
    return palette;
}

// 16-bit samples: red, green and blue as one key.
struct DeepPixel
{
    static quint64 key(const uchar* row, int x)
    {
        // A pixel is four 16-bit samples, hence the step of 4 * x.
        return colourKey(reinterpret_cast<const quint16*>(row) + 4 * x);
    }
    static QColor colour(const uchar* row, int x)
    {
        const quint16* pixel = reinterpret_cast<const quint16*>(row) + 4 * x;
        return QColor(QRgba64::fromRgba64(pixel[0], pixel[1], pixel[2], 65535));
    }
};

// 8-bit samples, as Qt's 32-bit colour values.
struct Pixel32
{
    // The RGB32 conversion sets the alpha byte to 255 throughout, so equal colours give equal
    // keys.
    static QRgb key(const uchar* row, int x) { return reinterpret_cast<const QRgb*>(row)[x]; }
    static QColor colour(const uchar* row, int x) { return QColor(key(row, x)); }
};

QImage deepRecoloured(const QImage& picture, const Palette& from, const Palette& to)
{
    QHash<quint64, QRgba64> changes;
    for (size_t index = 0; index < std::min(from.size(), to.size()); ++index)
        if (from[index] != to[index])
            changes.insert(colourKey(from[index]), to[index].rgba64());
    QImage result = picture.convertToFormat(QImage::Format_RGBA64);
    if (changes.isEmpty())
        return result;
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<quint16*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            quint16* pixel = row + 4 * x;
            // Each pixel is looked up once by its old colour, so exchanging two colours works and
            // no pixel is changed twice. The fourth sample, alpha, is not touched.
            const auto found = changes.constFind(colourKey(pixel));
            if (found == changes.constEnd())
                continue;
            pixel[0] = found->red();
            pixel[1] = found->green();
            pixel[2] = found->blue();
        }
    }
    return result;
}

} // namespace

std::optional<Palette> paletteOf(const QImage& picture)
{
    if (isDeep(picture))
        return distinctColours<DeepPixel>(picture, QImage::Format_RGBA64);
    auto colours = distinctColours<Pixel32>(picture, QImage::Format_RGB32);
    const std::vector<QRgb> table = colourTable(picture);
    // Without a table, or with too many colours, the scan's own answer stands.
    if (!colours || table.empty())
        return colours;
    // The file's own table, as long as the picture has colours, and further when a colour in use
    // comes later in it; a colour of the picture outside it leaves the order of appearance.
    size_t length = colours->size();
    for (const QColor& colour : *colours) {
        const auto found = std::find(table.begin(), table.end(), colour.rgb() | 0xff000000);
        if (found == table.end())
            return colours;
        // With three colours in use at places 0, 1 and 5 the length becomes 6, so unused entries
        // between them are listed too and each entry keeps its place.
        length = std::max(length, size_t(found - table.begin()) + 1);
    }
    Palette ordered;
    for (size_t index = 0; index < std::min(length, table.size()); ++index)
        ordered.push_back(QColor(table[index]));
    return ordered;
}

QImage recoloured(const QImage& picture, const Palette& from, const Palette& to)
{
    if (isDeep(picture))
        return deepRecoloured(picture, from, to);
    QHash<QRgb, QRgb> changes;
    // Only entries that differ go into the map. The masks take alpha off both sides so that keys
    // and pixels compare by colour alone.
    for (size_t index = 0; index < std::min(from.size(), to.size()); ++index)
        if (from[index] != to[index])
            changes.insert(from[index].rgb() & 0xffffff, to[index].rgb() & 0xffffff);
    // This format stores red, green, blue and alpha as bytes in that order on every machine, which
    // the indexing below relies on.
    QImage result = picture.convertToFormat(QImage::Format_RGBA8888);
    // The file's table takes the new colours at the places of the old.
    if (std::vector<QRgb> table = colourTable(picture); !table.empty()) {
        for (size_t index = 0; index < std::min({from.size(), to.size(), table.size()}); ++index)
            if (table[index] == (from[index].rgb() | 0xff000000))
                table[index] = to[index].rgb() | 0xff000000;
        // Done before the early return, so the result has its table even when no colour changed.
        setColourTable(result, table);
    }
    if (changes.isEmpty())
        return result;
    for (int y = 0; y < result.height(); ++y) {
        uchar* row = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x) {
            uchar* pixel = row + 4 * x;
            const QRgb colour = qRgb(pixel[0], pixel[1], pixel[2]) & 0xffffff;
            // Looked up by the old colour, as in deepRecoloured, so one replacement never feeds
            // another.
            const auto found = changes.constFind(colour);
            if (found == changes.constEnd())
                continue;
            pixel[0] = uchar(qRed(*found));
            pixel[1] = uchar(qGreen(*found));
            pixel[2] = uchar(qBlue(*found));
        }
    }
    return result;
}

} // namespace zel::viewer
