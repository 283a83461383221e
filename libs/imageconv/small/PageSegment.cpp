// IBM page segments: a sequence of structured fields (0x5A, a big-endian length, a three-byte code,
// a flag and a sequence number, then the data) that holds one bilevel IOCA image, uncompressed:
// the image's segment of parameters is carried in the data of its picture-data fields.
#include "imageconv/small/Small.h"

#include "base/ByteReader.h"

#include <array>
#include <string>
#include <vector>

namespace zel::imageconv::small {

namespace {

using Code = std::array<uint8_t, 3>;

constexpr Code beginPageSegment{0xD3, 0xA8, 0x5F};
constexpr Code endPageSegment{0xD3, 0xA9, 0x5F};
constexpr Code beginImage{0xD3, 0xA8, 0xFB};
constexpr Code endImage{0xD3, 0xA9, 0xFB};
constexpr Code beginEnvironment{0xD3, 0xA8, 0xC7};
constexpr Code endEnvironment{0xD3, 0xA9, 0xC7};
constexpr Code imageDataDescriptor{0xD3, 0xA6, 0xFB};
constexpr Code imagePictureData{0xD3, 0xEE, 0xFB};

constexpr size_t fieldDataLimit = 32767 - 8; // a field's length counts itself and its 6 more bytes
constexpr uint8_t noCompression = 0x03;
constexpr int tenthsOfInches = 3000; // 300 pixels an inch, in pixels per ten inches

// "IMAGE001" in EBCDIC, the name of the segment and of its image.
constexpr std::array<uint8_t, 8> name{0xC9, 0xD4, 0xC1, 0xC7, 0xC5, 0xF0, 0xF0, 0xF1};

// Rounds up to whole bytes: 17 pixels take 3. The writer and the reader both take a row's stride
// from here, so a change affects both sides.
size_t rowBytes(int width)
{
    return (size_t(width) + 7) / 8;
}

void put(std::vector<uint8_t>& out, std::initializer_list<int> bytes)
{
    for (int byte : bytes)
        out.push_back(uint8_t(byte));
}

void putU16(std::vector<uint8_t>& out, unsigned value)
{
    put(out, {int(value >> 8), int(value & 0xFF)});
}

void putField(ByteBuffer& file, const Code& code, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> field{0x5A};
    // The length covers its own 2 bytes, the code's 3 and the 3 of flag and sequence number, but
    // not the leading 0x5A: a field without data states 8. Data past 65,527 bytes would overflow
    // it.
    putU16(field, unsigned(data.size() + 8));
    field.insert(field.end(), code.begin(), code.end());
    put(field, {0, 0, 0}); // flag, sequence number
    field.insert(field.end(), data.begin(), data.end());
    append(file, Bytes(reinterpret_cast<const std::byte*>(field.data()), field.size()));
}

// The IOCA segment of the picture: its size and encoding, then its rows as image data.
std::vector<uint8_t> imageSegment(const Raster& picture)
{
    const int width = picture.width();
    const int height = picture.height();
    std::vector<uint8_t> segment;
    // Each parameter is an id, a length byte and that many bytes. Under 0x94 the 9 are a zero byte
    // and four 16-bit numbers: two resolutions, width, height. readPageSegment therefore finds the
    // width at offset 5 and the height at 7.
    put(segment, {0x70, 0x00, 0x91, 0x01, 0xFF, 0x94, 0x09, 0x00});
    putU16(segment, tenthsOfInches);
    putU16(segment, tenthsOfInches);
    putU16(segment, unsigned(width));
    putU16(segment, unsigned(height));
    put(segment, {0x95, 0x02, noCompression, 0x01, 0x96, 0x01, 0x01});
    // Starts all clear, so that only dark pixels need a write and the unused low bits of a row's
    // last byte stay 0.
    std::vector<uint8_t> bits(rowBytes(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba colour = picture.pixel(x, y);
            // The weights add up to 1000, which keeps the result within 0 to 255. Pure red gives
            // 76 and becomes a set bit, a grey of 128 stays clear; alpha plays no part.
            const int light = (299 * colour.red + 587 * colour.green + 114 * colour.blue) / 1000;
            if (light < 128)
                bits[size_t(y) * rowBytes(width) + size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
        }
    // An image-data parameter has a 16-bit length, so larger pictures take several. The cuts
    // ignore row edges: 1000 x 1000 pixels make 125,000 bytes, in pieces of 65,535 and 59,465,
    // which the reader joins again.
    for (size_t at = 0; at < bits.size(); at += 0xFFFF) {
        const size_t length = std::min<size_t>(0xFFFF, bits.size() - at);
        put(segment, {0xFE, 0x92});
        putU16(segment, unsigned(length));
        segment.insert(segment.end(), bits.begin() + long(at), bits.begin() + long(at + length));
    }
    put(segment, {0x93, 0x00, 0x71, 0x00});
    return segment;
}

// The IOCA segment gathered from the picture-data fields, or the reason there is none.
Result<std::vector<uint8_t>> gatherSegment(Bytes file)
{
    ByteReader in(file);
    std::vector<uint8_t> segment;
    bool begun = false;
    while (!in.atEnd()) {
        if (in.u8() != 0x5A)
            return fail("not a page segment: a structured field does not begin with 0x5A");
        const uint16_t length = in.u16be();
        const Bytes code = in.bytes(3);
        in.skip(3);
        // A length below 8 has to be caught here, since the subtraction below would wrap round to
        // a huge count.
        if (!in.ok() || length < 8)
            return fail("the page segment is cut off");
        const Bytes data = in.bytes(length - 8u);
        if (!in.ok())
            return fail("the page segment is cut off");
        const auto is = [&](const Code& wanted) {
            return std::equal(wanted.begin(), wanted.end(), code.begin(),
                [](uint8_t a, std::byte b) { return a == std::to_integer<uint8_t>(b); });
        };
        // Either begin code will do, and the flag stays set once raised; it is tested only after
        // the last field.
        begun = begun || is(beginPageSegment) || is(beginImage);
        // The segment may be cut between fields at any byte, so the data is joined in file order
        // before anything is parsed. Other fields are stepped over by their length, the image data
        // descriptor included: the size comes from the segment's own parameters.
        if (is(imagePictureData))
            for (std::byte value : data)
                segment.push_back(std::to_integer<uint8_t>(value));
    }
    if (!begun || segment.empty())
        return fail("the page segment holds no image");
    return segment;
}

} // namespace

Result<Raster> readPageSegment(Bytes file)
{
    auto gathered = gatherSegment(file);
    if (!gathered)
        return fail(gathered.error());
    const std::vector<uint8_t>& segment = *gathered;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits;
    // Steps from parameter to parameter. On the output of imageSegment the offsets run 0, 2, 5,
    // 16, 20 and 23, where the image data starts; a single byte left at the end is ignored.
    for (size_t at = 0; at + 2 <= segment.size();) {
        const uint8_t id = segment[at];
        if (id == 0xFE) { // a long parameter: a second id byte and a two-byte length
            if (at + 4 > segment.size())
                break;
            const size_t length = size_t(segment[at + 2]) << 8 | segment[at + 3];
            if (at + 4 + length > segment.size())
                return fail("the image data is cut off");
            if (segment[at + 1] == 0x92)
                bits.insert(bits.end(), segment.begin() + long(at + 4),
                    segment.begin() + long(at + 4 + length));
            at += 4 + length;
            continue;
        }
        const size_t length = segment[at + 1];
        if (at + 2 + length > segment.size())
            return fail("the image's parameters are cut off");
        const uint8_t* value = segment.data() + at + 2;
        if (id == 0x94 && length >= 9) {
            width = value[5] << 8 | value[6];
            height = value[7] << 8 | value[8];
        } else if (id == 0x95 && length >= 1 && value[0] != noCompression) {
            return fail("the page segment's image is compressed, which this reader does not take");
        } else if (id == 0x96 && length >= 1 && value[0] != 1) {
            return fail("the page segment's image is not black and white");
        }
        at += 2 + length;
    }
    if (width == 0 || height == 0)
        return fail("the page segment's image states no size");
    // Tested before the picture is created, and what keeps the row pointers below inside `bits`.
    // 17 x 2 pixels need 6 bytes; surplus bytes are ignored.
    if (bits.size() < rowBytes(width) * size_t(height))
        return fail("the file claims " + std::to_string(width) + "x" + std::to_string(height)
            + " pixels but holds " + std::to_string(bits.size()) + " bytes of them");
    return Raster::create(width, height, PixelKind::Bit).transform([&](Raster picture) {
        for (int y = 0; y < height; ++y) {
            uint8_t* out = picture.row(y).data();
            const uint8_t* row = bits.data() + size_t(y) * rowBytes(width);
            // Unpacks to a byte a pixel, highest bit first: pixel 10 is bit 5 of the row's second
            // byte. A set bit, dark in the writer, becomes 1.
            for (int x = 0; x < width; ++x)
                out[x] = (row[x / 8] >> (7 - x % 8)) & 1;
        }
        return picture;
    });
}

Result<ByteBuffer> writePageSegment(const Raster& picture)
{
    if (picture.empty() || picture.width() > 0x7FFF || picture.height() > 0x7FFF)
        return fail("a page segment's image has 1 to 32,767 pixels a side");
    const std::vector<uint8_t> named(name.begin(), name.end());
    std::vector<uint8_t> descriptor{0x00};
    putU16(descriptor, tenthsOfInches);
    putU16(descriptor, tenthsOfInches);
    putU16(descriptor, unsigned(picture.width()));
    putU16(descriptor, unsigned(picture.height()));
    ByteBuffer file;
    putField(file, beginPageSegment, named);
    putField(file, beginImage, named);
    putField(file, beginEnvironment, {});
    putField(file, imageDataDescriptor, descriptor);
    putField(file, endEnvironment, {});
    const std::vector<uint8_t> segment = imageSegment(picture);
    // Each slice becomes one field, at most 32,759 bytes so that the stated length stops at
    // 32,767. A slice may end inside a parameter, which gatherSegment undoes by joining them.
    for (size_t at = 0; at < segment.size(); at += fieldDataLimit) {
        const size_t length = std::min(fieldDataLimit, segment.size() - at);
        putField(file, imagePictureData,
            std::vector<uint8_t>(segment.begin() + long(at), segment.begin() + long(at + length)));
    }
    putField(file, endImage, named);
    putField(file, endPageSegment, named);
    return file;
}

} // namespace zel::imageconv::small
