// What the effects chooser needs of the window that opens it: the picture to change, a way to
// hand back the result as one undo step, the window's way of running long work, and the folders
// of the save buttons. The viewer's edit target satisfies it through a small adapter where the
// program is wired together.
#pragma once

#include "magick/Image.h"

#include <QImage>
#include <QString>

#include <functional>

namespace zel::effects {

class EffectsHost
{
public:
    virtual ~EffectsHost() = default;
    virtual const QImage& current() const = 0;
    virtual void pushEdit(QImage edited) = 0;
    // Runs `step` off the window's thread with the busy cursor while the window paints; Escape
    // stops it, and `progress` receives lines that say how far it is ("正在处理... 40%"). False
    // when it was stopped.
    virtual bool runInBackground(const std::function<void(magick::Watch& watch)>& step,
        const std::function<void(const QString& line)>& progress)
        = 0;
    // The picture's file, for the names that the save buttons offer.
    virtual QString pictureFile() const = 0;
    // The folder where pictures are saved, and the one where the open dialogs start.
    virtual QString targetFolder() const = 0;
    virtual QString startFolder() const = 0;
};

} // namespace zel::effects
