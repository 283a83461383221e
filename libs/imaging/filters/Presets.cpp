// The named presets of the custom filter dialogs.
#include "imaging/filters/PixelFilters.h"

#include <array>

namespace zel::filters {

namespace {

// Both contrast presets leave mid-grey in place: 128 gives 2 * 128 - 128 = 128 and 128 / 2 + 64 =
// 128.
const std::array<Preset1x1, 8> table1x1{{
    {"No __1x1 filter", 1, 1, 0},
    {"__Negative", -1, 1, 255},
    {"Lighter", 1, 1, 32},
    {"Darker", 1, 1, -32},
    {"Contrast __More", 2, 1, -128},
    {"Contrast Less", 1, 2, 64},
    {"Histogram S__tretch", 1, 1, 0},
    {"__Custom Filter", 1, 1, 0},
}};

// The 5 x 5 table picks these rows by index, so a row inserted or moved here changes that table as
// well. Where the divisor equals the sum of the weights, as in "Smoothen" (8 + 5 = 13), flat areas
// keep their brightness; "__Find Edges" sums to 0 and turns them black.
const std::array<Preset3x3, 10> table3x3{{
    {"No __3x3 filter", {0, 0, 0, 0, 1, 0, 0, 0, 0}, 1, 0},
    {"Smoothen", {1, 1, 1, 1, 5, 1, 1, 1, 1}, 13, 0},
    {"__Sharpen", {-1, -1, -1, -1, 16, -1, -1, -1, -1}, 8, 0},
    {"Sharpen Strong", {-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1, 0},
    {"__Find Edges", {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1, 0},
    {"Countour", {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1, 255},
    {"Edge Detect", {1, 1, 1, 1, -7, 1, 1, 1, 1}, 1, 0},
    {"Edge Detect Soft", {1, 1, 1, 1, -2, 1, 1, 1, 1}, 6, 0},
    {"Emboss", {1, 1, -1, 1, 1, -1, 1, -1, -1}, 1, 0},
    {"Custom 3x3 Filter", {0, 0, 0, 0, 1, 0, 0, 0, 0}, 1, 0},
}};

// The 3 x 3 kernels in the middle of a 5 x 5 one.
constexpr Preset5x5 widened(const Preset3x3& small)
{
    // The weights left out stay 0. The middle one moves from index 4 to (1 + 1) * 5 + 1 + 1 = 12,
    // the middle of 25.
    Preset5x5 wide{small.name, {}, small.divisor, small.bias};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            wide.kernel[(y + 1) * 5 + x + 1] = small.kernel[y * 3 + x];
    return wide;
}

const std::array<Preset5x5, 11> table5x5{{
    widened(table3x3[0]),
    widened(table3x3[1]),
    widened(table3x3[2]),
    widened(table3x3[3]),
    widened(table3x3[4]),
    widened(table3x3[5]),
    widened(table3x3[6]),
    widened(table3x3[7]),
    widened(table3x3[8]),
    {"Blur", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 25, 0},
    widened(table3x3[9]),
}};

// The "Monochrome" weights add up to 256, their divisor, so white stays white. In "White Alpha" an
// alpha of 1 already adds 256 and clamps the colour to 255, while alpha 0 leaves it unchanged.
const std::array<PresetMatrix, 6> tableMatrix{{
    {"No channel filter", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, {1, 1, 1, 1},
        {0, 0, 0, 0}},
    {"Monochrome", {{77, 150, 29, 0}, {77, 150, 29, 0}, {77, 150, 29, 0}, {0, 0, 0, 256}},
        {256, 256, 256, 256}, {0, 0, 0, 0}},
    {"GBR -> RGB", {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}, {1, 1, 1, 1},
        {0, 0, 0, 0}},
    {"BRG -> RGB", {{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}, {1, 1, 1, 1},
        {0, 0, 0, 0}},
    {"White Alpha", {{1, 0, 0, 256}, {0, 1, 0, 256}, {0, 0, 1, 256}, {0, 0, 0, 1}}, {1, 1, 1, 1},
        {0, 0, 0, 0}},
    {"Custom Filter", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, {1, 1, 1, 1},
        {0, 0, 0, 0}},
}};

} // namespace

// The span views the static table itself, so a caller may keep it.
std::span<const Preset1x1> presets1x1()
{
    return table1x1;
}

std::span<const Preset3x3> presets3x3()
{
    return table3x3;
}

std::span<const Preset5x5> presets5x5()
{
    return table5x5;
}

std::span<const PresetMatrix> presetsMatrix()
{
    return tableMatrix;
}

} // namespace zel::filters
