// The pencil, the transparent pencil, straight lines and the line fan. Each draws on a working copy
// of the picture for any number of strokes; Escape (or the start of another tool) hands the copy
// over as one undo step. The transparent pencil clears the pixels it passes to full transparency.
#pragma once

#include "viewer/tools/Tool.h"

#include <QColor>
#include <QPainter>

namespace zel::viewer {

// How the pencil and the straight lines combine their colour with the picture.
enum class PencilMode
{
    Normal = 0,
    Xor = 1,
    Mask = 2,
    NotMask = 3,
    Merge = 4,
    MaskNot = 5,
};

struct DrawingOptions
{
    int width = 1;
    QColor colour = Qt::black;
    PencilMode mode = PencilMode::Normal;
    int transparentWidth = 5;
};

enum class DrawingKind
{
    Pencil,
    TransparentPencil,
    StraightLines,
    LineFan,
};

class DrawingTool : public Tool
{
public:
    DrawingTool(ToolHost& host, DrawingKind kind, const DrawingOptions& options);

    void press(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void move(QPoint point) override;
    void release(QPoint point) override;
    bool key(int key) override;
    const QImage* working() const override { return &working_; }
    void paintOverlay(QPainter& painter, const ViewTransform& view) const override;
    void finish() override;

private:
    void drawLine(QPoint from, QPoint to);
    // A line in a raster mode on a 16-bit picture.
    void drawPixels(QPoint from, QPoint to);
    QPen pen(const QColor& colour) const;
    void strokeLine(QPainter& painter, QPoint from, QPoint to) const;

    DrawingKind kind_;
    DrawingOptions options_;
    QImage working_;
    QImage::Format edited_; // the format the picture is committed in
    bool drawn_ = false;
    bool pressed_ = false;
    QPoint anchor_;
    QPoint last_;
};

} // namespace zel::viewer
