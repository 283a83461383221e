/*
 * Turns the filter settings of a batch into changes on a picture that may hold many frames. Most
 * settings become ImageMagick switches, gathered in two lists that run before and after the text
 * signature; the rest are pictures laid on each frame. applyBatchEffects runs the steps in a fixed
 * order on its own copy, each step taking the result of the last, and stops at the first failure.
 * anyBatchEffect builds the same lists to tell whether there is anything to do, so a switch added
 * to a list is noticed there too.
 */
#include "convert/BatchEffects.h"

#include "base/Text.h"
#include "convert/Loader.h"
#include "magick/Operations.h"
#include "magick/effects/StyledText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <functional>

namespace zel::convert {

namespace {

using Options = std::vector<std::string>;

std::string number(int value)
{
    return std::to_string(value);
}

std::string pair(int first, int second)
{
    return number(first) + "x" + number(second);
}

// Accepts a text only when the whole of it is a number above zero: "1.5" passes, while "", "0",
// "-1", "1,5" and "1.5x" do not. The locale plays no part in the reading.
bool isNumber(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

// The settings hold an index into this list, so its order is part of their meaning: 0 is cmyk and
// 3 is sRGB. An index outside the list adds no switch.
constexpr std::array colourSpaces{
    "cmyk", "gray", "ohta", "sRGB", "xyz", "ycbcr", "yiq", "ypbpr", "yuv"};

// Indexed by the resize setting, so the order must stay: 2 is Box and 9 is Lanczos.
constexpr std::array resizeFilters{"Bessel", "Blackman", "Box", "Catrom", "Cubic", "Gaussian",
    "Hamming", "Hanning", "Hermite", "Lanczos", "Mitchell", "Point", "Quadratic", "Sinc",
    "Triangle"};

// The switches that come before the text signature, in the order they act.
Options optionsBeforeText(const core::FilterSettings& f)
{
    Options words;
    auto add
        = [&words](std::initializer_list<std::string> more) { words.insert(words.end(), more); };
    // The three colorize percentages are for red, green and blue, so only the blue channel is
    // tinted. The picture must be gray before it is embossed.
    if (f.bas_relief)
        add({"-colorspace", "gray", "-emboss", "2", "-colorize", "0/0/75"});
    if (f.verre_depoli)
        add({"-spread", "55"});
    // A radius or sigma of zero leaves the blur out, even when its switch is on.
    if (f.blur && f.blurRadius && f.blurSigma)
        add({"-blur", pair(f.blurRadius, f.blurSigma)});
    if (f.charcoal)
        add({"-charcoal", number(f.charcoalFactor)});
    if (f.emboss)
        add({"-emboss", pair(f.embossRadius, f.embossSigma)});
    if (f.oilpaint)
        add({"-paint", number(f.oilpaintFactor)});
    if (f.contrast)
        add({f.contrastenhance ? "+contrast" : "-contrast"});
    if (f.enhance)
        add({"-enhance"});
    if (f.raise)
        add({f.raiseUp ? "-raise" : "+raise", pair(f.raiseWidth, f.raiseHeight)});
    if (f.sharpen)
        add({"-sharpen", pair(f.sharpenRadius, f.sharpenSigma)});
    if (f.solarize)
        add({"-solarize", number(f.solarizeFactor)});
    // ImageMagick's "rgb" is linear light, which darkens: the sheet's RGB is sRGB.
    if (f.colorspace && f.colorspacefactor >= 0 && f.colorspacefactor < int(colourSpaces.size()))
        add({"-colorspace", colourSpaces[size_t(f.colorspacefactor)]});
    if (f.cycle)
        add({"-cycle", number(f.cyclefactor)});
    // The text goes on as it was typed, so it is checked first; a gamma that is not a positive
    // number is skipped without an error.
    if (f.gamma && isNumber(f.gammafactor))
        add({"-gamma", f.gammafactor});
    if (f.monochrome)
        add({"-monochrome"});
    if (f.negate)
        add({"-negate"});
    if (f.normalize)
        add({"-normalize"});
    return words;
}

// The switches that come after the text signature.
Options optionsAfterText(const core::FilterSettings& f)
{
    // These switches run on a picture that already bears the text, so the text is rolled, resized,
    // sheared and mirrored along with it.
    Options words;
    auto add
        = [&words](std::initializer_list<std::string> more) { words.insert(words.end(), more); };
    // The colour is a setting that "-border" reads, so it has to come first. One width serves both
    // directions, which makes the border equal on all sides.
    if (f.border)
        add({"-bordercolor", hexColour(uint32_t(f.borderColor)), "-border",
            pair(f.borderWidth, f.borderWidth)});
    if (f.edge)
        add({"-edge", number(f.edgeFactor)});
    if (f.roll)
        add({"-roll", "+" + number(f.roll_tx1) + "+" + number(f.roll_tx2)});
    // "-dither" takes the method as its value; it acts on the reduction that follows.
    if (f.dither)
        add({"-dither", "FloydSteinberg", "-monochrome"});
    // A negative amount pushes the pixels outwards: a factor of 2 gives "-implode -2". With
    // implode on as well, both act, this one first.
    if (f.explode)
        add({"-implode", "-" + number(f.explodeFactor)});
    if (f.implode)
        add({"-implode", number(f.implodeFactor)});
    if (f.effect3d)
        add({"-raise", pair(f.effect3dWidth, f.effect3dHeight)});
    if (f.resize && f.resizeWidth > 0 && f.resizeHeight > 0) {
        // The chosen filter acts on a resize; a sample would ignore it.
        const bool known = f.resizeFilter >= 0 && f.resizeFilter < int(resizeFilters.size());
        // The filter must precede the resize that uses it, and an index outside the list falls
        // back to Lanczos. Without "!" the size is a box to fit in: 800x600 turns a 1000x500 frame
        // into 800x400. With "!" it becomes exactly 800x600.
        add({"-filter", known ? resizeFilters[size_t(f.resizeFilter)] : "Lanczos", "-resize",
            pair(f.resizeWidth, f.resizeHeight) + (f.resizeKeep ? "" : "!")});
    }
    if (f.shear)
        add({"-shear", pair(f.shearXaxis, f.shearYaxis)});
    if (f.swirl)
        add({"-swirl", number(f.swirlFactor)});
    if (f.flip)
        add({"-flip"});
    if (f.flop)
        add({"-flop"});
    return words;
}

using FrameStep = std::function<Result<magick::Image>(const magick::Image& frame)>;

// Runs `step` on every frame and joins the results, so that operations that work on one picture
// reach each frame of an animation or document.
Result<magick::Image> eachFrame(const magick::Image& frames, const FrameStep& step)
{
    // The frames are joined in their order. A failure on any frame drops those already done, so
    // the caller gets a whole result or an error.
    magick::Image result;
    for (int index = 0; index < frames.frameCount(); ++index) {
        auto frame = frames.frame(index);
        if (!frame)
            return fail(frame.error());
        auto done = step(*frame);
        if (!done)
            return done;
        result.appendFrames(std::move(*done));
    }
    return result;
}

// A generated picture of the frame's size laid on it with the difference operator.
Result<magick::Image> blended(const magick::Image& frames, std::string_view description)
{
    return eachFrame(frames, [description](const magick::Image& frame) -> Result<magick::Image> {
        // The overlay is made anew for each frame because frames may differ in size.
        auto overlay = magick::generated(description, frame.width(), frame.height());
        if (!overlay)
            return fail(overlay.error());
        return magick::composed(frame, *overlay, "Difference", 0, 0);
    });
}

// The setting is an index, not a size: 2 means 12 points. signedWithText clamps it, so -1 gives 8
// and 9 gives 24.
constexpr std::array signatureSizes{8, 10, 12, 18, 20, 24};

// The text signature in red at (30, 30), drawn as it stands: quotes and percent signs are
// characters, never a drawing command.
Result<magick::Image> signedWithText(const magick::Image& frames, const core::FilterSettings& f)
{
    const int size
        = signatureSizes[size_t(std::clamp(f.sign_size, 0, int(signatureSizes.size()) - 1))];
    return eachFrame(frames, [&](const magick::Image& frame) -> Result<magick::Image> {
        // The text box starts 30 pixels in, so a frame no larger than that would leave it no width
        // or height. Such a frame passes through unsigned, which keeps the frame count.
        if (frame.width() <= 30 || frame.height() <= 30)
            return frame.clone();
        magick::effects::TextPicture request;
        request.text = f.sign_text;
        // The two Latin faces hold no Chinese; a text with other letters takes a face that does.
        const bool latin = std::all_of(f.sign_text.begin(), f.sign_text.end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        // One byte outside ASCII changes the face of the whole text, and sign_font then has no
        // effect.
        request.family = !latin ? "WenQuanYi Micro Hei" : (f.sign_font == 1 ? "Verdana" : "Arial");
        request.pointSize = size;
        request.gravity = "NorthWest";
        request.width = frame.width() - 30;
        // The box is taller by the text size because it is laid that much higher. On a frame 200
        // high with size 24 it is 194 high and starts at y = 6, so it ends at the frame's lower
        // edge.
        request.height = frame.height() - 30 + size;
        request.background = Rgba{0, 0, 0, 0};
        auto text = magick::effects::styledText(request);
        if (!text)
            return fail(text.error());
        const std::vector<std::string> red{"-fill", "red", "-colorize", "100"};
        auto coloured = magick::withOptions(*text, red);
        if (!coloured)
            return fail(coloured.error());
        // The text stands on its base line at y = 30.
        return magick::composed(frame, *coloured, "Over", 30, 30 - size);
    });
}

// An effect that is switched on without a picture is an error, not a step to skip; `what` names
// the effect in the message.
Result<magick::Image> readOverlay(const std::string& path, const char* what)
{
    if (path.empty())
        return fail(std::string("no ") + what + " picture is chosen");
    auto picture = loadPicture(path);
    if (!picture)
        return fail(std::string("the ") + what + " picture " + path
            + " cannot be read: " + picture.message());
    return std::move(picture->image);
}

// Indexed by the signature position, so the order must stay: 0 is the centre and 8 the lower left
// corner.
constexpr std::array placements{magick::Placement::Center, magick::Placement::East,
    magick::Placement::North, magick::Placement::South, magick::Placement::West,
    magick::Placement::NorthEast, magick::Placement::NorthWest, magick::Placement::SouthEast,
    magick::Placement::SouthWest};

} // namespace

// A text signature without text does not count. A mask or picture signature counts even when its
// path is empty, so that applyBatchEffects runs and reports the missing picture.
bool anyBatchEffect(const core::FilterSettings& f)
{
    return !optionsBeforeText(f).empty() || !optionsAfterText(f).empty() || f.flash || f.palette
        || (f.signature_txt && !f.sign_text.empty()) || f.signature_img || f.use_a_mask;
}

Result<magick::Image> applyBatchEffects(const magick::Image& frames, const core::FilterSettings& f)
{
    // The caller's frames stay as they were; with no effect on, this copy is the result.
    auto picture = frames.clone();
    if (!picture)
        return picture;
    // Replaces the picture only when the step succeeded. The argument is computed from the old
    // picture before the assignment, so passing *picture to a step is sound.
    auto step = [&picture](Result<magick::Image> next) -> Status {
        if (!next)
            return fail(next.error());
        picture = std::move(next);
        return ok();
    };
    // The two blends come first, so the switches of both lists act on the blended colours as well.
    if (f.flash)
        if (auto done = step(blended(*picture, "gradient:green-blue")); !done)
            return fail(done.error());
    if (f.palette)
        if (auto done = step(blended(*picture, "plasma:")); !done)
            return fail(done.error());
    if (const Options before = optionsBeforeText(f); !before.empty())
        if (auto done = step(magick::withOptions(*picture, before)); !done)
            return fail(done.error());
    if (f.signature_txt && !f.sign_text.empty())
        if (auto done = step(signedWithText(*picture, f)); !done)
            return fail(done.error());
    if (const Options after = optionsAfterText(f); !after.empty())
        if (auto done = step(magick::withOptions(*picture, after)); !done)
            return fail(done.error());
    // The mask and the signature picture are laid on the finished picture.
    if (f.use_a_mask) {
        // Read once, then shared by all frames. Coming after the second list, the mask meets
        // frames at their final size.
        auto mask = readOverlay(f.mask_image, "mask");
        if (!mask)
            return mask;
        if (auto done = step(eachFrame(*picture,
                [&mask](const magick::Image& frame) { return magick::maskedWith(frame, *mask); }));
            !done)
            return fail(done.error());
    }
    if (f.signature_img) {
        auto signature = readOverlay(f.signature_img_image, "signature");
        if (!signature)
            return signature;
        // A position outside the list takes the nearest end, so 12 gives SouthWest.
        const auto placement
            = placements[size_t(std::clamp(f.signature_position, 0, int(placements.size()) - 1))];
        // The setting says how much to fade, the call how much to keep: 30 gives 70. At 100 the
        // result would be 0, which the clamp lifts to 1.
        const int opacity = std::clamp(100 - f.signature_img_dissolve, 1, 100);
        if (auto done = step(eachFrame(*picture,
                [&](const magick::Image& frame) {
                    return magick::signedWith(frame, *signature, placement, opacity);
                }));
            !done)
            return fail(done.error());
    }
    return picture;
}

} // namespace zel::convert
