/*
 * Turns a DXF file into a PNG in two stages: dxflib reads the file and calls the Collector for its
 * entities, then the collected strokes and texts are measured, scaled and painted. The Collector
 * keeps the drawing's own units, y upwards; pixels come in only with the final transform. Entities
 * go to the current sheet, a block's or the drawing's own. An insert copies what its block holds
 * at that moment, so the block must come first. Polylines and splines arrive in parts and are held
 * until finishPolyline.
 */
#include "zelread/Drawing.h"

#include "zelread/Png.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace zelread {

namespace {

constexpr double pi = std::numbers::pi;
constexpr int longerSide = 1024;
constexpr int largestSide = 16384;
constexpr int margin = 16;

struct Text
{
    QPointF at; // in the drawing's units, y upwards
    double height = 0;
    double angle = 0; // degrees, anticlockwise
    QString text;
    QColor colour;
};

// What a block or the drawing itself holds: lines in one colour each, and texts.
struct Sheet
{
    std::vector<std::pair<QColor, QPainterPath>> strokes;
    std::vector<Text> texts;
};

// The first colours of the drawing palette; 7 is the pen colour, black on our white sheet.
QColor colourOf(int index)
{
    switch (index) {
    case 1:
        return Qt::red;
    case 2:
        return QColor(200, 170, 0);
    case 3:
        return QColor(0, 160, 0);
    case 4:
        return QColor(0, 160, 160);
    case 5:
        return Qt::blue;
    case 6:
        return Qt::magenta;
    case 8:
        return Qt::darkGray;
    case 9:
        return Qt::gray;
    default:
        return Qt::black;
    }
}

// Points along an arc from `start` degrees through `sweep` degrees.
void traceArc(
    QPainterPath& path, QPointF centre, double radius, double start, double sweep, bool continuing)
{
    // One step for each 5 degrees, but at least 8: 90 degrees give 18 steps, 20 degrees give 8 of
    // 2.5 each. A negative sweep runs clockwise.
    const int steps = std::max(8, int(std::ceil(std::abs(sweep) / 5.0)));
    for (int step = 0; step <= steps; ++step) {
        const double angle = (start + sweep * step / steps) * pi / 180;
        const QPointF point(
            centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        // When continuing, the path already stands at the arc's start, and a moveTo would break
        // the polyline into pieces.
        if (step == 0 && !continuing)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
}

// The segment of a polyline from `from` to `to` with its bulge: the tangent of a quarter of the
// arc's angle, positive anticlockwise; 0 is a straight line.
void addBulgedSegment(QPainterPath& path, QPointF from, QPointF to, double bulge)
{
    const QPointF chord = to - from;
    const double length = std::hypot(chord.x(), chord.y());
    if (std::abs(bulge) < 1e-9 || length == 0) {
        path.lineTo(to);
        return;
    }
    const double sweep = 4 * std::atan(bulge);
    // Half the chord over the sine of half the angle. From (0,0) to (2,0) with bulge 0.4142 the
    // sweep is 90 degrees, the radius 1.414 and the centre (1,1).
    const double radius = length / (2 * std::sin(std::abs(sweep) / 2));
    const QPointF middle = (from + to) / 2;
    const QPointF left(-chord.y() / length, chord.x() / length);
    // For a half circle the centre lies on the chord, and rounding can push the difference just
    // below 0; the max keeps sqrt from giving NaN.
    const double towardsCentre = std::sqrt(std::max(0.0, radius * radius - length * length / 4));
    // The centre lies left of the chord for an anticlockwise arc below half a turn. Going
    // clockwise swaps the side, and so does passing half a turn; both together leave it on the
    // left.
    const double side = (std::abs(sweep) < pi) == (bulge > 0) ? 1 : -1;
    const QPointF centre = middle + left * (towardsCentre * side);
    const double start = std::atan2(from.y() - centre.y(), from.x() - centre.x()) * 180 / pi;
    traceArc(path, centre, radius, start, sweep * 180 / pi, true);
}

class Collector : public DL_CreationAdapter
{
public:
    Sheet drawing;
    std::map<std::string, Sheet> blocks;

    void addBlock(const DL_BlockData& data) override
    {
        finishPolyline();
        // std::map keeps its elements in place when others are added, so this pointer stays valid.
        // A name seen again adds to the same sheet.
        current_ = &blocks[data.name];
    }
    void endBlock() override
    {
        finishPolyline();
        current_ = &drawing;
    }

    void addLine(const DL_LineData& data) override
    {
        finishPolyline();
        QPainterPath path(QPointF(data.x1, data.y1));
        path.lineTo(data.x2, data.y2);
        stroke(std::move(path));
    }
    void addPoint(const DL_PointData& data) override
    {
        finishPolyline();
        QPainterPath path(QPointF(data.x, data.y));
        path.lineTo(data.x, data.y);
        stroke(std::move(path));
    }
    void addCircle(const DL_CircleData& data) override
    {
        finishPolyline();
        QPainterPath path;
        traceArc(path, {data.cx, data.cy}, data.radius, 0, 360, false);
        stroke(std::move(path));
    }
    void addArc(const DL_ArcData& data) override
    {
        finishPolyline();
        // The arc runs anticlockwise and may cross 0: from 350 to 10 degrees gives -340, then 20.
        // Equal angles give a full circle.
        double sweep = data.angle2 - data.angle1;
        while (sweep <= 0)
            sweep += 360;
        QPainterPath path;
        traceArc(path, {data.cx, data.cy}, data.radius, data.angle1, sweep, false);
        stroke(std::move(path));
    }
    void addEllipse(const DL_EllipseData& data) override
    {
        finishPolyline();
        // (mx, my) is the end of the long axis seen from the centre, and ratio is the short axis
        // over the long one. The angles here are radians, unlike those of addArc.
        const double major = std::hypot(data.mx, data.my);
        const double turn = std::atan2(data.my, data.mx);
        double sweep = data.angle2 - data.angle1;
        while (sweep <= 0)
            sweep += 2 * pi;
        const int steps = std::max(16, int(std::ceil(sweep / (pi / 36))));
        QPainterPath path;
        for (int step = 0; step <= steps; ++step) {
            const double t = data.angle1 + sweep * step / steps;
            const double x = major * std::cos(t);
            const double y = major * data.ratio * std::sin(t);
            const QPointF point(data.cx + x * std::cos(turn) - y * std::sin(turn),
                data.cy + x * std::sin(turn) + y * std::cos(turn));
            if (step == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        stroke(std::move(path));
    }
    void addPolyline(const DL_PolylineData& data) override
    {
        finishPolyline();
        polyline_ = Polyline{(data.flags & 1) != 0, {}};
    }
    void addVertex(const DL_VertexData& data) override
    {
        if (polyline_)
            polyline_->vertices.push_back({QPointF(data.x, data.y), data.bulge});
    }
    // Kept as an open polyline of the control points, so a spline is drawn as straight lines
    // between them.
    void addSpline(const DL_SplineData&) override
    {
        finishPolyline();
        polyline_ = Polyline{false, {}};
    }
    void addControlPoint(const DL_ControlPointData& data) override
    {
        if (polyline_)
            polyline_->vertices.push_back({QPointF(data.x, data.y), 0});
    }
    void endSequence() override { finishPolyline(); }
    void endEntity() override { finishPolyline(); }

    void addText(const DL_TextData& data) override
    {
        finishPolyline();
        current_->texts.push_back({QPointF(data.ipx, data.ipy), data.height, data.angle,
            QString::fromStdString(data.text), colour()});
    }
    void addMText(const DL_MTextData& data) override
    {
        finishPolyline();
        current_->texts.push_back({QPointF(data.ipx, data.ipy), data.height, data.angle * 180 / pi,
            QString::fromStdString(data.text), colour()});
    }

    void addInsert(const DL_InsertData& data) override
    {
        finishPolyline();
        const auto block = blocks.find(data.name);
        // An unknown block draws nothing. A block that inserts itself is left out too, since the
        // loops below would append to the very vectors they walk.
        if (block == blocks.end() || &block->second == current_)
            return;
        // Qt applies the last call first: scale, turn, then move. With scale 2, angle 90 and place
        // (10,0), the point (1,0) goes to (2,0), then (0,2), then (10,2). A scale of 0 counts as
        // 1.
        QTransform place;
        place.translate(data.ipx, data.ipy);
        place.rotate(data.angle);
        place.scale(data.sx == 0 ? 1 : data.sx, data.sy == 0 ? 1 : data.sy);
        for (const auto& [colour, path] : block->second.strokes)
            current_->strokes.emplace_back(colour, place.map(path));
        for (Text text : block->second.texts) {
            text.at = place.map(text.at);
            text.height *= std::abs(data.sy == 0 ? 1 : data.sy);
            text.angle += data.angle;
            current_->texts.push_back(text);
        }
    }

    // Ends the polyline being gathered, if there is one. polyline_ is emptied before anything is
    // drawn, so a second call does nothing.
    void finishPolyline()
    {
        if (!polyline_)
            return;
        Polyline line = std::move(*polyline_);
        polyline_.reset();
        if (line.vertices.empty())
            return;
        QPainterPath path(line.vertices.front().point);
        // A bulge belongs to the vertex where its segment starts, so the last vertex's bulge
        // serves only the closing segment.
        for (size_t index = 1; index < line.vertices.size(); ++index)
            addBulgedSegment(path, line.vertices[index - 1].point, line.vertices[index].point,
                line.vertices[index - 1].bulge);
        if (line.closed && line.vertices.size() > 1)
            addBulgedSegment(path, line.vertices.back().point, line.vertices.front().point,
                line.vertices.back().bulge);
        stroke(std::move(path));
    }

private:
    struct Vertex
    {
        QPointF point;
        double bulge;
    };
    struct Polyline
    {
        bool closed;
        std::vector<Vertex> vertices;
    };

    QColor colour() { return colourOf(getAttributes().getColor()); }
    void stroke(QPainterPath path) { current_->strokes.emplace_back(colour(), std::move(path)); }

    // Points into this same object, so a Collector must not be copied or moved: the copy would go
    // on writing to the old one's sheet.
    Sheet* current_ = &drawing;
    std::optional<Polyline> polyline_;
};

} // namespace

Output drawDrawing(const char* path, int wanted)
{
    Collector collector;
    DL_Dxf reader;
    if (!reader.in(path, &collector))
        return failure("the drawing cannot be read");
    collector.finishPolyline();
    const Sheet& sheet = collector.drawing;
    QRectF bounds;
    for (const auto& [colour, stroke] : sheet.strokes)
        bounds = bounds.isNull() ? stroke.boundingRect() : bounds.united(stroke.boundingRect());
    for (const Text& text : sheet.texts)
        bounds
            = bounds.united(QRectF(text.at, QSizeF(text.height * text.text.size(), text.height)));
    if (sheet.strokes.empty() && sheet.texts.empty())
        return failure("the drawing holds nothing that can be drawn");
    const double extent = std::max({bounds.width(), bounds.height(), 1e-9});
    // A drawing of 200 by 100 units gets 992 / 200 = 4.96, a picture of 1024 by 528 pixels. With
    // 500 wanted, the scale is 468 / 200 = 2.34 and the picture 500 by 266. A wanted width of 32
    // or less leaves no room inside the margins and is ignored.
    double scale = (longerSide - 2 * margin) / extent;
    // A drawing of no width (one upright line) keeps the longer side's scale.
    if (wanted > 2 * margin && bounds.width() > 1e-9)
        scale = (std::min(wanted, largestSide) - 2 * margin) / bounds.width();
    // A very thin drawing at the width asked must not grow into millions of rows.
    scale = std::min(scale, (largestSide - 2 * margin) / std::max(bounds.height(), 1e-9));
    const int width = int(std::ceil(bounds.width() * scale)) + 2 * margin;
    const int height = int(std::ceil(bounds.height() * scale)) + 2 * margin;

    // The drawing's y axis points up, the picture's down.
    QTransform toPicture;
    // Read from the last call up: the lower left corner of the bounds moves to the origin, y is
    // flipped while scaling, and the result is set inside the margin. bounds.top() is the smallest
    // y, so it is the drawing's bottom.
    toPicture.translate(margin, height - margin);
    toPicture.scale(scale, -scale);
    toPicture.translate(-bounds.left(), -bounds.top());

    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& [colour, stroke] : sheet.strokes) {
        QPen pen(colour, 1);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawPath(toPicture.map(stroke));
    }
    for (const Text& text : sheet.texts) {
        const double pixels = text.height * scale;
        if (pixels < 1 || text.text.isEmpty())
            continue;
        painter.save();
        painter.translate(toPicture.map(text.at));
        // QPainter turns clockwise for positive angles, the drawing anticlockwise. The save and
        // restore keep one text's place and turn from adding to the next.
        painter.rotate(-text.angle);
        QFont font = painter.font();
        font.setPixelSize(std::max(1, int(pixels)));
        painter.setFont(font);
        painter.setPen(text.colour);
        painter.drawText(QPointF(0, 0), text.text);
        painter.restore();
    }
    painter.end();
    return pngOf(picture);
}

} // namespace zelread
