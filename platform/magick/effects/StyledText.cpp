/*
 * Draws one text in a chosen style by running a short list of steps over an ImageMagick picture.
 * stepsOf turns the style into the list, and styledText builds the canvas, runs the steps in order
 * and turns the result last. One DrawInfo, the pen, carries fill, stroke, width and offset from
 * step to step, so a setting holds until a later step changes it. Drawings lie over earlier ones,
 * and a blur or shading affects just what has been drawn before it; reordering a list therefore
 * changes the look.
 */
#include "magick/effects/StyledText.h"

#include <magick/MagickCore.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zel::magick::effects {

namespace {

// One step of a style: set the fill, the stroke or its width, draw the text at an offset, blur
// the picture or shade it.
struct Step
{
    enum Kind
    {
        Fill,
        Stroke,
        Width,
        Draw,
        Blur,
        Shade,
    } kind;
    // Must be set for Fill and Stroke steps, whose handling reads the first character at once; the
    // other kinds leave it null.
    const char* colour = nullptr; // "" for the request's colour, "none" for no paint
    // Serves three kinds: the horizontal offset of Draw, the stroke width of Width and the sigma
    // of Blur.
    int x = 0;
    int y = 0;
};

Step fill(const char* colour)
{
    return {Step::Fill, colour};
}
Step stroke(const char* colour)
{
    return {Step::Stroke, colour};
}
Step width(int w)
{
    return {Step::Width, nullptr, w};
}
Step draw(int x, int y)
{
    return {Step::Draw, nullptr, x, y};
}
Step blur(int sigma)
{
    return {Step::Blur, nullptr, sigma};
}

// A style that does not set a colour or width before its first draw uses the defaults of a newly
// acquired pen.
std::vector<Step> stepsOf(TextStyle style)
{
    switch (style) {
    case TextStyle::DenseBlurredOutline:
        return {stroke("black"), width(8), draw(0, 0), blur(8), fill("white"), stroke("none"),
            draw(0, 0)};
    case TextStyle::BlurredOutline:
        return {draw(0, 0), blur(5), fill("white"), draw(0, 0)};
    case TextStyle::BlurredShadow:
        return {draw(0, 5), blur(6), fill("white"), stroke("black"), draw(-5, 0)};
    case TextStyle::Blurred:
        return {draw(0, 0), blur(3)};
    case TextStyle::Feathered:
        // A stroke is centred on the glyph's edge, so white of width 1 over black of width 5
        // leaves about 2 pixels of black on each side of it.
        return {fill("black"), stroke("black"), width(5), draw(0, 0), fill("white"),
            stroke("white"), width(1), draw(0, 0)};
    case TextStyle::Psychedelic:
        // The strokes must go from wide to narrow, or a wide one would cover the rings below it.
        // Going from 25 to 20 leaves a ring of (25 - 20) / 2 = 2.5 pixels visible outside.
        return {fill("white"), stroke("black"), width(25), draw(0, 0), stroke("white"), width(20),
            draw(0, 0), stroke("black"), width(15), draw(0, 0), stroke("white"), width(10),
            draw(0, 0), stroke("black"), width(5), draw(0, 0), stroke("none"), draw(0, 0)};
    case TextStyle::DoubleOutline:
        return {fill("none"), stroke("black"), width(3), draw(0, 0), fill("none"), stroke("white"),
            width(1), draw(0, 0)};
    case TextStyle::Outline:
        // Eight black copies, shifted 2 or 3 pixels around the centre, form the rim without any
        // stroke; the white copy must come last to cover their middle.
        return {fill("black"), draw(2, 2), draw(0, 3), draw(-2, 2), draw(-3, 0), draw(-2, -2),
            draw(0, -3), draw(2, -2), draw(3, 0), fill("white"), draw(0, 0)};
    case TextStyle::SharpShadow:
        return {fill("black"), draw(3, 0), fill("white"), draw(0, -3)};
    case TextStyle::Raised:
        return {fill(""), draw(-1, -1), fill("white"), draw(1, 1), fill("lightblue"), draw(0, 0)};
    case TextStyle::LowRelief:
        return {fill(""), draw(0, 0), {Step::Shade}};
    case TextStyle::Plain:
        break;
    }
    return {draw(0, 0)};
}

// Widens 8-bit channels to a 16-bit Quantum: 255 * 257 = 65535 and 128 * 257 = 32896. The opacity
// runs against alpha, so alpha 255 gives 0, fully opaque. The factor relies on QuantumRange being
// 65535.
PixelPacket packetOf(Rgba c)
{
    PixelPacket p{};
    p.red = Quantum(c.red * 257);
    p.green = Quantum(c.green * 257);
    p.blue = Quantum(c.blue * 257);
    p.opacity = Quantum(QuantumRange - c.alpha * 257);
    return p;
}

bool setColour(PixelPacket& target, const char* name, Rgba own)
{
    if (*name == '\0') {
        target = packetOf(own);
        return true;
    }
    ExceptionInfo* exception = AcquireExceptionInfo();
    const bool found = QueryColorDatabase(name, &target, exception) != MagickFalse;
    DestroyExceptionInfo(exception);
    return found;
}

} // namespace

Result<Image> styledText(const TextPicture& request)
{
    if (request.text.empty())
        return fail("there is no text to draw");
    // The upper limit bounds the memory: 20000 by 20000 pixels of four bytes already take 1.6
    // billion bytes.
    if (request.width <= 0 || request.height <= 0 || request.width > 20000
        || request.height > 20000)
        return fail("the picture size must be between 1 and 20000 pixels");
    start();
    // The canvas: the background colour, black for the low relief, which shades it.
    Raster canvas = Raster::create(request.width, request.height, PixelKind::Rgba8).value();
    const Rgba paper
        = request.style == TextStyle::LowRelief ? Rgba{0, 0, 0, 255} : request.background;
    for (int y = 0; y < request.height; ++y)
        for (int x = 0; x < request.width; ++x)
            canvas.setPixel(x, y, paper);
    auto made = Image::fromRaster(canvas);
    if (!made)
        return made;
    Image picture = std::move(*made);
    DrawInfo* pen = AcquireDrawInfo();
    CloneString(&pen->family, request.family.c_str());
    pen->pointsize = std::clamp(request.pointSize, 1, 9999);
    const ssize_t gravity
        = ParseCommandOption(MagickGravityOptions, MagickFalse, request.gravity.c_str());
    // ParseCommandOption answers -1 for a name it does not know, and the text is then centred
    // instead of failing.
    pen->gravity = gravity < 0 ? CenterGravity : GravityType(gravity);
    // The user's text as it stands, never a drawing primitive.
    CloneString(&pen->text, request.text.c_str());
    Status outcome = ok();
    for (const Step& step : stepsOf(request.style)) {
        switch (step.kind) {
        case Step::Fill:
            setColour(pen->fill, step.colour, request.colour);
            break;
        case Step::Stroke:
            setColour(pen->stroke, step.colour, request.colour);
            break;
        case Step::Width:
            pen->stroke_width = step.x;
            break;
        case Step::Draw: {
            // An ImageMagick offset needs a sign on both parts. to_string supplies the minus
            // itself, so only zero and positive values get a plus: (-5, 0) becomes "-5+0" and (2,
            // -2) becomes "+2-2".
            const std::string offset = (step.x < 0 ? "" : "+") + std::to_string(step.x)
                + (step.y < 0 ? "" : "+") + std::to_string(step.y);
            CloneString(&pen->geometry, offset.c_str());
            if (AnnotateImage(picture.handle(), pen) == MagickFalse)
                outcome = fail("the text cannot be drawn with the font " + request.family);
            break;
        }
        case Step::Blur:
        case Step::Shade: {
            // Both filters return a new image instead of changing the one given, so the picture is
            // replaced and later drawings land on the filtered copy.
            ExceptionInfo* exception = AcquireExceptionInfo();
            ::Image* changed = step.kind == Step::Blur
                ? GaussianBlurImage(picture.handle(), 0, step.x, exception)
                : ShadeImage(picture.handle(), MagickTrue, 140, 60, exception);
            DestroyExceptionInfo(exception);
            if (changed)
                picture = Image::adopt(changed);
            else
                outcome = fail("the text picture cannot be finished");
            break;
        }
        }
        // The breaks above leave only the switch; this one ends the steps after the first failure.
        if (!outcome)
            break;
    }
    // Freed here once for success and failure alike, together with its cloned strings; that is why
    // the loop records an error instead of returning.
    DestroyDrawInfo(pen);
    if (!outcome)
        return fail(outcome.error());
    // Turning comes after the steps so that offsets and shadows turn with the text. The canvas
    // grows to hold the corners: 400 by 400 turned by 45 degrees becomes about 566 by 566.
    if (request.angle != 0) {
        ExceptionInfo* exception = AcquireExceptionInfo();
        ::Image* turned = RotateImage(picture.handle(), request.angle, exception);
        DestroyExceptionInfo(exception);
        if (!turned)
            return fail("the text picture cannot be turned");
        // RotateImage can leave a virtual canvas and offset behind; clearing the page makes the
        // picture start at its own origin.
        turned->page = RectangleInfo{};
        picture = Image::adopt(turned);
    }
    return picture;
}

} // namespace zel::magick::effects
