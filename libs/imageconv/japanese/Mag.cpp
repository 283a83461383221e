/*
 * Decodes MAG files to a raw PPM and encodes pictures back to MAG. There is one decoder,
 * readToPnm; read() parses the PPM it makes, and convertToPnm writes that PPM to disk. Both
 * encoding entries end in writeMag, which stores every pixel unit and leaves all copy flags clear.
 * The PPM's comment lines link the two directions: readToPnm writes palette, position and memo
 * there, and writeFromPnm collects them again through detailsOf.
 */
#include "imageconv/japanese/Mag.h"

#include "base/ByteReader.h"
#include "base/SafeFile.h"
#include "imageconv/pnm/Pnm.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace zel::imageconv::mag {

namespace {

// Where a nonzero flag nibble copies its unit from: nibble 5 takes the unit one to the left and
// one row up, nibble 15 the one straight above by 16 rows. Entry 0 is not looked up, because
// nibble 0 means a stored unit.
constexpr std::array<int, 16> unitsLeft{0, 1, 2, 4, 0, 1, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0};
constexpr std::array<int, 16> rowsUp{0, 0, 0, 0, 1, 1, 2, 2, 2, 4, 4, 4, 8, 8, 8, 16};

// One line of the picture's comment for a PNM comment line: control characters become blanks.
std::string cleanLine(std::string_view text)
{
    std::string line(text);
    // A line break left inside would end the PNM comment, and the rest would be read as header
    // numbers. The cast keeps bytes from 128 up, which are negative where char is signed and would
    // be blanked too.
    for (char& letter : line)
        if (static_cast<unsigned char>(letter) < 32 || letter == 127)
            letter = ' ';
    return line;
}

} // namespace

// Checks the size and the amount of flag data before it allocates rows, writes the PPM header with
// its comment lines, then rebuilds the rows from the top, since copies reach up to 16 rows back.
Result<ByteBuffer> readToPnm(Bytes file, std::string_view sourceName)
{
    ByteReader in(file);
    if (!in.expect("MAKI02  "))
        return fail("not a MAG picture");
    const std::string_view rest = asText(in.rest());
    const size_t end = rest.find('\x1A');
    if (end == std::string_view::npos)
        return fail("the MAG comment has no end");
    // Only the kept text is shortened; the header is still found from the full length `end`.
    const std::string comment(rest.substr(0, std::min<size_t>(end, 1023)));
    // The header follows the 0x1A byte directly, and the offsets in it count from its own first
    // byte.
    const size_t headerAt = in.position() + end + 1;
    in.seek(headerAt);
    ByteReader header(in.bytes(32));
    if (!in.ok())
        return fail("the MAG picture ends inside its header");
    header.skip(3);
    const int mode = header.u8();
    const int x0 = header.u16le();
    const int y0 = header.u16le();
    const int x1 = header.u16le();
    const int y1 = header.u16le();
    const uint32_t flagAAt = header.u32le();
    const uint32_t flagBAt = header.u32le();
    const uint32_t flagBSize = header.u32le();
    const uint32_t pixelsAt = header.u32le();
    // The corners are inclusive, so a difference of 5119 is a width of 5120.
    if (x1 < x0 || x1 - x0 > 5119 || y1 < y0)
        return fail("the MAG picture has no valid size");
    const bool manyColours = mode & 0x80;
    const bool doubled = mode & 1;
    const int width = x1 - x0 + 1;
    const int height = y1 - y0 + 1;
    const int perUnit = manyColours ? 2 : 4;
    // Rounded up to whole two-byte units: 10 pixels of 16 colours have x1 - x0 = 9 and need (9 +
    // 4) / 4 = 3 units.
    const int units = manyColours ? (x1 - x0 + 2) / 2 : (x1 - x0 + 4) / 4;
    const int colours = manyColours ? 256 : 16;
    std::vector<Rgba> palette(static_cast<size_t>(colours), Rgba{});
    for (Rgba& colour : palette) {
        colour.green = in.u8();
        colour.red = in.u8();
        colour.blue = in.u8();
    }
    if (!in.ok())
        return fail("the MAG picture ends inside its palette");
    // Made only to have the size checked before any rows are built; the raster itself is dropped.
    if (auto size = Raster::create(width, int64_t(height) * (doubled ? 2 : 1), PixelKind::Rgb8);
        !size)
        return fail(size.error());
    // A stretch of the file counted from the header, cut at the file's end and empty when it
    // starts beyond it. The sum is 64-bit so that a large offset cannot wrap round to a valid
    // place.
    const auto part = [&](uint32_t offset, uint64_t length) -> Bytes {
        const uint64_t at = uint64_t(headerAt) + offset;
        if (at > file.size())
            return {};
        return file.subspan(size_t(at), size_t(std::min<uint64_t>(length, file.size() - at)));
    };
    // Flag A has no length of its own and ends where flag B starts. A flag B offset that is not
    // higher gives an empty flag A, which the next check refuses.
    const Bytes flagA = part(flagAAt, flagBAt > flagAAt ? flagBAt - flagAAt : 0);
    // Each row takes a bit of flag A for every flag byte; a file that holds fewer bits is cut
    // short, and its rows would be made of nothing.
    const int flagBytes = (units + 1) / 2;
    if (uint64_t(flagA.size()) * 8 < uint64_t(height) * uint64_t(flagBytes))
        return fail("the MAG picture ends inside its flags");
    const Bytes flagB = part(flagAAt + uint32_t(flagA.size()), flagBSize);
    // Runs to the end of the file; the header's last four bytes are not read.
    const Bytes pixelData = part(pixelsAt, file.size());
    size_t flagABit = 0, flagBByte = 0, pixelByte = 0;

    // This marker has to come before the other comment lines, because readComment ignores
    // everything ahead of it.
    std::string text = "P6\n#Converted by Zelmorand v 3.36\n";
    if (!sourceName.empty())
        text += "# file: " + cleanLine(sourceName.substr(0, 14)) + "\n";
    text += "# position: ";
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%4d %4d %4d %4d\n", x0, y0, x1, y1);
    text += numbers;
    size_t lineStart = 0;
    // The comment is split at line feeds and zero bytes. An empty comment still gives one empty
    // memo line.
    do {
        const size_t lineEnd
            = std::min(comment.find('\n', lineStart), comment.find('\0', lineStart));
        text += "# memo:"
            + cleanLine(std::string_view(comment).substr(lineStart, lineEnd - lineStart)) + "\n";
        lineStart = lineEnd == std::string::npos ? comment.size() + 1 : lineEnd + 1;
    } while (lineStart < comment.size());
    // All 16 or 256 entries are listed, used or not, so that writeFromPnm gets back the same
    // colour numbers.
    for (int index = 0; index < colours; ++index) {
        const Rgba& colour = palette[size_t(index)];
        std::snprintf(numbers, sizeof numbers, "# color:%3d %3d %3d %3d\n", index, colour.red,
            colour.green, colour.blue);
        text += numbers;
    }
    // The numbers follow the comments because detailsOf stops looking at the last of them.
    text += std::to_string(width) + " " + std::to_string(height * (doubled ? 2 : 1)) + "\n255\n";
    ByteBuffer out = toBuffer(text);

    // Kept from row to row: flag B holds only the changes against the row above.
    std::vector<uint8_t> flags(size_t(flagBytes), 0);
    // The last 16 rows of units. A row has room for two units per flag byte, which is one more
    // than `units` when that is odd.
    std::vector<std::vector<uint16_t>> ring(16, std::vector<uint16_t>(size_t(flagBytes) * 2, 0));
    // Reading past the end gives zero here; the totals are compared with the real sizes after the
    // last row.
    const auto byteAt = [](Bytes bytes, size_t index) {
        return index < bytes.size() ? std::to_integer<uint8_t>(bytes[index]) : uint8_t(0);
    };
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int r = 0; r < height; ++r) {
        // This slot still holds row r - 16. Nibble 15 relies on that: it reads its own column
        // before the new unit overwrites it.
        std::vector<uint16_t>& current = ring[size_t(r % 16)];
        for (int k = 0; k < flagBytes; ++k) {
            // A set bit takes the next flag B byte and XORs it in, a clear bit repeats the flags
            // of the row above. Flags 0x10 with the byte 0x11 become 0x01: a stored unit, then a
            // copy from the left.
            if ((byteAt(flagA, flagABit / 8) >> (7 - flagABit % 8)) & 1)
                flags[size_t(k)] ^= byteAt(flagB, flagBByte++);
            ++flagABit;
            for (int half = 0; half < 2; ++half) {
                const int column = 2 * k + half;
                const int nibble = half ? flags[size_t(k)] & 15 : flags[size_t(k)] >> 4;
                uint16_t unit;
                if (nibble == 0) {
                    unit = uint16_t(
                        byteAt(pixelData, pixelByte) << 8 | byteAt(pixelData, pixelByte + 1));
                    pixelByte += 2;
                } else {
                    const int sourceColumn = column - unitsLeft[size_t(nibble)];
                    const int sourceRow = r - rowsUp[size_t(nibble)];
                    // A source left of or above the picture counts as a zero unit.
                    unit = sourceColumn >= 0 && sourceRow >= 0
                        ? ring[size_t(sourceRow % 16)][size_t(sourceColumn)]
                        : 0;
                }
                current[size_t(column)] = unit;
            }
        }
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel sits in the highest bits. With 16 colours, x = 6 is slot 2 of
            // unit 1, found by a shift of 12 - 8 = 4.
            const uint16_t unit = current[size_t(x / perUnit)];
            const int slot = x % perUnit;
            const int index = manyColours ? (slot == 0 ? unit >> 8 : unit & 0xFF)
                                          : (unit >> (12 - 4 * slot)) & 15;
            const Rgba& colour = palette[size_t(index)];
            row[size_t(x) * 3] = colour.red;
            row[size_t(x) * 3 + 1] = colour.green;
            row[size_t(x) * 3 + 2] = colour.blue;
        }
        for (int copy = 0; copy < (doubled ? 2 : 1); ++copy)
            append(out, std::as_bytes(std::span(row)));
    }
    // Flags or pixels taken from beyond the file's end: its rows would be invented.
    if (flagBByte > flagB.size() || pixelByte > pixelData.size())
        return fail("the MAG picture is cut off: its flags or pixels end early");
    return out;
}

// The whole PPM is made in memory first, so a source that fails to decode leaves the target
// untouched.
Status convertToPnm(const std::filesystem::path& source, const std::filesystem::path& target)
{
    auto file = readFile(source);
    if (!file)
        return fail(file.error());
    auto bytes = readToPnm(asBytes(*file), source.filename().string());
    if (!bytes)
        return fail(source.filename().string() + ": " + bytes.message());
    return writeFileAtomically(target, asBytes(*bytes));
}

Result<Raster> read(Bytes file)
{
    return pnm::readMade(readToPnm(file));
}

namespace {

// What the reader's comment lines keep of a MAG file.
struct MagDetails
{
    std::vector<Rgba> palette;
    int x0 = 0;
    int y0 = 0;
    std::string comment;
};

// Low byte first, and bits above the given bytes are dropped: 0x1234 in two bytes is 34 12.
void putLe(ByteBuffer& out, uint32_t value, int bytes)
{
    for (int at = 0; at < bytes; ++at)
        out.push_back(std::byte(value >> (8 * at) & 0xFF));
}

// The numbers of a comment line's rest, read as C literals (decimal, 0x hexadecimal, 0 octal).
std::vector<long> numbersOf(std::string_view text)
{
    std::vector<long> numbers;
    const std::string copy(text);
    const char* at = copy.c_str();
    while (*at) {
        char* end = nullptr;
        const long value = std::strtol(at, &end, 0);
        // strtol moved nowhere, so the rest is no number; going on would loop forever.
        if (end == at)
            break;
        numbers.push_back(value);
        at = end;
    }
    return numbers;
}

// The comment lines from "Converted by Zelmorand" on: colours, position and memo lines.
void readComment(std::string_view line, bool& marked, MagDetails& details)
{
    // Tested before blanks are stripped, so the marker must follow the '#' directly.
    if (line.starts_with("Converted by Zelmorand")) {
        marked = true;
        return;
    }
    if (!marked)
        return;
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return;
    line.remove_prefix(start);
    if (line.starts_with("color:")) {
        // The first number, the index, is not used: the order of the lines decides the colour
        // numbers.
        const std::vector<long> values = numbersOf(line.substr(6));
        if (values.size() >= 4 && details.palette.size() < 256)
            details.palette.push_back(
                Rgba{uint8_t(values[1]), uint8_t(values[2]), uint8_t(values[3]), 255});
    } else if (line.starts_with("position:")) {
        const std::vector<long> values = numbersOf(line.substr(9));
        if (values.size() >= 2) {
            // Cut to 16 bits, the width of the header's position fields.
            details.x0 = int(values[0] & 0xFFFF);
            details.y0 = int(values[1] & 0xFFFF);
        }
    } else if (line.starts_with("memo:") && details.comment.size() < 1024) {
        details.comment += std::string(line.substr(5)) + "\n";
        details.comment.resize(std::min<size_t>(details.comment.size(), 1024));
    }
}

// The comment lines of a PNM header, up to the last number of the header.
MagDetails detailsOf(Bytes file)
{
    MagDetails details;
    const std::string_view text = asText(file);
    // P1 and P4 have only a width and a height; the other kinds add a maximum value.
    const int numbers = text.size() > 1 && (text[1] == '1' || text[1] == '4') ? 2 : 3;
    bool marked = false;
    // Starts behind the signature, whose digit would otherwise count as a number.
    size_t at = 2;
    for (int found = 0; found < numbers && at < text.size();) {
        const char letter = text[at];
        if (letter == '#') {
            size_t end = text.find('\n', at);
            if (end == std::string_view::npos)
                end = text.size();
            readComment(text.substr(at + 1, end - at - 1), marked, details);
            at = end;
        } else if (letter >= '0' && letter <= '9') {
            while (at < text.size() && text[at] >= '0' && text[at] <= '9')
                ++at;
            ++found;
            continue;
        }
        ++at;
    }
    return details;
}

// Gives each pixel a palette index, starting from the colours in `details` and appending new ones,
// then writes comment, header, palette, clear flags and stored units in that order. Fails at the
// 257th colour.
Result<ByteBuffer> writeMag(const Raster& picture, MagDetails details)
{
    if (picture.width() > 5120 || picture.height() > 32767)
        return fail("a MAG picture holds at most 5120 x 32767 pixels");
    std::vector<uint8_t> indexes(size_t(picture.width()) * size_t(picture.height()));
    std::vector<Rgba>& palette = details.palette;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            Rgba colour = picture.pixel(x, y);
            // The colours in `details` are opaque, so pixels that differ only in alpha must become
            // equal to them.
            colour.alpha = 255;
            auto found = std::find(palette.begin(), palette.end(), colour);
            if (found == palette.end()) {
                if (palette.size() == 256)
                    return fail("a MAG picture holds at most 256 colours");
                palette.push_back(colour);
                // push_back may move the palette and make the old iterator invalid.
                found = palette.end() - 1;
            }
            indexes[size_t(y) * size_t(picture.width()) + size_t(x)]
                = uint8_t(found - palette.begin());
        }
    // Counts listed colours as well as used ones, so a palette of 256 comment lines stays a
    // 256-colour file.
    const bool manyColours = palette.size() > 16;
    const int colours = manyColours ? 256 : 16;
    palette.resize(size_t(colours), Rgba{0, 0, 0, 255});
    // Rows are widened to a multiple of 8 pixels, and the header's right edge includes the
    // padding: a width of 10 is stored as 16.
    const int padded = (picture.width() + 7) / 8 * 8;
    const int units = manyColours ? (padded + 1) / 2 : (padded + 3) / 4;
    const int height = picture.height();
    std::string comment = details.comment;
    if (comment.empty())
        comment = "Zelm                 Converted by Zelmorand";
    else if (comment.back() == '\n')
        comment.pop_back();

    ByteBuffer out = toBuffer("MAKI02  " + comment + "\x1A");
    // The 32-byte header and the palette come first: 80 for 16 colours, 800 for 256.
    const uint32_t flagAAt = 32 + 3 * uint32_t(colours);
    // Half a byte for every 8 units of a row, rounded up to an even total. Five rows of 4 units
    // give (5 * 1 + 1) / 2 = 3, then 4 bytes; the decoder needs 10 bits of them.
    uint32_t flagASize = (uint32_t(height) * uint32_t((units + 7) / 8) + 1) / 2;
    flagASize += flagASize & 1;
    const uint32_t pixelBytes = uint32_t(height) * uint32_t(units) * 2;
    putLe(out, 0, 3);
    putLe(out, manyColours ? 0x80 : 0, 1);
    putLe(out, uint32_t(details.x0), 2);
    putLe(out, uint32_t(details.y0), 2);
    putLe(out, uint32_t(details.x0 + padded - 1) & 0xFFFF, 2);
    putLe(out, uint32_t(details.y0 + height - 1) & 0xFFFF, 2);
    putLe(out, flagAAt, 4);
    // Flag B is empty, so it and the pixel data share one offset.
    putLe(out, flagAAt + flagASize, 4);
    putLe(out, 0, 4);
    putLe(out, flagAAt + flagASize, 4);
    putLe(out, pixelBytes, 4);
    for (const Rgba& colour : palette)
        for (const uint8_t sample : {colour.green, colour.red, colour.blue})
            out.push_back(std::byte{sample});
    // With flag A all zero the decoder takes no flag B byte, its nibbles stay 0 and it reads each
    // unit as stored.
    out.resize(out.size() + flagASize);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = indexes.data() + size_t(y) * size_t(picture.width());
        // Padding columns take colour 0.
        const auto index = [&](int x) { return x < picture.width() ? row[x] : uint8_t(0); };
        if (manyColours) {
            for (int x = 0; x < padded; ++x)
                out.push_back(std::byte{index(x)});
        } else {
            for (int x = 0; x < padded; x += 2)
                out.push_back(std::byte(index(x) << 4 | index(x + 1)));
        }
    }
    return out;
}

} // namespace

// Without details the palette follows the order in which colours first appear, from the top left.
Result<ByteBuffer> write(const Raster& picture)
{
    return writeMag(picture, {});
}

Result<ByteBuffer> writeFromPnm(Bytes file)
{
    const std::string_view text = asText(file);
    if (text.size() < 2 || text[0] != 'P' || text[1] < '1' || text[1] > '6')
        return fail("MAG pictures are made from PBM, PGM or PPM files");
    auto picture = pnm::read(file);
    if (!picture)
        return fail(picture.error());
    // The comment lines are taken from the file's bytes, because the raster holds only pixels.
    return writeMag(*picture, detailsOf(file));
}

} // namespace zel::imageconv::mag
