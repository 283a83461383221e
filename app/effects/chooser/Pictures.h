// Qt's pictures to ImageMagick's and back, alpha kept: 8 bits a sample, or 16 for pictures of
// 16-bit RGBA (QImage::Format_RGBA64 and its kin), so that an effect keeps their depth.
#pragma once

#include "base/Result.h"
#include "effects/catalogue/Catalogue.h"
#include "magick/Image.h"

#include <QImage>

namespace zel::effects {

// True for the QImage formats of 16 bits a sample.
bool hasDeepSamples(const QImage& picture);
// A picture without an alpha channel becomes one without alpha: ImageMagick's convolutions
// (EdgeImage among them) weigh every colour by its alpha once there is one.
Result<magick::Image> toMagick(const QImage& picture);
// `opaque` drops the alpha channel, for pictures that had none; `deep` keeps 16 bits a sample.
QImage toQImage(const magick::Image& picture, bool opaque, bool deep = false);

// What the chooser's Apply does to the viewer's picture: the effect of `row` on it, handed back
// at the picture's depth and with alpha only where it had alpha.
Result<QImage> applyEffect(const EffectRow& row, const QImage& picture, const EffectValues& values);

} // namespace zel::effects
