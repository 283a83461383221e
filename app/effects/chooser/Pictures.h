// Qt's pictures to ImageMagick's and back, alpha kept: 8 bits a sample, or 16 for pictures of
// 16-bit RGBA (QImage::Format_RGBA64 and its kin), so that an effect keeps their depth.
#pragma once

#include "base/Result.h"
#include "magick/Image.h"

#include <QImage>

namespace zel::effects {

// True for the QImage formats of 16 bits a sample.
bool hasDeepSamples(const QImage& picture);
Result<magick::Image> toMagick(const QImage& picture);
// `opaque` drops the alpha channel, for pictures that had none; `deep` keeps 16 bits a sample.
QImage toQImage(const magick::Image& picture, bool opaque, bool deep = false);

} // namespace zel::effects
