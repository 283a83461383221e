/*
 * Turns one-byte mosaic samples into an 8-bit RGB picture. Each reader works out the row width and
 * the offset of the samples, then hands a Mosaic to develop, which does the rest in one call.
 * There a second colour mixture is estimated for each sample from its own row, red, green and blue
 * are solved from that and the adjoining rows, and the tone scale is set from histograms of the
 * finished colours, so the stages depend on their order.
 */
#include "imageconv/camera/CameraRaw.h"

#include "base/ByteReader.h"
#include "base/DecodeScope.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zel::imageconv::camera {

namespace {

constexpr int rows = 243;
constexpr int left = 2;
constexpr int top = 1;
constexpr int bottom = 1;

struct Mosaic
{
    int width; // samples a row
    int rightMargin;
    Bytes samples;

    // Only the end of the samples is checked: r and c must not be negative, and a column past the
    // width would read from the next row.
    int raw(int r, int c) const
    {
        const size_t index = size_t(r) * size_t(width) + size_t(c);
        return index < samples.size() ? std::to_integer<int>(samples[index]) : 0;
    }
};

Raster develop(const Mosaic& mosaic)
{
    // Samples past the end of the file are taken as 0: the picture is developed, and damaged.
    if (mosaic.samples.size() < size_t(mosaic.width) * rows)
        DecodeScope::noteDamage("the file ends before its last row of samples");
    const int width = mosaic.width;
    const int right = width - mosaic.rightMargin; // first column after the picture
    std::vector<double> estimate(size_t(width) * rows, 0);
    const auto e
        = [&](int r, int c) -> double& { return estimate[size_t(r) * size_t(width) + size_t(c)]; };
    for (int r = 0; r < rows; ++r) {
        // Estimates are kept in 64ths of a sample, so the mean of two neighbours is their sum
        // times 32. An edge column has one neighbour inside the picture and takes that alone.
        e(r, left) = mosaic.raw(r, left + 1) * 64;
        e(r, right - 1) = mosaic.raw(r, right - 2) * 64;
        for (int c = left + 1; c <= right - 2; ++c)
            e(r, c) = (mosaic.raw(r, c - 1) + mosaic.raw(r, c + 1)) * 32;
    }
    // Each round corrects a column by the ratio of sample to estimate in the columns beside it.
    // Odd columns go first, and the even ones then use their new values. The two edge columns keep
    // their first estimate.
    for (int r = 0; r < rows; ++r)
        for (int round = 0; round < 3; ++round)
            for (const int start : {left + 1, left + 2})
                for (int c = start; c < right - 1; c += 2) {
                    const double before = e(r, c - 1);
                    const double after = e(r, c + 1);
                    // A zero estimate would divide by zero: it counts as no contribution.
                    const double sum = (before ? mosaic.raw(r, c - 1) / before : 0)
                        + (after ? mosaic.raw(r, c + 1) / after : 0);
                    // 2048 is 64 * 64 / 2: the mean of two ratios, brought back to 64ths. On a
                    // flat row of 100 the estimates are 6400, the sum is 1/32, and 100 * 2048 / 32
                    // gives 6400 again.
                    e(r, c) = std::floor(sum * mosaic.raw(r, c) * 2048 + 0.5);
                }
    const int pictureWidth = right - left;
    const int pictureHeight = rows - top - bottom;
    std::vector<std::array<int, 3>> pixels(size_t(pictureWidth) * size_t(pictureHeight));
    for (int r = top; r < rows - bottom; ++r)
        for (int c = left; c < right; ++c) {
            const int a = mosaic.raw(r, c) * 64;
            const int b = int(e(r, c));
            const double m = a + b;
            const double d = mosaic.raw(r + 1, c) * 64;
            const double u = mosaic.raw(r - 1, c) * 64;
            // The share that this column's sample has of sample plus estimate, in the row below
            // and the row above. Times m it tells what the adjoining row's mixture would be at
            // this row's brightness.
            const double pd = d + e(r + 1, c) ? d / (d + e(r + 1, c)) : 0;
            const double pu = u + e(r - 1, c) ? u / (u + e(r - 1, c)) : 0;
            double f;
            if (r == top)
                f = pd * m + 0.5;
            else if (r == rows - bottom - 1)
                f = pu * m + 0.5;
            else
                f = (m * (pd + pu) + 1) * 0.5;
            const int fi = int(f);
            int red, green, blue;
            const bool oddRow = r % 2;
            const bool oddColumn = c % 2;
            // The four sensor mixtures are 2R+G+B, 2G+B, R+2G and R+G+2B, and each branch solves
            // three of them. Here a = 2R+G+B, b = 2G+B and fi = R+2G: for 10, 20, 30 they are 70,
            // 70 and 50, so red is 50 / 5 = 10, green 40 / 2 = 20 and blue 70 - 40 = 30.
            if (oddRow && oddColumn) {
                red = (fi + 2 * (a - b)) / 5;
                green = (fi - red) / 2;
                blue = b - 2 * green;
            } else if (oddRow) {
                red = (3 * b - fi - a) / 5;
                green = a + 2 * red - b;
                blue = a - 2 * green;
            } else if (oddColumn) {
                blue = (3 * b - fi - a) / 5;
                green = (b + a - blue - fi) / 2;
                red = a - 2 * green;
            } else {
                blue = (fi + 2 * (a - b)) / 5;
                green = (fi - blue) / 2;
                red = b - 2 * green;
            }
            pixels[size_t(r - top) * size_t(pictureWidth) + size_t(c - left)]
                = {std::max(red, 0), std::max(green, 0), std::max(blue, 0)};
        }
    // Gains and saturation.
    constexpr float saturation = 1.5f;
    for (auto& pixel : pixels) {
        float channel[3] = {pixel[0] * 0.64f, pixel[1] * 0.58f, pixel[2] * 1.0f};
        const float luminance = 0.476f * channel[0] + 0.299f * channel[1] + 0.175f * channel[2];
        // These point into channel, so stretching through them changes r, g and b in place.
        float* smallest;
        float* middle;
        float* largest;
        float& r = channel[0];
        float& g = channel[1];
        float& b = channel[2];
        if (r > g) {
            if (r <= b) {
                smallest = &g, middle = &r, largest = &b;
            } else if (g <= b) {
                smallest = &g, middle = &b, largest = &r;
            } else {
                smallest = &b, middle = &g, largest = &r;
            }
        } else if (g <= b) {
            smallest = &r, middle = &g, largest = &b;
        } else if (r > b) {
            smallest = &b, middle = &r, largest = &g;
        } else {
            smallest = &r, middle = &b, largest = &g;
        }
        *middle = *smallest + (*middle - *smallest) * std::sqrt(saturation);
        *largest = *smallest + (*largest - *smallest) * saturation;
        const float changed = 0.476f * r + 0.299f * g + 0.175f * b;
        // Brings the luminance back to its value before the stretch. Channels 100, 100, 200 become
        // 100, 100, 250, and the scale of about 0.928 makes them 93, 93, 232. Black has no
        // luminance to divide by.
        const float scale = changed > 0 ? luminance / changed : 0;
        for (int index = 0; index < 3; ++index)
            pixel[size_t(index)] = int(channel[index] * scale + 0.5f);
    }
    // Levels: black and white points that clip three percent of the pixels each.
    int maximum = 1;
    for (const auto& pixel : pixels)
        maximum = std::max({maximum, pixel[0], pixel[1], pixel[2]});
    const int64_t target = int64_t(pixels.size()) * 3 / 100;
    // The largest value falls in bin 4096, hence 4097 bins.
    std::vector<int64_t> lowBins(4097), highBins(4097);
    for (const auto& pixel : pixels) {
        ++lowBins[size_t(int64_t(std::min({pixel[0], pixel[1], pixel[2]})) * 4096 / maximum)];
        ++highBins[size_t(int64_t(std::max({pixel[0], pixel[1], pixel[2]})) * 4096 / maximum)];
    }
    int64_t sum = 0;
    int added = 0;
    while (added < 4097 && sum < target)
        sum += lowBins[size_t(added++)];
    const int blackLevel = int((int64_t(added) * maximum + 2048) / 4096);
    sum = 0;
    int last = 4096;
    for (int bin = 4096; bin >= 0 && sum < target; --bin) {
        sum += highBins[size_t(bin)];
        last = bin;
    }
    int whiteLevel = int((int64_t(last - 1) * maximum + 2048) / 4096);
    // The levels can meet or cross in a flat picture; a span of at least 1 keeps the table and its
    // division valid.
    if (whiteLevel <= blackLevel)
        whiteLevel = blackLevel + 1;
    const int span = whiteLevel - blackLevel;
    // A square-root curve: with a span of 400, index 100 gives the root of 16384, which is 128.
    // Near the top it rounds to 256, which the limit of 255 keeps from wrapping to 0.
    std::vector<uint8_t> tone(static_cast<size_t>(span), 0);
    constexpr double gamma = 0.5;
    const double top65536 = std::pow(256.0, 1 / gamma);
    for (int index = 0; index < span; ++index)
        tone[size_t(index)]
            = uint8_t(std::min(255.0, std::floor(std::pow(top65536 / span * index, gamma) + 0.5)));
    Raster picture = Raster::create(pictureWidth, pictureHeight, PixelKind::Rgb8).value();
    uint8_t* out = picture.samples().data();
    for (const auto& pixel : pixels)
        for (const int value : pixel)
            *out++ = value <= blackLevel ? 0
                : value >= whiteLevel    ? 255
                                         : tone[size_t(value - blackLevel)];
    return picture;
}

} // namespace

Result<Raster> readComet(Bytes file)
{
    if (file.empty())
        return fail("the COMET file is empty");
    const bool signature = asText(file).starts_with(std::string_view("COMET\0", 6));
    // A file without the signature is not refused; its samples are taken from the later offset.
    const size_t start = signature ? 640 : 5632;
    if (file.size() <= start)
        return fail("the COMET file holds no samples");
    return develop({512, 10, file.subspan(start)});
}

Result<Raster> readDc25(Bytes file)
{
    ByteReader in(file);
    if (!in.expect(std::string_view("MM\0", 3)))
        return fail("not a DC25 file");
    in.seek(550);
    const int layout = in.u16be();
    int width;
    if (layout == 493)
        width = 512;
    else if (layout == 320)
        width = 256;
    else
        return fail("the DC25 layout code " + std::to_string(layout) + " is not known");
    // The samples begin one row's length past 15424: at 15936 for 512 columns and at 15680 for
    // 256.
    const size_t start = size_t(width) + 15424;
    if (file.size() <= start)
        return fail("the DC25 file holds no samples");
    return develop({width, width == 512 ? 10 : 8, file.subspan(start)});
}

} // namespace zel::imageconv::camera
