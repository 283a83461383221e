/*
 * Traces the dark parts of a picture with potrace and writes their outlines as a DXF text of
 * closed polylines. writeTracedDxf turns the picture into a one-bit map, has it traced, flattens
 * each path into points with outline and appends these as pairs of group code and value. The map
 * must outlive the trace, because the bitmap handed to potrace only points into it.
 */
#include "convert/OutsideWriters.h"

#include <potracelib.h>

#include <charconv>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace zel::convert {

namespace {

// The width of potrace's machine word differs between platforms. With 64 bits, a row of 100 pixels
// takes two words.
constexpr int wordBits = int(sizeof(potrace_word) * CHAR_BIT);
// Scales pixels to drawing units: a picture 600 pixels wide becomes 2 units wide.
constexpr double pixelsPerInch = 300;
constexpr int stepsPerCurve = 8; // a Bezier segment becomes this many straight pieces

struct Point
{
    double x;
    double y;
};

// Dark pixels (below half brightness) are set; potrace counts rows from the bottom, as the
// drawing does.
std::vector<potrace_word> darkPixels(const Raster& picture, int wordsPerRow)
{
    std::vector<potrace_word> map(size_t(wordsPerRow) * size_t(picture.height()), 0);
    for (int y = 0; y < picture.height(); ++y) {
        potrace_word* line = map.data() + size_t(picture.height() - 1 - y) * size_t(wordsPerRow);
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba c = picture.pixel(x, y);
            // The weights add up to 1000, so the result stays within 0 to 255. Pure red gives 76
            // and counts as dark, pure green gives 149 and counts as light.
            const int brightness = (299 * c.red + 587 * c.green + 114 * c.blue) / 1000;
            // Pixels less than half opaque stay light whatever their colour. Within a word the
            // leftmost pixel is the highest bit, as potrace expects.
            if (c.alpha >= 128 && brightness < 128)
                line[x / wordBits] |= potrace_word(1) << (wordBits - 1 - x % wordBits);
        }
    }
    return map;
}

Point pointOf(const potrace_dpoint_t& p)
{
    return {p.x, p.y};
}

// The outline of one path as a closed list of points.
std::vector<Point> outline(const potrace_curve_t& curve)
{
    std::vector<Point> points;
    if (curve.n == 0)
        return points;
    // A potrace curve is closed, so it starts where its last segment ends.
    Point current = pointOf(curve.c[curve.n - 1][2]);
    points.push_back(current);
    for (int index = 0; index < curve.n; ++index) {
        const potrace_dpoint_t* c = curve.c[index];
        // A corner is two straight lines, by way of c[1] to c[2]; c[0] is not set for it and must
        // not be read.
        if (curve.tag[index] == POTRACE_CORNER) {
            points.push_back(pointOf(c[1]));
            points.push_back(pointOf(c[2]));
        } else {
            const Point a = current, b = pointOf(c[0]), d = pointOf(c[1]), e = pointOf(c[2]);
            for (int step = 1; step <= stepsPerCurve; ++step) {
                const double t = double(step) / stepsPerCurve;
                const double u = 1 - t;
                points.push_back({u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * d.x
                        + t * t * t * e.x,
                    u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * d.y + t * t * t * e.y});
            }
        }
        current = pointOf(c[2]);
    }
    return points;
}

void addNumber(std::string& out, int code, double value)
{
    char text[32];
    // to_chars writes a point as the decimal sign in every locale and adds no closing NUL, so the
    // text's end comes from end.ptr.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    out += std::to_string(code) + "\n" + std::string(text, end.ptr) + "\n";
}

void addText(std::string& out, int code, std::string_view value)
{
    out += std::to_string(code) + "\n" + std::string(value) + "\n";
}

// A closed polyline of the ENTITIES section, in the oldest form every reader takes.
void addPolyline(std::string& out, const std::vector<Point>& points)
{
    addText(out, 0, "POLYLINE");
    addText(out, 8, "0");
    // Group 66 says that vertices follow; 70 with the value 1 closes the polyline.
    addText(out, 66, "1");
    addText(out, 70, "1");
    for (const Point& point : points) {
        addText(out, 0, "VERTEX");
        addText(out, 8, "0");
        addNumber(out, 10, point.x / pixelsPerInch);
        addNumber(out, 20, point.y / pixelsPerInch);
    }
    addText(out, 0, "SEQEND");
    addText(out, 8, "0");
}

} // namespace

Result<ByteBuffer> writeTracedDxf(const magick::Image& picture)
{
    auto pixels = picture.toRaster(PixelKind::Rgba8);
    if (!pixels)
        return fail(pixels.error());
    const int wordsPerRow = (pixels->width() + wordBits - 1) / wordBits;
    std::vector<potrace_word> map = darkPixels(*pixels, wordsPerRow);
    potrace_bitmap_t bitmap{pixels->width(), pixels->height(), wordsPerRow, map.data()};
    const std::unique_ptr<potrace_param_t, decltype(&potrace_param_free)> parameters(
        potrace_param_default(), potrace_param_free);
    if (!parameters)
        return fail("not enough memory to trace the picture");
    const std::unique_ptr<potrace_state_t, decltype(&potrace_state_free)> traced(
        potrace_trace(parameters.get(), &bitmap), potrace_state_free);
    // potrace can also return a state that holds an incomplete trace, so the status counts as well
    // as the pointer.
    if (!traced || traced->status != POTRACE_STATUS_OK)
        return fail("the picture cannot be traced");
    std::string out;
    addText(out, 0, "SECTION");
    addText(out, 2, "ENTITIES");
    int shapes = 0;
    // The list holds the outlines of holes too; they are drawn like the others.
    for (const potrace_path_t* path = traced->plist; path; path = path->next)
        if (auto points = outline(path->curve); points.size() > 2) {
            addPolyline(out, points);
            ++shapes;
        }
    // A drawing of nothing is no conversion: the picture is light all over, transparent, or
    // holds only dark specks too small to trace.
    if (shapes == 0)
        return fail("the picture has no dark shape to trace into a drawing");
    addText(out, 0, "ENDSEC");
    addText(out, 0, "EOF");
    const Bytes bytes = asBytes(out);
    return ByteBuffer(bytes.begin(), bytes.end());
}

} // namespace zel::convert
