#pragma once

#include "zelread/Output.h"

#include <QImage>

namespace zelread {

// The picture as PNG bytes.
Output pngOf(const QImage& picture);

} // namespace zelread
