// The batch effects: while batch effects are on, every picture that a conversion writes (each
// frame of an animation, each page of a document) first goes through the filters and effects
// chosen on the filter settings sheet, once, in the sheet's fixed order.
#pragma once

#include "base/Result.h"
#include "core/settings/FilterSettings.h"
#include "magick/Image.h"

namespace zel::convert {

// True when at least one switch of the sheet changes a picture.
bool anyBatchEffect(const core::FilterSettings& filters);

// The picture with every chosen effect applied; the picture itself when none is on. A missing
// signature or mask picture is an error, so that a batch never silently skips what was asked.
Result<magick::Image> applyBatchEffects(
    const magick::Image& frames, const core::FilterSettings& filters);

} // namespace zel::convert
