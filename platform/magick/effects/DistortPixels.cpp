// Distortions: each output pixel is looked up at a moved place in the source.
#include "magick/effects/Canvas.h"
#include "magick/effects/PixelEffects.h"

namespace zel::effects {

namespace {

struct Centre
{
    double x, y, radius;
    explicit Centre(const Raster& in)
        : x((in.width() - 1) / 2.0)
        , y((in.height() - 1) / 2.0)
        , radius(std::max(1.0, std::min(in.width(), in.height()) / 2.0))
    {
    }
};

// Turns the point round the centre by `angle` radians.
void turn(const Centre& c, double angle, double x, double y, double& sx, double& sy)
{
    const double dx = x - c.x, dy = y - c.y;
    sx = c.x + dx * std::cos(angle) - dy * std::sin(angle);
    sy = c.y + dx * std::sin(angle) + dy * std::cos(angle);
}

} // namespace

// Twirl: the angle falls from amount x pi / 25 at the centre to 0 at the radius.
Raster twirl(const Raster& in, int amount)
{
    const Centre c(in);
    const double strength = std::max(1, amount) * pi / 25;
    return remap(in, [&](double x, double y, double& sx, double& sy) {
        const double r = std::hypot(x - c.x, y - c.y) / c.radius;
        if (r >= 1)
            return;
        turn(c, strength * (1 - r) * (1 - r), x, y, sx, sy);
    });
}

// Twirl whose angle (in degrees x 4) runs from `centre` in the middle to `outer` at the corners.
Raster twirlRange(const Raster& in, double outer, double centre)
{
    const Centre c(in);
    const double corner = std::max(1.0, std::hypot(c.x, c.y));
    if (outer == 0 && centre == 0)
        centre = 1;
    return remap(in, [&](double x, double y, double& sx, double& sy) {
        const double r = std::hypot(x - c.x, y - c.y) / corner;
        turn(c, (centre + (outer - centre) * r) * 4 * pi / 180, x, y, sx, sy);
    });
}

// Sine waves: x moves by amplitude x sin(2 pi y / wavelength), and y likewise by x.
Raster waves(const Raster& in, int amplitude, int wavelength, bool alongX, bool alongY)
{
    const double a = std::max(1, amplitude);
    const double length = 4.0 * (std::max(0, wavelength) + 2);
    return remap(in, [&](double x, double y, double& sx, double& sy) {
        if (alongX)
            sx = x + a * std::sin(2 * pi * y / length);
        if (alongY)
            sy = y + a * std::sin(2 * pi * x / length);
    });
}

// Waves by blocks: the displacement is taken at the corner of each block, so squares move whole.
Raster blockWaves(const Raster& in, int amplitude, int block, int phase)
{
    const int size = std::max(4, block / 8 + 4);
    const double a = std::max(2, amplitude / 8 + 2);
    return remap(in, [&](double x, double y, double& sx, double& sy) {
        const double bx = std::floor(x / size) * size, by = std::floor(y / size) * size;
        sx = x + a * std::sin(2 * pi * (by + phase) / (size * 6));
        sy = y + a * std::sin(2 * pi * (bx + phase) / (size * 6));
    });
}

// Ripples round the centre: the radius moves by amplitude x sin(2 pi frequency r / R).
Raster circularWaves(const Raster& in, int amplitude, int frequency)
{
    const Centre c(in);
    const double a = std::max(1, amplitude) / 4.0 + 1;
    const double f = std::max(1, frequency);
    return remap(in, [&](double x, double y, double& sx, double& sy) {
        const double dx = x - c.x, dy = y - c.y;
        const double r = std::hypot(dx, dy);
        if (r < 1e-9)
            return;
        const double moved = r + a * std::sin(2 * pi * f * r / c.radius);
        sx = c.x + dx * moved / r;
        sy = c.y + dy * moved / r;
    });
}

// Ripples that fade toward the edge and catch the light on their slopes.
Raster circularWavesShaded(const Raster& in, int amplitude, int frequency)
{
    const Centre c(in);
    const double a = std::max(1, amplitude) / 4.0 + 1;
    const double f = std::max(1, frequency);
    const double corner = std::max(1.0, std::hypot(c.x, c.y));
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const double dx = x - c.x, dy = y - c.y;
            const double r = std::hypot(dx, dy);
            const double fade = 1 - r / corner;
            const double phase = 2 * pi * f * r / c.radius;
            const double moved = r + a * fade * std::sin(phase);
            const double scale = r < 1e-9 ? 1 : moved / r;
            Colour colour = sampleBilinear(in, c.x + dx * scale, c.y + dy * scale);
            const double light = 40 * fade * std::cos(phase);
            for (size_t k = 0; k < 3; ++k)
                colour[k] += light;
            colour[3] = sampleAt(in, x, y, 3);
            store(out, x, y, colour);
        }
    return out;
}

// Circle transforms within the inscribed circle, `strength` percent: 0 pinch (drawn in),
// 1 punch (pushed out), 2 twist, 3 tube (a vertical cylinder), 4 whirlpool (a twist that
// rises toward the centre in rings); `phase` turns the rings.
Raster circleTransform(const Raster& in, int kind, int phase, double strength)
{
    const Centre c(in);
    const double s = std::clamp(strength, 0.0, 100.0) / 100;
    return remap(in, [&](double x, double y, double& sx, double& sy) {
        const double dx = x - c.x, dy = y - c.y;
        const double r = std::hypot(dx, dy) / c.radius;
        if (r >= 1 || r < 1e-9)
            return;
        switch (kind) {
        case 0: { // pinch: the middle shows what lies further out
            const double scale = std::pow(r, -0.5 * s) * (0.7 + 0.3 * r);
            sx = c.x + dx * std::min(scale, 1.0 / r);
            sy = c.y + dy * std::min(scale, 1.0 / r);
            break;
        }
        case 1: { // punch: the middle is magnified
            const double scale = std::pow(r, 0.8 * s);
            sx = c.x + dx * scale;
            sy = c.y + dy * scale;
            break;
        }
        case 2: // twist
            turn(c, s * pi * (1 - r), x, y, sx, sy);
            break;
        case 3: { // tube: columns squeezed toward the sides as on a cylinder
            const double u = std::clamp(dx / c.radius, -1.0, 1.0);
            sx = c.x + std::asin(u) / (pi / 2) * c.radius;
            break;
        }
        default: // whirlpool
            turn(c, s * 2 * pi * (1 - r) * (1 - r) + 0.3 * std::sin(r * 6 * pi + phase), x, y, sx,
                sy);
            break;
        }
    });
}

// Caricature: the upper middle (a face) swells while the lower part narrows.
Raster caricature(const Raster& in)
{
    const double cx = (in.width() - 1) / 2.0, cy = in.height() * 0.38;
    const double radius = std::max(1.0, std::min(in.width(), in.height()) * 0.45);
    return remap(in, [&](double x, double y, double& sx, double& sy) {
        const double dx = x - cx, dy = y - cy;
        const double r = std::hypot(dx, dy) / radius;
        double scale = r < 1 ? 0.6 + 0.4 * r : 1.0;
        sx = cx + dx * scale;
        sy = cy + dy * scale;
        const double below = std::max(0.0, (y - cy) / std::max(1.0, in.height() - cy));
        sx = cx + (sx - cx) * (1 + 0.3 * below);
    });
}

// A horizontal cylinder: columns follow asin, amount percent of the full bend.
Raster cylinder(const Raster& in, double amount)
{
    const double cx = (in.width() - 1) / 2.0;
    const double half = std::max(1.0, in.width() / 2.0);
    const double t = std::clamp(amount, 10.0, 100.0) / 100;
    return remap(in, [&](double x, double, double& sx, double&) {
        const double u = std::clamp((x - cx) / half, -1.0, 1.0);
        sx = cx + ((1 - t) * u + t * std::asin(u) / (pi / 2)) * half;
    });
}

// Fish-eye: an equisolid lens over the inscribed circle, r_source = R sin(r pi / 2R).
Raster fishEye(const Raster& in)
{
    const Centre c(in);
    return remap(in, [&](double x, double y, double& sx, double& sy) {
        const double dx = x - c.x, dy = y - c.y;
        const double r = std::hypot(dx, dy) / c.radius;
        if (r >= 1 || r < 1e-9)
            return;
        const double source = std::sin(r * pi / 2) * r;
        sx = c.x + dx / r * source;
        sy = c.y + dy / r * source;
    });
}

// Barrel distortion r_source = r (1 - k + k r^2) with k = amount / 100 (at least 0.1).
Raster barrel(const Raster& in, double amount)
{
    const Centre c(in);
    const double corner = std::max(1.0, std::hypot(c.x, c.y));
    const double k = std::clamp(amount, 10.0, 100.0) / 100;
    return remap(in, [&](double x, double y, double& sx, double& sy) {
        const double dx = x - c.x, dy = y - c.y;
        const double r = std::hypot(dx, dy) / corner;
        const double scale = 1 - k + k * r * r;
        sx = c.x + dx * scale;
        sy = c.y + dy * scale;
    });
}

// Rectangular to polar: the angle round the centre picks the source column, the distance the
// row (direction 1 goes the other way, polar to rectangular).
Raster polarCoordinates(const Raster& in, int direction)
{
    const double cx = (in.width() - 1) / 2.0, cy = (in.height() - 1) / 2.0;
    const double radius = std::max(1.0, std::hypot(cx, cy));
    return remap(in, [&](double x, double y, double& sx, double& sy) {
        if (direction == 0) {
            const double angle = std::atan2(x - cx, cy - y) + pi;
            sx = angle / (2 * pi) * (in.width() - 1);
            sy = std::hypot(x - cx, y - cy) / radius * (in.height() - 1);
        } else {
            const double angle = x / std::max(1, in.width() - 1) * 2 * pi - pi;
            const double r = y / std::max(1, in.height() - 1) * radius;
            sx = cx + r * std::sin(angle);
            sy = cy - r * std::cos(angle);
        }
    });
}

// Rain drops: `count` x area / 20000 round lenses (at least 3) of radius size/4 + 3 at random
// places; each magnifies what lies under it and has a highlight, `strength` its refraction.
Raster rainDrops(const Raster& in, int size, int count, int strength, uint32_t seed)
{
    Raster out = in;
    Random random(seed);
    const double area = double(in.width()) * in.height();
    const int drops = std::max(3, int(count * area / 20000));
    const double refraction = 0.3 + std::clamp(strength, 0, 100) / 150.0;
    for (int i = 0; i < drops; ++i) {
        const double radius = random.uniform(0.5, 1.0) * (size / 4.0 + 3);
        const double cx = random.uniform(0, in.width()), cy = random.uniform(0, in.height());
        for (int y = std::max(0, int(cy - radius)); y < std::min(in.height(), int(cy + radius + 1));
             ++y)
            for (int x = std::max(0, int(cx - radius));
                 x < std::min(in.width(), int(cx + radius + 1)); ++x) {
                const double dx = x - cx, dy = y - cy;
                const double r = std::hypot(dx, dy) / radius;
                if (r >= 1)
                    continue;
                const double scale = 1 - refraction * std::sqrt(1 - r * r);
                Colour c = sampleBilinear(in, cx + dx * scale, cy + dy * scale);
                const double shine
                    = std::max(0.0, 1 - std::hypot(dx / radius + 0.4, dy / radius + 0.4) * 2.5);
                for (size_t k = 0; k < 3; ++k)
                    c[k] = c[k] * (0.85 + 0.15 * r) + 200 * shine;
                c[3] = sampleAt(in, x, y, 3);
                store(out, x, y, c);
            }
    }
    return out;
}

// Frosted glass: every pixel taken from a place moved by smooth noise, up to amount/2 + 2
// pixels, and lightened a little.
Raster frostGlass(const Raster& in, int amount, uint32_t seed)
{
    const double reach = amount / 2.0 + 2;
    const std::vector<double> u = valueNoise(in.width(), in.height(), 1.5, seed);
    const std::vector<double> v = valueNoise(in.width(), in.height(), 1.5, seed + 1);
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const size_t i = size_t(y) * size_t(in.width()) + size_t(x);
            Colour c
                = sampleBilinear(in, x + (u[i] - 0.5) * 2 * reach, y + (v[i] - 0.5) * 2 * reach);
            c = mix(c, {255, 255, 255, 0}, 0.12);
            c[3] = sampleAt(in, x, y, 3);
            store(out, x, y, c);
        }
    return out;
}

// Melting: each column sags down by a random amount that grows toward the bottom, and drips.
Raster melt(const Raster& in, uint32_t seed)
{
    const std::vector<double> drips = valueNoise(in.width(), 1, 3, seed);
    const double depth = std::max(2.0, in.height() / 6.0);
    return remap(in, [&](double x, double y, double& sx, double& sy) {
        const double sag = drips[size_t(x)] * depth * (y / std::max(1, in.height() - 1) + 0.3);
        sy = y - sag;
        sx = x + std::sin(y / 7.0) * 1.5;
    });
}

// Shuffle: horizontal strips 2 + 100 / (frequency + 1) pixels high, each moved sideways by a
// random amount up to amplitude/2 + 1.
Raster shuffleStrips(const Raster& in, int amplitude, int frequency, uint32_t seed)
{
    const int strip = 2 + 100 / (std::max(0, frequency) + 1);
    const int reach = amplitude / 2 + 1;
    std::vector<int> moves(size_t(in.height() / strip + 1));
    Random random(seed);
    for (int& move : moves)
        move = random.integer(-reach, reach);
    return remap(in,
        [&](double x, double y, double& sx, double&) { sx = x + moves[size_t(int(y) / strip)]; });
}

// Jitter: pixels swap places with a random partner up to `range` away; every colour survives.
Raster jitter(const Raster& in, int range, uint32_t seed)
{
    range = std::max(1, range);
    Raster out = in;
    Random random(seed);
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const int ox = std::clamp(x + random.integer(-range, range), 0, in.width() - 1);
            const int oy = std::clamp(y + random.integer(-range, range), 0, in.height() - 1);
            const Colour a = clampedPixel(out, x, y);
            store(out, x, y, clampedPixel(out, ox, oy));
            store(out, ox, oy, a);
        }
    return out;
}

} // namespace zel::effects
