// Pointing at a pixel of the picture: the pointer's position and the colour under it are reported
// while it moves, and the click hands both over. Escape ends without a colour.
#pragma once

#include "viewer/tools/Tool.h"

#include <QColor>

#include <functional>

namespace zel::viewer {

class ColourPickTool : public Tool
{
public:
    using Report = std::function<void(QPoint point, QColor colour)>;
    ColourPickTool(ToolHost& host, Report moved, Report picked);

    void press(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void move(QPoint point) override;
    void release(QPoint point) override;
    bool key(int key) override;

private:
    bool inside(QPoint point) const;

    Report moved_;
    Report picked_;
    bool pressed_ = false;
    QPoint pressPoint_;
};

} // namespace zel::viewer
