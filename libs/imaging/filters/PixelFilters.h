// Zfilters: three filters that change a raw pixel buffer in place, one byte a channel. Filter1x1
// multiplies, divides and adds on every byte; Filter1C mixes the channels through a 4 x 4 matrix;
// Filter3x3 convolves with a 3 x 3 kernel. Results are clamped to 0..255 and divisions truncate
// toward zero before the bias is added. A divisor of 0 is taken as 1 and written back as 1.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zel::filters {

struct FilterParams1x1
{
    const char* name = nullptr; // not read by the filters
    int32_t multiplier = 1;
    int32_t divisor = 1;
    int32_t bias = 0;
};

struct FilterParamsMatrix
{
    const char* name = nullptr;
    int32_t matrix[4][4] = {}; // row i gives output channel i, column j weighs input channel j
    int32_t divisors[4] = {1, 1, 1, 1};
    int32_t offsets[4] = {};
};

struct FilterParams3x3
{
    const char* name = nullptr;
    int32_t kernel[9] = {}; // the row before, the row itself, the row after; each left to right
    int32_t divisor = 1;
    int32_t bias = 0;
};

// Each returns 0 when the buffer or the record is missing (nothing done), else 1. The buffer holds
// `rows` rows `rowBytes` apart.
int Filter1x1(uint8_t* pixels, int rowBytes, int bitsPerPixel, int width, int rows,
    FilterParams1x1* parameters);
int Filter1C(uint8_t* pixels, int rowBytes, int bitsPerPixel, int width, int rows,
    FilterParamsMatrix* parameters);
// The outermost rows and the first and last pixel of every row stay as they are.
int Filter3x3(uint8_t* pixels, int rowBytes, int bitsPerPixel, int width, int rows,
    FilterParams3x3* parameters);

// The named presets that the custom filter dialogs offer.
struct Preset1x1
{
    std::string_view name;
    int32_t multiplier, divisor, bias;
};
struct Preset3x3
{
    std::string_view name;
    int32_t kernel[9];
    int32_t divisor, bias;
};
struct Preset5x5
{
    std::string_view name;
    int32_t kernel[25];
    int32_t divisor, bias;
};
struct PresetMatrix
{
    std::string_view name;
    int32_t matrix[4][4];
    int32_t divisors[4];
    int32_t offsets[4];
};

std::span<const Preset1x1> presets1x1();
std::span<const Preset3x3> presets3x3();
std::span<const Preset5x5> presets5x5();
std::span<const PresetMatrix> presetsMatrix();

} // namespace zel::filters
