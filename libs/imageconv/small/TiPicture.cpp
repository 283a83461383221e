// Picture variables of the TI-89 and TI-92 calculators: a little-endian file header with one
// entry of the variable table, then the variable itself, whose numbers are big-endian: its
// size, the rows and columns, the bitmap (a set bit is a dark pixel, rows padded to bytes), the
// type tag and a checksum of it all.
#include "imageconv/small/Small.h"

#include "base/ByteReader.h"

#include <array>
#include <string_view>

namespace zel::imageconv::small {

namespace {

constexpr std::array<std::string_view, 3> signatures{"**TI89**", "**TI92**", "**TI92P*"};
constexpr uint8_t pictureType = 0x10;
constexpr uint8_t pictureTag = 0xDF;
constexpr size_t headerSize = 0x52; // the data of a file's one variable starts here

// The 16-bit sum of the bytes from the variable's size field through its type tag.
uint16_t checksum(Bytes variable)
{
    uint16_t sum = 0;
    for (std::byte value : variable)
        sum = uint16_t(sum + std::to_integer<uint8_t>(value));
    return sum;
}

size_t rowBytes(int width)
{
    return (size_t(width) + 7) / 8;
}

} // namespace

Result<Raster> readTiPicture(Bytes file)
{
    ByteReader in(file);
    bool signed_ = false;
    for (std::string_view signature : signatures)
        signed_ = signed_ || in.peekEquals(signature);
    if (!signed_)
        return fail("not a TI-89 or TI-92 variable file");
    in.seek(0x3A);
    const int entries = in.u16le();
    const uint32_t dataOffset = in.u32le();
    in.skip(8); // the variable's name
    const uint8_t type = in.u8();
    if (!in.ok() || entries < 1)
        return fail("the variable file is cut off");
    if (type != pictureType)
        return fail("the variable is not a picture");
    in.seek(dataOffset);
    in.skip(4);
    const size_t sumStart = in.position();
    const uint16_t size = in.u16be();
    const int height = in.u16be();
    const int width = in.u16be();
    if (!in.ok())
        return fail("the picture variable is cut off");
    const size_t bitmapSize = rowBytes(width) * size_t(height);
    if (width == 0 || height == 0 || size != bitmapSize + 5)
        return fail("the picture's size does not match its bitmap");
    if (in.remaining() < bitmapSize + 3)
        return fail("the file claims " + std::to_string(width) + "x" + std::to_string(height)
            + " pixels but holds " + std::to_string(file.size()) + " bytes");
    const Bytes bitmap = in.bytes(bitmapSize);
    const uint8_t tag = in.u8();
    const uint16_t stored = in.u16le();
    if (tag != pictureTag)
        return fail("the picture's type tag is missing");
    if (stored != checksum(file.subspan(sumStart, 2 + 4 + bitmapSize + 1)))
        return fail("the picture's checksum differs: the file is damaged");
    return Raster::create(width, height, PixelKind::Bit).transform([&](Raster picture) {
        for (int y = 0; y < height; ++y) {
            const Bytes row = bitmap.subspan(size_t(y) * rowBytes(width), rowBytes(width));
            uint8_t* out = picture.row(y).data();
            for (int x = 0; x < width; ++x)
                out[x] = (std::to_integer<uint8_t>(row[size_t(x) / 8]) >> (7 - x % 8)) & 1;
        }
        return picture;
    });
}

Result<ByteBuffer> writeTi89Picture(const Raster& picture)
{
    const int width = picture.width();
    const int height = picture.height();
    if (width > 0xFFFF || height > 0xFFFF || rowBytes(width) * size_t(height) + 5 > 0xFFFF)
        return fail("a TI-89 picture holds at most 65,530 bytes of pixels");
    const size_t bitmapSize = rowBytes(width) * size_t(height);
    ByteBuffer file;
    append(file, asBytes(signatures[0]));
    appendU16le(file, 0x0001);
    const std::array<char, 8> folder{'m', 'a', 'i', 'n'};
    append(file, asBytes(std::string_view(folder.data(), folder.size())));
    file.resize(file.size() + 40); // the comment, left empty
    appendU16le(file, 1); // one entry in the variable table
    appendU32le(file, uint32_t(headerSize));
    const std::array<char, 8> name{'p', 'i', 'c', 't', 'u', 'r', 'e'};
    append(file, asBytes(std::string_view(name.data(), name.size())));
    file.push_back(std::byte{pictureType});
    file.push_back(std::byte{0}); // attributes
    appendU16le(file, 0);
    const size_t total = headerSize + 4 + 2 + 4 + bitmapSize + 1 + 2;
    appendU32le(file, uint32_t(total));
    file.push_back(std::byte{0xA5});
    file.push_back(std::byte{0x5A});
    appendU32le(file, 0);
    const size_t sumStart = file.size();
    appendU16be(file, uint32_t(bitmapSize + 5));
    appendU16be(file, uint32_t(height));
    appendU16be(file, uint32_t(width));
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> row(rowBytes(width), 0);
        for (int x = 0; x < width; ++x) {
            const Rgba colour = picture.pixel(x, y);
            const int light = (299 * colour.red + 587 * colour.green + 114 * colour.blue) / 1000;
            if (light < 128)
                row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
        }
        for (uint8_t byte : row)
            file.push_back(std::byte{byte});
    }
    file.push_back(std::byte{pictureTag});
    appendU16le(file, checksum(asBytes(file).subspan(sumStart)));
    return file;
}

} // namespace zel::imageconv::small
