// The catalogue of picture effects: one row for each effect, giving its place in the
// chooser's tree, its code, its layout, its slider ranges and the function that computes it. The
// preview, Apply and the batch all call that one function.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"
#include "effects/catalogue/Layout.h"
#include "magick/Image.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace zel::effects {

struct SliderRange
{
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int page = 1;
    bool toPictureWidth = false; // the maximum is the width of the picture worked on
};

// Everything the user can set in the chooser; the function of a row reads what it needs.
struct EffectValues
{
    std::array<int, 4> sliders{};
    Rgba colour1{236, 233, 216, 255};
    Rgba colour2{0, 0, 0, 255};
    Rgba colourA{0, 0, 0, 255};
    Rgba colourB{0, 0, 0, 255};
    int channel = 0; // row of the bilevel channel list
    int steps = 0; // contrast steps
    bool shearFirstDirection = true; // the first shear button is checked
    const magick::Image* overlay = nullptr; // the second picture of the blend modes
    Bytes sourceProfile; // sRGB, for the colour profile effect
    Bytes targetProfile; // the chosen ICC profile
    uint32_t seed = 1; // random effects draw the same pattern for one seed
};

using EffectFunction
    = std::function<Result<magick::Image>(const magick::Image&, const EffectValues&)>;

enum class Start
{
    Parameters, // shows the unchanged sample until a slider is released
    Immediate, // computes at once
    FirstValue, // computes at once with slider 1 at `firstValue`
};

enum class Needs
{
    Nothing,
    Overlay, // a second picture, chosen at selection
    Profile, // an ICC profile file
};

struct EffectRow
{
    std::string_view category;
    std::string_view group; // the sub-category, empty when the effect hangs in the category
    std::string_view name;
    int code; // the code that opens the chooser on this effect, 0 for none
    Layout layout;
    std::array<SliderRange, 4> sliders;
    Start start = Start::Parameters;
    int firstValue = 0;
    Needs needs = Needs::Nothing;
    bool changesSize = false;
    bool random = false;
    // Slider 1 at 0 (or slider 2 for the backdrop removals) means "nothing yet".
    bool idleAtZero = false;
    // The effect changes colours or relief only: its result has the source's transparency.
    bool keepsAlpha = false;
    EffectFunction run;
};

std::span<const EffectRow> effectCatalogue();

// The five categories in tree order.
const std::array<std::string_view, 5>& effectCategories();

// Codes that select a category or sub-category rather than an effect.
constexpr int colourCategoryCode = -1;
constexpr int noiseGroupCode = 418;

// The row with this code, or nullptr.
const EffectRow* effectByCode(int code);

// The values at the given slider positions, each slider 0 to 1 of its range.
EffectValues valuesAt(const EffectRow& row, double fraction, int pictureWidth);

} // namespace zel::effects
