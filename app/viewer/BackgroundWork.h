// Runs a long step of the viewer off the window's thread. Meanwhile the window keeps painting and
// shows the busy cursor, takes no other input, stops the step on Escape and, when the step says
// how far it is, shows that.
#pragma once

#include "magick/Image.h"

#include <QString>

#include <functional>

class QWidget;

namespace zel::viewer {

// Runs `step` on a worker thread and waits for its end; ImageMagick pictures that it makes report
// to its watch. `progress` receives a line such as "正在处理... 40%" while it runs. False when
// Escape stopped the step.
bool runInBackground(QWidget* window, const std::function<void(magick::Watch& watch)>& step,
    const std::function<void(const QString& line)>& progress = {});

} // namespace zel::viewer
