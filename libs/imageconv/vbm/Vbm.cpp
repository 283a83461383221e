/*
 * Reads VBM bitmaps of version 2 or 3 into one-bit rasters, and writes a raster as VBM or as plain
 * PBM text. Both directions go through one array of packed bytes, eight pixels to a byte with the
 * leftmost in the high bit, so run-length coding works on bytes and ignores where rows end. The
 * five run keys tie the two sides together: write stores them in the header of a packed file, and
 * read takes them from that header, not from the constant here.
 */
#include "imageconv/vbm/Vbm.h"

#include "base/ByteReader.h"
#include "imageconv/frame/Frame.h"

#include <algorithm>
#include <array>

namespace zel::imageconv::vbm {

namespace {

// The run keys: general run, zero run, 255 run, zero pair, 255 pair.
constexpr std::array<uint8_t, 5> keys{0x31, 0x8C, 0xCC, 0x39, 0x9C};

// Appends one run, plain or packed. The length must be 1 to 255 because a count is stored in one
// byte; write caps its runs accordingly.
void putRun(ByteBuffer& out, uint8_t value, int length)
{
    // A byte equal to a key cannot stand for itself, since the reader would take it for the start
    // of a run: a single 0x31 goes out as 31 31 01.
    const bool isKey = std::find(keys.begin(), keys.end(), value) != keys.end();
    // A general run costs three bytes, so up to three ordinary bytes stay plain, while four 0x55
    // become 31 55 04. Runs of 0 and 255 cost two bytes or less and pay from a length of two.
    const bool asRun = length > 3 || ((value == 0 || value == 255) && length >= 2) || isKey;
    if (!asRun) {
        out.insert(out.end(), size_t(length), std::byte(value));
        return;
    }
    if (value == 0 || value == 255) {
        const bool zero = value == 0;
        if (length == 2) {
            out.push_back(std::byte(zero ? keys[3] : keys[4]));
            return;
        }
        out.push_back(std::byte(zero ? keys[1] : keys[2]));
        out.push_back(std::byte(length));
        return;
    }
    out.push_back(std::byte(keys[0]));
    out.push_back(std::byte(value));
    out.push_back(std::byte(length));
}

} // namespace

// Letters are applied from left to right and may share an argument. The version letters replace
// all options, so "-3u" gives unpacked version 3, but "-u3" turns packing on again. Unknown
// letters and arguments without a dash are passed over.
Options optionsFrom(const std::vector<std::string>& arguments)
{
    Options options;
    for (size_t index = 1; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument.size() < 2 || argument[0] != '-')
            continue;
        for (const char letter : argument.substr(1)) {
            switch (letter) {
            case '2':
                options = {Options::Output::Vbm, 2, false};
                break;
            case '3':
            case 'c':
                options = {Options::Output::Vbm, 3, true};
                break;
            case 'p':
                options = {Options::Output::PlainPbm, options.version, false};
                break;
            case 'u':
                options.compressed = false;
                break;
            default:
                break;
            }
        }
    }
    return options;
}

Result<Raster> read(Bytes file)
{
    ByteReader in(file);
    if (!in.expect("BM\xCB"))
        return fail("not a VBM bitmap");
    const int version = in.u8();
    if (version != 2 && version != 3)
        return fail("VBM version " + std::to_string(version) + " is not known");
    const int width = in.u16be();
    const int height = in.u16be();
    bool compressed = false;
    // The zeros are never compared with data: keys matter only when compressed is set, which needs
    // version 3, where they are read first.
    std::array<uint8_t, 5> runKeys{};
    if (version == 3) {
        const int flag = in.u8();
        if (flag > 1)
            return fail("the VBM compression flag is damaged");
        compressed = flag == 1;
        for (uint8_t& key : runKeys)
            key = in.u8();
        in.skip(2);
        // A block preceded by its own 16-bit length sits between the header and the pixels; it
        // must be passed over or its bytes would be decoded as pixels.
        in.skip(in.u16be());
    }
    if (!in.ok())
        return fail("the VBM bitmap ends inside its header");
    auto created = Raster::create(width, height, PixelKind::Bit);
    if (!created)
        return created;
    Raster picture = std::move(*created);
    const size_t rowBytes = size_t((width + 7) / 8);
    std::vector<uint8_t> bytes;
    bytes.reserve(rowBytes * size_t(height));
    const size_t total = rowBytes * size_t(height);
    while (bytes.size() < total && !in.atEnd()) {
        const uint8_t byte = in.u8();
        if (!compressed) {
            bytes.push_back(byte);
            continue;
        }
        size_t count = 1;
        uint8_t value = byte;
        if (byte == runKeys[0]) {
            value = in.u8();
            count = in.u8();
        } else if (byte == runKeys[1] || byte == runKeys[2]) {
            value = byte == runKeys[1] ? 0 : 255;
            count = in.u8();
        } else if (byte == runKeys[3] || byte == runKeys[4]) {
            value = byte == runKeys[3] ? 0 : 255;
            count = 2;
        }
        // The clamp cuts off a run that reaches past the last row, so the array never exceeds
        // total. A count of 0 adds nothing.
        bytes.insert(bytes.end(), std::min(count, total - bytes.size()), value);
    }
    if (bytes.size() < total)
        return fail("the VBM bitmap ends before its last row");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixel x = 10 is in byte 1 of its row, at bit 5. Padding bits at the row's end are
            // never looked at.
            uint8_t byte = bytes[size_t(y) * rowBytes + size_t(x / 8)];
            if (version == 3)
                byte = uint8_t(~byte);
            picture.row(y)[size_t(x)] = (byte >> (7 - x % 8)) & 1;
        }
    return picture;
}

Result<ByteBuffer> write(const Raster& source, const Options& options)
{
    if (auto fits = checkSixteenBitSize(source, "VBM"); !fits)
        return fail(fits.error());
    const Raster picture = asBitmap(source);
    const int width = picture.width();
    const int height = picture.height();
    if (options.output == Options::Output::PlainPbm) {
        std::string text = "P1\n# CREATOR: Zelmorand version 1.99\n" + std::to_string(width) + " "
            + std::to_string(height) + "\n";
        for (int y = 0; y < height; ++y) {
            size_t line = 0;
            for (int x = 0; x < width; ++x) {
                // The break comes only when another digit follows, so a row of exactly 68 pixels
                // gets no empty line. Plain PBM asks for lines of at most 70 characters.
                if (line == 68) {
                    text += '\n';
                    line = 0;
                }
                text += picture.row(y)[size_t(x)] ? '1' : '0';
                ++line;
            }
            text += '\n';
        }
        return toBuffer(text);
    }
    ByteBuffer out = toBuffer("BM\xCB");
    out.push_back(std::byte(options.version));
    for (const int side : {width, height}) {
        out.push_back(std::byte(side >> 8));
        out.push_back(std::byte(side & 0xFF));
    }
    // Version 2 has no flag or keys in its header, so it is written unpacked whatever the options
    // say.
    const bool compressed = options.version == 3 && options.compressed;
    if (options.version == 3) {
        out.push_back(std::byte(compressed ? 1 : 0));
        for (const uint8_t key : keys)
            out.push_back(std::byte(compressed ? key : 0));
        // These are the two bytes that read skips and a 16-bit length of zero for the block after
        // them.
        out.insert(out.end(), 4, std::byte(0));
    }
    const size_t rowBytes = size_t((width + 7) / 8);
    std::vector<uint8_t> bytes;
    bytes.reserve(rowBytes * size_t(height));
    for (int y = 0; y < height; ++y)
        for (size_t column = 0; column < rowBytes; ++column) {
            // Version 2 sets black pixels and the unused bits; version 3 sets white pixels only.
            uint8_t byte = 0;
            // With a width of 10, the second byte of an all-white row is 0x3F in version 2 and
            // 0xC0 in version 3.
            for (int bit = 0; bit < 8; ++bit) {
                const int x = int(column) * 8 + bit;
                const bool set = x < width
                    ? (picture.row(y)[size_t(x)] != 0) == (options.version == 2)
                    : options.version == 2;
                if (set)
                    byte |= uint8_t(0x80 >> bit);
            }
            bytes.push_back(byte);
        }
    if (!compressed) {
        for (const uint8_t byte : bytes)
            out.push_back(std::byte(byte));
        return out;
    }
    // Runs may cross row ends and are split at 255: 300 zero bytes become 8C FF 8C 2D.
    for (size_t index = 0; index < bytes.size();) {
        size_t length = 1;
        while (
            index + length < bytes.size() && bytes[index + length] == bytes[index] && length < 255)
            ++length;
        putRun(out, bytes[index], int(length));
        index += length;
    }
    return out;
}

} // namespace zel::imageconv::vbm
