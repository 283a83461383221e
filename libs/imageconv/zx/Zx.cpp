#include "imageconv/zx/Zx.h"

#include "base/ByteReader.h"
#include "base/DecodeScope.h"
#include "imageconv/frame/Frame.h"

#include <algorithm>
#include <array>
#include <optional>

namespace zel::imageconv::zx {

namespace {

constexpr size_t screenBlock = screenSize + 2; // flag byte, screen, checksum

using Colour = std::array<uint8_t, 3>;

// Colour number bits: 0 blue, 1 red, 2 green.
Colour paletteColour(int colour, bool bright, uint8_t on)
{
    const uint8_t level = bright ? 255 : on;
    return {uint8_t(colour & 2 ? level : 0), uint8_t(colour & 4 ? level : 0),
        uint8_t(colour & 1 ? level : 0)};
}

Raster draw(Bytes screen, uint8_t normal)
{
    std::array<uint8_t, screenSize> memory{};
    std::copy_n(screen.begin(), std::min(screen.size(), screenSize),
        reinterpret_cast<std::byte*>(memory.data()));
    Raster picture = Raster::create(256, 192, PixelKind::Rgb8).value();
    for (int y = 0; y < 192; ++y) {
        auto row = picture.row(y);
        for (int x = 0; x < 256; ++x) {
            const uint8_t bits = memory[bitmapOffset(y, x / 8)];
            const uint8_t attribute = memory[6144 + size_t(y / 8) * 32 + size_t(x / 8)];
            const bool ink = (bits >> (7 - x % 8)) & 1;
            const int colour = ink ? attribute & 7 : (attribute >> 3) & 7;
            const Colour rgb = paletteColour(colour, attribute & 0x40, normal);
            std::copy(rgb.begin(), rgb.end(), row.begin() + x * 3);
        }
    }
    return picture;
}

// The first data block of a .tap tape that holds a screen: length, flag 255, 6912 bytes.
std::optional<size_t> tapScreen(Bytes file)
{
    ByteReader in(file);
    while (in.remaining() >= 2) {
        const size_t length = in.u16le();
        const size_t start = in.position();
        if (length == screenBlock && start < file.size() && file[start] == std::byte(0xFF))
            return start + 1;
        in.skip(length);
    }
    return std::nullopt;
}

// The same in a .tzx tape: standard, turbo and pure data blocks are looked into, the others
// passed over.
std::optional<size_t> tzxScreen(Bytes file)
{
    ByteReader in(file);
    in.skip(10);
    while (in.ok() && !in.atEnd()) {
        const int id = in.u8();
        size_t length = 0;
        switch (id) {
        case 0x10:
            in.skip(2);
            length = in.u16le();
            break;
        case 0x11:
            in.skip(15);
            length = in.u24le();
            break;
        case 0x14:
            in.skip(7);
            length = in.u24le();
            break;
        case 0x12:
            in.skip(4);
            continue;
        case 0x13:
            in.skip(size_t(in.u8()) * 2);
            continue;
        case 0x20:
        case 0x23:
        case 0x24:
            in.skip(2);
            continue;
        case 0x21:
        case 0x30:
            in.skip(in.u8());
            continue;
        case 0x22:
        case 0x25:
            continue;
        case 0x32:
            in.skip(in.u16le());
            continue;
        default:
            return std::nullopt;
        }
        const size_t start = in.position();
        if (!in.ok())
            return std::nullopt;
        if (length == screenBlock && start < file.size() && file[start] == std::byte(0xFF))
            return start + 1;
        in.skip(length);
    }
    return std::nullopt;
}

} // namespace

// A screen that ends early is a cut-off file: its missing rows and colours would be invented.
Result<Raster> drawScreen(Bytes screen)
{
    if (screen.size() < screenSize)
        return fail("the screen is cut off: it holds " + std::to_string(screen.size()) + " of its "
            + std::to_string(screenSize) + " bytes");
    return draw(screen, 191);
}

Result<Raster> read(Bytes file)
{
    const std::string_view text = asText(file);
    if (text.starts_with("ZXTape!\x1A")) {
        const auto start = tzxScreen(file);
        if (!start)
            return fail("the tape holds no screen");
        return drawScreen(file.subspan(*start));
    }
    // A tape is a chain of blocks, each after its 16-bit length; a screen file is longer than
    // 6912 bytes only when something was appended to it.
    if (file.size() > screenSize) {
        if (const auto start = tapScreen(file))
            return drawScreen(file.subspan(*start));
    }
    if (file.empty())
        return fail("the screen file is empty");
    return drawScreen(file);
}

Result<Raster> readZxs(Bytes file)
{
    if (file.empty())
        return fail("the screen file is empty");
    // A file of one screen and less, or of more but less than two, was cut off: the missing
    // bytes would be drawn as black cells or as the first screen's rest.
    if (file.size() < screenSize || (file.size() > screenSize && file.size() < 2 * screenSize))
        DecodeScope::noteDamage("the screen is cut off: the file holds "
            + std::to_string(file.size()) + " bytes, not "
            + std::to_string(file.size() < screenSize ? screenSize : 2 * screenSize));
    std::array<std::byte, screenSize> memory{};
    std::copy_n(file.begin(), std::min(file.size(), screenSize), memory.begin());
    if (file.size() > screenSize) {
        const Bytes second = file.subspan(screenSize);
        std::copy_n(second.begin(), std::min(second.size(), screenSize), memory.begin());
    }
    return draw(memory, 128);
}

namespace {

Result<std::array<uint8_t, screenSize>> encodeScreen(const Raster& source)
{
    if (source.width() != 256 || source.height() != 192)
        return fail("a Spectrum screen is 256 x 192 pixels, not " + std::to_string(source.width())
            + " x " + std::to_string(source.height()));
    const Raster picture = asBitmap(source);
    std::array<uint8_t, screenSize> screen{};
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x)
            if (picture.row(y)[size_t(x)])
                screen[bitmapOffset(y, x / 8)] |= uint8_t(0x80 >> (x % 8));
    // Black ink on white paper in every cell.
    std::fill(screen.begin() + 6144, screen.end(), uint8_t(56));
    return screen;
}

void put(ByteBuffer& out, std::initializer_list<int> bytes)
{
    for (const int byte : bytes)
        out.push_back(std::byte(byte));
}

} // namespace

Result<ByteBuffer> writeScreen(const Raster& source)
{
    auto screen = encodeScreen(source);
    if (!screen)
        return fail(screen.error());
    ByteBuffer out;
    for (const uint8_t byte : *screen)
        out.push_back(std::byte(byte));
    return out;
}

Result<ByteBuffer> writeTap(const Raster& source)
{
    auto screen = encodeScreen(source);
    if (!screen)
        return fail(screen.error());
    ByteBuffer out;
    put(out, {19, 0, 0, 3});
    append(out, asBytes("screen    "));
    put(out, {0x00, 0x1B, 0x00, 0x40, 0x00, 0x80});
    uint8_t headerSum = 0;
    for (size_t index = 2; index < out.size(); ++index)
        headerSum ^= std::to_integer<uint8_t>(out[index]);
    put(out, {headerSum, 0x02, 0x1B, 0xFF});
    uint8_t dataSum = 0xFF;
    for (const uint8_t byte : *screen) {
        out.push_back(std::byte(byte));
        dataSum ^= byte;
    }
    put(out, {dataSum});
    return out;
}

Result<ByteBuffer> writeSnapshot(const Raster& source, Snapshot layout)
{
    auto screen = encodeScreen(source);
    if (!screen)
        return fail(screen.error());
    // 48K of memory from address 0x4000: the screen first, at 0x8000 "DI; JR $" (the picture
    // stays), and for .sna the address 0x8000 on top of the stack at 0xFF00.
    constexpr size_t ramStart = 0x4000;
    constexpr int program = 0x8000;
    constexpr int stack = 0xFF00;
    std::vector<uint8_t> memory(0xC000, 0);
    std::copy(screen->begin(), screen->end(), memory.begin());
    memory[program - ramStart] = 0xF3;
    memory[program - ramStart + 1] = 0x18;
    memory[program - ramStart + 2] = 0xFE;
    ByteBuffer out;
    if (layout == Snapshot::Sna) {
        memory[stack - ramStart] = program & 0xFF;
        memory[stack - ramStart + 1] = program >> 8;
        // I, HL', DE', BC', AF', HL, DE, BC, IY, IX, interrupts (IFF2 in bit 2), R, AF, SP,
        // interrupt mode, border colour.
        put(out,
            {0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3A, 0x5C, 0, 0, 0, 0, 0xFF, 0xFF,
                stack & 0xFF, stack >> 8, 1, 7});
    } else if (layout == Snapshot::Sp) {
        // "SP", the block's length and load address; BC, DE, HL, AF, IX, IY, BC', DE', HL',
        // AF'; R, I; SP, PC; reserved; the border colour; reserved; the status word (IFF1 and
        // IFF2 set, interrupt mode 1).
        put(out,
            {'S', 'P', 0x00, 0xC0, 0x00, 0x40, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0x3A, 0x5C, 0, 0,
                0, 0, 0, 0, 0, 0, 0, 0x3F, stack & 0xFF, stack >> 8, program & 0xFF, program >> 8,
                0, 0, 7, 0, 0x05, 0});
    } else {
        // A, F, BC, HL, PC, SP, I, R, flags (border in bits 1-3, plain memory), DE, BC', DE',
        // HL', A', F', IY, IX, IFF1, IFF2, interrupt mode.
        put(out,
            {0xFF, 0xFF, 0, 0, 0, 0, program & 0xFF, program >> 8, stack & 0xFF, stack >> 8, 0x3F,
                0, 7 << 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3A, 0x5C, 0, 0, 0, 0, 1});
    }
    for (const uint8_t byte : memory)
        out.push_back(std::byte(byte));
    return out;
}

namespace {

// Memory of a .z80 file: ED ED n b stands for n bytes b, any other byte for itself; unpacked up
// to `wanted` bytes.
ByteBuffer unpackZ80(Bytes packed, size_t wanted)
{
    ByteBuffer memory;
    size_t at = 0;
    while (memory.size() < wanted && at < packed.size()) {
        if (at + 3 < packed.size() && packed[at] == std::byte(0xED)
            && packed[at + 1] == std::byte(0xED)) {
            memory.insert(memory.end(), std::to_integer<size_t>(packed[at + 2]), packed[at + 3]);
            at += 4;
        } else {
            memory.push_back(packed[at++]);
        }
    }
    return memory;
}

// The first 16K of RAM in a .z80 file, where the screen is.
Result<ByteBuffer> z80Screen(Bytes file)
{
    ByteReader in(file);
    in.skip(6);
    const int programCounter = in.u16le();
    in.skip(4);
    int flags = in.u8();
    if (flags == 255) // old files: 1
        flags = 1;
    if (!in.ok() || file.size() < 30)
        return fail("the snapshot's header is cut off");
    if (programCounter != 0) {
        // Version 1: 48K from 0x4000, packed when bit 5 of the flags is set.
        const Bytes memory = file.subspan(30);
        return flags & 0x20 ? unpackZ80(memory, screenSize)
                            : ByteBuffer(memory.begin(), memory.end());
    }
    // Versions 2 and 3: blocks of 16K after the longer header, each with its length (0xFFFF:
    // stored plainly) and its page.
    in.seek(30);
    in.skip(in.u16le());
    while (in.ok() && in.remaining() >= 3) {
        const size_t length = in.u16le();
        const int page = in.u8();
        const size_t stored = length == 0xFFFF ? 0x4000 : length;
        const Bytes block = file.subspan(in.position(), std::min(stored, in.remaining()));
        if (page == 8)
            return length == 0xFFFF ? ByteBuffer(block.begin(), block.end())
                                    : unpackZ80(block, 0x4000);
        in.skip(stored);
    }
    return fail("the snapshot holds no memory page with the screen");
}

} // namespace

Result<Raster> readSnapshot(Bytes file, Snapshot layout)
{
    switch (layout) {
    case Snapshot::Sna:
        if (file.size() < 27)
            return fail("the snapshot's header is cut off");
        return drawScreen(file.subspan(27));
    case Snapshot::Sp: {
        ByteReader in(file);
        if (!in.expect("SP"))
            return fail("not an SP snapshot");
        const size_t length = in.u16le();
        const size_t load = in.u16le();
        if (!in.ok() || file.size() < 38)
            return fail("the snapshot's header is cut off");
        if (load > 0x4000 || load + length < 0x4000 + screenSize)
            return fail("the snapshot's memory does not hold the screen");
        return drawScreen(file.subspan(std::min(file.size(), 38 + 0x4000 - load)));
    }
    case Snapshot::Z80: {
        auto screen = z80Screen(file);
        return screen ? drawScreen(asBytes(*screen)) : fail(screen.error());
    }
    }
    return fail("unknown snapshot layout");
}

} // namespace zel::imageconv::zx
