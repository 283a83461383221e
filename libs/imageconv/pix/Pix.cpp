/*
 * Reads VORT files into an RGB raster and writes a separate run-length format. openImage follows
 * offsets from the file head to the directory, to its first image object and to that image's
 * colour map, with objectAt parsing each object into tag and value pairs. The result is a
 * VortImage, from which readVort checks the sample layout and decodes row by row. writeRunLength
 * uses none of this and needs only the raster's pixels.
 */
#include "imageconv/pix/Pix.h"

#include "base/ByteReader.h"
#include "imageconv/frame/Frame.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace zel::imageconv::pix {

namespace {

enum ObjectType : uint8_t
{
    Directory = 0,
    Image = 1,
    Text = 2,
    ColourMap = 3,
};

// The four channel flags must stay on consecutive bits, because openImage makes them by shifting
// 0x0100 by the tag less 4: tag 6 gives 0x0400, Blue.
enum Layout : uint32_t
{
    Red = 0x0100,
    Green = 0x0200,
    Blue = 0x0400,
    Alpha = 0x0800,
    RunLength = 0x1000,
    Mapped = 0x2000,
};

// A count byte and that many bytes, most significant first.
uint64_t longValue(ByteReader& in)
{
    // Example: 02 01 2C gives 300. A count of 0 gives 0, and beyond eight bytes the leading ones
    // are shifted out.
    const int count = in.u8();
    uint64_t value = 0;
    for (int index = 0; index < count; ++index)
        value = value << 8 | in.u8();
    return value;
}

// What a tag means depends on the object that holds it: tag 1 is the width in an image but the
// entry count in a colour map.
struct Item
{
    int tag;
    uint64_t value;
};

struct Object
{
    int type = -1;
    std::vector<Item> items;
};

// An object is a type byte, a length in the longValue form and that many bytes of items. An item
// is a tag byte, a size byte and a big-endian value: 01 02 01 40 is tag 1 with the value 320.
// Items keep their file order, duplicates included.
Result<Object> objectAt(Bytes file, uint64_t offset)
{
    if (offset >= file.size())
        return fail("a VORT object lies outside the file");
    ByteReader in(file);
    in.seek(size_t(offset));
    Object object;
    object.type = in.u8();
    const uint64_t length = longValue(in);
    if (!in.ok() || length > in.remaining())
        return fail("a VORT object is shorter than its length");
    ByteReader items(in.bytes(size_t(length)));
    while (!items.atEnd()) {
        const int tag = items.u8();
        const int size = items.u8();
        uint64_t value = 0;
        for (int index = 0; index < size; ++index)
            value = value << 8 | items.u8();
        if (!items.ok())
            return fail("a VORT item runs past its object");
        object.items.push_back({tag, value});
    }
    return object;
}

struct VortImage
{
    uint64_t dataOffset = 0;
    uint64_t width = 0;
    uint64_t height = 0;
    uint32_t layout = 0;
    std::array<std::vector<uint8_t>, 3> map;
};

Status readColourMap(Bytes file, uint64_t offset, VortImage& image)
{
    auto object = objectAt(file, offset);
    if (!object)
        return fail(object.error());
    if (object->type != ColourMap)
        return fail("the colour map object is not a colour map");
    uint64_t dataOffset = 0;
    uint64_t entries = 0;
    for (const Item& item : object->items) {
        if (item.tag == 0)
            dataOffset = item.value;
        else if (item.tag == 1)
            entries = item.value;
    }
    // The limit on entries comes first so that the product cannot overflow, and the offset is
    // tested before it is subtracted, which would otherwise wrap.
    if (entries > 65536 || dataOffset > file.size() || entries * 3 > file.size() - dataOffset)
        return fail("the colour map lies outside the file");
    // The map is stored by channel, not by colour: with 256 entries, green starts 256 bytes after
    // red and blue 512.
    for (size_t channel = 0; channel < 3; ++channel) {
        const Bytes bytes = file.subspan(size_t(dataOffset + channel * entries), size_t(entries));
        image.map[channel].assign(reinterpret_cast<const uint8_t*>(bytes.data()),
            reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size());
    }
    return ok();
}

Result<VortImage> openImage(Bytes file)
{
    ByteReader in(file);
    if (!in.peekEquals("VORT"))
        return fail("not a VORT image");
    in.skip(6);
    const uint64_t directoryOffset = longValue(in);
    auto directory = objectAt(file, directoryOffset);
    if (!directory)
        return fail(directory.error());
    if (directory->type != Directory)
        return fail("setupimage: main object not a directory.");
    std::optional<VortImage> found;
    for (const Item& entry : directory->items) {
        if (entry.tag != 2 || found)
            continue;
        auto object = objectAt(file, entry.value);
        if (!object)
            return fail(object.error());
        if (object->type != Image)
            continue;
        VortImage image;
        for (const Item& item : object->items) {
            switch (item.tag) {
            case 0:
                image.dataOffset = item.value;
                break;
            case 1:
                image.width = item.value;
                break;
            case 2:
                image.height = item.value;
                break;
            case 4:
            case 5:
            case 6:
            case 7:
                image.layout |= 0x0100u << (item.tag - 4);
                break;
            case 10:
                image.layout |= Mapped;
                if (auto map = readColourMap(file, item.value, image); !map)
                    return fail(map.error());
                break;
            case 11:
                image.layout |= RunLength;
                break;
            default:
                break;
            }
        }
        found = std::move(image);
    }
    if (!found)
        return fail("the VORT file holds no image");
    return *found;
}

} // namespace

Result<Raster> readVort(Bytes file)
{
    auto opened = openImage(file);
    if (!opened)
        return fail(opened.error());
    const VortImage& image = *opened;
    // Packing and alpha change how samples are read, not what the colours mean, so they are masked
    // off before the comparison: 0x1F00 becomes 0x0700, plain RGB.
    const uint32_t form = image.layout & ~uint32_t(RunLength | Alpha);
    const bool mapped = form == (Red | Green | Blue | Mapped);
    if (form != (Red | Green | Blue) && !mapped)
        return fail("readrgba: bad file format.");
    if (mapped && image.map[0].empty())
        return fail("the picture names a colour map that the file does not hold");
    // Capped before the conversion to a signed type, where a huge 64-bit value would turn
    // negative.
    auto created = Raster::create(int64_t(std::min<uint64_t>(image.width, 1u << 30)),
        int64_t(std::min<uint64_t>(image.height, 1u << 30)), PixelKind::Rgb8);
    if (!created)
        return created;
    Raster picture = std::move(*created);
    if (image.dataOffset > file.size())
        return fail("the picture data lies outside the file");
    ByteReader in(file.subspan(size_t(image.dataOffset)));
    const bool alpha = image.layout & Alpha;
    const bool packed = image.layout & RunLength;
    const size_t samples = (mapped ? 1 : 3) + (alpha ? 1 : 0);
    const size_t width = size_t(picture.width());
    // One row of samples, kept from the row before where the data ends early.
    std::vector<uint8_t> row(width * samples, 0);
    // False only when no byte is left at the start of a pixel. A pixel cut in the middle is
    // completed with 255, so RGB with one byte left gives red from the file, and green and blue
    // 255.
    const auto pixel = [&](size_t x) -> bool {
        if (in.atEnd())
            return false;
        for (size_t sample = 0; sample < samples; ++sample)
            row[x * samples + sample] = in.atEnd() ? 255 : in.u8();
        return true;
    };
    // Packets are decoded one row at a time. When the data runs out, the loop breaks but the row
    // is still written, so the rest of it repeats the row above, or holds zero samples on the
    // first row.
    for (int y = 0; y < picture.height(); ++y) {
        size_t x = 0;
        while (x < width) {
            if (!packed) {
                if (!pixel(x))
                    break;
                ++x;
                continue;
            }
            if (in.atEnd())
                break;
            const int control = in.u8();
            // With the high bit set, 0x83 is followed by three separate pixels; without it, 0x02
            // is followed by one pixel that fills three columns.
            if (control & 0x80) {
                const size_t count = size_t(control & 0x7F);
                for (size_t index = 0; index < count && x < width; ++index, ++x)
                    if (!pixel(x))
                        break;
            } else {
                if (!pixel(x))
                    break;
                const size_t count = std::min(size_t(control) + 1, width - x);
                for (size_t index = 1; index < count; ++index)
                    std::copy_n(row.begin() + ptrdiff_t(x * samples), samples,
                        row.begin() + ptrdiff_t((x + index) * samples));
                x += count;
            }
        }
        auto out = picture.row(y);
        for (size_t column = 0; column < width; ++column) {
            const uint8_t* at = row.data() + column * samples;
            for (size_t channel = 0; channel < 3; ++channel) {
                const auto& map = image.map[channel];
                // An index past the end of a short map gives 0. Alpha, stored after the colour
                // samples, is read but not copied.
                out[column * 3 + channel]
                    = mapped ? (at[0] < map.size() ? map[at[0]] : 0) : at[channel];
            }
        }
    }
    return picture;
}

Result<ByteBuffer> writeRunLength(const Raster& source)
{
    if (auto fits = checkSixteenBitSize(source, "PIX"); !fits)
        return fail(fits.error());
    ByteBuffer out;
    for (const int word : {source.width(), source.height(), 0, 0, 24}) {
        out.push_back(std::byte(word >> 8 & 0xFF));
        out.push_back(std::byte(word & 0xFF));
    }
    for (int y = 0; y < source.height(); ++y) {
        int x = 0;
        while (x < source.width()) {
            const Rgba colour = source.pixel(x, y);
            int count = 1;
            // The count must fit one byte: 300 equal pixels become packets of 255 and 45. Runs
            // stop at the row's end, and alpha is not compared because it is not stored.
            while (x + count < source.width() && count < 255) {
                const Rgba next = source.pixel(x + count, y);
                if (next.red != colour.red || next.green != colour.green
                    || next.blue != colour.blue)
                    break;
                ++count;
            }
            for (const uint8_t byte : {uint8_t(count), colour.blue, colour.green, colour.red})
                out.push_back(std::byte(byte));
            x += count;
        }
    }
    return out;
}

} // namespace zel::imageconv::pix
