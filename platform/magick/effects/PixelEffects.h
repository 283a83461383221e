// The effects that are our own pixel work rather than ImageMagick's: each takes an 8-bit RGBA
// picture and returns the changed copy with the same alpha. Random effects take a seed, so that
// the preview and Apply of one choice draw the same pattern.
#pragma once

#include "base/Raster.h"

#include <cstdint>

namespace zel::effects {

// Colour effects.
Raster colorRandomize(const Raster& in, int amount, uint32_t seed);
// The three factors are doubles of one type in the order red, green, blue, so a swapped pair still
// compiles; only the call site can keep the order right.
Raster channelContrast(const Raster& in, double red, double green, double blue);
Raster grayScale(const Raster& in, int amount);
// The amount is an int, so a fractional argument loses its fraction in the conversion before the
// call: 0.75 arrives as 0.
Raster hueRotate(const Raster& in, int amount);
Raster mediumTones(const Raster& in, int amount);
Raster invertBy(const Raster& in, int amount);
Raster reduceTo8Colours(const Raster& in);
Raster webColours(const Raster& in);
Raster sepia(const Raster& in, int amount);
Raster shiftColours(const Raster& in, int amount);
// The three selectors are plain ints and their order carries the meaning, so (0, 1, 2) and (2, 1,
// 0) are different requests that the compiler cannot tell apart.
Raster swapChannels(const Raster& in, int first, int second, int third);
Raster colorizeHsl(const Raster& in, int hue, int saturation);
Raster pseudoColours(const Raster& in, double spread);
// The dark colour comes before the light one; both are Rgba, so exchanged arguments compile.
Raster twoTone(const Raster& in, Rgba dark, Rgba light);
Raster keepChannel(const Raster& in, int channel);
Raster colouredFilter(const Raster& in, Rgba colour, int mix);
Raster tone(const Raster& in, Rgba colour, int amount);
Raster ambientLight(const Raster& in, Rgba light, int amount);

// Blend modes with a second picture, scaled to this one's size.
Raster alphaBlend(const Raster& in, const Raster& overlay, int opacity);
Raster blendMode(const Raster& in, const Raster& overlay, int mode);
// The opacity is a double here but an int in alphaBlend. A fraction such as 0.5 passes through
// unchanged here and would reach alphaBlend as 0.
Raster glassBlend(const Raster& in, const Raster& overlay, double opacity, int depth);

// Artistic effects.
Raster diffuse(const Raster& in, uint32_t seed);
Raster fragment(const Raster& in, int distance);
// Four ints in a row are followed by two colours and the seed. Keep the order sensitivity, depth,
// grain, intensity, then foreground before background, since no type mismatch reveals an exchange.
Raster notePaper(const Raster& in, int sensitivity, int depth, int grain, int intensity,
    Rgba foreground, Rgba background, uint32_t seed);
// The seed is unsigned: a negative int wraps modulo 2 to the 32nd, so -1 becomes 4294967295 and
// remains a repeatable seed.
Raster randomPoints(const Raster& in, int density, Rgba colour, uint32_t seed);
Raster relief(const Raster& in);
Raster saturation(const Raster& in, int amount);
Raster disabledLook(const Raster& in, Rgba paper);
Raster findEdges(const Raster& in, int strength, int width);
Raster stampPrint(const Raster& in, int level);
Raster emboss(const Raster& in, double depth);
Raster rock(const Raster& in, int depth, uint32_t seed);
Raster metallic(const Raster& in, int level, int smoothing, int kind);
Raster neon(const Raster& in, int glow, int boost);
Raster contour(const Raster& in);
Raster ellipse(const Raster& in);
Raster dropShadow(const Raster& in);
Raster make3d(const Raster& in, int shift);
Raster fog(const Raster& in, int density, uint32_t seed);
Raster canvasTexture(const Raster& in, int size);
Raster mosaic(const Raster& in, int size);
Raster tiles(const Raster& in, int width, int height, int offset, uint32_t seed);
Raster fourCorners(const Raster& in, int count);
Raster simpleBorder(const Raster& in, Rgba colour, int width, int dissolve);
Raster outline(const Raster& in, Rgba colour);
// The kernel comes as a bare pointer without a length, so its size cannot be checked against the
// order. A square kernel of order 3 takes 9 ints, one of order 5 takes 25, and the array must stay
// alive during the call.
Raster convolve(const Raster& in, const int* kernel, int order, int divisor, int bias);

// Distortions.
Raster twirl(const Raster& in, int amount);
Raster twirlRange(const Raster& in, double outer, double centre);
// The two directions are separate flags, which allows four combinations. An int converts silently
// to bool, so a number put in a flag's place compiles and counts as true unless it is 0.
Raster waves(const Raster& in, int amplitude, int wavelength, bool alongX, bool alongY);
Raster blockWaves(const Raster& in, int amplitude, int block, int phase);
Raster circularWaves(const Raster& in, int amplitude, int frequency);
// The parameters are those of circularWaves, so a caller can switch between the two with the same
// values.
Raster circularWavesShaded(const Raster& in, int amplitude, int frequency);
Raster circleTransform(const Raster& in, int kind, int phase, double strength);
Raster caricature(const Raster& in);
Raster cylinder(const Raster& in, double amount);
Raster fishEye(const Raster& in);
Raster barrel(const Raster& in, double amount);
Raster polarCoordinates(const Raster& in, int direction);
Raster rainDrops(const Raster& in, int size, int count, int strength, uint32_t seed);
Raster frostGlass(const Raster& in, int amount, uint32_t seed);
Raster melt(const Raster& in, uint32_t seed);
Raster shuffleStrips(const Raster& in, int amplitude, int frequency, uint32_t seed);
Raster jitter(const Raster& in, int range, uint32_t seed);

// Blurs, sharpening and neighbourhood filters.
Raster surfaceBlur(const Raster& in, int radius, int sensitivity, bool selective);
Raster farBlur(const Raster& in, int amount);
Raster motionBlur(const Raster& in, double angle, int distance);
Raster smartBlur(const Raster& in, int threshold);
Raster softenBlur(const Raster& in);
Raster unsharpMask(const Raster& in, int radius, double depth);
Raster zoomBlur(const Raster& in, int amount);
Raster brightness(const Raster& in, int amount);
Raster detectBorders(const Raster& in, int threshold, Rgba background, Rgba border);
Raster kuwahara(const Raster& in, int brush, int smoothing);
Raster sharpening(const Raster& in, double strength);
Raster stretchHistogram(const Raster& in, int channels, double cut);
Raster antiAlias(const Raster& in, int amount);
Raster dilate(const Raster& in, int radius);
Raster erode(const Raster& in, int radius);
// Rgba8 or Rgba16; a window of `side` x `side` pixels.
Raster edgeOfWindow(const Raster& in, int side);
// The side precedes the sigma. Exchanged arguments still compile, and a sigma of 1.4 would then be
// cut to a side of 1.
Raster gaussianSharpen(const Raster& in, int side, double sigma);
Raster median(const Raster& in, int side);
Raster reduceNoise(const Raster& in, int side);
Raster backdropRemoval(const Raster& in, Rgba backdrop, Rgba replacement, int tolerance);
// The first four parameters match backdropRemoval; the flags then go row by row, top left, top
// right, bottom left, bottom right. As all four are bools, keep that order at each call.
Raster backdropFill(const Raster& in, Rgba backdrop, Rgba replacement, int tolerance, bool topLeft,
    bool topRight, bool bottomLeft, bool bottomRight);

} // namespace zel::effects
