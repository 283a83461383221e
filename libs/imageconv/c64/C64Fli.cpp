/*
 * Copies the parts of C64 picture files into fixed-size memory areas and draws them with palette
 * D. readFli picks a layout from the first bytes, fills a Store through Parts and hands it to
 * render. The readers for rearranged files bring their data into one order (load address, bitmap,
 * screen, colour memory, background) and pass it to readKoalaType. readFfl and readIfl bypass
 * Store and render and average the colours of two pictures instead. Calls on a Parts object must
 * follow the order of the file, because each one moves the same position.
 */
#include "imageconv/c64/C64.h"
#include "imageconv/c64/PaletteD.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zel::imageconv::c64 {

namespace {

// The mode fixes the size and the source of each colour: Afli is 320 wide with one bit a pixel,
// the others 160 wide with two bits, and Bfli has 400 lines instead of 200.
enum class Mode
{
    Fli = 1,
    KoalaType = 2,
    Bfli = 3,
    Afli = 4,
};

// The picture as the FLI loader and the rearranging readers leave it.
struct Store
{
    // The low three bits of the line number select the screen, except in KoalaType, which uses
    // screen 0. Bfli draws 50 rows of 40 cells, so its highest cell is 1999; the other modes stop
    // at 999.
    std::array<std::array<uint8_t, 2048>, 8> screens{};
    // Eight bytes a cell, so the 2000 cells of Bfli take 16000 bytes.
    std::array<uint8_t, 16384> bitmap{};
    std::array<uint8_t, 1024> colour{};
    // Fli takes a colour for each picture line from here; KoalaType keeps its single background in
    // entry 0.
    std::array<uint8_t, 256> lines{};
};

// Reads consecutive parts of a file; bytes past its end count as 0 and are remembered.
class Parts
{
public:
    explicit Parts(Bytes file, size_t position = 0)
        : file_(file)
        , position_(position)
    {
    }
    // The position advances by count even when the target is full or the file has ended, so later
    // parts keep their offsets. Bytes that fall beyond the target are consumed and dropped.
    template <size_t size> void into(std::array<uint8_t, size>& target, size_t at, size_t count)
    {
        for (size_t index = 0; index < count; ++index) {
            const bool inside = position_ < file_.size();
            if (!inside)
                short_ = true;
            if (at + index < size)
                target[at + index] = inside ? std::to_integer<uint8_t>(file_[position_]) : 0;
            ++position_;
        }
    }
    // Skipping past the end does not set short_; that happens when a later into tries to read
    // there.
    void skip(size_t count) { position_ += count; }
    bool ended() const { return short_; }

private:
    Bytes file_;
    size_t position_;
    bool short_ = false;
};

// The mask lets callers pass a whole byte of colour memory or of the line table: 0xF6 gives colour
// 6.
Rgba colourD(int number)
{
    const PaletteColour& colour = paletteD[size_t(number & 15)];
    return {uint8_t(colour.red), uint8_t(colour.green), uint8_t(colour.blue), 255};
}

Raster render(const Store& store, Mode mode)
{
    const int width = mode == Mode::Afli ? 320 : 160;
    const int height = mode == Mode::Bfli ? 400 : 200;
    Raster picture = Raster::create(width, height, PixelKind::Rgb8).value();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int screen = y & 7;
            if (mode == Mode::Afli) {
                const int cell = (y / 8) * 40 + x / 8;
                // The leftmost pixel is bit 7. For x = 10 and y = 9 the cell is 41, the bitmap
                // byte 41 * 8 + 1 = 329 and the shift 5.
                const bool set = (store.bitmap[size_t(cell * 8 + (y & 7))] >> (7 - (x & 7))) & 1;
                const uint8_t value = store.screens[size_t(screen)][size_t(cell)];
                // The first three cells, 24 pixels, show colour 15 whatever the data holds.
                picture.setPixel(x, y, colourD(x < 24 ? 15 : set ? value >> 4 : value & 15));
                continue;
            }
            const int cell = (y / 8) * 40 + x / 4;
            // The leftmost pixel is the top pair of bits. For x = 5 and y = 10 the cell is 41, the
            // bitmap byte 330 and the shift 4.
            const int v = (store.bitmap[size_t(cell * 8 + (y & 7))] >> (6 - 2 * (x & 3))) & 3;
            const uint8_t value
                = store.screens[size_t(mode == Mode::KoalaType ? 0 : screen)][size_t(cell)];
            int number;
            switch (v) {
            case 0:
                // Line y uses entry y + 6, so the 200 lines read entries 6 to 205 of the table.
                number = mode == Mode::Fli ? store.lines[size_t(y + 6)]
                    : mode == Mode::Bfli   ? 0
                                           : store.lines[0];
                break;
            case 1:
            case 2:
                // Outside KoalaType the first three cells, here 12 double-width pixels, show
                // colour 15 for values 1 and 2 and colour 9 for value 3; value 0 keeps its usual
                // colour.
                number = mode != Mode::KoalaType && x < 12 ? 15 : v == 1 ? value >> 4 : value & 15;
                break;
            default:
                // There are 1024 colour bytes, so Bfli cells from 1024 on wrap to the start: cell
                // 1030 uses entry 6.
                number = mode != Mode::KoalaType && x < 12 ? 9 : store.colour[size_t(cell & 1023)];
                break;
            }
            picture.setPixel(x, y, colourD(number));
        }
    return picture;
}

// Load address, bitmap, screen 0 and colour memory, but no background byte.
constexpr size_t koalaWithoutBackground = 2 + 8000 + 1000 + 1000;

// The Koala-type layout: bitmap, screen 0, colour memory and background after a load address.
Result<Raster> readKoalaType(Bytes data)
{
    // Refuses a load address whose high byte is 0x60 and whose low byte is not 0; 0x6000 itself
    // and other high bytes pass.
    if (data.size() >= 2 && data[0] != std::byte(0) && data[1] == std::byte(0x60))
        return fail("the rearranged picture is not in Koala form");
    Store store;
    Parts parts(data, 2);
    parts.into(store.bitmap, 0, 8000);
    parts.into(store.screens[0], 0, 1000);
    parts.into(store.colour, 0, 1000);
    parts.into(store.lines, 0, 1);
    // The parts need 2 + 8000 + 1000 + 1000 + 1 = 10003 bytes. One byte less fails here; extra
    // bytes are ignored.
    if (parts.ended())
        return fail("the picture ends before its background colour");
    return render(store, Mode::KoalaType);
}

// Both ends are included, so 2 to 8001 gives 8000 bytes. A range past the end of the file is cut
// short without an error; readKoalaType catches a total that is too small.
std::vector<std::byte> slice(Bytes file, size_t from, size_t to)
{
    std::vector<std::byte> part;
    for (size_t index = from; index <= to && index < file.size(); ++index)
        part.push_back(file[index]);
    return part;
}

} // namespace

Result<Raster> readFli(Bytes file)
{
    if (file.size() < 2)
        return fail("the FLI picture is empty");
    const int first = std::to_integer<int>(file[0]);
    const int second = std::to_integer<int>(file[1]);
    Store store;
    Parts parts(file, 2);
    Mode mode;
    // The exact byte pairs must be tested before the later branch for any first byte of 0x00,
    // which would otherwise take FLI and AFLI files for Koala data.
    if (first == 0x00 && (second == 0x3B || second == 0x3C)) {
        // With 0x3C there is no line table and colour memory comes first; the table stays zero, so
        // value 0 shows colour 0.
        if (second == 0x3B)
            parts.into(store.lines, 0, 256);
        parts.into(store.colour, 0, 1024);
        for (auto& screen : store.screens)
            parts.into(screen, 0, 1024);
        parts.into(store.bitmap, 0, 8000);
        mode = Mode::Fli;
    } else if ((first == 0x00 && second == 0x40) || (first == 0x20 && second == 0x20)) {
        for (auto& screen : store.screens)
            parts.into(screen, 0, 1024);
        parts.into(store.bitmap, 0, 8000);
        mode = Mode::Afli;
    } else if (first == 0xFF && second == 0x3B) {
        if (file.size() < 3 || file[2] != std::byte('b'))
            return fail("not an FLI picture");
        parts.skip(1);
        parts.into(store.colour, 0, 1024);
        for (auto& screen : store.screens) {
            parts.into(screen, 0, 1000);
            parts.skip(24);
        }
        parts.into(store.bitmap, 0, 8000);
        parts.skip(192);
        // The second half of each screen is stored from cell 1024 on, with cells 1000 to 1023 at
        // the very end: 976 bytes, 24 skipped, 24 bytes, together 1024. The target offsets put
        // both pieces at their own cell numbers.
        for (auto& screen : store.screens) {
            parts.into(screen, 1024, 976);
            parts.skip(24);
            parts.into(screen, 1000, 24);
        }
        // The bitmap is split at the same cell, 1024 * 8 = 8192: 7808 bytes fill 8192 to 15999,
        // and after the gap the last 192 fill 8000 to 8191.
        parts.into(store.bitmap, 8192, 7808);
        parts.skip(192);
        parts.into(store.bitmap, 8000, 192);
        // Both halves now lie in order: cells 1000 to 1999 follow cells 0 to 999.
        mode = Mode::Bfli;
    } else if (first == 0x00) {
        // Koala files without their background byte are common: the Koala reader draws them.
        if (file.size() == koalaWithoutBackground)
            return readKoala160(file);
        // readKoalaType would fail on this size, as it insists on the background byte.
        return readKoalaType(file);
    } else {
        return fail("not an FLI picture");
    }
    // A Bfli file that ends early is still drawn, with its missing bytes as 0; Fli and Afli files
    // must be complete.
    if (parts.ended() && mode != Mode::Bfli)
        return fail("the FLI picture ends before its bitmap");
    return render(store, mode);
}

Result<Raster> readCdu(Bytes file)
{
    if (file.size() <= 273)
        return fail("the picture is too short");
    // Bytes 273 and 274 fall where the load address is skipped, so the bitmap starts at 275 and
    // the file needs 273 + 10003 = 10276 bytes.
    return readKoalaType(file.subspan(273));
}

Result<Raster> readDrz(Bytes file)
{
    const size_t n = file.size();
    if (n < 2050)
        return fail("the picture is too short");
    // Starts two bytes ahead of the bitmap: bytes 2048 and 2049 take the place of the load
    // address.
    auto data = slice(file, 2048, n - 2);
    for (const auto& part : {slice(file, 1026, 2047), slice(file, 0, 1025)})
        data.insert(data.end(), part.begin(), part.end());
    return readKoalaType(data);
}

Result<Raster> readSar(Bytes file)
{
    const size_t n = file.size();
    // The sizes are unsigned, so this minimum also keeps n - 993 and n - 992 from wrapping round
    // to huge offsets.
    if (n < 2048)
        return fail("the picture is too short");
    auto data = slice(file, 1024, n - 993);
    for (const auto& part : {slice(file, 2, 1023), slice(file, n - 992, n - 1)})
        data.insert(data.end(), part.begin(), part.end());
    return readKoalaType(data);
}

Result<Raster> readA64(Bytes file)
{
    if (file.size() < 8195)
        return fail("the picture is too short");
    // Both address bytes are copies of the first file byte, so the form check in readKoalaType
    // refuses just the value 0x60.
    std::vector<std::byte> data{file[0], file[0]};
    // Leaves out bytes 8002 to 8193, the 192 bytes between the end of the bitmap and the screen.
    for (const auto& part : {slice(file, 2, 8001), slice(file, 8194, file.size() - 1)})
        data.insert(data.end(), part.begin(), part.end());
    return readKoalaType(data);
}

Result<Raster> readP64(Bytes file)
{
    if (file.size() < 2052)
        return fail("the picture is too short");
    // A leading zero makes the form check in readKoalaType pass whatever the file begins with.
    std::vector<std::byte> data(3, std::byte(0));
    for (const auto& part :
        {slice(file, 2051, file.size() - 1), slice(file, 1026, 2047), slice(file, 0, 1023)})
        data.insert(data.end(), part.begin(), part.end());
    return readKoalaType(data);
}

namespace {

// The sums are computed as int, so they cannot overflow a byte; halves are rounded down, so 255
// and 0 give 127.
Rgba blend(const Rgba& first, const Rgba& second)
{
    return {uint8_t((first.red + second.red) / 2), uint8_t((first.green + second.green) / 2),
        uint8_t((first.blue + second.blue) / 2), 255};
}

int multicolourValue(const std::array<uint8_t, 8192>& bitmap, int x, int y)
{
    const int cell = (y / 8) * 40 + x / 4;
    return (bitmap[size_t(cell * 8 + (y & 7))] >> (6 - 2 * (x & 3))) & 3;
}

struct ScreenSet
{
    std::array<std::array<uint8_t, 1024>, 8> screens{};
};

} // namespace

// The two pictures share bitmap and colour memory and differ in screens and line table, so pixels
// of value 3 come out unchanged by the blend.
Result<Raster> readFfl(Bytes file)
{
    if (file.size() < 2)
        return fail("the FFL picture is empty");
    size_t start = 2;
    if (file[0] == std::byte(0xFF) && (file[1] == std::byte(0x3A) || file[1] == std::byte(0x3B))) {
        if (file.size() < 3 || file[2] != std::byte('f'))
            return fail("not an FFL picture");
        start = 3;
    }
    Parts parts(file, start);
    std::array<uint8_t, 256> tableA{}, tableD{};
    std::array<uint8_t, 1024> colour{};
    std::array<uint8_t, 8192> bitmap{};
    ScreenSet setX, setY;
    parts.into(tableA, 0, 256);
    parts.into(colour, 0, 1024);
    for (auto& screen : setX.screens)
        parts.into(screen, 0, 1024);
    parts.into(bitmap, 0, 8192);
    for (auto& screen : setY.screens)
        parts.into(screen, 0, 1024);
    // Checked before tableD is read, so a file that ends inside that table is still drawn, with 0
    // for the missing entries.
    if (parts.ended() && file.size() <= start + 256 + 1024 + 8192 * 3)
        return fail("the FFL picture ends before its second screens");
    parts.into(tableD, 0, 256);
    Raster picture = Raster::create(160, 200, PixelKind::Rgb8).value();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 160; ++x) {
            const int cell = (y / 8) * 40 + x / 4;
            const int v = multicolourValue(bitmap, x, y);
            const uint8_t screenX = setX.screens[size_t(y & 7)][size_t(cell)];
            const uint8_t screenY = setY.screens[size_t(y & 7)][size_t(cell)];
            int first, second;
            switch (v) {
            case 0:
                first = tableD[size_t(y + 6)];
                second = tableA[size_t(y + 6)];
                break;
            case 1:
                first = screenX >> 4;
                second = screenY >> 4;
                break;
            case 2:
                first = screenX & 15;
                second = screenY & 15;
                break;
            default:
                first = second = colour[size_t(cell)] & 15;
                break;
            }
            picture.setPixel(x, y, blend(colourD(first), colourD(second)));
        }
    return picture;
}

Result<Raster> readIfl(Bytes file)
{
    if (file.size() < 2)
        return fail("the IFL picture is empty");
    size_t start = 2;
    if (file[0] == std::byte(0xFF) && file[1] == std::byte(0x3F)) {
        if (file.size() < 3 || file[2] != std::byte('i'))
            return fail("not an IFL picture");
        start = 3;
    }
    Parts parts(file, start);
    ScreenSet set1, set2;
    std::array<uint8_t, 8192> bitmap1{}, bitmap2{};
    std::array<uint8_t, 1024> colour{};
    for (auto& screen : set1.screens)
        parts.into(screen, 0, 1024);
    parts.into(bitmap1, 0, 8192);
    parts.into(colour, 0, 1024);
    for (auto& screen : set2.screens)
        parts.into(screen, 0, 1024);
    // At least one byte of the second bitmap must be present; what is missing after that reads as
    // 0 and shows colour 0 in the second picture.
    if (file.size() <= start + 8192 * 3 + 1024)
        return fail("the IFL picture ends before its second picture");
    parts.into(bitmap2, 0, 8192);
    const auto colourOf
        = [&](const ScreenSet& set, const std::array<uint8_t, 8192>& bitmap, int x, int y) {
              const int cell = (y / 8) * 40 + x / 4;
              const int v = multicolourValue(bitmap, x, y);
              const uint8_t screen = set.screens[size_t(y & 7)][size_t(cell)];
              return colourD(v == 0 ? 0
                      : v == 1      ? screen >> 4
                      : v == 2      ? screen & 15
                                    : colour[size_t(cell)] & 15);
          };
    Raster picture = Raster::create(321, 200, PixelKind::Rgb8).value();
    for (int y = 0; y < 200; ++y) {
        // The second picture lies one output column further right than the first. Pixel 5 of the
        // first covers columns 10 and 11, pixel 5 of the second columns 11 and 12, so column 10
        // mixes in the second picture's pixel 4. Column 0 has no such neighbour and is mixed with
        // black.
        Rgba previous{0, 0, 0, 255};
        for (int x = 0; x < 160; ++x) {
            const Rgba a = colourOf(set1, bitmap1, x, y);
            const Rgba b = colourOf(set2, bitmap2, x, y);
            picture.setPixel(2 * x, y, blend(a, previous));
            picture.setPixel(2 * x + 1, y, blend(a, b));
            previous = b;
        }
        // Only the second picture reaches the last column, so its colour is stored unblended.
        picture.setPixel(320, y, previous);
    }
    return picture;
}

} // namespace zel::imageconv::c64
