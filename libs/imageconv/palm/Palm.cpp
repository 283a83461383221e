/*
 * Reads and writes Palm Image Viewer databases, which hold one picture record and, when read,
 * perhaps a note record after it. read follows the record list to the picture, undoes the packing
 * with unpack if the version byte asks for it, and spreads the bits into a raster. write goes the
 * other way: it makes a bitmap, pads it, packs it with pack if wanted, and lays out the headers by
 * hand. pack and unpack must agree on the packet codes, and write's field order must match the
 * offsets that read uses.
 */
#include "imageconv/palm/Palm.h"

#include "base/ByteReader.h"
#include "imageconv/frame/Frame.h"

#include <algorithm>
#include <ctime>

namespace zel::imageconv::palm {

namespace {

constexpr size_t headerSize = 78;
// The picture record starts with a 32-byte name, then the version and type bytes; width and height
// fill its last four bytes, at 54 and 56.
constexpr size_t recordHeaderSize = 58;
constexpr int blackAndWhite = 255;
// Type 0 stores four pixels in a byte. Any other type is read as eight, and only 255 gives a Bit
// raster.
constexpr int fourGreys = 0;

// An entry is a four-byte record offset followed by these four bytes; only the last of them may
// vary, between 0 and 1.
bool goodEntry(Bytes entry)
{
    return entry.size() == 8 && entry[4] == std::byte(0x40) && entry[5] == std::byte(0x6F)
        && entry[6] == std::byte(0x80) && (entry[7] == std::byte(0) || entry[7] == std::byte(1));
}

} // namespace

// Expands packets until size bytes are filled. A control byte up to 128 is followed by control + 1
// literal bytes; a higher one repeats the next byte control - 127 times, so 130 means three
// copies.
Result<ByteBuffer> unpack(Bytes packed, size_t size)
{
    ByteBuffer out(size, std::byte(0));
    ByteReader in(packed);
    size_t filled = 0;
    while (filled < size && !in.atEnd()) {
        const int control = in.u8();
        if (control <= 128) {
            const Bytes literal = in.bytes(size_t(control) + 1);
            // Counts are cut to the room left, so a last packet that is too long cannot write past
            // the buffer.
            const size_t count = std::min(literal.size(), size - filled);
            std::copy_n(literal.begin(), count, out.begin() + ptrdiff_t(filled));
            filled += count;
        } else {
            const std::byte value = std::byte(in.u8());
            const size_t count = std::min(size_t(control - 127), size - filled);
            std::fill_n(out.begin() + ptrdiff_t(filled), count, value);
            filled += count;
        }
    }
    // The rows that the packets do not reach are not in the file.
    if (filled < size || !in.ok())
        return fail("the packed picture data ends early");
    return out;
}

Result<Raster> read(Bytes file)
{
    ByteReader in(file);
    in.skip(60);
    const bool isViewer = in.expect("vIMG") && in.expect("View");
    if (!isViewer)
        return fail("not a Palm Image Viewer database");
    in.seek(76);
    const int records = in.u16be();
    const Bytes imageEntry = in.bytes(8);
    Bytes noteEntry;
    if (records > 1)
        noteEntry = in.bytes(8);
    if (!in.ok() || !goodEntry(imageEntry) || (records > 1 && !goodEntry(noteEntry)))
        return fail("the database's record list is damaged");
    // The record is where its entry says: after the list, or after two gap bytes that follow it.
    ByteReader entry(imageEntry);
    const uint64_t recordAt = entry.u32be();
    // An offset that points back into the record list is refused as well as one beyond the file.
    if (recordAt < in.position() || recordAt > file.size())
        return fail("the database's image record lies outside the file");
    in.seek(size_t(recordAt));
    const Bytes header = in.bytes(recordHeaderSize);
    if (!in.ok())
        return fail("the database ends inside its image record");
    ByteReader record(header);
    record.skip(32);
    const int version = record.u8();
    const int type = record.u8();
    record.seek(54);
    const int width = record.u16be();
    const int height = record.u16be();
    const int perByte = type == fourGreys ? 4 : 8;
    // A packed run of 128 bytes takes two bytes.
    if (auto holds = Raster::checkClaim(
            width, height, in.remaining(), version == 1 ? 64.0 * perByte : perByte);
        !holds)
        return fail(holds.error());
    auto created
        = Raster::create(width, height, type == blackAndWhite ? PixelKind::Bit : PixelKind::Gray8);
    if (!created)
        return created;
    const size_t rowBytes = size_t(width / perByte);
    const size_t rawSize = rowBytes * size_t(height);
    Bytes data = in.rest();
    if (records > 1) {
        ByteReader note(noteEntry);
        const size_t noteOffset = note.u32be();
        // The note's start marks the end of the picture data. It must not lie before the current
        // position, or the length computed below would wrap.
        if (noteOffset < in.position() || noteOffset > file.size())
            return fail("the database's note record lies outside the file");
        data = file.subspan(in.position(), noteOffset - in.position());
    }
    if (data.empty())
        return fail("the database holds no picture data");
    // The version byte says whether the data is packed; a packed picture may be as long as raw.
    ByteBuffer pixels;
    if (version == 1) {
        auto unpacked = unpack(data, rawSize);
        if (!unpacked)
            return fail(unpacked.error());
        pixels = std::move(*unpacked);
    } else if (data.size() < rawSize) {
        return fail("the picture data ends early");
    }
    const Bytes samples = version == 1 ? asBytes(pixels) : data.first(rawSize);
    Raster picture = std::move(*created);
    static constexpr uint8_t greys[4] = {255, 170, 85, 0};
    for (int y = 0; y < height; ++y) {
        auto row = picture.row(y);
        // Only whole bytes of a row are stored, so the second condition stops at the last pixel
        // that has one: width 162 at eight to a byte gives 20 bytes and ends after pixel 159.
        for (int x = 0; x < width && size_t(x / perByte) < rowBytes; ++x) {
            const size_t index = size_t(y) * rowBytes + size_t(x / perByte);
            const auto byte = std::to_integer<uint8_t>(samples[index]);
            if (perByte == 8) {
                // The leftmost pixel is the highest bit. A Bit raster takes the bit itself, while
                // a grey one turns 1 into black.
                const int bit = (byte >> (7 - x % 8)) & 1;
                row[size_t(x)] = type == blackAndWhite ? uint8_t(bit) : uint8_t(bit ? 0 : 255);
            } else {
                // Two bits per pixel, leftmost highest, with 0 as white: the byte 0x1B holds 0, 1,
                // 2, 3 and gives 255, 170, 85, 0.
                row[size_t(x)] = greys[(byte >> (6 - 2 * (x % 4))) & 3];
            }
        }
    }
    return picture;
}

// Run-length packs data for unpack. Bytes wait in literal until a repeat begins; repeat is 0 or at
// least 2, and last is -1 when there is nothing to compare with. For example, A A A B becomes 130
// A 0 B.
ByteBuffer pack(Bytes data)
{
    ByteBuffer out;
    std::vector<std::byte> literal;
    int last = -1;
    int repeat = 0;
    const auto flushLiteral = [&](size_t count) {
        out.push_back(std::byte(count - 1));
        out.insert(out.end(), literal.begin(), literal.begin() + ptrdiff_t(count));
    };
    // Writes whatever is pending and resets the state. Clearing last matters: the byte before has
    // been written already, so it must not be counted into a new run.
    const auto flush = [&] {
        if (repeat >= 2) {
            out.push_back(std::byte(repeat + 127));
            out.push_back(std::byte(last));
        } else if (!literal.empty()) {
            flushLiteral(literal.size());
        }
        literal.clear();
        repeat = 0;
        last = -1;
    };
    for (const std::byte value : data) {
        const int byte = std::to_integer<int>(value);
        if (byte == last) {
            if (repeat == 0 && literal.size() > 1) {
                // The last waiting literal is the first byte of the new run, so it is held back:
                // in A B B, only A goes out as a literal.
                flushLiteral(literal.size() - 1);
                literal.clear();
            } else {
                literal.clear();
            }
            repeat = repeat == 0 ? 2 : repeat + 1;
            last = byte;
            // 128 is the longest run, since its code, 128 + 127, is the largest value of a byte.
            if (repeat == 128)
                flush();
            continue;
        }
        if (repeat >= 2)
            flush();
        literal.push_back(value);
        last = byte;
        if (literal.size() == 128)
            flush();
    }
    flush();
    return out;
}

namespace {

// Writes exactly 32 bytes: at most 31 of the name, then zeros, so the field always ends in a zero
// byte.
void putName(ByteBuffer& out, std::string_view name)
{
    std::string field(name.substr(0, 31));
    field.resize(32, '\0');
    append(out, asBytes(field));
}

} // namespace

Result<ByteBuffer> write(const Raster& source, bool compressed, std::string_view name)
{
    const Raster picture = asBitmap(source);
    // The width is rounded up to a multiple of 16 and both sides are at least 160: a width of 170
    // becomes 176. The added pixels stay 0 because packed starts out cleared.
    const int width = std::max(160, (picture.width() + 15) / 16 * 16);
    const int height = std::max(160, picture.height());
    // The product is taken in 64 bits so that a large picture cannot overflow int before it is
    // refused.
    if (int64_t(width) * height > 0x80000)
        return fail("a Palm picture holds at most 524288 pixels, not " + std::to_string(width)
            + " x " + std::to_string(height));
    const size_t stride = size_t(width / 8);
    ByteBuffer packed(stride * size_t(height), std::byte(0));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.row(y)[size_t(x)])
                packed[size_t(y) * stride + size_t(x / 8)] |= std::byte(0x80 >> (x % 8));
    // The rows are packed as one stream, so a run may cross from one row into the next; unpack
    // treats them the same way.
    const ByteBuffer data = compressed ? pack(packed) : packed;
    if (name.empty())
        name = "unnamed";

    ByteBuffer out;
    putName(out, name);
    appendU16be(out, 0); // attributes
    appendU16be(out, 0); // version
    const uint32_t now = uint32_t(uint64_t(std::time(nullptr)) + 2082844800u);
    appendU32be(out, now);
    appendU32be(out, now);
    for (int field = 0; field < 4; ++field)
        appendU32be(out, 0); // backup, modification number, application and sort information
    append(out, asBytes("vIMGView"));
    appendU32be(out, 0);
    appendU32be(out, 0);
    appendU16be(out, 1);
    // The list has a single entry, so the record follows at 78 + 8 = 86.
    appendU32be(out, uint32_t(headerSize + 8));
    // The length is given because the text ends in a zero byte, which would otherwise be taken as
    // its terminator and lost.
    append(out, asBytes(std::string_view("\x40\x6F\x80\x00", 4)));
    putName(out, name);
    out.push_back(std::byte(compressed ? 1 : 0));
    out.push_back(std::byte(blackAndWhite));
    appendU32be(out, 0);
    appendU32be(out, 0);
    appendU16be(out, 0);
    appendU16be(out, 0);
    appendU32be(out, 0);
    appendU16be(out, 0xFFFF);
    appendU16be(out, 0xFFFF);
    // With both sides at least 160 and the area limited above, neither can exceed 3276, so they
    // fit 16 bits.
    appendU16be(out, uint32_t(width));
    appendU16be(out, uint32_t(height));
    append(out, data);
    return out;
}

} // namespace zel::imageconv::palm
