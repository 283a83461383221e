/*
 * Converts a handful of unrelated small picture formats between a file held in memory and a
 * Raster. The readers take the size from a header or from the format itself, create the raster and
 * then fill it; the writers append a header and then the samples to a growing buffer. The calls
 * share no changing state and may run in any order. Input that is refused comes back as a failed
 * Result with a message.
 */
#include "imageconv/small/Small.h"

#include "base/ByteReader.h"
#include "imageconv/frame/Frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace zel::imageconv::small {

namespace {

uint8_t clampedByte(double value)
{
    return uint8_t(std::clamp(int(value), 0, 255)); // truncated toward zero, then clamped
}

} // namespace

Result<Raster> readMavica(Bytes file)
{
    if (file.empty())
        return fail("the thumbnail is empty");
    Raster picture = Raster::create(64, 48, PixelKind::Rgb8).value();
    ByteReader in(file);
    for (int y = 0; y < 48; ++y)
        for (int group = 0; group < 16; ++group) {
            // Six bytes make four neighbouring pixels: a luma for each, then one blue and one red
            // difference shared by all four. The whole thumbnail is 48 x 16 x 6 = 4608 bytes.
            int luma[4];
            for (int& value : luma)
                value = in.u8();
            // 128 stands for no colour. With a luma of 100, a blue byte of 128 and a red one of
            // 228 the pixel becomes 240, 28, 100.
            const double blue = in.u8() - 128.0;
            const double red = in.u8() - 128.0;
            for (int pixel = 0; pixel < 4; ++pixel) {
                const double value = luma[pixel];
                picture.setPixel(group * 4 + pixel, y,
                    {clampedByte(value + 1.402 * red),
                        clampedByte(value - 0.34414 * blue - 0.71414 * red),
                        clampedByte(value + 1.772 * blue), 255});
            }
        }
    return picture;
}

Result<ByteBuffer> writeBmp(const Raster& picture)
{
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and occupy 16.
    const size_t rowBytes = (size_t(picture.width()) * 3 + 3) / 4 * 4;
    const size_t imageSize = rowBytes * size_t(picture.height());
    if (imageSize > 0x7FFFFFFF)
        return fail("the picture is too large for a Windows bitmap");
    ByteBuffer out = toBuffer("BM");
    appendU32le(out, uint32_t(54 + imageSize));
    appendU32le(out, 0);
    appendU32le(out, 54);
    appendU32le(out, 40);
    appendU32le(out, uint32_t(picture.width()));
    appendU32le(out, uint32_t(picture.height()));
    appendU16le(out, 1);
    appendU16le(out, 24);
    appendU32le(out, 0);
    appendU32le(out, uint32_t(imageSize));
    for (int field = 0; field < 4; ++field)
        appendU32le(out, 0);
    // A positive height in the header means that rows are stored from the bottom up, so the last
    // row goes first.
    for (int y = picture.height() - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba colour = picture.pixel(x, y);
            out.push_back(std::byte(colour.blue));
            out.push_back(std::byte(colour.green));
            out.push_back(std::byte(colour.red));
        }
        out.resize(start + rowBytes, std::byte(0));
    }
    return out;
}

Result<Raster> readBrush(Bytes file)
{
    ByteReader in(file);
    const uint32_t headerSize = in.u32be();
    const uint32_t version = in.u32be();
    const uint32_t width = in.u32be();
    const uint32_t height = in.u32be();
    const uint32_t bytesPerPixel = in.u32be();
    // The five numbers read so far take 20 bytes, so a shorter header cannot be valid. This test
    // also has to precede the substr below, which throws when the text is shorter than its offset
    // of 20.
    if (!in.ok() || headerSize < 20 || headerSize > file.size())
        return fail("not a GIMP brush");
    if (version >= 2 && asText(file).substr(20, 4) != "GIMP")
        return fail("not a GIMP brush");
    if (bytesPerPixel != 1 && bytesPerPixel != 4)
        return fail(
            "a brush of " + std::to_string(bytesPerPixel) + " bytes a pixel is not supported");
    auto created
        = Raster::create(width, height, bytesPerPixel == 1 ? PixelKind::Gray8 : PixelKind::Rgba8);
    if (!created)
        return created;
    Raster picture = std::move(*created);
    in.seek(headerSize);
    const Bytes pixels = in.bytes(picture.samples().size());
    if (!in.ok())
        return fail("the brush ends before its last pixel");
    std::copy(pixels.begin(), pixels.end(), reinterpret_cast<std::byte*>(picture.samples().data()));
    return picture;
}

Result<ByteBuffer> writeTga(const Raster& picture)
{
    if (auto fits = checkSixteenBitSize(picture, "TGA"); !fits)
        return fail(fits.error());
    // Bit pictures are written as 8-bit grey too; other kinds, Gray16 among them, become 32-bit
    // colour.
    const bool grey = picture.kind() == PixelKind::Gray8 || picture.kind() == PixelKind::Bit;
    ByteBuffer out{std::byte(0), std::byte(0), std::byte(grey ? 3 : 2)};
    out.resize(12, std::byte(0));
    appendU16le(out, uint32_t(picture.width()));
    appendU16le(out, uint32_t(picture.height()));
    out.push_back(std::byte(grey ? 8 : 32));
    out.push_back(std::byte(grey ? 0x20 : 0x28)); // top row first; eight alpha bits
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba colour = picture.pixel(x, y);
            if (grey) {
                out.push_back(std::byte(colour.green));
                continue;
            }
            for (const uint8_t sample : {colour.blue, colour.green, colour.red, colour.alpha})
                out.push_back(std::byte(sample));
        }
    return out;
}

Result<Raster> readGrob(Bytes file)
{
    const std::string_view text = asText(file);
    if (text.empty())
        return fail("the GROB file is empty");
    // The window of 29 characters finds a "GROB" that starts at offset 0 to 25. It serves only as
    // a fallback, when the word does not directly follow the optional "%" line.
    const size_t start = text.substr(0, std::min<size_t>(text.size(), 25 + 4)).find("GROB");
    size_t at = text.starts_with("%") ? text.find('\n') : 0;
    if (at == std::string_view::npos)
        return fail("the GROB file has no picture");
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (text.substr(at, 4) != "GROB") {
        if (start == std::string_view::npos)
            return fail("not a GROB file");
        at = start;
    }
    at += 4;
    // Gives -1 when no digit follows. "131" goes -1, 1, 13, 131; the loop stops once the value
    // reaches 2^24, so a long run of digits cannot overflow.
    const auto number = [&]() -> int64_t {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        int64_t value = -1;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))
            && value < (1 << 24))
            value = (value < 0 ? 0 : value * 10) + (text[at++] - '0');
        return value;
    };
    const int64_t width = number();
    const int64_t height = number();
    auto created = Raster::create(width, height, PixelKind::Bit);
    if (!created)
        return created;
    Raster picture = std::move(*created);
    ++at; // one blank
    // The end of the text and a character that is no hexadecimal digit both give -1, so the digits
    // must follow each other without blanks or line breaks.
    const auto digit = [&]() -> int {
        if (at >= text.size())
            return -1;
        const char letter = char(std::toupper(static_cast<unsigned char>(text[at++])));
        if (letter >= '0' && letter <= '9')
            return letter - '0';
        if (letter >= 'A' && letter <= 'F')
            return letter - 'A' + 10;
        return -1;
    };
    const int bytesPerRow = int((width + 7) / 8);
    for (int y = 0; y < picture.height(); ++y)
        for (int column = 0; column < bytesPerRow; ++column) {
            // Low half first: "10" gives the byte 0x01, whose only set bit is the leftmost pixel.
            const int low = digit();
            const int high = digit();
            if (low < 0 || high < 0)
                return fail("the GROB file ends before its last row");
            // The first digit holds the four leftmost pixels, lowest bit first.
            const int byte = low | high << 4;
            for (int bit = 0; bit < 8 && column * 8 + bit < width; ++bit)
                picture.row(y)[size_t(column * 8 + bit)] = uint8_t((byte >> bit) & 1);
        }
    return picture;
}

namespace {

// The size is two little-endian 16-bit numbers at `sizeOffset`; the body from `headerSize` on is
// text, one character a pixel, row after row without separators. "1" sets a pixel and any other
// byte leaves it 0. A logo without a stated size needs 72 x 14 = 1008 characters.
Result<Raster> readNokia(Bytes file, size_t headerSize, size_t sizeOffset)
{
    ByteReader in(file);
    in.seek(sizeOffset);
    int width = in.u16le();
    int height = in.u16le();
    if (!in.ok() || file.size() < headerSize)
        return fail("the Nokia file ends inside its header");
    // A header without a size (of zeros) is an operator logo's: 72 x 14.
    if (width == 0 && height == 0) {
        width = 72;
        height = 14;
    }
    auto created = Raster::create(width, height, PixelKind::Bit);
    if (!created)
        return created;
    Raster picture = std::move(*created);
    const Bytes body = file.subspan(headerSize);
    if (body.size() < size_t(width) * size_t(height))
        return fail("the Nokia file ends before its last pixel");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.row(y)[size_t(x)]
                = body[size_t(y) * size_t(width) + size_t(x)] == std::byte('1');
    return picture;
}

} // namespace

Result<Raster> readNokiaLogo(Bytes file)
{
    return readNokia(file, 20, 10);
}

Result<Raster> readNokiaGroupGraphic(Bytes file)
{
    return readNokia(file, 16, 6);
}

Result<Raster> readVic(Bytes file)
{
    // Other files of this extension (VICAR pictures among them) are for other readers.
    if (file.size() != 5122)
        return fail("a VIC-20 picture is 5122 bytes, this file " + std::to_string(file.size()));
    std::array<uint8_t, 5122> bytes{};
    std::copy_n(file.begin(), std::min(file.size(), bytes.size()),
        reinterpret_cast<std::byte*>(bytes.data()));
    const uint8_t* blockF = bytes.data() + 2;
    const uint8_t* blockT = bytes.data() + 2 + 4352;
    // Joins the two blocks into one run of pixel bytes, the later block first. The highest index
    // asked for is 3999, which is blockF[3231], below the colours that start at 3328.
    const auto memory
        = [&](size_t index) { return index < 768 ? blockT[index] : blockF[index - 768]; };
    static constexpr std::array<Rgba, 16> palette{Rgba{0, 0, 0}, {240, 240, 240}, {208, 0, 32},
        {0, 240, 208}, {240, 0, 208}, {0, 240, 0}, {0, 0, 208}, {224, 224, 0}, {224, 96, 0},
        {224, 192, 160}, {240, 192, 192}, {192, 240, 240}, {240, 192, 240}, {192, 240, 192},
        {192, 192, 240}, {240, 240, 192}};
    Raster picture = Raster::create(300, 160, PixelKind::Rgb8).value();
    for (int row = 0; row < 160; ++row)
        for (int pixel = 0; pixel < 100; ++pixel) {
            // The picture is 25 cells across, each 4 pixels by 16 rows and 16 bytes long. Row 17,
            // pixel 5 lies in cell 26, at index 26 x 16 + 1 = 417.
            const uint8_t byte = memory(size_t(((row / 16) * 25 + pixel / 4) * 16 + (row & 15)));
            const int value = (byte >> (6 - 2 * (pixel & 3))) & 3;
            int colour;
            switch (value) {
            case 0:
                // Row colours are stored backwards: row 0 at 4256, row 159 at 4097. The high half
                // gives any of 16 colours; case 1 takes the low three bits of the same byte.
                colour = blockF[4256 - row] >> 4;
                break;
            case 1:
                colour = blockF[4256 - row] & 7;
                break;
            case 2:
                // Each cell has two colours of its own: its upper eight rows read from 3328 on,
                // its lower eight from 3584 on.
                colour = blockF[3328 + 256 * ((row / 8) & 1) + (row / 16) * 25 + pixel / 4] & 7;
                break;
            default:
                colour = blockF[4000 - row] >> 4;
                break;
            }
            for (int copy = 0; copy < 3; ++copy)
                picture.setPixel(pixel * 3 + copy, row, palette[size_t(colour)]);
        }
    return picture;
}

} // namespace zel::imageconv::small
