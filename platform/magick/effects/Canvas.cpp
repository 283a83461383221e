/*
 * Resamples, recolours, blurs and measures four-sample pixels for the pixel effects, handing back
 * new rasters or row-major planes of doubles; changeColours alone works in place. Geometric
 * effects go through remap, which asks a mapping for a source place and reads it with
 * sampleBilinear. Recolouring and blurring skip the per-pixel helpers and run templates on the raw
 * rows, with the sample type picked once per call from the picture's kind. Edge detection builds
 * on the luma plane, and the noise depends only on its arguments.
 */
#include "magick/effects/Canvas.h"

#include "magick/Image.h"

#include <vector>

namespace zel::effects {

Colour sampleBilinear(const Raster& picture, double x, double y)
{
    // Floor, not a cast, keeps the weights within 0 to 1 left of the picture: x = -0.25 gives x0 =
    // -1 and fx = 0.75, where a cast would give 0 and -0.25.
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    const Colour a = clampedPixel(picture, x0, y0);
    const Colour b = clampedPixel(picture, x0 + 1, y0);
    const Colour c = clampedPixel(picture, x0, y0 + 1);
    const Colour d = clampedPixel(picture, x0 + 1, y0 + 1);
    return mix(mix(a, b, fx), mix(c, d, fx), fy);
}

Raster remap(const Raster& picture, const Mapping& where)
{
    // The copy supplies size and kind, and if proceed returns false the rows not yet reached keep
    // their source pixels.
    Raster result = picture;
    for (int y = 0; y < picture.height(); ++y) {
        if (!magick::proceed(y, picture.height()))
            break;
        for (int x = 0; x < picture.width(); ++x) {
            // Starting from the pixel's own place lets a mapping return early or set just one
            // coordinate; what it leaves alone is not moved.
            double sourceX = x;
            double sourceY = y;
            where(x, y, sourceX, sourceY);
            store(result, x, y, sampleBilinear(picture, sourceX, sourceY));
        }
    }
    return result;
}

namespace {

// The raw samples of a row, and their largest value: a 16-bit picture's are 257 times a byte's.
template <class Sample> Sample* rowOf(Raster& picture, int y)
{
    // Sample must match the picture's kind, so callers test isSixteen first.
    return reinterpret_cast<Sample*>(picture.row(y).data());
}

template <class Sample> const Sample* rowOf(const Raster& picture, int y)
{
    return reinterpret_cast<const Sample*>(picture.row(y).data());
}

template <class Sample> Sample rounded(double raw)
{
    constexpr long largest = sizeof(Sample) == 1 ? 255 : 65535;
    // Clamping happens while the value is still a long; narrowing first would wrap 256 to 0 in a
    // byte.
    return Sample(std::clamp(std::lround(raw), 0L, largest));
}

// The callback sees the 0 to 255 scale for both kinds: a 16-bit sample of 32896 arrives as 128. It
// may overshoot, since rounded clamps on the way back. The fourth sample is never written.
template <class Sample> void changeRows(Raster& picture, const ColourChange& change)
{
    constexpr double scale = sizeof(Sample) == 1 ? 1.0 : 257.0;
    for (int y = 0; y < picture.height(); ++y) {
        Sample* p = rowOf<Sample>(picture, y);
        for (int x = 0; x < picture.width(); ++x, p += 4) {
            double red = p[0] / scale;
            double green = p[1] / scale;
            double blue = p[2] / scale;
            change(red, green, blue);
            p[0] = rounded<Sample>(red * scale);
            p[1] = rounded<Sample>(green * scale);
            p[2] = rounded<Sample>(blue * scale);
        }
    }
}

// One running-sum pass along rows (horizontal) or columns, on the raw samples.
template <class Sample> Raster boxPass(const Raster& picture, int radius, bool horizontal)
{
    // Output goes to a copy because the sliding sum must subtract unblurred samples from picture;
    // the copy also carries alpha through.
    Raster result = picture;
    const int width = picture.width();
    const int height = picture.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const double count = 2.0 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        auto get = [&](int i) {
            // Repeating the end samples keeps the divisor at 2 * radius + 1 right up to the
            // borders.
            i = std::clamp(i, 0, length - 1);
            return horizontal ? rowOf<Sample>(picture, line) + size_t(i) * 4
                              : rowOf<Sample>(picture, i) + size_t(line) * 4;
        };
        std::array<double, 4> sum{};
        // Fills the window centred on position 0, so the loop below can write first and slide
        // afterwards.
        for (int i = -radius; i <= radius; ++i)
            for (int c = 0; c < 4; ++c)
                sum[size_t(c)] += get(i)[c];
        for (int i = 0; i < length; ++i) {
            Sample* out = horizontal ? rowOf<Sample>(result, line) + size_t(i) * 4
                                     : rowOf<Sample>(result, i) + size_t(line) * 4;
            for (int c = 0; c < 3; ++c)
                out[c] = rounded<Sample>(sum[size_t(c)] / count);
            // With radius 1 at i = 0 the window covers -1 to 1; dropping -1 and adding 2 centres
            // it on 1. The sums are whole numbers held exactly in doubles, so no error builds up
            // along a line.
            const Sample* leaving = get(i - radius);
            const Sample* entering = get(i + radius + 1);
            for (int c = 0; c < 4; ++c)
                sum[size_t(c)] += double(entering[c]) - double(leaving[c]);
        }
    }
    return result;
}

Raster boxPass(const Raster& picture, int radius, bool horizontal)
{
    if (isSixteen(picture))
        return boxPass<uint16_t>(picture, radius, horizontal);
    return boxPass<uint8_t>(picture, radius, horizontal);
}

} // namespace

void changeColours(Raster& picture, const ColourChange& change)
{
    if (isSixteen(picture))
        changeRows<uint16_t>(picture, change);
    else
        changeRows<uint8_t>(picture, change);
}

Raster boxBlur(const Raster& picture, int radius)
{
    if (radius <= 0)
        return picture;
    // The row pass is rounded to whole samples before the column pass reads it.
    return boxPass(boxPass(picture, radius, true), radius, false);
}

Raster gaussianBlur(const Raster& picture, double sigma)
{
    // Above zero, the formula below is solved for w and rounded to a whole radius: sigma 1.5 gives
    // 1.08, so radius 1, w = 3 and a variance of 2 against the 2.25 asked for. The minimum of 1
    // means even a tiny sigma blurs.
    if (sigma <= 0.0)
        return picture;
    // Three box passes of equal width w give the variance 3 (w*w - 1) / 12.
    const int radius
        = std::max(1, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
    return boxBlur(boxBlur(boxBlur(picture, radius), radius), radius);
}

std::vector<double> lumaPlane(const Raster& picture)
{
    // Widening each factor before multiplying keeps the product out of int range limits.
    std::vector<double> plane(size_t(picture.width()) * size_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Colour c = colourAt(picture, x, y);
            plane[size_t(y) * size_t(picture.width()) + size_t(x)] = luma(c[0], c[1], c[2]);
        }
    return plane;
}

std::vector<double> edgeStrength(const Raster& picture)
{
    const int width = picture.width();
    const int height = picture.height();
    const std::vector<double> plane = lumaPlane(picture);
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return plane[size_t(y) * size_t(width) + size_t(x)];
    };
    std::vector<double> strength(plane.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Right column minus left, unnormalised: a vertical step from 0 to 255 gives 4 * 255 =
            // 1020 here and 0 in gy.
            const double gx = at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1)
                - at(x - 1, y - 1) - 2 * at(x - 1, y) - at(x - 1, y + 1);
            const double gy = at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1)
                - at(x - 1, y - 1) - 2 * at(x, y - 1) - at(x + 1, y - 1);
            strength[size_t(y) * size_t(width) + size_t(x)] = std::hypot(gx, gy);
        }
    return strength;
}

std::vector<double> valueNoise(int width, int height, double scale, uint32_t seed)
{
    // A scale below 1 would make the grid larger than the picture needs, and 0 would divide by
    // zero.
    scale = std::max(scale, 1.0);
    // The spare columns cover the ix + 1 lookup: width 10 at scale 4 gives 5 columns, and x = 9
    // reads columns 2 and 3.
    const int gridWidth = int(width / scale) + 3;
    const int gridHeight = int(height / scale) + 3;
    Random random(seed);
    std::vector<double> grid(size_t(gridWidth) * size_t(gridHeight));
    // Values are drawn in row order, so a different grid width gives a different pattern from the
    // same seed.
    for (double& value : grid)
        value = random.uniform(0.0, 1.0);
    std::vector<double> noise(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double gx = x / scale;
            const double gy = y / scale;
            const int ix = int(gx);
            const int iy = int(gy);
            // Smoothstep between the four grid values around the pixel.
            const double tx = (gx - ix) * (gx - ix) * (3 - 2 * (gx - ix));
            // The weight's slope is 0 at both ends of a cell, so neighbouring cells join without
            // creases; a quarter of the way across weighs 0.15625.
            const double ty = (gy - iy) * (gy - iy) * (3 - 2 * (gy - iy));
            auto g = [&](int i, int j) { return grid[size_t(j) * size_t(gridWidth) + size_t(i)]; };
            const double top = g(ix, iy) + (g(ix + 1, iy) - g(ix, iy)) * tx;
            const double bottom = g(ix, iy + 1) + (g(ix + 1, iy + 1) - g(ix, iy + 1)) * tx;
            noise[size_t(y) * size_t(width) + size_t(x)] = top + (bottom - top) * ty;
        }
    return noise;
}

} // namespace zel::effects
