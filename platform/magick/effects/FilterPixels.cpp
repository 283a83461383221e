// Blurs, sharpening and neighbourhood filters. Large radii go through running sums or sliding
// histograms, so their cost does not grow with the square of the radius.
#include "magick/Image.h"
#include "magick/effects/Canvas.h"
#include "magick/effects/PixelEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace zel::effects {

namespace {

double colourDistance(const uint8_t* a, const uint8_t* b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// One selective pass: the mean of the neighbours along a line whose colour lies within
// `threshold` (sum of channel differences) of the centre.
Raster selectivePass(const Raster& in, int radius, double threshold, bool horizontal)
{
    Raster out = in;
    for (int y = 0; y < in.height(); ++y) {
        if (!magick::proceed(y, in.height()))
            break;
        for (int x = 0; x < in.width(); ++x) {
            const uint8_t* centre = pixelAt(in, x, y);
            double sum[3] = {0, 0, 0};
            double count = 0;
            for (int i = -radius; i <= radius; ++i) {
                const int sx = horizontal ? std::clamp(x + i, 0, in.width() - 1) : x;
                const int sy = horizontal ? y : std::clamp(y + i, 0, in.height() - 1);
                const uint8_t* p = pixelAt(in, sx, sy);
                if (colourDistance(p, centre) > threshold)
                    continue;
                for (int c = 0; c < 3; ++c)
                    sum[c] += p[c];
                ++count;
            }
            uint8_t* o = pixelAt(out, x, y);
            for (int c = 0; c < 3; ++c)
                o[c] = clampByte(sum[c] / count);
        }
    }
    return out;
}

// Sliding-window extreme along rows or columns (max when `largest`), using a running scan.
Raster extremePass(const Raster& in, int radius, bool largest, bool horizontal)
{
    Raster out = in;
    const int lines = horizontal ? in.height() : in.width();
    const int length = horizontal ? in.width() : in.height();
    std::vector<uint8_t> values(static_cast<size_t>(length));
    for (int line = 0; line < lines; ++line)
        for (int c = 0; c < 3; ++c) {
            for (int i = 0; i < length; ++i)
                values[size_t(i)] = (horizontal ? pixelAt(in, i, line) : pixelAt(in, line, i))[c];
            for (int i = 0; i < length; ++i) {
                uint8_t best = values[size_t(i)];
                for (int j = std::max(0, i - radius); j <= std::min(length - 1, i + radius); ++j)
                    best = largest ? std::max(best, values[size_t(j)])
                                   : std::min(best, values[size_t(j)]);
                (horizontal ? pixelAt(out, i, line) : pixelAt(out, line, i))[c] = best;
            }
        }
    return out;
}

} // namespace

// Surface blur: a box of the radius that averages only neighbours within the sensitivity of the
// centre (selective), or all of them; done as a row pass and a column pass.
Raster surfaceBlur(const Raster& in, int radius, int sensitivity, bool selective)
{
    radius = std::max(1, radius / 4);
    if (!selective)
        return boxBlur(in, radius);
    const double threshold = 3.0 * std::max(1, sensitivity);
    return selectivePass(selectivePass(in, radius, threshold, true), radius, threshold, false);
}

// Blur that grows from the sharp centre to the edges, like a lens focused on the middle.
Raster farBlur(const Raster& in, int amount)
{
    const Raster blurred = gaussianBlur(in, 1 + amount / 8.0);
    Raster out = in;
    const double cx = (in.width() - 1) / 2.0, cy = (in.height() - 1) / 2.0;
    const double reach = std::max(1.0, std::hypot(cx, cy));
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const double t = std::min(1.0, std::hypot(x - cx, y - cy) / reach * 1.5);
            Colour c = mix(clampedPixel(in, x, y), clampedPixel(blurred, x, y), t * t);
            c[3] = sampleAt(in, x, y, 3);
            store(out, x, y, c);
        }
    return out;
}

// Mean along a line of `distance` pixels each side in the direction `angle` (radians).
Raster motionBlur(const Raster& in, double angle, int distance)
{
    distance = std::max(1, distance);
    Raster out = in;
    const double dx = std::cos(angle), dy = std::sin(angle);
    for (int y = 0; y < in.height(); ++y) {
        if (!magick::proceed(y, in.height()))
            break;
        for (int x = 0; x < in.width(); ++x) {
            Colour sum{};
            for (int i = -distance; i <= distance; ++i) {
                const Colour c = sampleBilinear(in, x + dx * i, y + dy * i);
                for (int k = 0; k < 3; ++k)
                    sum[size_t(k)] += c[size_t(k)];
            }
            Colour mean = colourAt(in, x, y);
            for (size_t k = 0; k < 3; ++k)
                mean[k] = sum[k] / (2 * distance + 1);
            store(out, x, y, mean);
        }
    }
    return out;
}

// Bilateral blur over 5 x 5: neighbours weigh by distance and by colour likeness, so edges of
// more than about `threshold` stay sharp.
Raster smartBlur(const Raster& in, int threshold)
{
    Raster out = in;
    const double range = std::max(1, threshold) * 2.0;
    for (int y = 0; y < in.height(); ++y) {
        if (!magick::proceed(y, in.height()))
            break;
        for (int x = 0; x < in.width(); ++x) {
            const uint8_t* centre = pixelAt(in, x, y);
            double sum[3] = {0, 0, 0}, weights = 0;
            for (int j = -2; j <= 2; ++j)
                for (int i = -2; i <= 2; ++i) {
                    const uint8_t* p = pixelAt(in, std::clamp(x + i, 0, in.width() - 1),
                        std::clamp(y + j, 0, in.height() - 1));
                    const double d = colourDistance(p, centre);
                    const double w = std::exp(-(i * i + j * j) / 8.0 - d * d / (2 * range * range));
                    for (int c = 0; c < 3; ++c)
                        sum[c] += w * p[c];
                    weights += w;
                }
            uint8_t* o = pixelAt(out, x, y);
            for (int c = 0; c < 3; ++c)
                o[c] = clampByte(sum[c] / weights);
        }
    }
    return out;
}

// Each colour sample of `in` combined with the same sample of its blurred copy; alpha is kept.
template <class Combine> Raster withBlurred(const Raster& in, double sigma, Combine combine)
{
    const Raster blurred = gaussianBlur(in, sigma);
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            Colour a = colourAt(in, x, y);
            const Colour b = colourAt(blurred, x, y);
            for (size_t c = 0; c < 3; ++c)
                a[c] = combine(a[c], b[c]);
            store(out, x, y, a);
        }
    return out;
}

// Soft focus: the picture screened with a blurred copy of itself, half and half.
Raster softenBlur(const Raster& in)
{
    return withBlurred(in, 3, [](double sharp, double blurred) {
        const double screen = 255 - (255 - sharp) * (255 - blurred) / 255.0;
        return (blurred + screen) / 2;
    });
}

// out = in + depth x (in - Gaussian(in, radius)).
Raster unsharpMask(const Raster& in, int radius, double depth)
{
    const double weight = std::max(0.5, depth);
    return withBlurred(in, std::max(1, radius),
        [weight](double sharp, double blurred) { return sharp + weight * (sharp - blurred); });
}

// Mean of samples on the line from each pixel toward the centre, `amount` percent of the way.
Raster zoomBlur(const Raster& in, int amount)
{
    Raster out = in;
    const double cx = (in.width() - 1) / 2.0, cy = (in.height() - 1) / 2.0;
    const double reach = std::clamp(amount, 1, 100) / 300.0;
    constexpr int steps = 16;
    for (int y = 0; y < in.height(); ++y) {
        if (!magick::proceed(y, in.height()))
            break;
        for (int x = 0; x < in.width(); ++x) {
            Colour sum{};
            for (int i = 0; i < steps; ++i) {
                const double t = 1 - reach * i / (steps - 1);
                const Colour c = sampleBilinear(in, cx + (x - cx) * t, cy + (y - cy) * t);
                for (int k = 0; k < 3; ++k)
                    sum[size_t(k)] += c[size_t(k)];
            }
            Colour mean = colourAt(in, x, y);
            for (size_t k = 0; k < 3; ++k)
                mean[k] = sum[k] / steps;
            store(out, x, y, mean);
        }
    }
    return out;
}

// Pixels whose Sobel edge strength passes the threshold take the border colour, the others the
// background; when both colours are the same the borders take its complement.
Raster detectBorders(const Raster& in, int threshold, Rgba background, Rgba border)
{
    if (background.red == border.red && background.green == border.green
        && background.blue == border.blue)
        border = Rgba{uint8_t(255 - background.red), uint8_t(255 - background.green),
            uint8_t(255 - background.blue), 255};
    const std::vector<double> strength = edgeStrength(in);
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const Rgba& c = strength[size_t(y) * size_t(in.width()) + size_t(x)] > threshold * 4
                ? border
                : background;
            uint8_t* o = pixelAt(out, x, y);
            o[0] = c.red;
            o[1] = c.green;
            o[2] = c.blue;
        }
    return out;
}

// Kuwahara filter: each pixel takes the mean of the least varied of its four corner squares of
// side brush/10 + 2, after a smoothing blur of smoothing/20.
Raster kuwahara(const Raster& in, int brush, int smoothing)
{
    const Raster source = gaussianBlur(in, smoothing / 20.0);
    const int r = std::max(2, brush / 10 + 2);
    Raster out = in;
    for (int y = 0; y < in.height(); ++y) {
        if (!magick::proceed(y, in.height()))
            break;
        for (int x = 0; x < in.width(); ++x) {
            double bestVariance = 1e300;
            double best[3] = {0, 0, 0};
            for (int q = 0; q < 4; ++q) {
                const int x0 = q & 1 ? x : x - r;
                const int y0 = q & 2 ? y : y - r;
                double sum[3] = {0, 0, 0}, squares = 0, count = 0;
                for (int j = y0; j <= y0 + r; j += 2)
                    for (int i = x0; i <= x0 + r; i += 2) {
                        const Colour c = clampedPixel(source, i, j);
                        for (int k = 0; k < 3; ++k)
                            sum[k] += c[size_t(k)];
                        const double l = luma(c[0], c[1], c[2]);
                        squares += l * l;
                        ++count;
                    }
                const double meanLuma = luma(sum[0], sum[1], sum[2]) / count;
                const double variance = squares / count - meanLuma * meanLuma;
                if (variance < bestVariance) {
                    bestVariance = variance;
                    for (int k = 0; k < 3; ++k)
                        best[k] = sum[k] / count;
                }
            }
            uint8_t* o = pixelAt(out, x, y);
            for (int k = 0; k < 3; ++k)
                o[k] = clampByte(best[k]);
        }
    }
    return out;
}

// Laplacian sharpening: out = in + strength x (4 centre - the four neighbours).
Raster sharpening(const Raster& in, double strength)
{
    strength = std::max(strength, 0.2);
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const Colour c = clampedPixel(in, x, y);
            const Colour n = clampedPixel(in, x, y - 1), s = clampedPixel(in, x, y + 1);
            const Colour w = clampedPixel(in, x - 1, y), e = clampedPixel(in, x + 1, y);
            Colour sharp = c;
            for (size_t k = 0; k < 3; ++k)
                sharp[k] = c[k] + strength * (4 * c[k] - n[k] - s[k] - w[k] - e[k]);
            store(out, x, y, sharp);
        }
    return out;
}

// Smooths only where the picture has edges, the blur growing with the amount: jagged steps melt
// while flat areas keep their grain.
Raster antiAlias(const Raster& in, int amount)
{
    const Raster blurred = gaussianBlur(in, 1 + amount / 25.0);
    const std::vector<double> strength = edgeStrength(in);
    Raster out = in;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            const double t
                = std::min(1.0, strength[size_t(y) * size_t(in.width()) + size_t(x)] / 200.0);
            Colour c = mix(clampedPixel(in, x, y), clampedPixel(blurred, x, y), t);
            c[3] = pixelAt(in, x, y)[3];
            store(out, x, y, c);
        }
    return out;
}

// Greatest value of each channel in a square of the radius (as a row and a column pass).
Raster dilate(const Raster& in, int radius)
{
    radius = std::max(1, radius);
    return extremePass(extremePass(in, radius, true, true), radius, true, false);
}

// Least value of each channel in a square of the radius.
Raster erode(const Raster& in, int radius)
{
    radius = std::max(1, radius);
    return extremePass(extremePass(in, radius, false, true), radius, false, false);
}

namespace {

// The values of one channel in a square window, counted singly and in bands, so that a median
// or a neighbouring value is found in a few dozen steps (8 bits) or a few hundred (16 bits).
template <int Bits> class WindowHistogram
{
public:
    static constexpr int values = 1 << Bits;
    static constexpr int bandWidth = 1 << (Bits / 2);

    void add(int value, int change)
    {
        counts_[size_t(value)] += change;
        bands_[size_t(value / bandWidth)] += change;
    }
    // The smallest value with more than half of the window at or below it.
    int median(int window) const
    {
        int seen = 0, band = 0;
        while (seen + bands_[size_t(band)] <= window / 2)
            seen += bands_[size_t(band++)];
        int value = band * bandWidth;
        while (seen + counts_[size_t(value)] <= window / 2)
            seen += counts_[size_t(value++)];
        return value;
    }
    // The nearest value present above `value`, or -1.
    int above(int value) const
    {
        for (int v = value + 1; v < values && v % bandWidth != 0; ++v)
            if (counts_[size_t(v)] != 0)
                return v;
        int band = value / bandWidth + 1;
        while (band < values / bandWidth && bands_[size_t(band)] == 0)
            ++band;
        if (band == values / bandWidth)
            return -1;
        int v = band * bandWidth;
        while (counts_[size_t(v)] == 0)
            ++v;
        return v;
    }
    // The nearest value present below `value`, or -1.
    int below(int value) const
    {
        for (int v = value - 1; v >= 0 && v % bandWidth != bandWidth - 1; --v)
            if (counts_[size_t(v)] != 0)
                return v;
        int band = value / bandWidth - 1;
        while (band >= 0 && bands_[size_t(band)] == 0)
            --band;
        if (band < 0)
            return -1;
        int v = band * bandWidth + bandWidth - 1;
        while (counts_[size_t(v)] == 0)
            --v;
        return v;
    }

private:
    std::vector<int> counts_ = std::vector<int>(size_t(values));
    std::vector<int> bands_ = std::vector<int>(size_t(values / bandWidth));
};

// Walks a window of `side` x `side` pixels along every row with a histogram of each colour
// channel, and lets `choose` pick the new value from the histogram; alpha stays. As ImageMagick's
// statistics, the window reaches side / 2 pixels back and the rest forward, and edges are
// repeated.
template <class Sample, int Bits, class Choose>
Raster slidingWindow(const Raster& in, int side, Choose choose)
{
    side = std::max(1, side);
    Raster out = in;
    const int width = in.width(), height = in.height();
    const int back = side / 2;
    const int window = side * side;
    std::vector<const Sample*> rows(static_cast<size_t>(side));
    std::array<WindowHistogram<Bits>, 3> histograms;
    for (int y = 0; y < height; ++y) {
        if (!magick::proceed(y, height))
            break;
        for (int j = 0; j < side; ++j)
            rows[size_t(j)] = reinterpret_cast<const Sample*>(
                in.row(std::clamp(y + j - back, 0, height - 1)).data());
        auto column = [&](int x, int change) {
            const size_t offset = size_t(std::clamp(x, 0, width - 1)) * 4;
            for (const Sample* row : rows)
                for (size_t c = 0; c < 3; ++c)
                    histograms[c].add(row[offset + c], change);
        };
        for (int i = 0; i < side; ++i)
            column(i - back, 1);
        Sample* target = reinterpret_cast<Sample*>(out.row(y).data());
        for (int x = 0; x < width; ++x) {
            for (size_t c = 0; c < 3; ++c)
                target[size_t(x) * 4 + c] = Sample(choose(histograms[c], window));
            column(x - back, -1);
            column(x - back + side, 1);
        }
        for (int i = 0; i < side; ++i)
            column(width - back + i, -1);
    }
    return out;
}

template <class Choose> Raster slidingWindow(const Raster& in, int side, Choose choose)
{
    if (in.kind() == PixelKind::Rgba16)
        return slidingWindow<uint16_t, 16>(in, side, choose);
    return slidingWindow<uint8_t, 8>(in, side, choose);
}

// For every pixel and colour channel, the sum over a square window of sample x weight[u] x
// weight[v], u and v running across the weights centred on the pixel; edges are repeated. The
// sums are separable, so a window of n pixels a side costs 2n steps, not n x n.
template <class Sample>
void windowSums(const Raster& in, const std::vector<double>& weights,
    const std::function<void(int y, const std::vector<double>& sums)>& row)
{
    const int width = in.width(), height = in.height();
    const int reach = int(weights.size() / 2);
    std::vector<float> across(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        const Sample* source = reinterpret_cast<const Sample*>(in.row(y).data());
        float* to = &across[size_t(y) * size_t(width) * 3];
        for (int x = 0; x < width; ++x)
            for (size_t c = 0; c < 3; ++c) {
                double sum = 0;
                for (int u = -reach; u <= reach; ++u)
                    sum += weights[size_t(u + reach)]
                        * source[size_t(std::clamp(x + u, 0, width - 1)) * 4 + c];
                to[size_t(x) * 3 + c] = float(sum);
            }
    }
    std::vector<double> sums(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        if (!magick::proceed(y, height))
            return;
        std::fill(sums.begin(), sums.end(), 0.0);
        for (int v = -reach; v <= reach; ++v) {
            const float* from
                = &across[size_t(std::clamp(y + v, 0, height - 1)) * size_t(width) * 3];
            const double weight = weights[size_t(v + reach)];
            for (size_t i = 0; i < sums.size(); ++i)
                sums[i] += weight * from[i];
        }
        row(y, sums);
    }
}

// Lets `value` make each colour sample from the pixel's own sample and its window sum, rounded
// and held in the sample's range; alpha stays.
template <class Sample, class Value>
Raster fromWindowSums(const Raster& in, const std::vector<double>& weights, Value value)
{
    Raster out = in;
    const double top = double(std::numeric_limits<Sample>::max());
    windowSums<Sample>(in, weights, [&](int y, const std::vector<double>& sums) {
        const Sample* own = reinterpret_cast<const Sample*>(in.row(y).data());
        Sample* target = reinterpret_cast<Sample*>(out.row(y).data());
        for (int x = 0; x < in.width(); ++x)
            for (size_t c = 0; c < 3; ++c) {
                const size_t i = size_t(x) * 4 + c;
                target[i] = Sample(std::clamp(
                    std::round(value(double(own[i]), sums[size_t(x) * 3 + c])), 0.0, top));
            }
    });
    return out;
}

template <class Value>
Raster fromWindowSums(const Raster& in, const std::vector<double>& weights, Value value)
{
    if (in.kind() == PixelKind::Rgba16)
        return fromWindowSums<uint16_t>(in, weights, value);
    return fromWindowSums<uint8_t>(in, weights, value);
}

} // namespace

// ImageMagick's edge kernel, -1 everywhere and side x side - 1 in the middle: the pixel's own
// value side x side times less the sum of its window.
Raster edgeOfWindow(const Raster& in, int side)
{
    const std::vector<double> ones(size_t(side), 1.0);
    const double count = double(side) * side;
    return fromWindowSums(in, ones, [&](double own, double sum) { return count * own - sum; });
}

// ImageMagick's sharpening kernel: a negative Gaussian of `sigma` over side x side pixels whose
// middle is twice the sum of the Gaussian, divided by the sum of the kernel.
Raster gaussianSharpen(const Raster& in, int side, double sigma)
{
    sigma = std::max(sigma, 1.0e-12);
    std::vector<double> weights(static_cast<size_t>(side));
    double across = 0;
    for (int u = 0; u < side; ++u) {
        const double d = u - side / 2;
        weights[size_t(u)] = std::exp(-(d * d) / (2 * sigma * sigma));
        across += weights[size_t(u)];
    }
    // With the Gaussian's common factor taken out, the middle weighs 1 and all of it across^2.
    const double whole = across * across;
    return fromWindowSums(in, weights,
        [&](double own, double sum) { return ((2 * whole + 1) * own - sum) / (whole + 1); });
}

// The median of each channel in a window of the side, as ImageMagick's median statistic.
Raster median(const Raster& in, int side)
{
    return slidingWindow(
        in, side, [](const auto& histogram, int window) { return histogram.median(window); });
}

// ImageMagick's peak noise removal: the window's median, except that a median that is the
// window's lowest value gives way to the next value up, and one that is its highest to the next
// value down.
Raster reduceNoise(const Raster& in, int side)
{
    return slidingWindow(in, side, [](const auto& histogram, int window) {
        const int middle = histogram.median(window);
        const int previous = histogram.below(middle);
        const int next = histogram.above(middle);
        if (previous < 0 && next >= 0)
            return next;
        if (previous >= 0 && next < 0)
            return previous;
        return middle;
    });
}

// Pixels within `tolerance` (largest channel difference) of the backdrop colour take the
// replacement colour.
Raster backdropRemoval(const Raster& in, Rgba backdrop, Rgba replacement, int tolerance)
{
    Raster out = in;
    changeColours(out, [&](double& r, double& g, double& b) {
        const double d = std::max({std::abs(r - backdrop.red), std::abs(g - backdrop.green),
            std::abs(b - backdrop.blue)});
        if (d <= tolerance) {
            r = replacement.red;
            g = replacement.green;
            b = replacement.blue;
        }
    });
    return out;
}

// Flood fill from the chosen corners through pixels within `tolerance` of the backdrop colour
// (sum of channel differences); only the backdrop joined to a corner changes.
Raster backdropFill(const Raster& in, Rgba backdrop, Rgba replacement, int tolerance, bool topLeft,
    bool topRight, bool bottomLeft, bool bottomRight)
{
    Raster out = in;
    const int width = in.width(), height = in.height();
    std::vector<uint8_t> seen(size_t(width) * size_t(height));
    std::vector<std::pair<int, int>> stack;
    auto push = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        uint8_t& mark = seen[size_t(y) * size_t(width) + size_t(x)];
        if (mark)
            return;
        mark = 1;
        const uint8_t* p = pixelAt(in, x, y);
        if (std::abs(p[0] - backdrop.red) + std::abs(p[1] - backdrop.green)
                + std::abs(p[2] - backdrop.blue)
            > tolerance)
            return;
        stack.emplace_back(x, y);
    };
    if (topLeft)
        push(0, 0);
    if (topRight)
        push(width - 1, 0);
    if (bottomLeft)
        push(0, height - 1);
    if (bottomRight)
        push(width - 1, height - 1);
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        uint8_t* o = pixelAt(out, x, y);
        o[0] = replacement.red;
        o[1] = replacement.green;
        o[2] = replacement.blue;
        push(x + 1, y);
        push(x - 1, y);
        push(x, y + 1);
        push(x, y - 1);
    }
    return out;
}

// Convolution with an integer kernel of order x order, divided by `divisor` (0: the kernel's
// sum) plus `bias`; edges are repeated.
Raster convolve(const Raster& in, const int* kernel, int order, int divisor, int bias)
{
    if (divisor == 0) {
        for (int i = 0; i < order * order; ++i)
            divisor += kernel[i];
        if (divisor == 0)
            divisor = 1;
    }
    const int half = order / 2;
    const int width = in.width(), height = in.height();
    // Byte offsets of the columns around each x, edges repeated, so the inner loop only adds.
    std::vector<size_t> columns(size_t(width + 2 * half));
    for (int x = -half; x < width + half; ++x)
        columns[size_t(x + half)] = size_t(std::clamp(x, 0, width - 1)) * 4;
    struct Weight
    {
        int row, column, value;
    };
    std::vector<Weight> weights;
    for (int j = 0; j < order; ++j)
        for (int i = 0; i < order; ++i)
            if (kernel[j * order + i] != 0)
                weights.push_back({j, i, kernel[j * order + i]});
    Raster out = in;
    std::vector<const uint8_t*> rows(static_cast<size_t>(order));
    for (int y = 0; y < height; ++y) {
        if (!magick::proceed(y, height))
            break;
        for (int j = 0; j < order; ++j)
            rows[size_t(j)] = in.row(std::clamp(y + j - half, 0, height - 1)).data();
        uint8_t* target = out.row(y).data();
        for (int x = 0; x < width; ++x) {
            int64_t sum[3] = {0, 0, 0};
            for (const Weight& w : weights) {
                const uint8_t* p = rows[size_t(w.row)] + columns[size_t(x + w.column)];
                sum[0] += int64_t(w.value) * p[0];
                sum[1] += int64_t(w.value) * p[1];
                sum[2] += int64_t(w.value) * p[2];
            }
            for (int k = 0; k < 3; ++k)
                target[size_t(x) * 4 + size_t(k)] = clampByte(double(sum[k]) / divisor + bias);
        }
    }
    return out;
}

} // namespace zel::effects
