/*
 * Turns pointer events into two callbacks: `moved_`, if set, for moves inside the picture, and
 * `picked_` when a press that began inside is released. Escape ends the tool or acts as a press
 * and release at the last pointer position.
 */
#include "viewer/tools/ColourPickTool.h"

namespace zel::viewer {

ColourPickTool::ColourPickTool(ToolHost& host, Report moved, Report picked, OnEscape onEscape)
    : Tool(host)
    , moved_(std::move(moved))
    , picked_(std::move(picked))
    , onEscape_(onEscape)
{
}

bool ColourPickTool::inside(QPoint point) const
{
    return host_.picture().rect().contains(point);
}

void ColourPickTool::press(QPoint point, Qt::KeyboardModifiers)
{
    if (!inside(point))
        return;
    pressed_ = true;
    pressPoint_ = point;
}

void ColourPickTool::move(QPoint point)
{
    // Recorded outside the picture too, so Escape there picks nothing.
    pointer_ = point;
    if (inside(point) && moved_)
        moved_(point, host_.picture().pixelColor(point));
}

void ColourPickTool::release(QPoint)
{
    if (!pressed_)
        return;
    // The colour of the picture's own pixel where the button went down, whatever is drawn over it.
    const QPoint point = pressPoint_;
    const QColor colour = host_.picture().pixelColor(point);
    // Callback, point and colour are copied first, so the report needs nothing from the tool after
    // `toolEnded`.
    Report picked = picked_;
    host_.toolEnded();
    picked(point, colour);
}

bool ColourPickTool::key(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    if (onEscape_ == OnEscape::PickUnderPointer && inside(pointer_)) {
        pressed_ = true;
        pressPoint_ = pointer_;
        release(pointer_);
        return true;
    }
    host_.toolEnded();
    return true;
}

} // namespace zel::viewer
