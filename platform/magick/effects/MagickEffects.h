// Effects that ImageMagick computes, one function each, every one returning a new picture and
// leaving its input alone. Eight-bit thresholds and colours are scaled to ImageMagick's 16-bit
// samples here, so callers speak in bytes. Only the first frame of a picture takes part.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"
#include "magick/Image.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace zel::magick::effects {

// The channels of the bilevel choice, in the order of its list.
enum class Channel
{
    Red,
    Cyan,
    Green,
    Magenta,
    Blue,
    Yellow,
    Alpha,
    Black,
    Index,
    All,
};

// Runs a pixel effect on 8-bit RGBA and brings the result back; a picture without alpha comes
// back without alpha. An effect that takes 16-bit RGBA as well (`sixteen`) gets a picture of more
// than 8 bits a sample in 16, and its result keeps them.
Result<Image> withPixels(
    const Image& in, const std::function<Raster(const Raster&)>& effect, bool sixteen = false);

// The picture with the alpha of `source`, a picture of its size, whose transparency it keeps:
// for effects that change only colours or relief. Pictures of other sizes stay as they are.
Result<Image> withAlphaOf(Image picture, const Image& source);

Result<Image> bilevel(const Image& in, Channel channel, double threshold);
Result<Image> threshold(const Image& in, double level);
Result<Image> blackThreshold(const Image& in, double level);
Result<Image> whiteThreshold(const Image& in, double level);
// Converts to the named colour space and shows the converted samples as if they were sRGB.
Result<Image> colourSpaceView(const Image& in, std::string_view space);
Result<Image> colorize(const Image& in, int red, int green, int blue, Rgba colour);
// Positive steps raise the contrast that many times, negative steps lower it.
Result<Image> contrastSteps(const Image& in, int steps);
Result<Image> cycleColours(const Image& in, int amount);
Result<Image> floydSteinberg(const Image& in);
Result<Image> orderedDither(const Image& in);
Result<Image> gamma(const Image& in, double value);
Result<Image> modulate(const Image& in, double brightness, double saturation, double hue);
Result<Image> negate(const Image& in);
Result<Image> normalize(const Image& in);
// Treats the picture as sRGB and converts it to the given ICC profile.
Result<Image> convertToProfile(const Image& in, Bytes sourceProfile, Bytes targetProfile);
Result<Image> monochrome(const Image& in);
Result<Image> reduceColours(const Image& in, int colours);
Result<Image> shade(const Image& in, bool gray, double azimuth, double elevation);
Result<Image> spread(const Image& in, double radius, uint32_t seed);
Result<Image> tint(const Image& in, Rgba colour, int amount);
Result<Image> charcoal(const Image& in, double radius, double sigma);
Result<Image> convolve(const Image& in, int order, const double* kernel);
Result<Image> despeckle(const Image& in);
Result<Image> implode(const Image& in, double amount);
// "Divide", "Multiply", "Xor" ...: ImageMagick's evaluate operators by name; value in bytes.
Result<Image> evaluate(const Image& in, std::string_view operation, double value);
Result<Image> roll(const Image& in, int x, int y);
Result<Image> swirl(const Image& in, double degrees);
Result<Image> raise(const Image& in, int width, int height, bool raised);
Result<Image> frame(const Image& in, Rgba colour, int width, int outerBevel, int innerBevel);
Result<Image> edge(const Image& in, double radius);
Result<Image> flip(const Image& in);
Result<Image> flop(const Image& in);
// The picture and its flipped (vertical) or flopped copy side by side.
Result<Image> pair(const Image& in, bool vertical);
Result<Image> pixelate(const Image& in, int percent);
Result<Image> shear(const Image& in, double x, double y, Rgba background);
// "Gaussian", "Impulse", "Laplacian", "MultiplicativeGaussian", "Poisson", "Uniform".
Result<Image> addNoise(const Image& in, std::string_view type, uint32_t seed);
Result<Image> gaussianBlur(const Image& in, double radius, double sigma);
Result<Image> motionBlur(const Image& in, double radius, double sigma, double angle);
Result<Image> rotationalBlur(const Image& in, double angle);
Result<Image> blur(const Image& in, double radius, double sigma);
Result<Image> emboss(const Image& in, double radius, double sigma);
Result<Image> enhance(const Image& in);
Result<Image> equalize(const Image& in);
Result<Image> oilPaint(const Image& in, double radius);
Result<Image> posterize(const Image& in, int levels, bool dither);
Result<Image> segment(const Image& in, double cluster, double smoothing);
// Unsharp masking with a separable blur, so that a large sigma stays fast.
Result<Image> sharpen(const Image& in, double radius, double sigma);
// A slide mount drawn over the picture and pressed in as a bump map.
Result<Image> slideFrame(const Image& in);

} // namespace zel::magick::effects
