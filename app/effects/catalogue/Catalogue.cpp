/*
 * Builds the table of picture effects and finds rows in it. Each row joins its names, code, layout
 * and slider ranges with a function that takes a picture and the chosen values and returns a new
 * picture or an error. Small wrappers around effect() mark how a row starts or what it needs, and
 * keepingAlpha() also wraps the row's function. The functions work on the Image directly or go
 * through pixels() and deepPixels() to raster code. The table is made at the first request and
 * shared from then on.
 */
#include "effects/catalogue/Catalogue.h"

#include "magick/effects/Canvas.h"
#include "magick/effects/MagickEffects.h"
#include "magick/effects/PixelEffects.h"

#include <cmath>
#include <vector>

namespace zel::effects {

namespace {

using magick::Image;
namespace im = magick::effects;
using V = EffectValues;
using L = Layout;

// These views point at string literals, which last as long as the program, so rows can keep them
// without owning the text.
constexpr std::string_view colour = "颜色";
constexpr std::string_view art = "效果";
constexpr std::string_view emphasis = "强调";
constexpr std::string_view filters = "滤镜";
constexpr std::string_view others = "其他";

// An effect that has nothing to do at the current slider positions.
Result<Image> idle()
{
    // Told as a failure and not as an unchanged copy, so an idle effect hands back no picture and
    // the caller gets a text to show instead.
    return fail("move the slider to see the effect");
}

// Leaves out the flag that deepPixels() sets. An effect that does more than use Canvas's colour
// tools belongs here; sent through the other one it would meet 16-bit data.
Result<Image> pixels(const Image& in, const std::function<Raster(const Raster&)>& effect)
{
    return im::withPixels(in, effect);
}

// For the effects that work through Canvas's colour tools alone, which keep 16 bits.
Result<Image> deepPixels(const Image& in, const std::function<Raster(const Raster&)>& effect)
{
    return im::withPixels(in, effect, true);
}

// s1() to s4() read the sliders by their number counted from 1, as the comments on the rows count
// them, while the array counts from 0.
int s1(const V& v)
{
    return v.sliders[0];
}
int s2(const V& v)
{
    return v.sliders[1];
}
int s3(const V& v)
{
    return v.sliders[2];
}
int s4(const V& v)
{
    return v.sliders[3];
}
// The value, or `instead` when it is 0.
double orIfZero(int value, double instead)
{
    // Replaces exactly 0 and lets every other value through. The result is a double because many
    // rows stand in a fraction such as 0.01; rows that need a whole number cast it. In
    // orIfZero(s1(v), 1) * 0.1 the positions 0 and 1 both give 0.1, and 25 gives 2.5.
    return value == 0 ? instead : value;
}

// Position and page can be left out: range(0, 255) starts at 0 with a page of 1, and range(0, 300,
// 0, 5) starts at 0 with a page of 5.
SliderRange range(int minimum, int maximum, int position = 0, int page = 1)
{
    return {minimum, maximum, position, page, false};
}

using Sliders = std::array<SliderRange, 4>;

// Makes a row with its marks at their defaults. The wrappers below take a row by value and hand it
// back changed, so they nest freely; where two of them set the same member, as immediate() and
// firstValue() do with the start, the outer one wins.
EffectRow effect(std::string_view category, std::string_view group, std::string_view name, int code,
    Layout layout, Sliders sliders, EffectFunction run)
{
    EffectRow row{category, group, name, code, layout, sliders};
    row.run = std::move(run);
    return row;
}

// For rows that give a result without a slider being moved; most of them have no slider at all and
// work with fixed numbers.
EffectRow immediate(EffectRow row)
{
    row.start = Start::Immediate;
    return row;
}

// Sets the start mode as well as the number, so firstValue(0, ...) is not the same as leaving the
// wrapper out: the row then starts with 0 as its value.
EffectRow firstValue(int value, EffectRow row)
{
    row.start = Start::FirstValue;
    row.firstValue = value;
    return row;
}

// Set on the rows whose function reads v.seed. The function draws its chance from that seed, so a
// new row that uses it needs this mark too.
EffectRow randomly(EffectRow row)
{
    row.random = true;
    return row;
}

// Set on rows whose result can be larger than the source, such as a picture joined with its mirror
// image. Code that relies on equal sizes has to look at this mark.
EffectRow growing(EffectRow row)
{
    row.changesSize = true;
    return row;
}

// A mark for the caller alone. The function of such a row still tests its slider and returns
// idle() by itself, so the mark and the test have to be kept in step.
EffectRow idleAtZero(EffectRow row)
{
    row.idleAtZero = true;
    return row;
}

// Changes colours or relief only: whatever the effect does to the alpha channel, the result takes
// the source's, so that a partly transparent picture keeps its shape.
EffectRow keepingAlpha(EffectRow row)
{
    // None of the rows marked by growing() is wrapped here: the alpha channel taken over has the
    // size of the source, so the result should have that size too.
    row.keepsAlpha = true;
    // The old function is moved into the new one before row.run is overwritten, so the wrapper
    // calls the former effect and not itself.
    row.run = [run = std::move(row.run)](const Image& in, const V& v) -> Result<Image> {
        auto out = run(in, v);
        if (!out)
            return out;
        return im::withAlphaOf(std::move(*out), in);
    };
    return row;
}

// Names what has to be chosen before the row can work: a second picture for the blends, colour
// profiles for the conversion.
EffectRow needing(Needs needs, EffectRow row)
{
    row.needs = needs;
    return row;
}

// Four ranges left at SliderRange's own defaults, for rows that set no bounds of their own.
const Sliders plain{};

// The shared path of the blend rows: it checks the second picture, turns it into a raster once and
// hands both rasters to the blend. The source goes through pixels(), so both sides are in 8 bits.
Result<Image> withOverlay(
    const Image& in, const V& v, const std::function<Raster(const Raster&, const Raster&)>& blend)
{
    // The order of the two tests matters: empty() is asked after the pointer is known not to be
    // null.
    if (!v.overlay || v.overlay->empty())
        return fail("no second picture chosen");
    auto overlay = v.overlay->toRaster(PixelKind::Rgba8);
    if (!overlay)
        return fail(overlay.error());
    return pixels(in, [&](const Raster& p) { return blend(p, *overlay); });
}

// The stamp kernel: positive weights in the lower right quarter, negative elsewhere, zeros along
// the anti-diagonal, applied to the brightness around mid-grey so that the picture is pressed
// into the paper like a seal. Beyond twice the spread the weights vanish, so the kernel stops
// there (and at 10 pixels).
Result<Image> stampKernel(const Image& in, const V& v)
{
    // Has to come before the weights. A spread of 0 would divide by zero in the exponent, and a
    // size of 0 would leave a kernel of one cell, which lies on the anti-diagonal and is 0.
    if (s1(v) == 0 || s2(v) == 0)
        return idle();
    // The smallest limit wins: slider 1 at 8 and slider 2 at 3 give min(8, 6, 10) = 6, so the
    // kernel is 13 cells wide. The width is odd, which gives the kernel a centre cell.
    const int half = std::min({s1(v), 2 * s2(v), 10});
    const int order = 2 * half + 1;
    std::vector<double> weights;
    const double spread = double(s2(v)) * s2(v);
    // Column of the zero in the current row. It starts at the right end of the top row and moves
    // one to the left with each row, so it passes through the centre and ends at the lower left.
    int zeroAt = half;
    double positive = 0, negative = 0;
    for (int y = -half; y <= half; ++y) {
        for (int x = -half; x <= half; ++x) {
            // A bell curve around the centre. With slider 2 at 3 the spread is 9, so a cell three
            // to the right gets 800 * exp(-1), about 294.
            const double weight = 800.0 * std::exp(-(x * x + y * y) / spread);
            // The test for the zero column comes first. The centre also meets x >= 0 and y >= 0
            // and would otherwise get the largest positive weight.
            const double value = x == zeroAt ? 0.0 : x >= 0 && y >= 0 ? weight : -weight;
            (value > 0 ? positive : negative) += std::abs(value);
            weights.push_back(value);
        }
        // Belongs to the row loop, after all columns are done; moving it inside the inner loop
        // would shift the zero within a row.
        --zeroAt;
    }
    // The negative side is scaled to balance the positive one, so flat areas stay mid-grey.
    std::vector<int> kernel;
    // With sums of 600 and 1200 each negative weight is halved. The lower bound of 1.0 keeps the
    // division valid when the negative sum is tiny. Rounding to whole numbers can leave the
    // balance off by a little.
    for (double w : weights)
        kernel.push_back(int(std::lround(w < 0 ? w * positive / std::max(negative, 1.0) : w)));
    return pixels(in, [&](const Raster& p) {
        Raster grey = p;
        // The raster handed in is const, so the brightness goes into a copy. Equal channels give a
        // grey result, without colour fringes along the edges.
        changeColours(grey, [](double& r, double& g, double& b) { r = g = b = luma(r, g, b); });
        // A quarter of the positive sum as divisor makes the relief strong: a sum of 697 gives
        // 174. The lower bound of 1 keeps the divisor from being 0. A flat area adds up to about
        // 0, and the 128 lifts it to mid-grey.
        return convolve(grey, kernel.data(), order, std::max(1, int(positive / 4)), 128);
    });
}

// Hands the divisor on as it is and adds no offset, so the brightness of the result depends on how
// the divisor compares with the sum of the weights.
Result<Image> kernelFilter(const Image& in, const std::vector<int>& kernel, int order, int divisor)
{
    return pixels(
        in, [&](const Raster& p) { return convolve(p, kernel.data(), order, divisor, 0); });
}

// Works in two steps, with the second taking the result of the first. A slider at 0 stands for an
// edge of 15, so the effect shows before a slider is moved.
Result<Image> buttonize(const Image& in, const V& v)
{
    auto raised = im::raise(in, int(orIfZero(s1(v), 15)), int(orIfZero(s2(v), 15)), true);
    if (!raised)
        return raised;
    // The line is drawn after the raising, so the light and dark of the raised edge do not change
    // its grey.
    return pixels(*raised, [](const Raster& p) { return outline(p, Rgba{64, 64, 64, 255}); });
}

// Collects the colour rows in list order; several vectors are needed because loops add whole
// families of rows in between. The last loop finds its two exceptions by their shown names, so
// whoever renames one of those rows has to change the loop as well.
std::vector<EffectRow> colourRows()
{
    std::vector<EffectRow> rows{
        effect(colour, "", "错层", 0, L::Bilevel, {range(0, 255)},
            [](const Image& in, const V& v) {
                // The channel is brought into 0 to 9 before it becomes an enum value, so a stray
                // 12 turns into 9. A threshold of 0 is replaced by 0.01.
                return im::bilevel(
                    in, im::Channel(std::clamp(v.channel, 0, 9)), orIfZero(s1(v), 0.01));
            }),
        immediate(effect(colour, "", "双色", 100, L::TwoTone, plain,
            [](const Image& in, const V& v) {
                return deepPixels(
                    in, [&](const Raster& p) { return twoTone(p, v.colourA, v.colourB); });
            })),
    };
    const std::string_view channelNames[] = {"仅红色", "仅绿色", "仅蓝色"};
    for (int channel = 0; channel < 3; ++channel)
        rows.push_back(immediate(effect(colour, "通道", channelNames[channel], 0, L::None, plain,
            [channel](const Image& in, const V&) {
                // The outer function holds channel by value because the row is run long after this
                // loop has ended. A reference would point at a variable that is gone.
                return deepPixels(in, [&](const Raster& p) { return keepChannel(p, channel); });
            })));
    rows.push_back(effect(colour, "", "染色滤镜", 0, L::ColouredFilter, {range(0, 255)},
        [](const Image& in, const V& v) {
            return deepPixels(
                in, [&](const Raster& p) { return colouredFilter(p, v.colourA, s1(v)); });
        }));
    // The random colour effects show the slider of their layout, slider 2.
    rows.push_back(randomly(effect(colour, "", "随机乱色 (亮色)", 0, L::BackdropRemoval,
        {range(0, 255), range(0, 255)}, [](const Image& in, const V& v) {
            return deepPixels(
                in, [&](const Raster& p) { return colorRandomize(p, s2(v), v.seed); });
        })));
    rows.push_back(randomly(effect(colour, "", "随机乱色 (暗色)", 0, L::BackdropRemoval,
        {range(0, 255), range(0, 255)}, [](const Image& in, const V& v) {
            // The same function as in the row above with the sign turned: slider 40 passes 40
            // there and -40 here.
            return deepPixels(
                in, [&](const Raster& p) { return colorRandomize(p, -s2(v), v.seed); });
        })));
    // Each name serves twice, as the label of the row and as the argument for colourSpaceView(),
    // so a label cannot be translated here without breaking the conversion.
    for (std::string_view space : {"CMYK", "GRAY", "HSB", "HSL", "HWB", "LAB", "OHTA", "sRGB",
             "XYZ", "YCbCr", "YCC", "YIQ", "YPbPr", "YUV"})
        rows.push_back(immediate(effect(colour, "色隙", space, 0, L::None, plain,
            [space](const Image& in, const V&) { return im::colourSpaceView(in, space); })));
    std::vector<EffectRow> more{
        effect(colour, "色化", "HSL", 116, L::ColorizeHsl, {range(0, 255), range(0, 255)},
            [](const Image& in, const V& v) {
                return deepPixels(
                    in, [&](const Raster& p) { return colorizeHsl(p, s1(v), s2(v)); });
            }),
        effect(colour, "色化", "RGB", 117, L::ColorizeRgb, plain,
            [](const Image& in, const V& v) {
                // The three sliders go in twice, as plain numbers and as the channels of the
                // colour. The cast keeps the low 8 bits, so 255 is the highest value that comes
                // through unchanged.
                return im::colorize(in, s1(v), s2(v), s3(v),
                    Rgba{uint8_t(s1(v)), uint8_t(s2(v)), uint8_t(s3(v)), 255});
            }),
        effect(colour, "对比度", "对比度", 0, L::Contrast, plain,
            [](const Image& in, const V& v) { return im::contrastSteps(in, v.steps); }),
        effect(colour, "对比度", "颜色对比", 0, L::ColorizeRgb, plain,
            [](const Image& in, const V& v) {
                return deepPixels(
                    in, [&](const Raster& p) { return channelContrast(p, s1(v), s2(v), s3(v)); });
            }),
        effect(colour, "", "循环", 120, L::Cycle, plain,
            [](const Image& in, const V& v) { return im::cycleColours(in, s1(v)); }),
        immediate(effect(colour, "抖动", "Floyd-Steinberg", 304, L::None, plain,
            [](const Image& in, const V&) { return im::floydSteinberg(in); })),
        immediate(effect(colour, "抖动", "规则", 305, L::None, plain,
            [](const Image& in, const V&) { return im::orderedDither(in); })),
        effect(colour, "", "伽马值修正", 121, L::Gamma, plain,
            [](const Image& in, const V& v) { return im::gamma(in, s1(v) * 0.1); }),
        effect(colour, "", "灰度", 0, L::Golden, plain,
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return grayScale(p, s1(v)); });
            }),
        effect(colour, "", "色调", 0, L::Golden, plain,
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return hueRotate(p, s1(v)); });
            }),
    };
    rows.insert(rows.end(), more.begin(), more.end());
    // The numbers spell the right side of the name, with 0 for R, 1 for G and 2 for B: "RGB ->
    // BRG" is 2, 0, 1. A row with a number out of place would show another order than its name.
    struct Swap
    {
        std::string_view name;
        int first, second, third;
    };
    for (const Swap swap : {Swap{"RGB -> BGR", 2, 1, 0}, Swap{"RGB -> BRG", 2, 0, 1},
             Swap{"RGB -> GBR", 1, 2, 0}, Swap{"RGB -> GRB", 1, 0, 2}, Swap{"RGB -> RBG", 0, 2, 1}})
        rows.push_back(immediate(
            effect(colour, "转化", swap.name, 0, L::None, plain, [swap](const Image& in, const V&) {
                return deepPixels(in, [&](const Raster& p) {
                    return swapChannels(p, swap.first, swap.second, swap.third);
                });
            })));
    std::vector<EffectRow> rest{
        effect(colour, "", "中间色调", 0, L::Golden, plain,
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return mediumTones(p, s1(v)); });
            }),
        effect(colour, "", "颜色调整", 122, L::Modulate, plain,
            [](const Image& in, const V& v) {
                // A slider at 0 keeps its quantity (100 percent); further right lowers it.
                auto factor = [](int s) { return s == 0 ? 100.0 : 100.0 - s; };
                return im::modulate(in, factor(s1(v)), factor(s2(v)), factor(s3(v)));
            }),
        immediate(effect(colour, "反色", "反色", 0, L::None, plain,
            [](const Image& in, const V&) { return im::negate(in); })),
        effect(colour, "反色", "反色 (可调)", 0, L::Golden, plain,
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return invertBy(p, s1(v)); });
            }),
        immediate(effect(colour, "", "规格化", 0, L::Normalize, plain,
            [](const Image& in, const V&) { return im::normalize(in); })),
        needing(Needs::Profile,
            effect(colour, "", "配置文件", 0, L::Profile, plain,
                [](const Image& in, const V& v) {
                    // Uses two profiles from the values and no slider, which is why the row is
                    // marked with Needs::Profile.
                    return im::convertToProfile(in, v.sourceProfile, v.targetProfile);
                })),
        immediate(effect(colour, "", "假彩色", 0, L::None, plain,
            [](const Image& in, const V&) {
                // The strength is fixed at 1.0, as this row shows no slider.
                return deepPixels(in, [](const Raster& p) { return pseudoColours(p, 1.0); });
            })),
        immediate(effect(colour, "减少颜色", "黑白", 0, L::None, plain,
            [](const Image& in, const V&) { return im::monochrome(in); })),
        immediate(effect(colour, "减少颜色", "-> 8 色", 0, L::None, plain,
            [](const Image& in, const V&) {
                return deepPixels(in, [](const Raster& p) { return reduceTo8Colours(p); });
            })),
        effect(colour, "减少颜色", "-> X 色", 0, L::Golden, plain,
            [](const Image& in, const V& v) { return im::reduceColours(in, s1(v)); }),
        immediate(effect(colour, "减少颜色", "网页颜色", 0, L::None, plain,
            [](const Image& in, const V&) {
                return deepPixels(in, [](const Raster& p) { return webColours(p); });
            })),
        firstValue(15,
            effect(colour, "", "乌贼墨色", 126, L::Golden, plain,
                [](const Image& in, const V& v) {
                    // The first value of 15 makes the tone visible at once; the slider then
                    // changes it.
                    return deepPixels(in, [&](const Raster& p) { return sepia(p, s1(v)); });
                })),
        effect(colour, "", "阴暗", 422, L::Shade, {range(0, 380), range(1, 100)},
            [](const Image& in, const V& v) {
                // Slider 1 counts in tenths, so its 380 positions reach 38.0. Slider 2 goes in
                // whole, with 1 in place of 0, although its range already starts at 1: values can
                // also come from elsewhere than the slider.
                return im::shade(in, false, s1(v) * 0.1, orIfZero(s2(v), 1));
            }),
        effect(colour, "", "变色", 0, L::Golden, {range(0, 255)},
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return shiftColours(p, s1(v)); });
            }),
        randomly(effect(colour, "", "散布", 127, L::Spread, plain,
            [](const Image& in, const V& v) { return im::spread(in, s1(v), v.seed); })),
        effect(colour, "阀值", "Adaptative", 128, L::Threshold, {range(0, 300, 0, 5)},
            [](const Image& in, const V& v) { return im::threshold(in, s1(v)); }),
        effect(colour, "阀值", "黑色", 129, L::Threshold, {range(0, 300, 0, 5)},
            [](const Image& in, const V& v) { return im::blackThreshold(in, s1(v)); }),
        effect(colour, "阀值", "白色", 130, L::Threshold, {range(0, 300, 0, 5)},
            [](const Image& in, const V& v) { return im::whiteThreshold(in, s1(v)); }),
        effect(colour, "", "色调", 0, L::Tint, plain,
            [](const Image& in, const V& v) {
                // A strength of 0 becomes 1. The colour comes from colour1, while the two-tone and
                // filter rows above read colourA.
                return im::tint(in, v.colour1, int(orIfZero(s1(v), 1)));
            }),
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    // The colour effects change colours only; the bilevel one may work on the alpha channel
    // itself, and the spread moves pixels.
    for (EffectRow& row : rows)
        if (row.name != "错层" && row.name != "散布")
            row = keepingAlpha(std::move(row));
    return rows;
}

// Unlike the colour rows, these get keepingAlpha() one by one, because many of them move pixels
// and the old alpha would no longer fit the new shapes. Explode is implode with the sign turned:
// slider 30 passes -0.30 to the same function that gets 0.30 for the black hole.
std::vector<EffectRow> artRows()
{
    std::vector<EffectRow> rows{
        immediate(keepingAlpha(effect(art, "", "Andy", 0, L::None, plain, [](const Image& in, const V&) {
            // The amounts are fixed and the colour is black, so the row needs no slider and starts
            // at once.
            return im::colorize(in, 147, 10, 124, Rgba{0, 0, 0, 255});
        }))),
        needing(Needs::Overlay, effect(art, "混合模式", "AlphaBlend", 0, L::Golden, {range(0, 255)},
            [](const Image& in, const V& v) {
                return withOverlay(in, v, [&](const Raster& p, const Raster& o) {
                    return alphaBlend(p, o, s1(v));
                });
            })),
        needing(Needs::Overlay, effect(art, "混合模式", "混合模式", 0, L::Golden, {range(0, 20)},
            [](const Image& in, const V& v) {
                return withOverlay(in, v, [&](const Raster& p, const Raster& o) {
                    // The slider does not set a strength here: its value, 0 to 20, goes in as the
                    // number of the blend mode.
                    return blendMode(p, o, s1(v));
                });
            })),
        needing(Needs::Overlay, effect(art, "混合模式", "玻璃混合模式", 0, L::Golden, {range(0, 100)},
            [](const Image& in, const V& v) {
                return withOverlay(in, v, [&](const Raster& p, const Raster& o) {
                    // The slider counts in hundredths, so 50 passes 0.5 and the right end passes
                    // 1.0.
                    return glassBlend(p, o, s1(v) * 0.01, 3);
                });
            })),
        effect(art, "", "木炭", 200, L::Charcoal, plain, [](const Image& in, const V& v) {
            // Both numbers get 0.01 in place of 0, each for itself, so moving one slider while the
            // other stays at 0 works.
            return im::charcoal(in, orIfZero(s1(v), 0.01), orIfZero(s2(v), 0.01));
        }),
        idleAtZero(keepingAlpha(effect(art, "", "钢印状", 119, L::Emboss, plain, stampKernel))),
        immediate(effect(art, "", "Despeckle", 0, L::None, plain,
            [](const Image& in, const V&) { return im::despeckle(in); })),
        randomly(immediate(effect(art, "", "扩散", 0, L::None, plain, [](const Image& in, const V& v) {
            return pixels(in, [&](const Raster& p) { return diffuse(p, v.seed); });
        }))),
        immediate(keepingAlpha(effect(art, "", "禁用", 0, L::None, plain, [](const Image& in, const V&) {
            return pixels(in, [](const Raster& p) { return disabledLook(p, Rgba{255, 255, 255, 255}); });
        }))),
        effect(art, "", "膨胀", 201, L::Explode, plain,
            [](const Image& in, const V& v) { return im::implode(in, -(s1(v) * 0.01)); }),
        randomly(immediate(effect(art, "", "碎玻璃", 0, L::None, plain,
            [](const Image& in, const V& v) { return im::spread(in, 50.0, v.seed); }))),
        effect(art, "", "碎片", 0, L::Golden, plain, [](const Image& in, const V& v) {
            return pixels(in, [&](const Raster& p) { return fragment(p, s1(v)); });
        }),
        effect(art, "", "黑洞", 202, L::Implode, {range(0, 10)},
            [](const Image& in, const V& v) { return im::implode(in, s1(v) * 0.01); }),
        immediate(keepingAlpha(effect(art, "", "幻觉", 0, L::None, plain,
            [](const Image& in, const V&) { return im::evaluate(in, "Xor", 100.0); }))),
        randomly(effect(art, "", "纸条", 0, L::NotePaper,
            {range(0, 100), range(0, 5), range(0, 60), range(0, 10)}, [](const Image& in, const V& v) {
                return pixels(in, [&](const Raster& p) {
                    // Uses all four sliders, both plain colours and the seed; the ranges in the
                    // row stand in the same order as the slider arguments.
                    return notePaper(p, s1(v), s2(v), s3(v), s4(v), v.colour1, v.colour2, v.seed);
                });
            })),
        randomly(effect(art, "", "随机杂点", 0, L::RandomicalPoints, plain,
            [](const Image& in, const V& v) {
                return pixels(in, [&](const Raster& p) { return randomPoints(p, s1(v), v.colour1, v.seed); });
            })),
        immediate(keepingAlpha(effect(art, "", "浮雕", 0, L::None, plain, [](const Image& in, const V&) {
            return pixels(in, [](const Raster& p) { return relief(p); });
        }))),
        effect(art, "", "滚动", 205, L::Roll, plain,
            [](const Image& in, const V& v) { return im::roll(in, s1(v), s2(v)); }),
        keepingAlpha(effect(art, "", "饱和度", 0, L::Golden, plain, [](const Image& in, const V& v) {
            return deepPixels(in, [&](const Raster& p) { return saturation(p, s1(v)); });
        })),
        effect(art, "", "漩涡", 206, L::Swirl, {range(0, 500)},
            [](const Image& in, const V& v) { return im::swirl(in, s1(v)); }),
        firstValue(25, effect(art, "", "扭转", 207, L::Golden, {range(0, 50, 25)},
            [](const Image& in, const V& v) {
                // The first value of 25 is also the slider's start position and the middle of its
                // range. These numbers have to agree, or the picture would not match the slider at
                // the start.
                return deepPixels(in, [&](const Raster& p) { return twirl(p, s1(v)); });
            })),
        effect(art, "波动", "波动", 208, L::Golden, {range(0, 25)}, [](const Image& in, const V& v) {
            // One slider drives both numbers, the second at half the first. The division is
            // between whole numbers: 25 gives 12, and 1 gives 0.
            return deepPixels(in, [&](const Raster& p) { return waves(p, s1(v), s1(v) / 2, true, true); });
        }),
        effect(art, "波动", "块状波动", 211, L::Golden, {range(0, 255)}, [](const Image& in, const V& v) {
            return deepPixels(in, [&](const Raster& p) { return blockWaves(p, s1(v), s1(v), 0); });
        }),
        effect(art, "波动", "圆形波动", 209, L::Shuffle, {range(0, 50), range(0, 25)},
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return circularWaves(p, s1(v), s2(v)); });
            }),
        effect(art, "波动", "圆形增强波动", 210, L::Shuffle, {range(0, 50), range(0, 25)},
            [](const Image& in, const V& v) {
                // Takes the same sliders and ranges as the row above, so settings can be compared
                // between the two.
                return deepPixels(in, [&](const Raster& p) { return circularWavesShaded(p, s1(v), s2(v)); });
            }),
    };
    return rows;
}

// The paired forms of flip and mirror put two pictures together and are marked as growing; the
// plain forms keep the size. Raise and sink share one function and differ in its last argument,
// true for raised and false for sunken.
std::vector<EffectRow> emphasisRows()
{
    return {
        effect(emphasis, "边框", "按钮化", 0, L::BorderButtonize, plain, buttonize),
        immediate(effect(emphasis, "边框", "幻灯片", 0, L::None, plain,
            [](const Image& in, const V&) { return im::slideFrame(in); })),
        effect(emphasis, "边框", "画框", 308, L::BorderFrame, plain,
            [](const Image& in, const V& v) {
                // Slider 1 is the frame's width, 2 its inner and 3 its outer bevel, as labelled.
                return im::frame(in, v.colour1, s1(v), s3(v), s2(v));
            }),
        idleAtZero(effect(emphasis, "边框", "普通", 303, L::BorderSimple, plain,
            [](const Image& in, const V& v) -> Result<Image> {
                // Slider 1 alone decides whether there is a border. Slider 2 may be 0, so it is
                // not tested.
                if (s1(v) == 0)
                    return idle();
                return pixels(
                    in, [&](const Raster& p) { return simpleBorder(p, v.colour1, s1(v), s2(v)); });
            })),
        growing(immediate(effect(emphasis, "", "下落阴影", 0, L::None, plain,
            [](const Image& in, const V&) {
                return pixels(in, [](const Raster& p) { return dropShadow(p); });
            }))),
        keepingAlpha(effect(emphasis, "", "边缘", 306, L::Edge, {range(0, 50)},
            [](const Image& in, const V& v) { return im::edge(in, orIfZero(s1(v), 1) * 0.1); })),
        immediate(effect(emphasis, "", "椭圆形", 0, L::None, plain,
            [](const Image& in, const V&) {
                return pixels(in, [](const Raster& p) { return ellipse(p); });
            })),
        keepingAlpha(effect(emphasis, "", "滚边", 0, L::FindEdges, {range(0, 5)},
            [](const Image& in, const V& v) {
                // Both sliders go in unchanged, though the row sets bounds for the first one
                // alone; the second keeps the default range.
                return pixels(in, [&](const Raster& p) { return findEdges(p, s1(v), s2(v)); });
            })),
        growing(immediate(effect(emphasis, "翻转", "成对", 0, L::None, plain,
            [](const Image& in, const V&) { return im::pair(in, true); }))),
        immediate(effect(emphasis, "翻转", "普通", 0, L::None, plain,
            [](const Image& in, const V&) { return im::flip(in); })),
        growing(immediate(effect(emphasis, "镜像", "成对", 0, L::None, plain,
            [](const Image& in, const V&) { return im::pair(in, false); }))),
        immediate(effect(emphasis, "镜像", "普通", 0, L::None, plain,
            [](const Image& in, const V&) { return im::flop(in); })),
        immediate(effect(emphasis, "", "像素化", 0, L::None, plain,
            [](const Image& in, const V&) { return im::pixelate(in, 10); })),
        effect(emphasis, "", "升起", 310, L::Raise, {range(0, 50)},
            [](const Image& in, const V& v) { return im::raise(in, s1(v), s2(v), true); }),
        growing(effect(emphasis, "", "修剪", 0, L::Shear, plain,
            [](const Image& in, const V& v) {
                // One of the two angles is turned round in either case. Sliders at 10 and 5 give
                // -10 and 5 in the first direction, and 10 and -5 in the other.
                const double x = v.shearFirstDirection ? -s1(v) : s1(v);
                const double y = v.shearFirstDirection ? s2(v) : -s2(v);
                return im::shear(in, x, y, v.colour1);
            })),
        effect(emphasis, "", "下沉", 0, L::Sink, {range(0, 50)},
            [](const Image& in, const V& v) { return im::raise(in, s1(v), s2(v), false); }),
        immediate(keepingAlpha(effect(emphasis, "", "图章", 0, L::None, plain,
            [](const Image& in, const V&) { return im::shade(in, true, 36, 25); }))),
        keepingAlpha(effect(emphasis, "", "图章印迹", 0, L::Golden, plain,
            [](const Image& in, const V& v) {
                return pixels(in, [&](const Raster& p) { return stampPrint(p, s1(v)); });
            })),
    };
}

// Three families of rows, for noise, blurs and circle shapes, come first, then the single filters.
// Many of the sliders count in tenths and put 1 in place of 0, so the smallest strength is 0.1;
// rows without the factor take the slider's number whole.
std::vector<EffectRow> filterRows()
{
    std::vector<EffectRow> rows;
    // Keeps the label apart from the type handed to addNoise(). They are equal in each entry, but
    // a label can be changed without touching the type.
    struct Noise
    {
        std::string_view name, type;
    };
    for (const Noise noise : {Noise{"Gaussian", "Gaussian"}, Noise{"Impulse", "Impulse"},
             Noise{"Laplacian", "Laplacian"}, Noise{"Multiplicative", "Multiplicative"},
             Noise{"Poisson", "Poisson"}, Noise{"Uniform", "Uniform"}})
        rows.push_back(randomly(immediate(effect(filters, "添加杂点", noise.name, 0, L::None, plain,
            [noise](
                const Image& in, const V& v) { return im::addNoise(in, noise.type, v.seed); }))));
    std::vector<EffectRow> blurs{
        effect(filters, "模糊", "高级", 406, L::AdvancedBlur, plain,
            [](const Image& in, const V& v) {
                // Slider 2 goes in twice: as a number and, when it is not 0, as a switch. At 0 the
                // switch is off.
                return pixels(
                    in, [&](const Raster& p) { return surfaceBlur(p, s1(v), s2(v), s2(v) != 0); });
            }),
        effect(filters, "模糊", "远处", 407, L::Golden, plain,
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return farBlur(p, s1(v)); });
            }),
        effect(filters, "模糊", "Gaussian", 408, L::GaussianBlur, plain,
            [](const Image& in, const V& v) {
                return im::gaussianBlur(in, orIfZero(s1(v), 1) * 0.1, orIfZero(s2(v), 1) * 0.1);
            }),
        effect(filters, "模糊", "运动", 409, L::MotionBlur, plain,
            [](const Image& in, const V& v) {
                // The three sliders go in whole here, not in tenths as in the Gaussian row above,
                // with 1 in place of each 0.
                return im::motionBlur(
                    in, orIfZero(s1(v), 1), orIfZero(s2(v), 1), orIfZero(s3(v), 1));
            }),
        effect(filters, "模糊", "轻微运动模糊", 410, L::MotionBlurEx, plain,
            [](const Image& in, const V& v) {
                // Slider 1 keeps its tenths, while slider 2 is cut to a whole number: 25 gives 2,
                // and anything below 10 gives 0.
                return deepPixels(in,
                    [&](const Raster& p) { return motionBlur(p, s1(v) * 0.1, int(s2(v) * 0.1)); });
            }),
        effect(filters, "模糊", "剧烈摇晃", 411, L::RadialBlur, plain,
            [](const Image& in, const V& v) { return im::rotationalBlur(in, orIfZero(s1(v), 1)); }),
        effect(filters, "模糊", "潇洒", 412, L::Golden, plain,
            [](const Image& in, const V& v) {
                return pixels(in, [&](const Raster& p) { return smartBlur(p, s1(v)); });
            }),
        immediate(effect(filters, "模糊", "柔化", 413, L::None, plain,
            [](const Image& in, const V&) {
                return deepPixels(in, [](const Raster& p) { return softenBlur(p); });
            })),
        effect(filters, "模糊", "普通", 414, L::NormalBlur, plain,
            [](const Image& in, const V& v) {
                return im::blur(in, orIfZero(s1(v), 1) * 0.1, orIfZero(s2(v), 1) * 0.1);
            }),
        effect(filters, "模糊", "钝化石膏", 0, L::UnsharpMask, {range(0, 10), range(0, 10)},
            [](const Image& in, const V& v) {
                return deepPixels(
                    in, [&](const Raster& p) { return unsharpMask(p, s1(v), s2(v)); });
            }),
        effect(filters, "模糊", "缩放", 415, L::Golden, plain,
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return zoomBlur(p, s1(v)); });
            }),
        keepingAlpha(effect(filters, "", "调亮", 0, L::Golden, plain,
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return brightness(p, s1(v)); });
            })),
    };
    rows.insert(rows.end(), blurs.begin(), blurs.end());
    // The number is the one circleTransform() knows the shape by. The entries follow the order of
    // the list on screen, so the numbers run 4, 3, 0, 1, 2; sorting them would reorder the rows.
    struct Circle
    {
        std::string_view name;
        int kind;
    };
    for (const Circle circle : {Circle{"盥洗室", 4}, Circle{"圆筒", 3}, Circle{"压迫", 0},
             Circle{"冲压", 1}, Circle{"扭转", 2}})
        rows.push_back(immediate(effect(filters, "圆周造型", circle.name, 0, L::None, plain,
            [circle](const Image& in, const V&) {
                // The last two arguments are the same for all five shapes; the kind alone tells
                // the rows apart.
                return deepPixels(
                    in, [&](const Raster& p) { return circleTransform(p, circle.kind, 0, 100.0); });
            })));
    // Both kernels are static because the row functions use them without a capture, long after
    // this function has returned. Their weights add up to 16 and 52, and the slider is the
    // divisor. So 16 and 52 keep the brightness, a smaller divisor brightens and a larger one
    // darkens: the 3x3 kernel at 8 doubles it.
    static const std::vector<int> gauss3{1, 2, 1, 2, 4, 2, 1, 2, 1};
    static const std::vector<int> gauss5{
        0, 1, 2, 1, 0, 1, 3, 4, 3, 1, 2, 4, 8, 4, 2, 1, 3, 4, 3, 1, 0, 1, 2, 1, 0};
    std::vector<EffectRow> rest{
        firstValue(25,
            effect(filters, "圆周造型", "漩涡 (可调)", 0, L::Golden, {range(0, 50, 25)},
                [](const Image& in, const V& v) {
                    // The slider opens a range evenly to both sides: 25 gives -25 to 25. The first
                    // value matches the slider's start position, as in the twirl row.
                    return deepPixels(
                        in, [&](const Raster& p) { return twirlRange(p, -s1(v), s1(v)); });
                })),
        idleAtZero(effect(filters, "", "边框探测", 0, L::BackdropRemoval, plain,
            [](const Image& in, const V& v) -> Result<Image> {
                // Tests slider 2, not slider 1: this layout shows the second one, as the random
                // colour rows with the same layout do.
                if (s2(v) == 0)
                    return idle();
                return pixels(in,
                    [&](const Raster& p) { return detectBorders(p, s2(v), v.colourA, v.colourB); });
            })),
        immediate(keepingAlpha(effect(filters, "", "轮廓", 0, L::None, plain,
            [](const Image& in, const V&) {
                return pixels(in, [](const Raster& p) { return contour(p); });
            }))),
        keepingAlpha(effect(filters, "", "阴暗", 0, L::Darken, {range(0, 50)},
            [](const Image& in, const V& v) {
                // The slider gives the divisor in tenths: 20 divides by 2.0 and halves the values,
                // 10 leaves them as they are. 0 counts as 1, which keeps the divisor from being 0.
                return im::evaluate(in, "Divide", orIfZero(s1(v), 1) * 0.1);
            })),
        effect(filters, "", "扩张", 0, L::Dilate, {range(0, 25)},
            [](const Image& in, const V& v) {
                return pixels(in, [&](const Raster& p) { return dilate(p, s1(v)); });
            }),
        keepingAlpha(effect(filters, "", "浮雕", 416, L::Emboss, {range(0, 50)},
            [](const Image& in, const V& v) {
                return im::emboss(in, orIfZero(s1(v), 1) * 0.1, orIfZero(s2(v), 1) * 0.1);
            })),
        immediate(effect(filters, "", "增强", 0, L::None, plain,
            [](const Image& in, const V&) { return im::enhance(in); })),
        effect(filters, "", "腐蚀", 0, L::Erode, {range(0, 10)},
            [](const Image& in, const V& v) {
                return pixels(in, [&](const Raster& p) { return erode(p, s1(v)); });
            }),
        immediate(keepingAlpha(effect(filters, "", "补偿", 0, L::None, plain,
            [](const Image& in, const V&) { return im::equalize(in); }))),
        effect(filters, "", "高斯模糊 3x3", 0, L::Gaussian3x3, {range(0, 20)},
            [](const Image& in, const V& v) { return kernelFilter(in, gauss3, 3, s1(v)); }),
        effect(filters, "", "高斯模糊 5x5", 0, L::Gaussian3x3, {range(40, 70)},
            [](const Image& in, const V& v) { return kernelFilter(in, gauss5, 5, s1(v)); }),
        randomly(effect(filters, "", "一盘散沙", 0, L::Jitter, plain,
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return jitter(p, s1(v), v.seed); });
            })),
        keepingAlpha(effect(filters, "", "亮光", 0, L::Lighten, {range(0, 50)},
            [](const Image& in, const V& v) {
                // The mirror of the row that divides, with the same tenths: 20 doubles the values,
                // 10 leaves them as they are, and 5 halves them.
                return im::evaluate(in, "Multiply", orIfZero(s1(v), 1) * 0.1);
            })),
        effect(filters, "", "中值", 417, L::Median, {range(0, 50)},
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return median(p, s1(v)); });
            }),
        effect(filters, "油画", "油画", 203, L::Oil, plain,
            [](const Image& in, const V& v) { return im::oilPaint(in, orIfZero(s1(v), 1) * 0.1); }),
        effect(filters, "油画", "平滑油画", 204, L::SmoothOil, {range(0, 50)},
            [](const Image& in, const V& v) {
                return pixels(in, [&](const Raster& p) { return kuwahara(p, s1(v), s2(v)); });
            }),
        keepingAlpha(effect(filters, "", "多色调分色印", 420, L::Posterize, {range(2, 10)},
            [](const Image& in, const V& v) { return im::posterize(in, s1(v), false); })),
        keepingAlpha(effect(filters, "", "多色调分色印 (抖动)", 0, L::Posterize, {range(2, 8)},
            [](const Image& in, const V& v) { return im::posterize(in, s1(v), true); })),
        effect(filters, "", "弱化杂点", 421, L::ReduceNoise, plain,
            [](const Image& in, const V& v) {
                // The cast is needed because orIfZero() returns a double; the value itself is
                // whole, so nothing is lost.
                return deepPixels(
                    in, [&](const Raster& p) { return reduceNoise(p, int(orIfZero(s1(v), 1))); });
            }),
        effect(filters, "", "切片", 0, L::Segment, {range(0, 100), range(1, 50)},
            [](const Image& in, const V& v) {
                // Both sliders count in tenths, up to 10.0 and 5.0. The second has 1 in place of 0
                // although its range starts at 1, so values that do not come from the slider are
                // covered too.
                return im::segment(in, s1(v) * 0.1, orIfZero(s2(v), 1) * 0.1);
            }),
        effect(filters, "", "锐化", 423, L::Sharpen, plain,
            [](const Image& in, const V& v) {
                // Takes the sliders whole, unlike the blur rows, so the same position is ten times
                // as strong a number here.
                return im::sharpen(in, orIfZero(s1(v), 1), orIfZero(s2(v), 1));
            }),
        effect(filters, "", "粗糙锐化", 0, L::Golden, plain,
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return sharpening(p, s1(v) * 0.1); });
            }),
        effect(filters, "", "直方图伸展", 0, L::Golden, {range(0, 25)},
            [](const Image& in, const V& v) {
                // The slider counts in hundredths and ends at 25, so the last number goes up to
                // 0.25.
                return deepPixels(
                    in, [&](const Raster& p) { return stretchHistogram(p, 7, s1(v) * 0.01); });
            }),
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

// Most rows here take slider 1 alone. Where a row changes light or relief and leaves the shapes in
// place it keeps the source's alpha; rows that move pixels do not.
std::vector<EffectRow> otherRows()
{
    SliderRange width = range(0, 100);
    // With this mark valuesAt() puts the picture's width in place of the maximum of 100, so the
    // slider of the canvas row can reach across the whole picture.
    width.toPictureWidth = true;
    return {
        keepingAlpha(effect(others, "", "3D", 0, L::Golden, {range(0, 25)},
            [](const Image& in, const V& v) {
                return pixels(in, [&](const Raster& p) { return make3d(p, s1(v)); });
            })),
        keepingAlpha(effect(others, "", "环境光照", 0, L::Tint, plain,
            [](const Image& in, const V& v) {
                return deepPixels(
                    in, [&](const Raster& p) { return ambientLight(p, v.colour1, s1(v)); });
            })),
        effect(others, "", "虚幻", 0, L::Golden, plain,
            [](const Image& in, const V& v) {
                return pixels(in, [&](const Raster& p) { return antiAlias(p, s1(v)); });
            }),
        idleAtZero(effect(others, "", "移除背景", 0, L::BackdropRemoval, {range(0, 255)},
            [](const Image& in, const V& v) -> Result<Image> {
                if (s2(v) == 0)
                    return idle();
                return pixels(in, [&](const Raster& p) {
                    // Turns a percentage into 0 to 255 with whole numbers. Multiplying first
                    // matters: 40 * 255 / 100 is 102, while 40 / 100 would already be 0.
                    return backdropRemoval(p, v.colourA, v.colourB, s2(v) * 255 / 100);
                });
            })),
        idleAtZero(effect(others, "", "移除背景 (粗糙)", 0, L::BackdropRemoval, {range(0, 500)},
            [](const Image& in, const V& v) -> Result<Image> {
                if (s2(v) == 0)
                    return idle();
                return pixels(in, [&](const Raster& p) {
                    // The same conversion to a scale three times as long: 100 gives 765, and 10
                    // gives 76, the half being cut off.
                    return backdropFill(
                        p, v.colourA, v.colourB, s2(v) * 765 / 100, true, true, true, true);
                });
            })),
        immediate(effect(others, "", "讽刺画", 0, L::None, plain,
            [](const Image& in, const V&) {
                return deepPixels(in, [](const Raster& p) { return caricature(p); });
            })),
        effect(others, "", "圆柱", 0, L::Golden, plain,
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return cylinder(p, s1(v)); });
            }),
        immediate(effect(others, "", "鱼眼", 0, L::None, plain,
            [](const Image& in, const V&) {
                return deepPixels(in, [](const Raster& p) { return fishEye(p); });
            })),
        effect(others, "", "鱼眼 (可调)", 0, L::Golden, plain,
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return barrel(p, s1(v)); });
            }),
        randomly(firstValue(0,
            effect(others, "", "雾", 0, L::Golden, plain,
                [](const Image& in, const V& v) {
                    // The value 0 is a real start here: the row begins with it, and the seed still
                    // shapes the result.
                    return pixels(in, [&](const Raster& p) { return fog(p, s1(v), v.seed); });
                }))),
        effect(others, "", "画布", 0, L::Golden, {width},
            [](const Image& in, const V& v) {
                return pixels(in, [&](const Raster& p) { return canvasTexture(p, s1(v)); });
            }),
        keepingAlpha(effect(others, "", "浮雕", 0, L::Golden, plain,
            [](const Image& in, const V& v) {
                return pixels(in, [&](const Raster& p) { return emboss(p, s1(v)); });
            })),
        keepingAlpha(effect(others, "", "雕刻", 0, L::Golden, plain,
            [](const Image& in, const V& v) {
                // The same function as in the row above with the sign turned, so raised parts
                // become sunken ones. At 0 both rows pass the same number.
                return pixels(in, [&](const Raster& p) { return emboss(p, -s1(v)); });
            })),
        effect(others, "", "四角拼贴", 0, L::FourCorners, {range(2, 10)},
            [](const Image& in, const V& v) {
                return pixels(in, [&](const Raster& p) { return fourCorners(p, s1(v)); });
            }),
        randomly(effect(others, "", "冰冻的窗户", 0, L::Golden, {range(0, 25)},
            [](const Image& in, const V& v) {
                return deepPixels(
                    in, [&](const Raster& p) { return frostGlass(p, s1(v), v.seed); });
            })),
        firstValue(0,
            keepingAlpha(effect(others, "", "金子", 0, L::Golden, plain,
                [](const Image& in, const V& v) {
                    // Gold, ice and metal share one function and differ in its last number alone:
                    // 2 here, 3 for ice and 1 for metal. A change to metallic() therefore shows in
                    // all three rows.
                    return pixels(in, [&](const Raster& p) { return metallic(p, 4, s1(v), 2); });
                }))),
        firstValue(0,
            keepingAlpha(effect(others, "", "冰块", 0, L::Golden, plain,
                [](const Image& in, const V& v) {
                    return pixels(in, [&](const Raster& p) { return metallic(p, 4, s1(v), 3); });
                }))),
        randomly(immediate(effect(others, "", "融化", 0, L::None, plain,
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return melt(p, v.seed); });
            }))),
        firstValue(0,
            keepingAlpha(effect(others, "", "金属质感", 0, L::Golden, plain,
                [](const Image& in, const V& v) {
                    return pixels(in, [&](const Raster& p) { return metallic(p, 4, s1(v), 1); });
                }))),
        effect(others, "", "马赛克", 0, L::Golden, plain,
            [](const Image& in, const V& v) {
                return pixels(in, [&](const Raster& p) { return mosaic(p, s1(v)); });
            }),
        effect(others, "", "霓虹灯", 0, L::Golden, {range(0, 10)},
            [](const Image& in, const V& v) {
                // The slider sets the first number, and the second is fixed at 5.
                return pixels(in, [&](const Raster& p) { return neon(p, s1(v), 5); });
            }),
        immediate(effect(others, "", "极地坐标", 0, L::None, plain,
            [](const Image& in, const V&) {
                return deepPixels(in, [](const Raster& p) { return polarCoordinates(p, 0); });
            })),
        randomly(effect(others, "", "雨滴", 0, L::RainDrop, plain,
            [](const Image& in, const V& v) {
                // Takes three sliders and the seed; the same sliders with the same seed describe
                // the same drops.
                return deepPixels(
                    in, [&](const Raster& p) { return rainDrops(p, s1(v), s2(v), s3(v), v.seed); });
            })),
        randomly(keepingAlpha(effect(others, "", "石雕", 0, L::Golden, plain,
            [](const Image& in, const V& v) {
                return pixels(in, [&](const Raster& p) { return rock(p, s1(v), v.seed); });
            }))),
        randomly(effect(others, "", "搅乱", 0, L::Shuffle, plain,
            [](const Image& in, const V& v) {
                return deepPixels(
                    in, [&](const Raster& p) { return shuffleStrips(p, s1(v), s2(v), v.seed); });
            })),
        randomly(effect(others, "", "平铺", 0, L::Golden, plain,
            [](const Image& in, const V& v) {
                // Slider 1 goes in for both measures, so one slider changes them together; the 6
                // is fixed.
                return pixels(
                    in, [&](const Raster& p) { return tiles(p, s1(v), s1(v), 6, v.seed); });
            })),
        keepingAlpha(effect(others, "", "调和", 0, L::Tint, {range(0, 255)},
            [](const Image& in, const V& v) {
                return deepPixels(in, [&](const Raster& p) { return tone(p, v.colour1, s1(v)); });
            })),
    };
}

// Joins the five parts in the order in which effectCategories() names them. A new part has to be
// added in both places, and the order within each part is the order of its rows in the table.
std::vector<EffectRow> makeCatalogue()
{
    std::vector<EffectRow> rows;
    for (auto part : {colourRows(), artRows(), emphasisRows(), filterRows(), otherRows()})
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

} // namespace

std::span<const EffectRow> effectCatalogue()
{
    // Built at the first call and not changed afterwards, so spans and row pointers handed out
    // stay good until the program ends. The language makes this first call safe when several
    // threads arrive together.
    static const std::vector<EffectRow> rows = makeCatalogue();
    return rows;
}

// Names the categories in the order of the table's parts. They are the same constants the rows are
// built with, so comparing a row's category with one of these finds its rows.
const std::array<std::string_view, 5>& effectCategories()
{
    static const std::array<std::string_view, 5> names{colour, art, emphasis, filters, others};
    return names;
}

const EffectRow* effectByCode(int code)
{
    // 0 marks a row without a code, and many rows have it. Without this test the search would
    // return the first of them as if it had been asked for.
    if (code == 0)
        return nullptr;
    for (const EffectRow& row : effectCatalogue())
        if (row.code == code)
            return &row;
    return nullptr;
}

// Gives each slider the value at the same share of its way, 0.0 for the left end and 1.0 for the
// right. The fraction is not limited here, so one outside that range leads past the ends. Colours,
// seed and the other values stay at their defaults.
EffectValues valuesAt(const EffectRow& row, double fraction, int pictureWidth)
{
    EffectValues values;
    for (size_t i = 0; i < 4; ++i) {
        const SliderRange& slider = row.sliders[i];
        // The row keeps its own maximum; the picture's width replaces it for this calculation
        // alone. In a picture 640 wide, half way gives 320 and not 50.
        const int maximum = slider.toPictureWidth ? pictureWidth : slider.maximum;
        // The fraction applies to the stretch above the minimum, which is then added: a range of 2
        // to 10 at 0.3 gives 2 + round(2.4) = 4. Rounding, not cutting, lets 1.0 reach the maximum
        // exactly.
        values.sliders[i]
            = slider.minimum + int(std::lround((maximum - slider.minimum) * fraction));
    }
    return values;
}

} // namespace zel::effects
