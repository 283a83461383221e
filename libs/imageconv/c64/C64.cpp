#include "imageconv/c64/C64.h"

#include "base/ByteReader.h"
#include "base/DecodeScope.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace zel::imageconv::c64 {

namespace {

using Palette = std::array<Rgba, 16>;

constexpr Palette paletteA{Rgba{0, 0, 0}, {255, 255, 255}, {189, 24, 33}, {49, 231, 198},
    {181, 24, 231}, {24, 214, 24}, {33, 24, 173}, {222, 247, 8}, {189, 66, 0}, {107, 49, 0},
    {255, 74, 82}, {66, 66, 66}, {115, 115, 107}, {90, 255, 90}, {90, 82, 255}, {165, 165, 165}};
constexpr Palette paletteB{Rgba{0, 0, 0}, {255, 255, 255}, {136, 0, 0}, {170, 255, 238},
    {204, 68, 204}, {0, 204, 85}, {0, 0, 170}, {238, 238, 119}, {221, 136, 85}, {102, 68, 0},
    {255, 119, 119}, {51, 51, 51}, {119, 119, 119}, {170, 255, 102}, {0, 136, 255},
    {187, 187, 187}};
constexpr Palette paletteC{Rgba{0, 0, 0}, {255, 255, 255}, {136, 32, 0}, {104, 208, 168},
    {168, 56, 160}, {80, 184, 24}, {24, 16, 144}, {240, 232, 88}, {160, 72, 0}, {71, 43, 27},
    {200, 120, 112}, {72, 72, 72}, {128, 128, 128}, {152, 255, 152}, {80, 144, 208},
    {184, 184, 184}};

constexpr Rgba black{0, 0, 0};
constexpr Rgba white{255, 255, 255};

enum class Rule
{
    HiresScreen, // bit 1: screen high four bits, bit 0: low four bits
    HiresGrey, // bit 1 white
    HiresGreyInverted, // bit 1 black
    MonoMulticolour, // 0 background (or white), others black
    PmgMulticolour, // 0 black, 1 screen high, 2 and 3 screen low
    KoalaMulticolour, // 0 background, 1 screen high, 2 screen low, 3 colour memory
};

// Where a file keeps its parts; -1 where it has none.
struct Layout
{
    int bitmap = 2;
    int screen = -1;
    int colour = -1;
    int background = -1;
    Rule rule = Rule::HiresScreen;
    const Palette* palette = &paletteA;
};

uint8_t at(Bytes file, int offset)
{
    return offset >= 0 && size_t(offset) < file.size()
        ? std::to_integer<uint8_t>(file[size_t(offset)])
        : 0;
}

// The one renderer of the cell bitmap: bytes beyond the end of a short file count as 0, and the
// picture is then damaged.
Raster render(Bytes file, const Layout& layout, bool backgroundPresent = true)
{
    size_t end = size_t(layout.bitmap) + 8000;
    for (const int part : {layout.screen, layout.colour})
        if (part >= 0)
            end = std::max(end, size_t(part) + 1000);
    if (layout.background >= 0 && backgroundPresent)
        end = std::max(end, size_t(layout.background) + 1);
    if (file.size() < end)
        DecodeScope::noteDamage("the picture is cut off: the file holds "
            + std::to_string(file.size()) + " of its " + std::to_string(end) + " bytes");
    Raster picture = Raster::create(320, 200, PixelKind::Rgb8).value();
    const bool multicolour = layout.rule == Rule::MonoMulticolour
        || layout.rule == Rule::PmgMulticolour || layout.rule == Rule::KoalaMulticolour;
    const Palette& palette = *layout.palette;
    const uint8_t background = at(file, layout.background) & 15;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < (multicolour ? 160 : 320); ++x) {
            const int cell = (y / 8) * 40 + x / (multicolour ? 4 : 8);
            const uint8_t byte = at(file, layout.bitmap + cell * 8 + (y & 7));
            const uint8_t screen = at(file, layout.screen + cell);
            Rgba colour;
            if (!multicolour) {
                const bool set = (byte >> (7 - (x & 7))) & 1;
                switch (layout.rule) {
                case Rule::HiresGrey:
                    colour = set ? white : black;
                    break;
                case Rule::HiresGreyInverted:
                    colour = set ? black : white;
                    break;
                default:
                    colour = palette[set ? screen >> 4 : screen & 15];
                    break;
                }
                picture.setPixel(x, y, colour);
                continue;
            }
            const int value = (byte >> (6 - 2 * (x & 3))) & 3;
            switch (layout.rule) {
            case Rule::MonoMulticolour:
                colour = value ? black : (backgroundPresent ? palette[background] : white);
                break;
            case Rule::PmgMulticolour:
                colour = value == 0 ? black : palette[value == 1 ? screen >> 4 : screen & 15];
                break;
            default: {
                const int index = value == 0 ? background
                    : value == 1             ? screen >> 4
                    : value == 2             ? screen & 15
                                             : at(file, layout.colour + cell) & 15;
                colour = palette[size_t(index)];
                break;
            }
            }
            picture.setPixel(2 * x, y, colour);
            picture.setPixel(2 * x + 1, y, colour);
        }
    return picture;
}

Status notEmpty(Bytes file)
{
    return file.empty() ? fail("the picture file is empty") : ok();
}

} // namespace

Result<Raster> readHpi(Bytes file)
{
    if (file.size() < 9002 || at(file, 0) != 0x00 || at(file, 1) != 0x20)
        return fail("not a hires picture with its colours");
    return render(file, {2, 8002, -1, -1, Rule::HiresScreen, &paletteA});
}

Result<Raster> readHires(Bytes file)
{
    if (auto present = notEmpty(file); !present)
        return fail(present.error());
    return render(file, {2, -1, -1, -1, Rule::HiresGrey});
}

Result<Raster> readHiresInverted(Bytes file)
{
    if (auto present = notEmpty(file); !present)
        return fail(present.error());
    return render(file, {2, -1, -1, -1, Rule::HiresGreyInverted});
}

Result<Raster> readDoodle(Bytes file)
{
    if (auto present = notEmpty(file); !present)
        return fail(present.error());
    return render(file, {1026, 2, -1, -1, Rule::HiresScreen, &paletteB});
}

Result<Raster> readHed(Bytes file)
{
    if (auto present = notEmpty(file); !present)
        return fail(present.error());
    return render(file, {2, 8194, -1, -1, Rule::HiresScreen, &paletteB});
}

Result<Raster> readHsi(Bytes file)
{
    return readHed(file);
}

Result<Raster> readMon(Bytes file)
{
    if (auto present = notEmpty(file); !present)
        return fail(present.error());
    return render(file, {2, -1, -1, 10002, Rule::MonoMulticolour, &paletteC}, file.size() >= 10003);
}

Result<Raster> readPmg(Bytes file)
{
    if (auto present = notEmpty(file); !present)
        return fail(present.error());
    return render(file, {116, 8116, -1, -1, Rule::PmgMulticolour, &paletteA});
}

Result<Raster> readKoala(Bytes file)
{
    if (auto present = notEmpty(file); !present)
        return fail(present.error());
    // Files of 10003 bytes or more begin with a load address. A file that ends before its colours
    // do is cut off: its missing cells would be invented.
    const int start = file.size() >= 10003 ? 2 : 0;
    if (file.size() < 10000)
        return fail("the Koala picture is cut off: it holds " + std::to_string(file.size())
            + " of its 10,001 bytes");
    return render(file,
        {start, start + 8000, start + 9000, start + 10000, Rule::KoalaMulticolour, &paletteA});
}

Result<Raster> readKoala160(Bytes file)
{
    if (auto present = notEmpty(file); !present)
        return fail(present.error());
    if (file.size() < 10002)
        return fail("the Koala picture is cut off: it holds " + std::to_string(file.size())
            + " of its 10,003 bytes");
    const Raster doubled = render(file, {2, 8002, 9002, 10002, Rule::KoalaMulticolour, &paletteA});
    // One pixel for each multicolour pixel.
    Raster picture = Raster::create(160, 200, PixelKind::Rgb8).value();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 160; ++x)
            picture.setPixel(x, y, doubled.pixel(2 * x, y));
    return picture;
}

Result<Raster> readAmica(Bytes file)
{
    if (auto present = notEmpty(file); !present)
        return fail(present.error());
    std::vector<std::byte> unpacked;
    size_t position = 0;
    while (position < file.size() && unpacked.size() < 65536) {
        const size_t left = file.size() - position;
        if (left == 2) {
            unpacked.push_back(file[position]);
            unpacked.push_back(file[position + 1]);
            break;
        }
        if (left >= 3 && file[position] == std::byte(0xC2)) {
            unpacked.insert(
                unpacked.end(), std::to_integer<size_t>(file[position + 1]), file[position + 2]);
            position += 3;
            continue;
        }
        unpacked.push_back(file[position]);
        ++position;
    }
    return readKoala(unpacked);
}

Result<Raster> readPrintfox(Bytes file)
{
    ByteReader in(file);
    const int kind = in.u8();
    if (!in.ok())
        return fail("the picture file is empty");
    int columns = 40;
    int rows = 25;
    bool packed = true;
    if (kind == 0 || kind == 'P') {
        rows = in.u8();
        columns = in.u8();
        if (!in.ok() || rows == 0 || columns == 0)
            return fail("the packed picture has no size");
        in.skip(size_t(rows) * 4 + 2);
    } else if (kind == 1) {
        packed = false;
    } else if (kind == 'G') {
        columns = 80;
        rows = 50;
    } else if (kind != 'B') {
        return fail("not a packed cell picture");
    }
    constexpr size_t limit = 65000;
    std::vector<uint8_t> bytes;
    while (!in.atEnd() && bytes.size() < limit) {
        const uint8_t byte = in.u8();
        if (!packed || byte != 0x9B) {
            bytes.push_back(byte);
            if (!packed && bytes.size() >= 8000)
                break;
            continue;
        }
        size_t count = kind == 'P' ? in.u8() : in.u16le();
        if (kind == 'P' && count == 0)
            count = 256;
        const uint8_t value = in.u8();
        if (!in.ok())
            break;
        bytes.insert(bytes.end(), std::min(count, limit - bytes.size()), value);
    }
    auto created = Raster::create(columns * 8, rows * 8, PixelKind::Rgb8);
    if (!created)
        return created;
    Raster picture = std::move(*created);
    if (bytes.size() < size_t(rows) * size_t(columns) * 8)
        DecodeScope::noteDamage("the picture's data ends before its last cell");
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            for (int line = 0; line < 8; ++line) {
                const size_t index = size_t((row * columns + column) * 8 + line);
                // Cells beyond the unpacked data are drawn white.
                const uint8_t byte = index < bytes.size() ? bytes[index] : 0;
                for (int bit = 0; bit < 8; ++bit)
                    picture.setPixel(
                        column * 8 + bit, row * 8 + line, (byte >> (7 - bit)) & 1 ? black : white);
            }
    return picture;
}

} // namespace zel::imageconv::c64
