// Sixel pictures, as terminals draw them: after ESC P (or the 8-bit DCS), up to three numbers
// and "q", the picture is drawn in bands of six rows. A byte from '?' to '~' is one column of a
// band, its six bits the rows from the top; "!N" repeats the next such byte N times, "$" returns
// to the band's left edge and "-" goes down to the next band. "#P" chooses colour register P and
// "#P;U;X;Y;Z" also sets it (U 2: red, green and blue in percent; U 1: hue, lightness and
// saturation, hue 0 being blue). '"' gives the aspect and the size: Pan;Pad;Ph;Pv. ESC \ ends.
#include "base/Raster.h"
#include "imageconv/small/Small.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zel::imageconv::small {

namespace {

constexpr int registerCount = 1024;

// The terminal's colours of the first sixteen registers, in percent.
constexpr std::array<std::array<int, 3>, 16> terminalColours{{
    {0, 0, 0},
    {20, 20, 80},
    {80, 13, 13},
    {20, 80, 20},
    {80, 20, 80},
    {20, 80, 80},
    {80, 80, 20},
    {53, 53, 53},
    {26, 26, 26},
    {33, 33, 60},
    {60, 26, 26},
    {33, 60, 33},
    {60, 33, 60},
    {33, 60, 60},
    {60, 60, 33},
    {80, 80, 80},
}};

uint8_t fromPercent(int percent)
{
    return uint8_t((std::clamp(percent, 0, 100) * 255 + 50) / 100);
}

Rgba fromLightness(int hue, int lightness, int saturation)
{
    const double l = std::clamp(lightness, 0, 100) / 100.0;
    const double s = std::clamp(saturation, 0, 100) / 100.0;
    const double chroma = (1 - std::abs(2 * l - 1)) * s;
    // The terminal's hue 0 is blue, 120 red and 240 green.
    const double h = std::fmod(double(((hue % 360) + 360 + 240) % 360) / 60.0, 6.0);
    const double x = chroma * (1 - std::abs(std::fmod(h, 2.0) - 1));
    std::array<double, 3> rgb{};
    const int sector = int(h);
    rgb = sector == 0 ? std::array{chroma, x, 0.0}
        : sector == 1 ? std::array{x, chroma, 0.0}
        : sector == 2 ? std::array{0.0, chroma, x}
        : sector == 3 ? std::array{0.0, x, chroma}
        : sector == 4 ? std::array{x, 0.0, chroma}
                      : std::array{chroma, 0.0, x};
    const double m = l - chroma / 2;
    const auto byte = [m](double value) { return uint8_t(std::lround((value + m) * 255)); };
    return {byte(rgb[0]), byte(rgb[1]), byte(rgb[2]), 255};
}

// Walks the picture's data: `draw` takes each column of a band as x, the band's top row and its
// six bits, in the colour of the register chosen; `define` each register set. Fails when the
// picture grows past the largest accepted.
template <typename Draw, typename Define>
Status walk(Bytes data, size_t start, Draw draw, Define define)
{
    int64_t x = 0;
    int64_t band = 0;
    int colour = 0;
    size_t at = start;
    const auto number = [&](int64_t& value) {
        value = 0;
        bool any = false;
        while (at < data.size() && data[at] >= std::byte('0') && data[at] <= std::byte('9')) {
            value = std::min<int64_t>(
                value * 10 + (std::to_integer<int>(data[at]) - '0'), Raster::maximumSide * 10);
            ++at;
            any = true;
        }
        return any;
    };
    const auto numbers = [&](std::array<int64_t, 5>& values) {
        int count = 0;
        for (int64_t& value : values) {
            number(value);
            ++count;
            if (at >= data.size() || data[at] != std::byte(';'))
                break;
            ++at;
        }
        return count;
    };
    while (at < data.size()) {
        const int byte = std::to_integer<int>(data[at++]);
        if (byte == 0x1B || byte == 0x9C)
            break;
        if (byte >= '?' && byte <= '~') {
            draw(x, band * 6, byte - '?', colour, 1);
            ++x;
        } else if (byte == '!') {
            int64_t count = 0;
            number(count);
            while (at < data.size() && (data[at] < std::byte('?') || data[at] > std::byte('~')))
                ++at; // what may stand between a count and its byte is ignored
            if (at >= data.size())
                break;
            const int bits = std::to_integer<int>(data[at++]) - '?';
            count = std::max<int64_t>(count, 1);
            if (x + count > Raster::maximumSide)
                return Raster::checkSize(x + count, (band + 1) * 6);
            draw(x, band * 6, bits, colour, count);
            x += count;
        } else if (byte == '$') {
            x = 0;
        } else if (byte == '-') {
            x = 0;
            if (++band * 6 > Raster::maximumSide)
                return Raster::checkSize(1, (band + 1) * 6);
        } else if (byte == '#') {
            std::array<int64_t, 5> values{};
            if (numbers(values) >= 5)
                define(int(values[0] % registerCount), int(values[1]), int(values[2]),
                    int(values[3]), int(values[4]));
            colour = int(values[0] % registerCount);
        } else if (byte == '"') {
            std::array<int64_t, 5> values{};
            numbers(values);
        }
    }
    return ok();
}

struct Extent
{
    int64_t width = 0;
    int64_t height = 0;
};

// Columns [first, end) of a row of an RGBA picture.
void paint(Raster& picture, int64_t first, int64_t end, int y, Rgba colour)
{
    const std::span<uint8_t> row = picture.row(y);
    for (int64_t x = first; x < end; ++x) {
        uint8_t* pixel = row.data() + x * 4;
        pixel[0] = colour.red;
        pixel[1] = colour.green;
        pixel[2] = colour.blue;
        pixel[3] = colour.alpha;
    }
}

} // namespace

Result<Raster> readSixel(Bytes file)
{
    // The introducer, its numbers and "q".
    size_t start = 0;
    if (file.size() >= 2 && file[0] == std::byte(0x1B) && file[1] == std::byte('P'))
        start = 2;
    else if (!file.empty() && file[0] == std::byte(0x90))
        start = 1;
    else
        return fail("not a sixel picture");
    std::array<int64_t, 3> introducer{};
    size_t field = 0;
    for (; start < file.size() && file[start] != std::byte('q'); ++start) {
        const int byte = std::to_integer<int>(file[start]);
        if (byte == ';' && field < 2)
            ++field;
        else if (byte >= '0' && byte <= '9')
            introducer[field] = std::min<int64_t>(introducer[field] * 10 + byte - '0', 1000);
        else if (byte != ';')
            return fail("not a sixel picture");
    }
    if (start >= file.size())
        return fail("the sixel picture ends before its data");
    ++start;
    // The size stated, if any: the picture is at least that large, and its rows are at most six
    // times the bytes that follow.
    Extent extent;
    if (start < file.size() && file[start] == std::byte('"')) {
        std::array<int64_t, 4> stated{};
        size_t at = start + 1;
        for (int64_t& value : stated) {
            while (at < file.size() && file[at] >= std::byte('0') && file[at] <= std::byte('9')) {
                value = std::min<int64_t>(
                    value * 10 + std::to_integer<int>(file[at]) - '0', int64_t{1} << 40);
                ++at;
            }
            if (at >= file.size() || file[at] != std::byte(';'))
                break;
            ++at;
        }
        extent = {stated[2], stated[3]};
        if (extent.height > 6 * int64_t(file.size() - start))
            return fail(
                Raster::claimTooLarge(extent.width, extent.height, file.size() - start).error());
        if (extent.width > 0 && extent.height > 0)
            if (auto fits = Raster::checkSize(extent.width, extent.height); !fits)
                return fail(fits.error());
    }
    // The drawn size, before any memory is taken.
    auto measured = walk(
        file, start,
        [&](int64_t x, int64_t top, int bits, int, int64_t count) {
            extent.width = std::max(extent.width, x + count);
            for (int row = 5; row >= 0; --row)
                if ((bits & (1 << row)) != 0) {
                    extent.height = std::max<int64_t>(extent.height, top + row + 1);
                    break;
                }
        },
        [](int, int, int, int, int) {});
    if (!measured)
        return fail(measured.error());
    auto picture = Raster::create(extent.width, extent.height, PixelKind::Rgba8);
    if (!picture)
        return fail(picture.error());

    std::vector<Rgba> colours(registerCount, Rgba{0, 0, 0, 255});
    for (size_t index = 0; index < terminalColours.size(); ++index) {
        const auto& [red, green, blue] = terminalColours[index];
        colours[index] = {fromPercent(red), fromPercent(green), fromPercent(blue), 255};
    }
    // Pixels no band draws are the background: register 0, or clear when the second number asks
    // for them to be left as they are.
    const Rgba background = introducer[1] == 1 ? Rgba{0, 0, 0, 0} : colours[0];
    for (int y = 0; y < picture->height(); ++y)
        paint(*picture, 0, picture->width(), y, background);
    auto drawn = walk(
        file, start,
        [&](int64_t x, int64_t top, int bits, int colour, int64_t count) {
            for (int row = 0; row < 6; ++row) {
                if ((bits & (1 << row)) != 0 && top + row < picture->height())
                    paint(*picture, x, x + count, int(top + row), colours[size_t(colour)]);
            }
        },
        [&](int index, int system, int first, int second, int third) {
            colours[size_t(index)] = system == 1
                ? fromLightness(first, second, third)
                : Rgba{fromPercent(first), fromPercent(second), fromPercent(third), 255};
        });
    if (!drawn)
        return fail(drawn.error());
    return picture;
}

} // namespace zel::imageconv::small
