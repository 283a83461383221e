// Pictures of one line of styled text: a canvas, the text drawn one or more times with fills,
// strokes and offsets, blurs between the drawings, and a turn. The text is drawn as it stands:
// it is never parsed as a drawing command, so quotes and percent signs are just characters.
#pragma once

#include "base/Raster.h"
#include "base/Result.h"
#include "magick/Image.h"

#include <string>
#include <string_view>

namespace zel::magick::effects {

// The twelve styles, in the order of their buttons from top to bottom.
enum class TextStyle
{
    LowRelief, // "浅浮雕"
    Raised, // "阳文"
    SharpShadow, // "清晰阴影"
    Outline, // "勾边"
    DoubleOutline, // "双重勾边"
    Psychedelic, // "迷幻"
    Feathered, // "羽毛状"
    Blurred, // "模糊"
    BlurredShadow, // "模糊阴影"
    BlurredOutline, // "模糊勾边"
    DenseBlurredOutline, // "密集模糊勾边"
    Plain, // "无"
};

struct TextPicture
{
    std::string text;
    std::string family; // a font family that fontconfig knows
    int pointSize = 24;
    std::string gravity = "center"; // "center", "NorthEast" ...
    int angle = 0; // degrees, clockwise
    int width = 400;
    int height = 400;
    Rgba background{236, 233, 216, 255};
    Rgba colour{236, 233, 216, 255}; // the fill of the raised and low-relief styles
    TextStyle style = TextStyle::Plain;
};

Result<Image> styledText(const TextPicture& request);

} // namespace zel::magick::effects
