// A picture in place of the viewer's, for the filter dialogs: it keeps what they show and take.
#pragma once

#include "effects/filters/OwnFilterDialogs.h"

#include <QImage>

#include <vector>

namespace zel::effects {

class FakeFilterTarget : public FilterTarget
{
public:
    FakeFilterTarget(int width, int height, QRgb colour)
        : picture_(width, height, QImage::Format_RGB32)
    {
        picture_.fill(colour);
    }
    const QImage& current() const override { return picture_; }
    void showTrial(const QImage* trial) override { shown = trial ? *trial : QImage(); }
    void pushEdit(QImage edited) override { pushed.push_back(std::move(edited)); }

    QImage shown;
    std::vector<QImage> pushed;

private:
    QImage picture_;
};

} // namespace zel::effects
