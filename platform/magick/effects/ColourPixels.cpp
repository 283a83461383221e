// Colour effects: every one changes red, green and blue and leaves alpha alone.
#include "magick/effects/Canvas.h"
#include "magick/effects/PixelEffects.h"

namespace zel::effects {

namespace {

void toHsl(double red, double green, double blue, double& hue, double& saturation, double& light)
{
    const double r = red / 255, g = green / 255, b = blue / 255;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    light = (high + low) / 2;
    const double delta = high - low;
    if (delta < 1e-9) {
        hue = 0;
        saturation = 0;
        return;
    }
    saturation = light > 0.5 ? delta / (2 - high - low) : delta / (high + low);
    if (high == r)
        hue = (g - b) / delta + (g < b ? 6 : 0);
    else if (high == g)
        hue = (b - r) / delta + 2;
    else
        hue = (r - g) / delta + 4;
    hue /= 6;
}

double hueToChannel(double p, double q, double t)
{
    t -= std::floor(t);
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

void fromHsl(double hue, double saturation, double light, double& red, double& green, double& blue)
{
    if (saturation <= 0) {
        red = green = blue = light * 255;
        return;
    }
    const double q
        = light < 0.5 ? light * (1 + saturation) : light + saturation - light * saturation;
    const double p = 2 * light - q;
    red = hueToChannel(p, q, hue + 1.0 / 3) * 255;
    green = hueToChannel(p, q, hue) * 255;
    blue = hueToChannel(p, q, hue - 1.0 / 3) * 255;
}

} // namespace

// Adds to each channel a random amount up to `amount` (a negative amount darkens).
Raster colorRandomize(const Raster& in, int amount, uint32_t seed)
{
    Raster out = in;
    Random random(seed);
    const double reach = std::max(1, std::abs(amount));
    const double sign = amount < 0 ? -1.0 : 1.0;
    changeColours(out, [&](double& r, double& g, double& b) {
        r += sign * random.uniform(0, reach);
        g += sign * random.uniform(0, reach);
        b += sign * random.uniform(0, reach);
    });
    return out;
}

// Scales each channel's distance from mid-grey by 1 + value / 50, channel by channel.
Raster channelContrast(const Raster& in, double red, double green, double blue)
{
    Raster out = in;
    changeColours(out, [&](double& r, double& g, double& b) {
        r = 128 + (r - 128) * (1 + red / 50);
        g = 128 + (g - 128) * (1 + green / 50);
        b = 128 + (b - 128) * (1 + blue / 50);
    });
    return out;
}

// Moves each colour toward its brightness by amount percent (0 keeps colour, 100 is grey).
Raster grayScale(const Raster& in, int amount)
{
    Raster out = in;
    const double t = std::clamp(amount, 0, 100) / 100.0;
    changeColours(out, [&](double& r, double& g, double& b) {
        const double y = luma(r, g, b);
        r += (y - r) * t;
        g += (y - g) * t;
        b += (y - b) * t;
    });
    return out;
}

// Turns the hue round by amount x 3.6 degrees, keeping saturation and lightness.
Raster hueRotate(const Raster& in, int amount)
{
    Raster out = in;
    changeColours(out, [&](double& r, double& g, double& b) {
        double h, s, l;
        toHsl(r, g, b, h, s, l);
        fromHsl(h + amount / 100.0, s, l, r, g, b);
    });
    return out;
}

// Brightens the mid-tones by a gamma of 1 + amount / 50, leaving black and white in place.
Raster mediumTones(const Raster& in, int amount)
{
    Raster out = in;
    const double exponent = 1.0 / (1.0 + amount / 50.0);
    changeColours(out, [&](double& r, double& g, double& b) {
        r = 255 * std::pow(r / 255, exponent);
        g = 255 * std::pow(g / 255, exponent);
        b = 255 * std::pow(b / 255, exponent);
    });
    return out;
}

// Inverts every channel above the threshold 255 - amount x 2.55 (a solarize that grows with
// the amount; 100 inverts everything).
Raster invertBy(const Raster& in, int amount)
{
    Raster out = in;
    const double threshold = 255 - std::clamp(amount, 0, 100) * 255 / 100.0;
    changeColours(out, [&](double& r, double& g, double& b) {
        for (double* c : {&r, &g, &b})
            if (*c >= threshold)
                *c = 255 - *c;
    });
    return out;
}

// Each channel becomes 0 or 255: the eight corner colours of the colour cube.
Raster reduceTo8Colours(const Raster& in)
{
    Raster out = in;
    changeColours(out, [](double& r, double& g, double& b) {
        r = r < 128 ? 0 : 255;
        g = g < 128 ? 0 : 255;
        b = b < 128 ? 0 : 255;
    });
    return out;
}

// Each channel goes to the nearest of 0, 51, 102, 153, 204, 255: the 216 web colours.
Raster webColours(const Raster& in)
{
    Raster out = in;
    changeColours(out, [](double& r, double& g, double& b) {
        r = std::round(r / 51) * 51;
        g = std::round(g / 51) * 51;
        b = std::round(b / 51) * 51;
    });
    return out;
}

// The sepia tone matrix, mixed in by amount percent (0 keeps the picture).
Raster sepia(const Raster& in, int amount)
{
    Raster out = in;
    const double t = std::clamp(amount, 0, 100) / 100.0;
    changeColours(out, [&](double& r, double& g, double& b) {
        const double sr = 0.393 * r + 0.769 * g + 0.189 * b;
        const double sg = 0.349 * r + 0.686 * g + 0.168 * b;
        const double sb = 0.272 * r + 0.534 * g + 0.131 * b;
        r += (sr - r) * t;
        g += (sg - g) * t;
        b += (sb - b) * t;
    });
    return out;
}

// Adds amount to every channel modulo 256, so colours wrap round.
Raster shiftColours(const Raster& in, int amount)
{
    Raster out = in;
    changeColours(out, [&](double& r, double& g, double& b) {
        r = std::fmod(r + amount, 256.0);
        g = std::fmod(g + amount * 2, 256.0);
        b = std::fmod(b + amount * 3, 256.0);
    });
    return out;
}

// Output red, green and blue are the input channels with these indices (0 red, 1 green, 2 blue).
Raster swapChannels(const Raster& in, int first, int second, int third)
{
    Raster out = in;
    changeColours(out, [&](double& r, double& g, double& b) {
        const double source[3] = {r, g, b};
        r = source[first];
        g = source[second];
        b = source[third];
    });
    return out;
}

// Gives every pixel the hue hue/255 and saturation saturation/255, keeping its lightness.
Raster colorizeHsl(const Raster& in, int hue, int saturation)
{
    Raster out = in;
    changeColours(out, [&](double& r, double& g, double& b) {
        double h, s, l;
        toHsl(r, g, b, h, s, l);
        fromHsl(hue / 255.0, saturation / 255.0, l, r, g, b);
    });
    return out;
}

// Maps brightness onto a blue-cyan-yellow-red scale; `spread` repeats the scale.
Raster pseudoColours(const Raster& in, double spread)
{
    Raster out = in;
    changeColours(out, [&](double& r, double& g, double& b) {
        const double v = std::fmod(luma(r, g, b) / 255 * spread, 1.0000001);
        r = 255 * std::clamp(1.5 - std::abs(4 * v - 3), 0.0, 1.0);
        g = 255 * std::clamp(1.5 - std::abs(4 * v - 2), 0.0, 1.0);
        b = 255 * std::clamp(1.5 - std::abs(4 * v - 1), 0.0, 1.0);
    });
    return out;
}

// Pixels darker than 122 of 255 take the dark colour, the others the light one, in one pass.
Raster twoTone(const Raster& in, Rgba dark, Rgba light)
{
    Raster out = in;
    changeColours(out, [&](double& r, double& g, double& b) {
        const Rgba& c = luma(r, g, b) <= 122 ? dark : light;
        r = c.red;
        g = c.green;
        b = c.blue;
    });
    return out;
}

// Keeps one channel (0 red, 1 green, 2 blue) and sets the other two to 0.
Raster keepChannel(const Raster& in, int channel)
{
    Raster out = in;
    changeColours(out, [&](double& r, double& g, double& b) {
        if (channel != 0)
            r = 0;
        if (channel != 1)
            g = 0;
        if (channel != 2)
            b = 0;
    });
    return out;
}

// Lays the colour over the picture; mix 0 covers it wholly, 255 shows the picture unchanged.
Raster colouredFilter(const Raster& in, Rgba colour, int mix)
{
    Raster out = in;
    const double keep = std::clamp(mix, 0, 255) / 255.0;
    changeColours(out, [&](double& r, double& g, double& b) {
        r = colour.red + (r - colour.red) * keep;
        g = colour.green + (g - colour.green) * keep;
        b = colour.blue + (b - colour.blue) * keep;
    });
    return out;
}

// Duotone: brightness runs from black through the colour to white, mixed in by amount/255.
Raster tone(const Raster& in, Rgba colour, int amount)
{
    Raster out = in;
    const double t = std::clamp(amount, 0, 255) / 255.0;
    changeColours(out, [&](double& r, double& g, double& b) {
        const double y = luma(r, g, b) / 255;
        auto ramp = [&](double c) { return y < 0.5 ? c * 2 * y : c + (255 - c) * (2 * y - 1); };
        r += (ramp(colour.red) - r) * t;
        g += (ramp(colour.green) - g) * t;
        b += (ramp(colour.blue) - b) * t;
    });
    return out;
}

// Lights the picture with a coloured lamp: each channel times the light's, by amount percent,
// plus a tenth of the light as ambient glow.
Raster ambientLight(const Raster& in, Rgba light, int amount)
{
    Raster out = in;
    const double t = std::clamp(amount, 0, 100) / 100.0;
    changeColours(out, [&](double& r, double& g, double& b) {
        auto lit = [&](double c, double l) { return c * l / 255 + l * 0.1; };
        r += (lit(r, light.red) - r) * (0.3 + 0.7 * t);
        g += (lit(g, light.green) - g) * (0.3 + 0.7 * t);
        b += (lit(b, light.blue) - b) * (0.3 + 0.7 * t);
    });
    return out;
}

// Raises colour saturation by amount / 25 (0 is grey, 25 keeps, 100 is four-fold).
Raster saturation(const Raster& in, int amount)
{
    Raster out = in;
    const double factor = amount / 25.0;
    changeColours(out, [&](double& r, double& g, double& b) {
        const double y = luma(r, g, b);
        r = y + (r - y) * factor;
        g = y + (g - y) * factor;
        b = y + (b - y) * factor;
    });
    return out;
}

// Adds amount percent of the way to white.
Raster brightness(const Raster& in, int amount)
{
    Raster out = in;
    const double t = std::clamp(amount, 0, 100) / 100.0;
    changeColours(out, [&](double& r, double& g, double& b) {
        r += (255 - r) * t;
        g += (255 - g) * t;
        b += (255 - b) * t;
    });
    return out;
}

// Per channel in the mask (bit 0 red, 1 green, 2 blue): clips `cut` of the pixels at each end
// and stretches the rest over 0 to 255.
Raster stretchHistogram(const Raster& in, int channels, double cut)
{
    Raster out = in;
    const size_t total = size_t(in.width()) * size_t(in.height());
    for (int c = 0; c < 3; ++c) {
        if (!(channels & (1 << c)))
            continue;
        std::array<size_t, 256> histogram{};
        for (int y = 0; y < in.height(); ++y)
            for (int x = 0; x < in.width(); ++x)
                ++histogram[size_t(std::lround(sampleAt(in, x, y, c)))];
        const size_t clip = size_t(double(total) * std::clamp(cut, 0.0, 0.49));
        int low = 0, high = 255;
        for (size_t seen = 0; low < 255 && seen + histogram[size_t(low)] <= clip; ++low)
            seen += histogram[size_t(low)];
        for (size_t seen = 0; high > 0 && seen + histogram[size_t(high)] <= clip; --high)
            seen += histogram[size_t(high)];
        if (high <= low)
            continue;
        for (int y = 0; y < in.height(); ++y)
            for (int x = 0; x < in.width(); ++x)
                setSample(out, x, y, c, (sampleAt(out, x, y, c) - low) * 255.0 / (high - low));
    }
    return out;
}

} // namespace zel::effects
