// What the effects chooser needs of the window that opens it: the picture to change, a way to
// hand back the result as one undo step, and the folders of the save buttons. The viewer's edit
// target satisfies it through a small adapter where the program is wired together.
#pragma once

#include <QImage>
#include <QString>

namespace zel::effects {

class EffectsHost
{
public:
    virtual ~EffectsHost() = default;
    virtual const QImage& current() const = 0;
    virtual void pushEdit(QImage edited) = 0;
    // The picture's file, for the names that the save buttons offer.
    virtual QString pictureFile() const = 0;
    // The folder where pictures are saved, and the one where the open dialogs start.
    virtual QString targetFolder() const = 0;
    virtual QString startFolder() const = 0;
};

} // namespace zel::effects
