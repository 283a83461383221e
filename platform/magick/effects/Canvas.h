// Small tools that the pixel effects share: reading and writing RGBA pixels, sampling between
// pixels, remapping coordinates, separable blurs and a seeded random source. Every effect works on
// a Raster of kind Rgba8 and keeps each pixel's alpha unless its job is alpha. The tools below
// that go through `Colour` (sampleAt, clampedPixel, store, sampleBilinear, remap, changeColours,
// the blurs, lumaPlane) also take Rgba16, in the same 0 to 255 scale with fractions, so that an
// effect built on them alone keeps a 16-bit picture's samples.
#pragma once

#include "base/Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

namespace zel::effects {

using Colour = std::array<double, 4>; // red, green, blue, alpha, each 0 to 255

constexpr double pi = 3.14159265358979323846;

inline uint8_t clampByte(double value)
{
    return uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

inline uint16_t clampSixteen(double byteScale)
{
    return uint16_t(std::clamp(std::lround(byteScale * 257.0), 0L, 65535L));
}

inline double luma(double red, double green, double blue)
{
    return 0.299 * red + 0.587 * green + 0.114 * blue;
}

inline uint8_t* pixelAt(Raster& picture, int x, int y)
{
    return picture.row(y).data() + size_t(x) * 4;
}

inline const uint8_t* pixelAt(const Raster& picture, int x, int y)
{
    return picture.row(y).data() + size_t(x) * 4;
}

inline bool isSixteen(const Raster& picture)
{
    return picture.kind() == PixelKind::Rgba16;
}

inline uint16_t* sixteenAt(Raster& picture, int x, int y)
{
    return reinterpret_cast<uint16_t*>(picture.row(y).data()) + size_t(x) * 4;
}

inline const uint16_t* sixteenAt(const Raster& picture, int x, int y)
{
    return reinterpret_cast<const uint16_t*>(picture.row(y).data()) + size_t(x) * 4;
}

// One sample (0 red ... 3 alpha) of either kind, 0 to 255.
inline double sampleAt(const Raster& picture, int x, int y, int channel)
{
    if (isSixteen(picture))
        return sixteenAt(picture, x, y)[channel] / 257.0;
    return pixelAt(picture, x, y)[channel];
}

inline void setSample(Raster& picture, int x, int y, int channel, double value)
{
    if (isSixteen(picture))
        sixteenAt(picture, x, y)[channel] = clampSixteen(value);
    else
        pixelAt(picture, x, y)[channel] = clampByte(value);
}

// The pixel at (x, y) of either kind, each sample 0 to 255.
inline Colour colourAt(const Raster& picture, int x, int y)
{
    if (isSixteen(picture)) {
        const uint16_t* p = sixteenAt(picture, x, y);
        return {p[0] / 257.0, p[1] / 257.0, p[2] / 257.0, p[3] / 257.0};
    }
    const uint8_t* p = pixelAt(picture, x, y);
    return {double(p[0]), double(p[1]), double(p[2]), double(p[3])};
}

// The pixel at (x, y), with coordinates outside the picture moved to its nearest edge.
inline Colour clampedPixel(const Raster& picture, int x, int y)
{
    x = std::clamp(x, 0, picture.width() - 1);
    y = std::clamp(y, 0, picture.height() - 1);
    return colourAt(picture, x, y);
}

inline void store(Raster& picture, int x, int y, const Colour& colour)
{
    if (isSixteen(picture)) {
        uint16_t* p = sixteenAt(picture, x, y);
        for (int c = 0; c < 4; ++c)
            p[c] = clampSixteen(colour[size_t(c)]);
        return;
    }
    uint8_t* p = pixelAt(picture, x, y);
    for (int c = 0; c < 4; ++c)
        p[c] = clampByte(colour[size_t(c)]);
}

// Bilinear sample between pixel centres, edges repeated.
Colour sampleBilinear(const Raster& picture, double x, double y);

// Each output pixel (x, y) takes the source pixel at the place `where` gives; the source's alpha
// travels with its colour.
using Mapping = std::function<void(double x, double y, double& sourceX, double& sourceY)>;
Raster remap(const Raster& picture, const Mapping& where);

// Changes red, green and blue of every pixel; alpha stays.
using ColourChange = std::function<void(double& red, double& green, double& blue)>;
void changeColours(Raster& picture, const ColourChange& change);

// Mean over a (2r+1) square, computed as two running sums, so any radius costs the same.
Raster boxBlur(const Raster& picture, int radius);
// Three box passes approximate a Gaussian of this standard deviation.
Raster gaussianBlur(const Raster& picture, double sigma);
// Brightness of every pixel, 0 to 255, row by row.
std::vector<double> lumaPlane(const Raster& picture);
// Sobel gradient magnitude of the brightness, 0 to about 1443.
std::vector<double> edgeStrength(const Raster& picture);

// Mixes b into a by the weight t (0 keeps a).
inline Colour mix(const Colour& a, const Colour& b, double t)
{
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t,
        a[3] + (b[3] - a[3]) * t};
}

class Random
{
public:
    explicit Random(uint32_t seed)
        : engine_(seed)
    {
    }
    double uniform(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(engine_);
    }
    int integer(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }

private:
    std::mt19937 engine_;
};

// Smooth noise from a seed: values 0 to 1 that change over about `scale` pixels.
std::vector<double> valueNoise(int width, int height, double scale, uint32_t seed);

} // namespace zel::effects
