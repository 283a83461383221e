// Artistic effects, blend modes and textures.
#include "magick/effects/Canvas.h"
#include "magick/effects/PixelEffects.h"

#include <vector>

namespace zel::effects {

namespace {

// The overlay's colour at (x, y) of a picture of the given size, the overlay stretched to fit.
Colour overlayAt(const Raster& overlay, int x, int y, int width, int height)
{
    return sampleBilinear(overlay, (x + 0.5) * overlay.width() / width - 0.5,
        (y + 0.5) * overlay.height() / height - 0.5);
}

using Rgb = std::array<double, 3>; // 0 to 1

double lum(const Rgb& c)
{
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
}

Rgb clipColour(Rgb c)
{
    const double l = lum(c);
    const double n = std::min({c[0], c[1], c[2]});
    const double x = std::max({c[0], c[1], c[2]});
    for (double& v : c) {
        if (n < 0)
            v = l + (v - l) * l / (l - n);
        if (x > 1)
            v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}

Rgb setLum(Rgb c, double l)
{
    const double d = l - lum(c);
    for (double& v : c)
        v += d;
    return clipColour(c);
}

double sat(const Rgb& c)
{
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

Rgb setSat(Rgb c, double s)
{
    size_t high = 0, low = 0;
    for (size_t i = 1; i < 3; ++i) {
        if (c[i] > c[high])
            high = i;
        if (c[i] < c[low])
            low = i;
    }
    if (high == low)
        return {0, 0, 0};
    const size_t middle = 3 - high - low;
    Rgb out{};
    out[middle] = (c[middle] - c[low]) * s / (c[high] - c[low]);
    out[high] = s;
    out[low] = 0;
    return out;
}

double separable(int mode, double cb, double cs)
{
    switch (mode) {
    case 1:
        return cb * cs; // multiply
    case 2:
        return cb + cs - cb * cs; // screen
    case 3:
        return separable(4 + 4, cs, cb); // overlay: hard-light with the layers swapped
    case 4:
        return std::min(cb, cs); // darken
    case 5:
        return std::max(cb, cs); // lighten
    case 6:
        return cb == 0 ? 0 : cs >= 1 ? 1 : std::min(1.0, cb / (1 - cs)); // colour dodge
    case 7:
        return cb >= 1 ? 1 : cs <= 0 ? 0 : 1 - std::min(1.0, (1 - cb) / cs); // colour burn
    case 8:
        return cs <= 0.5 ? cb * 2 * cs : separable(2, cb, 2 * cs - 1); // hard light
    case 9: { // soft light
        if (cs <= 0.5)
            return cb - (1 - 2 * cs) * cb * (1 - cb);
        const double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
        return cb + (2 * cs - 1) * (d - cb);
    }
    case 10:
        return std::abs(cb - cs); // difference
    case 11:
        return cb + cs - 2 * cb * cs; // exclusion
    case 16:
        return std::min(1.0, cb + cs); // plus-lighter
    case 17:
        return std::max(0.0, cb + cs - 1); // plus-darker
    case 18:
        return std::max(0.0, cb - cs); // subtract
    case 19:
        return cs <= 0 ? 1 : std::min(1.0, cb / cs); // divide
    case 20:
        return (cb + cs) / 2; // average
    default:
        return cs; // normal
    }
}

Rgb blend(int mode, const Rgb& cb, const Rgb& cs)
{
    switch (mode) {
    case 12:
        return setLum(setSat(cs, sat(cb)), lum(cb)); // hue
    case 13:
        return setLum(setSat(cb, sat(cs)), lum(cb)); // saturation
    case 14:
        return setLum(cs, lum(cb)); // colour
    case 15:
        return setLum(cb, lum(cs)); // luminosity
    default:
        return {separable(mode, cb[0], cs[0]), separable(mode, cb[1], cs[1]),
            separable(mode, cb[2], cs[2])};
    }
}

Raster blankOfSize(int width, int height, Rgba fill)
{
    Raster out = Raster::create(width, height, PixelKind::Rgba8).value();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            store(out, x, y,
                {double(fill.red), double(fill.green), double(fill.blue), double(fill.alpha)});
    return out;
}

} // namespace

// Lays the overlay over the picture with the opacity opacity/255.
Raster alphaBlend(const Raster& in, const Raster& overlay, int opacity)
{
    Raster out = in;
    const double t = std::clamp(opacity, 0, 255) / 255.0;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            Colour c
                = mix(clampedPixel(in, x, y), overlayAt(overlay, x, y, in.width(), in.height()), t);
            c[3] = pixelAt(in, x, y)[3];
            store(out, x, y, c);
        }
    return out;
}

// Composites the overlay with one of the W3C blend modes: 0 normal, 1 multiply, 2 screen,
// 3 overlay, 4 darken, 5 lighten, 6 colour dodge, 7 colour burn, 8 hard light, 9 soft light,
// 10 difference, 11 exclusion, 12 hue, 13 saturation, 14 colour, 15 luminosity, 16 plus-lighter,
// 17 plus-darker, 18 subtract, 19 divide, 20 average. The overlay's alpha weighs the result.
Raster blendMode(const Raster& in, const Raster& overlay, int mode)
{
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const Colour b = clampedPixel(in, x, y);
            const Colour s = overlayAt(overlay, x, y, in.width(), in.height());
            const Rgb cb{b[0] / 255, b[1] / 255, b[2] / 255};
            const Rgb cs{s[0] / 255, s[1] / 255, s[2] / 255};
            const double alphaS = s[3] / 255, alphaB = b[3] / 255;
            const Rgb mixed = blend(mode, cb, cs);
            Colour c = b;
            for (size_t k = 0; k < 3; ++k) {
                const double source = (1 - alphaB) * cs[k] + alphaB * mixed[k];
                c[k] = 255 * (alphaS * source + (1 - alphaS) * cb[k]);
            }
            store(out, x, y, c);
        }
    return out;
}

// Looks at the picture through the overlay as through ribbed glass: the overlay's brightness
// slope bends the picture by up to `depth` x 4 pixels, and its soft light tints it; opacity 0 to 1.
Raster glassBlend(const Raster& in, const Raster& overlay, double opacity, int depth)
{
    Raster scaled = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x)
            store(scaled, x, y, overlayAt(overlay, x, y, in.width(), in.height()));
    const std::vector<double> height = lumaPlane(scaled);
    const int width = in.width();
    auto h = [&](int x, int y) {
        return height[size_t(std::clamp(y, 0, in.height() - 1)) * size_t(width)
            + size_t(std::clamp(x, 0, width - 1))];
    };
    Raster out = in;
    const double t = std::clamp(opacity, 0.0, 1.0);
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = (h(x + 1, y) - h(x - 1, y)) / 255 * depth * 4;
            const double dy = (h(x, y + 1) - h(x, y - 1)) / 255 * depth * 4;
            const Colour bent = sampleBilinear(in, x + dx, y + dy);
            const Colour glass = clampedPixel(scaled, x, y);
            Colour c = clampedPixel(in, x, y);
            for (size_t k = 0; k < 3; ++k) {
                const double lit = 255 * separable(9, bent[k] / 255, glass[k] / 255);
                c[k] += (lit - c[k]) * std::max(t, 0.15);
            }
            store(out, x, y, c);
        }
    return out;
}

// Each pixel becomes the mean of itself and a random pixel up to 3 away.
Raster diffuse(const Raster& in, uint32_t seed)
{
    Raster out = in;
    Random random(seed);
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const Colour other
                = clampedPixel(in, x + random.integer(-3, 3), y + random.integer(-3, 3));
            Colour c = mix(clampedPixel(in, x, y), other, 0.5);
            c[3] = pixelAt(in, x, y)[3];
            store(out, x, y, c);
        }
    return out;
}

// The mean of four copies moved distance/4 + 1 pixels up, down, left and right.
Raster fragment(const Raster& in, int distance)
{
    const int d = distance / 4 + 1;
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const Colour a = clampedPixel(in, x - d, y), b = clampedPixel(in, x + d, y);
            const Colour c = clampedPixel(in, x, y - d), e = clampedPixel(in, x, y + d);
            Colour m{};
            for (size_t k = 0; k < 3; ++k)
                m[k] = (a[k] + b[k] + c[k] + e[k]) / 4;
            m[3] = pixelAt(in, x, y)[3];
            store(out, x, y, m);
        }
    return out;
}

// Note paper: brightness below the sensitivity level is ink (foreground), the rest paper
// (background); the ink is pressed in by `depth`, the paper gets fibres of `grain`, and the
// intensity deepens the relief.
Raster notePaper(const Raster& in, int sensitivity, int depth, int grain, int intensity,
    Rgba foreground, Rgba background, uint32_t seed)
{
    const int width = in.width();
    const double level = 255 * std::clamp(sensitivity, 1, 99) / 100.0;
    std::vector<double> ink(size_t(width) * size_t(in.height()));
    const std::vector<double> plane = lumaPlane(gaussianBlur(in, 1));
    for (size_t i = 0; i < ink.size(); ++i)
        ink[i] = plane[i] < level ? 1.0 : 0.0;
    const std::vector<double> fibres = valueNoise(width, in.height(), 2, seed);
    auto at = [&](int x, int y) {
        return ink[size_t(std::clamp(y, 0, in.height() - 1)) * size_t(width)
            + size_t(std::clamp(x, 0, width - 1))];
    };
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const double here = at(x, y);
            const Rgba& base = here > 0.5 ? foreground : background;
            const double slope
                = (at(x - 1, y - 1) - at(x + 1, y + 1)) * (depth + 1) * (intensity + 2) * 6;
            const double fibre = (fibres[size_t(y) * size_t(width) + size_t(x)] - 0.5) * grain;
            Colour c{base.red + slope + fibre, base.green + slope + fibre,
                base.blue + slope + fibre, double(pixelAt(in, x, y)[3])};
            store(out, x, y, c);
        }
    return out;
}

// Sprinkles density x area / 1000 points of the colour at random places (at least one).
Raster randomPoints(const Raster& in, int density, Rgba colour, uint32_t seed)
{
    Raster out = in;
    Random random(seed);
    const double area = double(in.width()) * in.height();
    const long count = std::max(1L, std::lround(std::max(density, 5) * area / 1000.0));
    for (long i = 0; i < count; ++i) {
        uint8_t* p
            = pixelAt(out, random.integer(0, in.width() - 1), random.integer(0, in.height() - 1));
        p[0] = colour.red;
        p[1] = colour.green;
        p[2] = colour.blue;
    }
    return out;
}

// Relief: the picture's own colours, lit from the upper left by its brightness slope.
Raster relief(const Raster& in)
{
    const std::vector<double> plane = lumaPlane(in);
    const int width = in.width();
    auto at = [&](int x, int y) {
        return plane[size_t(std::clamp(y, 0, in.height() - 1)) * size_t(width)
            + size_t(std::clamp(x, 0, width - 1))];
    };
    Raster out = in;
    changeColours(out, [](double&, double&, double&) {});
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const double light = (at(x - 1, y - 1) - at(x + 1, y + 1)) * 1.5 + 20;
            uint8_t* o = pixelAt(out, x, y);
            for (int k = 0; k < 3; ++k)
                o[k] = clampByte(o[k] + light);
        }
    return out;
}

// The look of a disabled button: dark parts become grey, light parts the paper colour, with a
// light edge one pixel below and right of every dark part.
Raster disabledLook(const Raster& in, Rgba paper)
{
    const std::vector<double> plane = lumaPlane(in);
    const int width = in.width();
    auto dark = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= in.height())
            return false;
        return plane[size_t(y) * size_t(width) + size_t(x)] < 128;
    };
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* o = pixelAt(out, x, y);
            const double v = dark(x, y) ? 128 : dark(x - 1, y - 1) ? 255 : -1;
            if (v >= 0) {
                o[0] = o[1] = o[2] = clampByte(v);
            } else {
                o[0] = paper.red;
                o[1] = paper.green;
                o[2] = paper.blue;
            }
        }
    return out;
}

// Darkens the picture along its edges: Sobel strength of a box-smoothed copy (width) times
// 1 + strength.
Raster findEdges(const Raster& in, int strength, int width)
{
    const std::vector<double> edges = edgeStrength(boxBlur(in, width / 20));
    Raster out = in;
    const double gain = (1 + strength) / 255.0;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const double e
                = std::min(1.0, edges[size_t(y) * size_t(in.width()) + size_t(x)] * gain * 0.5);
            uint8_t* o = pixelAt(out, x, y);
            for (int k = 0; k < 3; ++k)
                o[k] = clampByte(o[k] * (1 - e));
        }
    return out;
}

// A rubber stamp print: brightness smoothed, then ink (dark red) below the level and paper
// (white) above it, with a soft edge.
Raster stampPrint(const Raster& in, int level)
{
    const std::vector<double> plane = lumaPlane(gaussianBlur(in, 1.2));
    const double threshold = 255 * std::clamp(level, 5, 95) / 100.0;
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const double v = plane[size_t(y) * size_t(in.width()) + size_t(x)];
            const double inkiness = std::clamp((threshold - v) / 16 + 0.5, 0.0, 1.0);
            uint8_t* o = pixelAt(out, x, y);
            o[0] = clampByte(255 - inkiness * 75);
            o[1] = clampByte(255 - inkiness * 235);
            o[2] = clampByte(255 - inkiness * 225);
        }
    return out;
}

// Grey emboss: 128 plus depth/10 times the brightness difference across the diagonal; a negative
// depth engraves (light from the other side).
Raster emboss(const Raster& in, double depth)
{
    const std::vector<double> plane = lumaPlane(in);
    const int width = in.width();
    auto at = [&](int x, int y) {
        return plane[size_t(std::clamp(y, 0, in.height() - 1)) * size_t(width)
            + size_t(std::clamp(x, 0, width - 1))];
    };
    const double gain = (std::abs(depth) < 1 ? (depth < 0 ? -1 : 1) : depth) / 10;
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const double v = 128 + gain * (at(x - 1, y - 1) - at(x + 1, y + 1)) * 4;
            uint8_t* o = pixelAt(out, x, y);
            o[0] = o[1] = o[2] = clampByte(v);
        }
    return out;
}

// Carved stone: a grey relief of the brightness on a grained rock texture, depth deepening it.
Raster rock(const Raster& in, int depth, uint32_t seed)
{
    const std::vector<double> plane = lumaPlane(gaussianBlur(in, 1));
    const std::vector<double> grain = valueNoise(in.width(), in.height(), 3, seed);
    const int width = in.width();
    auto at = [&](int x, int y) {
        return plane[size_t(std::clamp(y, 0, in.height() - 1)) * size_t(width)
            + size_t(std::clamp(x, 0, width - 1))];
    };
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const double light = (at(x - 1, y - 1) - at(x + 1, y + 1)) * (1 + depth / 20.0);
            const double stone = 120 + grain[size_t(y) * size_t(width) + size_t(x)] * 60 + light;
            uint8_t* o = pixelAt(out, x, y);
            o[0] = clampByte(stone * 1.02);
            o[1] = clampByte(stone);
            o[2] = clampByte(stone * 0.94);
        }
    return out;
}

// Metal: brightness through a cosine of `level` periods (the sheen of polished metal), smoothed
// by smoothing/10, tinted by the kind: 1 steel, 2 gold, 3 ice.
Raster metallic(const Raster& in, int level, int smoothing, int kind)
{
    const std::vector<double> plane = lumaPlane(gaussianBlur(in, smoothing / 10.0));
    static constexpr double tints[4][3]
        = {{1, 1, 1}, {0.92, 0.95, 1.05}, {1.15, 0.9, 0.35}, {0.75, 0.95, 1.2}};
    const auto& tint = tints[std::clamp(kind, 0, 3)];
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const double v = plane[size_t(y) * size_t(in.width()) + size_t(x)] / 255;
            const double sheen = 128 - 110 * std::cos(v * pi * level * 0.5);
            uint8_t* o = pixelAt(out, x, y);
            for (int k = 0; k < 3; ++k)
                o[k] = clampByte(sheen * tint[k]);
        }
    return out;
}

// Neon tubes: the edges in the picture's own colours, brightened by `boost`, on black, with a
// glow blurred by `glow`.
Raster neon(const Raster& in, int glow, int boost)
{
    const std::vector<double> edges = edgeStrength(in);
    Raster lines = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const double e
                = std::min(1.0, edges[size_t(y) * size_t(in.width()) + size_t(x)] * boost / 2000.0);
            uint8_t* o = pixelAt(lines, x, y);
            for (int k = 0; k < 3; ++k)
                o[k] = clampByte((o[k] * 0.6 + 100) * e);
        }
    const Raster halo = gaussianBlur(lines, 1 + glow);
    Raster out = lines;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            uint8_t* o = pixelAt(out, x, y);
            const uint8_t* h = pixelAt(halo, x, y);
            for (int k = 0; k < 3; ++k)
                o[k] = clampByte(o[k] + 1.5 * h[k]);
        }
    return out;
}

// Contour lines: black where the brightness crosses a multiple of 32 between neighbours, white
// elsewhere.
Raster contour(const Raster& in)
{
    const std::vector<double> plane = lumaPlane(in);
    const int width = in.width();
    auto band = [&](int x, int y) {
        return int(plane[size_t(std::clamp(y, 0, in.height() - 1)) * size_t(width)
                       + size_t(std::clamp(x, 0, width - 1))]
            / 32);
    };
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const bool line = band(x, y) != band(x + 1, y) || band(x, y) != band(x, y + 1);
            uint8_t* o = pixelAt(out, x, y);
            o[0] = o[1] = o[2] = line ? 0 : 255;
        }
    return out;
}

// Keeps the ellipse inscribed in the picture and paints the rest white, softly over 2 pixels.
Raster ellipse(const Raster& in)
{
    Raster out = in;
    const double a = in.width() / 2.0, b = in.height() / 2.0;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const double u = (x + 0.5 - a) / a, v = (y + 0.5 - b) / b;
            const double outside
                = std::clamp((std::sqrt(u * u + v * v) - 1) * std::min(a, b) / 2 + 0.5, 0.0, 1.0);
            Colour c = mix(clampedPixel(in, x, y), {255, 255, 255, 0}, outside);
            c[3] = pixelAt(in, x, y)[3];
            store(out, x, y, c);
        }
    return out;
}

// The picture on white, over its own blurred grey shadow moved 6 pixels right and down; the
// result is 12 pixels larger each way.
Raster dropShadow(const Raster& in)
{
    constexpr int margin = 12, offset = 6;
    Raster shadow = blankOfSize(in.width() + margin, in.height() + margin, {255, 255, 255, 255});
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const double coverage = pixelAt(in, x, y)[3] / 255.0;
            store(shadow, x + offset + 2, y + offset + 2,
                {255 - 160 * coverage, 255 - 160 * coverage, 255 - 160 * coverage, 255});
        }
    Raster out = gaussianBlur(shadow, 2.5);
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const Colour c = clampedPixel(in, x, y);
            Colour under = clampedPixel(out, x + 2, y + 2);
            under = mix(under, c, c[3] / 255);
            under[3] = 255;
            store(out, x + 2, y + 2, under);
        }
    return out;
}

// Red-cyan anaglyph: the red channel comes from `shift` pixels to the right, green and blue from
// `shift` to the left.
Raster make3d(const Raster& in, int shift)
{
    shift = std::max(1, shift);
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            uint8_t* o = pixelAt(out, x, y);
            o[0] = clampByte(clampedPixel(in, x + shift, y)[0]);
            const Colour left = clampedPixel(in, x - shift, y);
            o[1] = clampByte(left[1]);
            o[2] = clampByte(left[2]);
        }
    return out;
}

// Fog: smooth noise clouds mixed toward a light grey, 20 to 80 percent by the density.
Raster fog(const Raster& in, int density, uint32_t seed)
{
    const std::vector<double> clouds
        = valueNoise(in.width(), in.height(), std::max(4.0, in.width() / 6.0), seed);
    const double strength = 0.2 + std::clamp(density, 0, 100) / 100.0 * 0.6;
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const double t
                = strength * (0.5 + clouds[size_t(y) * size_t(in.width()) + size_t(x)] / 2);
            Colour c = mix(clampedPixel(in, x, y), {225, 228, 232, 0}, t);
            c[3] = pixelAt(in, x, y)[3];
            store(out, x, y, c);
        }
    return out;
}

// Painter's canvas: a woven light-and-shade pattern whose thread is size/10 + 2 pixels wide.
Raster canvasTexture(const Raster& in, int size)
{
    const int thread = size / 10 + 2;
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const bool across = ((x / thread) + (y / thread)) % 2 == 0;
            const double phase = across ? (y % thread) : (x % thread);
            const double weave = std::sin(pi * (phase + 0.5) / thread) * 36 - 18;
            uint8_t* o = pixelAt(out, x, y);
            for (int k = 0; k < 3; ++k)
                o[k] = clampByte(o[k] + weave);
        }
    return out;
}

// Mosaic: the mean colour of each tile of size/4 + 3 pixels, with a darker joint along its top
// and left.
Raster mosaic(const Raster& in, int size)
{
    const int tile = size / 4 + 3;
    Raster out = in;
    for (int ty = 0; ty < in.height(); ty += tile)
        for (int tx = 0; tx < in.width(); tx += tile) {
            const int bottom = std::min(in.height(), ty + tile),
                      right = std::min(in.width(), tx + tile);
            double sum[3] = {0, 0, 0}, count = 0;
            for (int y = ty; y < bottom; ++y)
                for (int x = tx; x < right; ++x) {
                    const uint8_t* p = pixelAt(in, x, y);
                    for (int k = 0; k < 3; ++k)
                        sum[k] += p[k];
                    ++count;
                }
            for (int y = ty; y < bottom; ++y)
                for (int x = tx; x < right; ++x) {
                    const double joint = (y == ty || x == tx) && tile > 3 ? 0.6 : 1.0;
                    uint8_t* o = pixelAt(out, x, y);
                    for (int k = 0; k < 3; ++k)
                        o[k] = clampByte(sum[k] / count * joint);
                }
        }
    return out;
}

// Tiles: the picture cut into squares of width x height (+ 8 pixels), each moved by a random
// amount up to `offset`, the gaps left dark.
Raster tiles(const Raster& in, int width, int height, int offset, uint32_t seed)
{
    const int tileWidth = width + 8, tileHeight = height + 8;
    Raster out = in;
    changeColours(out, [](double& r, double& g, double& b) {
        r *= 0.25;
        g *= 0.25;
        b *= 0.25;
    });
    Random random(seed);
    for (int ty = 0; ty < in.height(); ty += tileHeight)
        for (int tx = 0; tx < in.width(); tx += tileWidth) {
            const int dx = random.integer(-offset, offset), dy = random.integer(-offset, offset);
            for (int y = ty; y < std::min(in.height(), ty + tileHeight); ++y)
                for (int x = tx; x < std::min(in.width(), tx + tileWidth); ++x) {
                    const int ox = x + dx, oy = y + dy;
                    if (ox < 0 || oy < 0 || ox >= in.width() || oy >= in.height())
                        continue;
                    if (x == tx || y == ty)
                        continue;
                    store(out, ox, oy, clampedPixel(in, x, y));
                }
        }
    return out;
}

// count x count small copies, every other one mirrored, so that corners meet corners.
Raster fourCorners(const Raster& in, int count)
{
    count = std::max(2, count);
    const double cellWidth = double(in.width()) / count, cellHeight = double(in.height()) / count;
    return remap(in, [&](double x, double y, double& sx, double& sy) {
        const int cx = int(x / cellWidth), cy = int(y / cellHeight);
        double u = (x - cx * cellWidth) / cellWidth, v = (y - cy * cellHeight) / cellHeight;
        if (cx % 2)
            u = 1 - u;
        if (cy % 2)
            v = 1 - v;
        sx = u * (in.width() - 1);
        sy = v * (in.height() - 1);
    });
}

// A band of the colour round the picture, width/2 pixels on each side (so the inner picture is
// `width` narrower and lower), dissolved over it at 100 - dissolve percent. White borders stay.
Raster simpleBorder(const Raster& in, Rgba colour, int width, int dissolve)
{
    const int band = std::max(1, width / 2);
    const double t = std::clamp(100 - dissolve, 0, 100) / 100.0;
    const Colour paint{double(colour.red), double(colour.green), double(colour.blue), 0};
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            if (x >= band && y >= band && x < in.width() - band && y < in.height() - band)
                continue;
            Colour c = mix(clampedPixel(in, x, y), paint, t);
            c[3] = pixelAt(in, x, y)[3];
            store(out, x, y, c);
        }
    return out;
}

// A one-pixel line of the colour round the picture, as round a button.
Raster outline(const Raster& in, Rgba colour)
{
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x)
            if (x == 0 || y == 0 || x == in.width() - 1 || y == in.height() - 1) {
                uint8_t* o = pixelAt(out, x, y);
                o[0] = colour.red;
                o[1] = colour.green;
                o[2] = colour.blue;
            }
    return out;
}

} // namespace zel::effects
