// Pictures between the loader's ImageMagick frames and Qt's painter, 8 bits a sample.
#pragma once

#include "base/Result.h"
#include "magick/Image.h"

#include <QImage>
#include <QSize>

#include <filesystem>

namespace zel::publish {

// The first frame as an opaque or transparent Qt picture.
Result<QImage> toQImage(const magick::Image& picture);
Result<magick::Image> toMagick(const QImage& picture);

// The largest size of the same proportions as `size` that fits `box`.
QSize fitted(QSize size, QSize box);

// A picture read through the loader and scaled to fit `box`, with one full picture in memory at a
// time (JPEG decodes smaller).
Result<QImage> loadFitted(const std::filesystem::path& file, QSize box);

} // namespace zel::publish
