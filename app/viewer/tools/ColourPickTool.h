// Pointing at a pixel of the picture: the pointer's position and the colour under it are reported
// while it moves, and the click hands both over. Escape ends without a colour, or, for a tool that
// places something, hands over the pixel under the pointer as a click there would.
#pragma once

#include "viewer/tools/Tool.h"

#include <QColor>

#include <functional>

namespace zel::viewer {

class ColourPickTool : public Tool
{
public:
    using Report = std::function<void(QPoint point, QColor colour)>;
    enum class OnEscape
    {
        Cancel,
        PickUnderPointer,
    };
    ColourPickTool(
        ToolHost& host, Report moved, Report picked, OnEscape onEscape = OnEscape::Cancel);

    void press(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void move(QPoint point) override;
    void release(QPoint point) override;
    bool key(int key) override;

private:
    bool inside(QPoint point) const;

    Report moved_;
    Report picked_;
    OnEscape onEscape_;
    bool pressed_ = false;
    QPoint pressPoint_;
    QPoint pointer_{-1, -1};
};

} // namespace zel::viewer
