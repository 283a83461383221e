// Qt's pictures to ImageMagick's and back, 8 bits a sample, alpha kept.
#pragma once

#include "base/Result.h"
#include "magick/Image.h"

#include <QImage>

namespace zel::effects {

Result<magick::Image> toMagick(const QImage& picture);
// `opaque` drops the alpha channel, for pictures that had none.
QImage toQImage(const magick::Image& picture, bool opaque);

} // namespace zel::effects
