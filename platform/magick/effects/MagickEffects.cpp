/*
 * Applies picture effects through ImageMagick's C API and hands each result back as a new Image or
 * an error. Most effects run through one of three helpers: changed edits a copy of the first frame
 * in place, made lets the library build a new picture, and withPixels passes a Raster to an effect
 * written for pixels. These helpers also ask stopAsked after the work, so a half-done picture is
 * dropped and not returned, and the first two restore alpha that an operation lost. frame, pair,
 * pixelate and shear need several steps or settings on the source, so they call the library
 * directly. The seeded effects share ImageMagick's random key and take randomLock before setting
 * it.
 */
#include "magick/effects/MagickEffects.h"

#include "magick/effects/Canvas.h"
#include "magick/effects/PixelEffects.h"

#include "magick/MagickException.h"

#include <magick/MagickCore.h>

#include <cmath>
#include <mutex>
#include <string>

namespace zel::magick::effects {

namespace {

// Scales a byte level, fractions included, to the 16-bit range: 255 * 257 is exactly 65535.
constexpr double byteToQuantum = 257.0;

// Multiplying by 257 repeats the byte in both halves of the sample, so 0 stays 0, 128 becomes
// 32896 and 255 reaches the full 65535.
Quantum quantum(uint8_t byte)
{
    return Quantum(byte * 257);
}

// ImageMagick stores opacity, the reverse of alpha, so the value is turned round: alpha 255 gives
// opacity 0 and alpha 0 gives the full QuantumRange.
PixelPacket packet(Rgba colour)
{
    PixelPacket p{};
    p.red = quantum(colour.red);
    p.green = quantum(colour.green);
    p.blue = quantum(colour.blue);
    p.opacity = Quantum(QuantumRange - quantum(colour.alpha));
    return p;
}

bool worked(MagickBooleanType result)
{
    return result != MagickFalse;
}

// Gives `result` the alpha channel of `source`, a picture of its size that has one.
void copyAlpha(const ::Image* source, ::Image* result)
{
    // A palette picture takes its pixels from a colour map. Opacity has to be stored for each
    // pixel, so the picture leaves the palette first.
    if (result->storage_class == PseudoClass)
        SetImageStorageClass(result, DirectClass);
    // Switches the channel on with every pixel opaque, so that the composite below has an opacity
    // to overwrite.
    SetImageAlphaChannel(result, OpaqueAlphaChannel);
    // With a source that has no alpha channel this operator would take brightness as the mask,
    // which is why callers check for alpha first.
    CompositeImage(result, CopyOpacityCompositeOp, source, 0, 0);
}

// Some operations (palette remapping, segmentation, convolution) drop the alpha channel; a
// result of the source's size gets the source's alpha back.
void keepAlpha(const ::Image* source, ::Image* result)
{
    // Without alpha in the source there is nothing to restore, and at another size the pixels no
    // longer correspond.
    if (source->matte == MagickFalse || result->columns != source->columns
        || result->rows != source->rows)
        return;
    // The alpha counts as lost when the channel is off, or when it is on but fully opaque while
    // the source has transparent pixels. A result that still has some transparency keeps its own,
    // so an effect that moves pixels about also keeps their moved alpha.
    bool lost = result->matte == MagickFalse;
    if (!lost) {
        MagickException exception;
        // These calls read the pixels, so they run only when the channel flag has not already
        // settled the question.
        lost = IsOpaqueImage(result, exception.info) != MagickFalse
            && IsOpaqueImage(source, exception.info) == MagickFalse;
    }
    if (lost)
        copyAlpha(source, result);
}

// The first frame alone, as a fresh copy to change.
Result<Image> firstFrame(const Image& in)
{
    // Turns an empty picture into an ordinary error before an effect asks for its handle.
    if (in.empty())
        return fail("the picture is empty");
    return in.frame(0);
}

// Copies the first frame and lets `change` work on it in place; `change` says whether it worked.
template <class Change> Result<Image> changed(const Image& in, const char* what, Change&& change)
{
    auto copy = firstFrame(in);
    if (!copy)
        return copy;
    if (!change(copy->handle()))
        return fail(std::string(what) + " failed");
    // Some operations leave their rows half done when their progress monitor says stop, and
    // still report success.
    if (stopAsked())
        return fail("stopped");
    // The input was never touched and still holds the alpha from before the change, so it serves
    // as the source here.
    keepAlpha(in.handle(), copy->handle());
    return copy;
}

// Lets `make` build a new picture from the first frame.
template <class Make> Result<Image> made(const Image& in, const char* what, Make&& make)
{
    auto source = firstFrame(in);
    if (!source)
        return source;
    // Collects ImageMagick's own account of a failure. The text built from the effect's name is
    // passed along as the message to go with it.
    MagickException exception;
    ::Image* result = make(source->handle(), exception.info);
    if (!result)
        return fail(exception.message(std::string(what) + " failed"));
    if (stopAsked()) {
        // No Image owns the result yet, so it must be freed by hand on this way out.
        DestroyImage(result);
        return fail("stopped");
    }
    // An operation may leave an offset on the virtual canvas. Clearing it keeps the new picture
    // from being placed away from the origin later.
    result->page.x = 0;
    result->page.y = 0;
    keepAlpha(source->handle(), result);
    // From here the returned Image owns the picture, so nothing may destroy the raw pointer
    // afterwards.
    return Image::adopt(result);
}

// The side of ImageMagick's square kernels for a radius (GetOptimalKernelWidth of a radius).
int kernelSide(double radius)
{
    // The side is odd, so the kernel has a centre pixel: radius 2.3 rounds up to 3 and gives 7,
    // while zero or a negative radius gives 1.
    return 2 * int(std::ceil(std::max(radius, 0.0))) + 1;
}

// ImageMagick's random numbers follow a secret key; each seeded effect sets it first. The
// lock keeps two effects from mixing their keys.
std::mutex randomLock;

} // namespace

Result<Image> withPixels(
    const Image& in, const std::function<Raster(const Raster&)>& effect, bool sixteen)
{
    // Sixteen bits are used only when the effect accepts them and the picture has more than 8.
    // Otherwise the effect sees 8-bit samples.
    auto pixels = in.toRaster(sixteen && in.depth() > 8 ? PixelKind::Rgba16 : PixelKind::Rgba8);
    if (!pixels)
        return fail(pixels.error());
    const Raster result = effect(*pixels);
    // The source's copy goes before ImageMagick takes the result's: a large picture is held once
    // fewer at the peak.
    *pixels = Raster();
    // A long effect that was asked to stop leaves its rows half done.
    if (stopAsked())
        return fail("stopped");
    auto out = Image::fromRaster(result);
    if (!out)
        return out;
    // The raster has an alpha channel whatever the input had, so the channel is switched off again
    // for a picture that came without one.
    if (!in.hasAlpha())
        SetImageAlphaChannel(out->handle(), DeactivateAlphaChannel);
    return out;
}

Result<Image> withAlphaOf(Image picture, const Image& source)
{
    // Empty pictures and pictures of differing size come back as they were, as a success and not
    // as an error.
    if (picture.empty() || source.empty() || picture.width() != source.width()
        || picture.height() != source.height())
        return picture;
    // A source without alpha means an opaque result, so the channel of the picture is switched
    // off. Calling copyAlpha here would turn the source's brightness into transparency.
    if (!source.hasAlpha()) {
        if (picture.hasAlpha())
            SetImageAlphaChannel(picture.handle(), DeactivateAlphaChannel);
        return picture;
    }
    copyAlpha(source.handle(), picture.handle());
    return picture;
}

Result<Image> bilevel(const Image& in, Channel channel, double level)
{
    // Indexed by the number of the Channel value, so the order must match that enum exactly: Alpha
    // is 6 and picks OpacityChannel. ImageMagick gives Red and Cyan the same channel bit, as it
    // does Green and Magenta, and Blue and Yellow.
    static constexpr ChannelType channels[]
        = {RedChannel, CyanChannel, GreenChannel, MagentaChannel, BlueChannel, YellowChannel,
            OpacityChannel, BlackChannel, IndexChannel, AllChannels};
    return changed(in, "bilevel", [&](::Image* image) {
        // A level of 128 becomes 32896. Zero and negative levels are raised to 0.01, which is 2.57
        // on the 16-bit scale.
        return worked(BilevelImageChannel(
            image, channels[int(channel)], std::max(level, 0.01) * byteToQuantum));
    });
}

Result<Image> threshold(const Image& in, double level)
{
    // The three steps depend on their order: grey first, then the cut at the level, then back to
    // sRGB for the caller. The chain stops at the first step that fails.
    return changed(in, "threshold", [&](::Image* image) {
        // Black or white by the brightness of each pixel.
        return worked(TransformImageColorspace(image, GRAYColorspace))
            && worked(BilevelImageChannel(image, DefaultChannels, level * byteToQuantum))
            && worked(TransformImageColorspace(image, sRGBColorspace));
    });
}

Result<Image> blackThreshold(const Image& in, double level)
{
    // ImageMagick reads this threshold as text. A level of 100 becomes "25700.000000", and a
    // single number holds for all the colour channels.
    const std::string value = std::to_string(level * byteToQuantum);
    return changed(in, "black threshold",
        [&](::Image* image) { return worked(BlackThresholdImage(image, value.c_str())); });
}

Result<Image> whiteThreshold(const Image& in, double level)
{
    const std::string value = std::to_string(level * byteToQuantum);
    return changed(in, "white threshold",
        [&](::Image* image) { return worked(WhiteThresholdImage(image, value.c_str())); });
}

Result<Image> colourSpaceView(const Image& in, std::string_view space)
{
    // The copy into a string supplies the closing zero that a string_view does not promise. An
    // unknown name comes back as a negative number.
    const ssize_t target
        = ParseCommandOption(MagickColorspaceOptions, MagickFalse, std::string(space).c_str());
    if (target < 0)
        return fail("no colour space " + std::string(space));
    return changed(in, "colour space", [&](::Image* image) {
        // Converting an sRGB picture to sRGB would change nothing, so this case relabels the
        // samples before converting them.
        if (ColorspaceType(target) == sRGBColorspace) {
            // The samples taken as linear light and encoded as sRGB.
            image->colorspace = RGBColorspace;
            return worked(TransformImageColorspace(image, sRGBColorspace));
        }
        if (!worked(TransformImageColorspace(image, ColorspaceType(target))))
            return false;
        // Only the label changes here, not the samples. Left with its true label, the picture
        // would be converted back for display and look like the original.
        image->colorspace = sRGBColorspace;
        // The type recorded before described the picture under its earlier label, so it is
        // cleared.
        image->type = UndefinedType;
        return true;
    });
}

Result<Image> colorize(const Image& in, int red, int green, int blue, Rgba colour)
{
    // Three blend percentages in ImageMagick's "red/green/blue" form: "30/0/0" mixes 30 percent of
    // the colour into red and leaves green and blue alone.
    const std::string opacity
        = std::to_string(red) + "/" + std::to_string(green) + "/" + std::to_string(blue);
    return made(in, "colorize", [&](::Image* image, ExceptionInfo* exception) {
        return ColorizeImage(image, opacity.c_str(), packet(colour), exception);
    });
}

Result<Image> contrastSteps(const Image& in, int steps)
{
    // ContrastImage has one fixed strength and takes only a direction, so strength comes from
    // repetition: 3 raises it three times, -2 lowers it twice, and 0 returns a plain copy.
    return changed(in, "contrast", [&](::Image* image) {
        for (int i = 0; i < std::abs(steps); ++i)
            if (!worked(ContrastImage(image, steps > 0 ? MagickTrue : MagickFalse)))
                return false;
        return true;
    });
}

Result<Image> cycleColours(const Image& in, int amount)
{
    // The shift works on palette entries, so a full-colour picture is first reduced to a palette.
    // The alpha that may be lost on the way is restored by changed.
    return changed(in, "colour cycle",
        [&](::Image* image) { return worked(CycleColormapImage(image, amount)); });
}

Result<Image> floydSteinberg(const Image& in)
{
    // The eight corners of the colour cube as the palette, reached by error diffusion.
    Raster corners = Raster::create(8, 1, PixelKind::Rgb8).value();
    // Each bit of the index switches one channel: bit 0 red, bit 1 green, bit 2 blue. Index 5 is
    // therefore red plus blue, which is magenta.
    for (int i = 0; i < 8; ++i)
        corners.setPixel(i, 0,
            Rgba{
                uint8_t(i & 1 ? 255 : 0), uint8_t(i & 2 ? 255 : 0), uint8_t(i & 4 ? 255 : 0), 255});
    auto palette = Image::fromRaster(corners);
    if (!palette)
        return palette;
    return changed(in, "Floyd-Steinberg dither", [&](::Image* image) {
        // The options belong to this function. The outcome is kept in a variable so that they are
        // freed whether the remapping worked or not.
        QuantizeInfo* options = AcquireQuantizeInfo(nullptr);
        options->dither = MagickTrue;
        options->dither_method = FloydSteinbergDitherMethod;
        const bool done = worked(RemapImage(options, image, palette->handle()));
        DestroyQuantizeInfo(options);
        return done;
    });
}

Result<Image> orderedDither(const Image& in)
{
    return changed(in, "ordered dither", [&](::Image* image) {
        MagickException exception;
        return worked(OrderedDitherImageChannel(image, DefaultChannels, exception.info));
    });
}

Result<Image> gamma(const Image& in, double value)
{
    // The curve uses the inverse of gamma, which has no finite value at zero, so anything below
    // 0.1 is raised to 0.1.
    const std::string text = std::to_string(std::max(value, 0.1));
    return changed(
        in, "gamma", [&](::Image* image) { return worked(GammaImage(image, text.c_str())); });
}

Result<Image> modulate(const Image& in, double brightness, double saturation, double hue)
{
    // ImageMagick reads these as percentages in the order brightness, saturation, hue, and
    // "100,100,100" leaves the picture as it is.
    const std::string text
        = std::to_string(brightness) + "," + std::to_string(saturation) + "," + std::to_string(hue);
    return changed(
        in, "modulate", [&](::Image* image) { return worked(ModulateImage(image, text.c_str())); });
}

Result<Image> negate(const Image& in)
{
    return changed(in, "negate", [](::Image* image) {
        // DefaultChannels leaves the alpha out, so transparency is not inverted. The last argument
        // asks for all pixels and not just the grey ones.
        return worked(NegateImageChannel(image, DefaultChannels, MagickFalse));
    });
}

Result<Image> normalize(const Image& in)
{
    return changed(in, "normalize", [](::Image* image) { return worked(NormalizeImage(image)); });
}

Result<Image> convertToProfile(const Image& in, Bytes sourceProfile, Bytes targetProfile)
{
    // ImageMagick takes an empty profile as a request to delete the one present, so an empty
    // target must not reach it.
    if (targetProfile.empty())
        return fail("no colour profile chosen");
    return changed(in, "colour profile", [&](::Image* image) {
        // The order matters. On a picture without a profile this call only attaches the source
        // profile, which gives the next call something to convert from. If the picture already
        // carries a different profile, this call converts from that one first.
        if (!sourceProfile.empty()
            && !worked(
                ProfileImage(image, "icc", sourceProfile.data(), sourceProfile.size(), MagickTrue)))
            return false;
        return worked(
            ProfileImage(image, "icc", targetProfile.data(), targetProfile.size(), MagickTrue));
    });
}

Result<Image> monochrome(const Image& in)
{
    // What "-monochrome" does: grey, stretched, two colours with the default dither.
    return changed(
        in, "monochrome", [](::Image* image) { return worked(SetImageType(image, BilevelType)); });
}

Result<Image> reduceColours(const Image& in, int colours)
{
    return changed(in, "colour reduction", [&](::Image* image) {
        QuantizeInfo* options = AcquireQuantizeInfo(nullptr);
        // The floor of 2 also guards the cast: a negative count would otherwise turn into an
        // enormous unsigned number.
        options->number_colors = size_t(std::max(2, colours));
        options->dither = MagickFalse;
        const bool done = worked(QuantizeImage(options, image));
        DestroyQuantizeInfo(options);
        return done;
    });
}

Result<Image> shade(const Image& in, bool gray, double azimuth, double elevation)
{
    return made(in, "shade", [&](::Image* image, ExceptionInfo* exception) {
        return ShadeImage(image, gray ? MagickTrue : MagickFalse, azimuth, elevation, exception);
    });
}

Result<Image> spread(const Image& in, double radius, uint32_t seed)
{
    // Held until the function returns, so that no other seeded effect here can change the key
    // between setting it and drawing the random numbers.
    const std::lock_guard lock(randomLock);
    SetRandomSecretKey(seed);
    return made(in, "spread", [&](::Image* image, ExceptionInfo* exception) {
        return SpreadImage(image, radius, exception);
    });
}

Result<Image> tint(const Image& in, Rgba colour, int amount)
{
    // The amount is sent as a percentage in text, and zero or less becomes "1".
    const std::string opacity = std::to_string(std::max(1, amount));
    return made(in, "tint", [&](::Image* image, ExceptionInfo* exception) {
        return TintImage(image, opacity.c_str(), packet(colour), exception);
    });
}

Result<Image> charcoal(const Image& in, double radius, double sigma)
{
    // ImageMagick's charcoal: edges, blurred, stretched, inverted and made grey. The edge
    // kernel of a large radius is taken as a window sum, which gives EdgeImage's values at a
    // cost that does not grow with the window's area.
    const int side = kernelSide(radius);
    auto edges = withPixels(
        in, [&](const Raster& pixels) { return zel::effects::edgeOfWindow(pixels, side); }, true);
    if (!edges)
        return edges;
    // The same radius serves twice, for the edge window above and for the blur here.
    auto strokes = blur(*edges, radius, sigma);
    if (!strokes)
        return strokes;
    // Edges arrive bright on dark. Stretching gives them the full range, inverting makes them dark
    // strokes on a light ground, and the last step removes the colour.
    return changed(*strokes, "charcoal", [](::Image* image) {
        return worked(NormalizeImage(image))
            && worked(NegateImageChannel(image, DefaultChannels, MagickFalse))
            && worked(SetImageType(image, GrayscaleType));
    });
}

Result<Image> convolve(const Image& in, int order, const double* kernel)
{
    // The order is the side of a square kernel, so the caller's array must hold order * order
    // values: nine for order 3.
    return made(in, "convolution", [&](::Image* image, ExceptionInfo* exception) {
        return ConvolveImage(image, size_t(order), kernel, exception);
    });
}

Result<Image> despeckle(const Image& in)
{
    return made(in, "despeckle",
        [](::Image* image, ExceptionInfo* exception) { return DespeckleImage(image, exception); });
}

Result<Image> implode(const Image& in, double amount)
{
    return made(in, "implode", [&](::Image* image, ExceptionInfo* exception) {
        return ImplodeImage(image, amount, exception);
    });
}

Result<Image> evaluate(const Image& in, std::string_view operation, double value)
{
    const ssize_t op
        = ParseCommandOption(MagickEvaluateOptions, MagickFalse, std::string(operation).c_str());
    if (op < 0)
        return fail("no operator " + std::string(operation));
    // Factors stay as they are; values added or combined bit by bit are bytes.
    const bool factor = operation == "Divide" || operation == "Multiply";
    return changed(in, "evaluate", [&](::Image* image) {
        MagickException exception;
        // Adding 10 sends 2570, while multiplying by 2 sends 2. For bitwise operators the scaling
        // repeats the byte's pattern, so hexadecimal 0F becomes 0F0F.
        return worked(EvaluateImageChannel(image, DefaultChannels, MagickEvaluateOperator(op),
            factor ? value : value * byteToQuantum, exception.info));
    });
}

Result<Image> roll(const Image& in, int x, int y)
{
    return made(in, "roll", [&](::Image* image, ExceptionInfo* exception) {
        return RollImage(image, x, y, exception);
    });
}

Result<Image> swirl(const Image& in, double degrees)
{
    return made(in, "swirl", [&](::Image* image, ExceptionInfo* exception) {
        return SwirlImage(image, degrees, exception);
    });
}

Result<Image> raise(const Image& in, int width, int height, bool raised)
{
    return changed(in, "raise", [&](::Image* image) {
        // The bevel must leave some of the picture inside it.
        RectangleInfo bevel{};
        // Half of one less than the size leaves at least one pixel between the two bevels: 101
        // columns allow 50, and 100 allow 49. The inner maximum keeps the upper bound from falling
        // below 1, which std::clamp requires.
        bevel.width = size_t(std::clamp(width, 1, std::max(1, int(image->columns - 1) / 2)));
        bevel.height = size_t(std::clamp(height, 1, std::max(1, int(image->rows - 1) / 2)));
        // Under three pixels there is no room for two bevels and an inside, so the copy stays
        // unchanged and counts as a success.
        if (image->columns < 3 || image->rows < 3)
            return true;
        return worked(RaiseImage(image, &bevel, raised ? MagickTrue : MagickFalse));
    });
}

Result<Image> frame(const Image& in, Rgba colour, int width, int outerBevel, int innerBevel)
{
    auto source = firstFrame(in);
    if (!source)
        return source;
    width = std::max(1, width);
    // The two bevels together may not exceed the frame's width, or FrameImage refuses the size.
    // With width 10, bevels of 7 and 8 become 7 and 3.
    outerBevel = std::clamp(outerBevel, 0, width);
    innerBevel = std::clamp(innerBevel, 0, width - outerBevel);
    // FrameImage paints the frame and the shades of its bevels from this colour of the source.
    source->handle()->matte_color = packet(colour);
    FrameInfo info{};
    // The frame lies on both sides, so a picture 200 wide with a frame of 10 gives 220. The x and
    // y below place the picture inside it.
    info.width = source->handle()->columns + size_t(2 * width);
    info.height = source->handle()->rows + size_t(2 * width);
    info.x = width;
    info.y = width;
    info.outer_bevel = outerBevel;
    info.inner_bevel = innerBevel;
    MagickException exception;
    ::Image* framed = FrameImage(source->handle(), &info, exception.info);
    if (!framed)
        return fail(exception.message("frame failed"));
    Image whole = Image::adopt(framed);
    if (source->hasAlpha()) {
        // The frame is opaque; the picture inside it keeps its own alpha.
        auto inner = source->toRaster(PixelKind::Rgba8);
        auto pixels = whole.toRaster(PixelKind::Rgba8);
        if (!inner || !pixels)
            return fail("frame failed");
        // The picture's corner sits at (width, width) in the framed one, so each alpha value is
        // copied with that offset. The border around it is left as it was.
        for (int y = 0; y < inner->height(); ++y)
            for (int x = 0; x < inner->width(); ++x)
                zel::effects::pixelAt(*pixels, x + width, y + width)[3]
                    = zel::effects::pixelAt(*inner, x, y)[3];
        auto again = Image::fromRaster(*pixels);
        if (!again)
            return again;
        whole = std::move(*again);
    }
    // The result has the input's size again, so the frame shrinks along with the picture: 220
    // brought back to 200 leaves a frame of about 9 for a width of 10.
    return whole.resized(in.width(), in.height(), "Triangle");
}

Result<Image> edge(const Image& in, double radius)
{
    return made(in, "edge", [&](::Image* image, ExceptionInfo* exception) {
        return EdgeImage(image, radius, exception);
    });
}

Result<Image> flip(const Image& in)
{
    return made(in, "flip",
        [](::Image* image, ExceptionInfo* exception) { return FlipImage(image, exception); });
}

Result<Image> flop(const Image& in)
{
    return made(in, "flop",
        [](::Image* image, ExceptionInfo* exception) { return FlopImage(image, exception); });
}

Result<Image> pair(const Image& in, bool vertical)
{
    auto first = firstFrame(in);
    if (!first)
        return first;
    auto second = vertical ? flip(in) : flop(in);
    if (!second)
        return second;
    // AppendImages joins a list of frames, so the mirrored copy becomes the second frame. It then
    // stacks them top to bottom when vertical, otherwise left to right.
    first->appendFrames(std::move(*second));
    MagickException exception;
    ::Image* joined
        = AppendImages(first->handle(), vertical ? MagickTrue : MagickFalse, exception.info);
    if (!joined)
        return fail(exception.message("the pair cannot be joined"));
    return Image::adopt(joined);
}

Result<Image> pixelate(const Image& in, int percent)
{
    auto source = firstFrame(in);
    if (!source)
        return source;
    // Whole-number arithmetic: 200 pixels at 10 percent give 20, while 5 pixels give 0 and are
    // raised to 1.
    const int width = std::max(1, in.width() * percent / 100);
    const int height = std::max(1, in.height() * percent / 100);
    MagickException exception;
    ::Image* small = SampleImage(source->handle(), size_t(width), size_t(height), exception.info);
    if (!small)
        return fail(exception.message("pixelate failed"));
    // Sampling picks existing pixels without averaging. Enlarging this small picture the same way
    // therefore gives flat blocks, 10 pixels wide when 20 columns go back to 200.
    Image smallImage = Image::adopt(small);
    // Back to exactly the size it came from.
    ::Image* large
        = SampleImage(smallImage.handle(), size_t(in.width()), size_t(in.height()), exception.info);
    if (!large)
        return fail(exception.message("pixelate failed"));
    return Image::adopt(large);
}

Result<Image> shear(const Image& in, double x, double y, Rgba background)
{
    auto source = firstFrame(in);
    if (!source)
        return source;
    // ShearImage fills the corners laid open by the slant with this colour, so it must be set on
    // the source beforehand.
    source->handle()->background_color = packet(background);
    // A shear of 90 degrees or more has no finite slope.
    x = std::clamp(x, -89.0, 89.0);
    y = std::clamp(y, -89.0, 89.0);
    MagickException exception;
    ::Image* sheared = ShearImage(source->handle(), x, y, exception.info);
    if (!sheared)
        return fail(exception.message("shear failed"));
    // Shearing changes the picture's extent, so the whole page record is cleared, size as well as
    // offset.
    sheared->page = RectangleInfo{};
    return Image::adopt(sheared);
}

Result<Image> addNoise(const Image& in, std::string_view type, uint32_t seed)
{
    const ssize_t noise
        = ParseCommandOption(MagickNoiseOptions, MagickFalse, std::string(type).c_str());
    if (noise < 0)
        return fail("no noise " + std::string(type));
    // The same lock that spread takes, because both effects set the one random key.
    const std::lock_guard lock(randomLock);
    SetRandomSecretKey(seed);
    return made(in, "noise", [&](::Image* image, ExceptionInfo* exception) {
        return AddNoiseImageChannel(image, DefaultChannels, NoiseType(noise), exception);
    });
}

Result<Image> gaussianBlur(const Image& in, double radius, double sigma)
{
    return made(in, "Gaussian blur", [&](::Image* image, ExceptionInfo* exception) {
        return GaussianBlurImage(image, radius, sigma, exception);
    });
}

Result<Image> motionBlur(const Image& in, double radius, double sigma, double angle)
{
    return made(in, "motion blur", [&](::Image* image, ExceptionInfo* exception) {
        return MotionBlurImage(image, radius, sigma, angle, exception);
    });
}

Result<Image> rotationalBlur(const Image& in, double angle)
{
    return made(in, "radial blur", [&](::Image* image, ExceptionInfo* exception) {
        return RotationalBlurImage(image, angle, exception);
    });
}

Result<Image> blur(const Image& in, double radius, double sigma)
{
    // Runs as two one-dimensional passes where gaussianBlur uses the full square kernel: for a
    // side of 21 that is 42 products a pixel instead of 441. A radius of 0 lets ImageMagick choose
    // the width from sigma.
    return made(in, "blur", [&](::Image* image, ExceptionInfo* exception) {
        return BlurImage(image, radius, sigma, exception);
    });
}

Result<Image> emboss(const Image& in, double radius, double sigma)
{
    return made(in, "emboss", [&](::Image* image, ExceptionInfo* exception) {
        return EmbossImage(image, radius, sigma, exception);
    });
}

// A picture that is too small comes back as an unchanged copy, not as an error.
Result<Image> enhance(const Image& in)
{
    // Its 5 x 5 neighbourhood needs a picture at least that wide.
    if (in.width() < 5 || in.height() < 5)
        return firstFrame(in);
    return made(in, "enhance",
        [](::Image* image, ExceptionInfo* exception) { return EnhanceImage(image, exception); });
}

Result<Image> equalize(const Image& in)
{
    return changed(in, "equalize", [](::Image* image) { return worked(EqualizeImage(image)); });
}

Result<Image> oilPaint(const Image& in, double radius)
{
    return made(in, "oil paint", [&](::Image* image, ExceptionInfo* exception) {
        return OilPaintImage(image, radius, exception);
    });
}

Result<Image> posterize(const Image& in, int levels, bool dither)
{
    return changed(in, "posterize", [&](::Image* image) {
        // The levels count for each colour channel, so 4 levels leave at most 64 colours. Fewer
        // than 2 are raised to 2.
        return worked(
            PosterizeImage(image, size_t(std::max(2, levels)), dither ? MagickTrue : MagickFalse));
    });
}

Result<Image> segment(const Image& in, double cluster, double smoothing)
{
    return changed(in, "segment", [&](::Image* image) {
        // MagickFalse turns off the report on the classes found, and the two numbers are the
        // cluster and smoothing thresholds.
        return worked(SegmentImage(image, sRGBColorspace, MagickFalse, cluster, smoothing));
    });
}

Result<Image> sharpen(const Image& in, double radius, double sigma)
{
    // SharpenImage's kernel, taken apart into two passes of a Gaussian.
    const int side = kernelSide(radius);
    return withPixels(
        in,
        [&](const Raster& pixels) { return zel::effects::gaussianSharpen(pixels, side, sigma); },
        true);
}

Result<Image> slideFrame(const Image& in)
{
    // The mount: light card with a soft shading toward its edges and a rounded window, the
    // window transparent so that the picture shows through it unchanged.
    const int width = in.width(), height = in.height();
    Raster mount = Raster::create(width, height, PixelKind::Rgba8).value();
    // The card takes 12 percent of the shorter side but at least 2 pixels: a picture of 800 x 600
    // gets a border of 72 and a corner radius of 57.6.
    const double border = std::max(2.0, std::min(width, height) * 0.12);
    const double corner = border * 0.8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // How far the pixel lies outside the window, across and down, with 0 inside. With a
            // border of 72, x = 10 gives 62.
            const double dx = std::max({border - x, x - (width - 1 - border), 0.0});
            const double dy = std::max({border - y, y - (height - 1 - border), 0.0});
            // How far the pixel lies beyond the centres of the corner arcs. In a width of 800, x =
            // 72 gives 57.6, just the corner radius, so the middle of the window's side still
            // counts as inside.
            const double cx = std::max(
                0.0, std::abs(x - (width - 1) / 2.0) - ((width - 1) / 2.0 - border - corner));
            const double cy = std::max(
                0.0, std::abs(y - (height - 1) / 2.0) - ((height - 1) / 2.0 - border - corner));
            // Near a corner both distances count. At the window's square corner the example gives
            // about 81.5, more than 57.6, so that pixel belongs to the card and rounds the window
            // off.
            const bool inWindow = dx == 0 && dy == 0 && std::hypot(cx, cy) <= corner;
            const double edgeDistance
                = std::min({double(x), double(y), double(width - 1 - x), double(height - 1 - y)});
            // Darker at the outer edge and along the window's bevel, as a card mount is.
            const double bevel = std::min(1.0, std::max(dx, dy) / 3.0);
            // Grey runs from 120 at the outer edge toward 210 by the window, less up to 50 along
            // the bevel, which fades over three pixels. At x = 36 with a border of 72, halfway
            // along a side, the result is 165.
            const double shade = 120 + 90 * std::min(1.0, edgeDistance / border) - 50 * (1 - bevel);
            // Slightly less blue gives the card a warm tone. Alpha 0 in the window makes the
            // composite skip those pixels.
            zel::effects::store(mount, x, y, {shade, shade, shade * 0.96, inWindow ? 0.0 : 255.0});
        }
    auto frameImage = Image::fromRaster(mount);
    if (!frameImage)
        return frameImage;
    return changed(in, "slide frame", [&](::Image* image) {
        // A bump map multiplies the picture by the brightness of the card, so the border shows a
        // darkened picture and not plain card.
        return worked(CompositeImage(image, BumpmapCompositeOp, frameImage->handle(), 0, 0));
    });
}

} // namespace zel::magick::effects
