// Q4 ("MAJYO") screens: 640 x 400 pixels of 16 colours, the palette and the picture in blocks
// that are LZW-coded and then run-length-coded.
#include "imageconv/japanese/Japanese.h"

#include "base/BitReader.h"
#include "base/ByteReader.h"

#include <array>
#include <vector>

namespace zel::imageconv::japanese {

namespace {

constexpr int q4Width = 640;
constexpr int q4Height = 400;
// Moves the low three bits of a colour number round by one place and keeps bit 3: 5 (binary 101)
// becomes 3 (011), and 9 becomes 10.
constexpr std::array<uint8_t, 16> remap{0, 2, 4, 6, 1, 3, 5, 7, 8, 10, 12, 14, 9, 11, 13, 15};
// More entries than a block of 65535 bytes can ever make.
constexpr size_t dictionaryLimit = size_t(1) << 20;
// More symbols than the run-length step of a whole screen can use.
constexpr size_t outputLimit = size_t(q4Width) * q4Height * 5;

// The LZW step: codes of growing width, 0 ending the list and 1 widening the codes that follow.
std::vector<uint8_t> expandLzw(Bytes block)
{
    ByteBuffer padded(block.begin(), block.end());
    // The two added zero bytes let a code that starts near the block's end be read in full, and
    // zeros there can also act as the ending code.
    padded.resize(padded.size() + 2);
    BitReader in(asBytes(padded));
    struct Entry
    {
        int32_t prefix; // -1 for a single byte
        uint8_t last;
        // Kept with each entry so that the first byte of a string is known without walking its
        // prefixes.
        uint8_t first;
    };
    std::vector<Entry> dictionary;
    // The alphabet is 0 to 16: sixteen colour or level values and the marker 16 that starts a run.
    for (int value = 0; value <= 16; ++value)
        dictionary.push_back({-1, uint8_t(value), uint8_t(value)});
    std::vector<uint8_t> output;
    std::vector<uint8_t> string;
    const auto emit = [&](int32_t code) {
        string.clear();
        // The prefix links lead from the last byte to the first, so the string is gathered
        // backwards and appended in reverse.
        for (int32_t at = code; at >= 0; at = dictionary[size_t(at)].prefix)
            string.push_back(dictionary[size_t(at)].last);
        output.insert(output.end(), string.rbegin(), string.rend());
    };
    int width = 3;
    const auto nextCode = [&]() -> int64_t {
        while (in.ok()) {
            const uint32_t value = in.bits(width);
            if (value == 0)
                return -1;
            // The values 0 and 1 are taken by the two control codes, so value 2 means entry 0. At
            // the first width of 3 bits only entries 0 to 5 can be named.
            if (value != 1)
                return int64_t(value) - 2;
            if (++width > 24)
                return -1;
        }
        return -1;
    };
    int64_t previous = nextCode();
    // No strings exist yet, so the first code must name a single byte.
    if (previous < 0 || previous > 16)
        return output;
    for (;;) {
        const int64_t code = nextCode();
        if (code < 0)
            break;
        const auto free = int64_t(dictionary.size());
        // A code may name at most the entry about to be made; anything higher has no meaning and
        // ends the list.
        if (code > free || dictionary.size() >= dictionaryLimit || output.size() > outputLimit)
            break;
        // When the code names the entry being made now, its string starts as the previous one
        // does. With previous = 3 and 17 entries, code 17 makes entry 17 the string 3, 3.
        const uint8_t first
            = code == free ? dictionary[size_t(previous)].first : dictionary[size_t(code)].first;
        dictionary.push_back({int32_t(previous), first, dictionary[size_t(previous)].first});
        emit(int32_t(previous));
        previous = code;
    }
    return output;
}

// Undoes the run lengths of the palette, up to 96 bytes: 16 colours of 6 bytes. Symbols that end
// in the middle of a run give a shorter buffer, which readQ4() turns down.
ByteBuffer expandPalette(const std::vector<uint8_t>& symbols)
{
    ByteBuffer bytes;
    const auto put = [&](size_t count, uint8_t value) {
        for (size_t n = 0; n < count && bytes.size() < 96; ++n)
            bytes.push_back(std::byte{value});
    };
    for (size_t at = 0; at < symbols.size() && bytes.size() < 96;) {
        const uint8_t symbol = symbols[at++];
        if (symbol != 16) {
            put(1, symbol);
            continue;
        }
        if (at >= symbols.size())
            break;
        if (const uint8_t count = symbols[at++]; count != 0) {
            if (at >= symbols.size())
                break;
            // Lengths are two digits in base 17, the high one first, and this short form writes
            // zeros: 16, 2, 5 stands for 17 * 2 + 5 = 39 of them.
            put(size_t(symbols[at++]) + 17u * count, 0);
        } else {
            if (at + 3 > symbols.size())
                break;
            const uint8_t value = symbols[at];
            // The long form names its value: 16, 0, 7, 1, 3 stands for 17 + 3 = 20 bytes of 7.
            put(size_t(symbols[at + 2]) + 17u * symbols[at + 1], value);
            at += 3;
        }
    }
    return bytes;
}

// The picture step into `pixels` from `start`; a block that ends early is completed with the
// colour it wrote last.
void expandPicture(
    const std::vector<uint8_t>& symbols, std::vector<uint8_t>& pixels, size_t start, size_t count)
{
    size_t at = start;
    const size_t end = std::min(pixels.size(), start + count);
    uint8_t run = 0;
    uint8_t last = 0;
    const auto put = [&](size_t length, uint8_t colour) {
        for (size_t n = 0; n < length && at < end; ++n)
            pixels[at++] = colour;
        last = colour;
    };
    for (size_t index = 0; index < symbols.size() && at < end;) {
        const uint8_t symbol = symbols[index++];
        if (symbol != 16) {
            put(1, remap[symbol & 15]);
            continue;
        }
        if (index >= symbols.size())
            break;
        if (const uint8_t length = symbols[index++]; length != 0) {
            if (index >= symbols.size())
                break;
            // The short form repeats the colour of the last long form, not the last single pixel.
            // After 16, 0, 4, 0, 10 has written ten pixels of remap[4] = 1, the symbols 16, 1, 3
            // write 20 more.
            put(size_t(symbols[index++]) + 17u * length, run);
        } else {
            if (index + 3 > symbols.size())
                break;
            run = remap[symbols[index] & 15];
            put(size_t(symbols[index + 2]) + 17u * symbols[index + 1], run);
            index += 3;
        }
    }
    while (at < end)
        pixels[at++] = last;
}

} // namespace

Result<Raster> readQ4(Bytes file)
{
    ByteReader in(file);
    const Bytes header = in.bytes(22);
    if (!in.ok())
        return fail("the Q4 picture ends inside its header");
    const auto byteAt = [&](size_t index) { return std::to_integer<uint8_t>(header[index]); };
    if (byteAt(2) != 2 && (byteAt(1) > 1 || byteAt(3) > 1))
        return fail("not a Q4 picture");
    // A second reader walks the header's fields, while `in` already stands behind the header at
    // the palette block.
    ByteReader fields(header);
    fields.skip(8);
    const uint32_t totalSize = fields.u24le();
    if (!fields.expect("MAJYO"))
        return fail("not a Q4 picture");
    // A total size of zero is accepted as not given.
    if (totalSize != 0 && totalSize > file.size())
        return fail("the Q4 picture is shorter than its header says");
    const Bytes paletteBlock = in.bytes(fields.u16le());
    if (!in.ok())
        return fail("the Q4 picture ends inside its palette");
    const ByteBuffer levels = expandPalette(expandLzw(paletteBlock));
    // The last loop reads up to index 15 * 6 + 1 + 4 = 95 without further tests, so all 96 bytes
    // must be there.
    if (levels.size() < 96)
        return fail("the Q4 palette is incomplete");
    // Each flag that is set announces a block to step over before the picture blocks, the one for
    // flag 2 standing first.
    for (const uint8_t flag : {uint8_t(2), uint8_t(8)}) {
        if (!(byteAt(4) & flag))
            continue;
        const uint16_t size = in.u16le();
        in.skip(4);
        in.skip(size);
        if (!in.ok())
            return fail("the Q4 picture ends inside an extra block");
    }
    std::vector<uint8_t> pixels(size_t(q4Width) * q4Height, 0);
    size_t filled = 0;
    while (in.remaining() >= 6 && filled < pixels.size()) {
        const uint16_t size = in.u16le();
        in.skip(2);
        // The block header counts pairs of pixels.
        const size_t count = size_t(in.u16le()) * 2;
        const Bytes block = in.bytes(size);
        if (!in.ok())
            return fail("the Q4 picture ends inside a block");
        expandPicture(expandLzw(block), pixels, filled, count);
        // The position moves by the announced count, since expandPicture() fills up a block whose
        // symbols run short. Pixels that no block reaches keep colour 0.
        filled += count;
    }
    auto picture = Raster::create(q4Width, q4Height, PixelKind::Rgb8);
    if (!picture)
        return picture;
    std::span<uint8_t> samples = picture->samples();
    for (size_t at = 0; at < pixels.size(); ++at)
        for (int channel = 0; channel < 3; ++channel) {
            // Each level takes two bytes, and the low four bits of the second are used: pixel 3,
            // blue, reads index 18 + 1 + 4 = 23. The factor 17 spreads 0-15 over 0-255.
            const auto level = std::to_integer<uint8_t>(levels[pixels[at] * 6u + 1 + 2u * channel]);
            samples[at * 3 + size_t(channel)] = uint8_t((level & 15) * 17);
        }
    return picture;
}

} // namespace zel::imageconv::japanese
