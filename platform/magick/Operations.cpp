/*
 * Wraps ImageMagick's C calls in functions over Image. Those that make a picture check their
 * input, call the library, then hand the frames it returns to Image::adopt or turn the recorded
 * exception into a failed Result. Signing and masking only work out offsets and operator and end
 * in composed; rotating and shearing share turned. The getters read the first frame in the linked
 * list behind handle(), while the setters change the given picture in place.
 */
#include "magick/Operations.h"

#include "base/Text.h"
#include "magick/MagickException.h"

#include <magick/MagickCore.h>
#include <wand/MagickWand.h>

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace zel::magick {

namespace {

// Owns one ImageInfo for a function's duration, so that every return frees it. It must not be
// copied: both copies would destroy the same ImageInfo.
struct Info
{
    ImageInfo* info = AcquireImageInfo();
    ~Info() { DestroyImageInfo(info); }
};

} // namespace

Result<Image> contactSheet(
    const Image& frames, int cellWidth, int cellHeight, int columns, int rows)
{
    start();
    if (frames.empty())
        return fail("the picture is empty");
    Info info;
    MontageInfo* montage = CloneMontageInfo(info.info, nullptr);
    // The +0+0 leaves no gap between cells. With a tile of 4x3 a sheet holds 12 frames, so 30
    // frames give three sheets, the last with 6 cells filled.
    const std::string geometry
        = std::to_string(cellWidth) + "x" + std::to_string(cellHeight) + "+0+0";
    const std::string tile = std::to_string(columns) + "x" + std::to_string(rows);
    // CloneString frees the old value and stores a copy, so the montage owns its strings and
    // DestroyMontageInfo frees them.
    CloneString(&montage->geometry, geometry.c_str());
    CloneString(&montage->tile, tile.c_str());
    // A null source clears the field, which leaves the cells without a border.
    CloneString(&montage->frame, nullptr);
    montage->shadow = MagickFalse;
    MagickException exception;
    ::Image* sheets = MontageImageList(info.info, montage, frames.handle(), exception.info);
    // No guard owns the montage, so it goes here, ahead of both returns.
    DestroyMontageInfo(montage);
    // Sheets can come back together with a recorded error; nothing owns them yet, so they are
    // destroyed before the failure is returned.
    if (sheets == nullptr || exception.failed()) {
        if (sheets)
            DestroyImageList(sheets);
        return fail(exception.message("the contact sheet cannot be made"));
    }
    return Image::adopt(sheets);
}

Result<Image> withOptions(const Image& picture, std::span<const std::string> options)
{
    start();
    if (picture.empty())
        return fail("the picture is empty");
    // The pointers borrow from the strings in options, which must stay unchanged until the last
    // frame is done.
    std::vector<const char*> arguments;
    for (const std::string& option : options)
        arguments.push_back(option.c_str());
    // The closing null is not counted in the number passed on: {"-colorspace", "gray"} makes three
    // pointers and a count of 2.
    arguments.push_back(nullptr);
    Info info;
    Image result;
    // MogrifyImage works on one frame and may put a new image in its place: each frame is copied
    // on its own, so that a large picture is not held a third time.
    for (::Image* frame = picture.handle(); frame;) {
        ::Image* next = frame->next;
        // Sizes of 0 ask CloneImage for the frame's own size.
        MagickException exception;
        ::Image* single = CloneImage(frame, 0, 0, MagickTrue, exception.info);
        if (!single)
            return fail(
                ErrorKind::OutOfMemory, "not enough memory for the picture", exception.message({}));
        // With both links null the copy is a list of one, so the adopt below takes this frame and
        // not its neighbours in picture.
        single->previous = single->next = nullptr;
        // An operation such as a resize destroys the image it was given and stores another in
        // single, so no earlier copy of that pointer may be used after the call.
        const MagickBooleanType done = MogrifyImage(
            info.info, int(options.size()), arguments.data(), &single, exception.info);
        if (done == MagickFalse || single == nullptr || exception.failed()) {
            if (single)
                DestroyImage(single);
            // Running out of resources gets its own error kind, so that a caller can tell it from
            // a refused option.
            if (exception.outOfResources())
                return fail(ErrorKind::OutOfMemory, exception.message("the operation failed"),
                    exception.message({}));
            return fail(exception.message("the operation failed"));
        }
        result.appendFrames(Image::adopt(single));
        frame = next;
    }
    return result;
}

Result<Image> chopped(const Image& picture, int x, int y, int width, int height)
{
    if (picture.empty())
        return fail("the picture is empty");
    // Only the corner has to lie inside; the size may reach past the edge, where ImageMagick trims
    // it. In a picture 100 wide, x = 90 and width = 50 remove columns 90 to 99.
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x >= picture.width()
        || y >= picture.height())
        return fail("the area lies outside the picture");
    MagickException exception;
    // ChopImage works on the one frame it is given, so the result holds the first frame alone.
    RectangleInfo area{size_t(width), size_t(height), ssize_t(x), ssize_t(y)};
    ::Image* result = ChopImage(picture.handle(), &area, exception.info);
    if (!result)
        return fail(exception.message("the area cannot be taken out"));
    return Image::adopt(result);
}

Result<Image> composed(const Image& base, const Image& overlay, std::string_view op, int x, int y,
    std::string_view arguments)
{
    if (base.empty() || overlay.empty())
        return fail("the picture is empty");
    // An unknown name gives a negative value, and it is turned away before the base is copied. The
    // temporary string supplies the closing zero that a string_view need not have.
    const ssize_t type
        = ParseCommandOption(MagickComposeOptions, MagickFalse, std::string(op).c_str());
    if (type < 0)
        return fail("unknown way of composing: " + std::string(op));
    // CompositeImage draws into its destination, so the copy takes the drawing and becomes the
    // result, while base stays as it was.
    auto result = base.clone();
    if (!result)
        return result;
    // Dissolve and blend read their arguments from the destination picture.
    if (!arguments.empty())
        SetImageArtifact(result->handle(), "compose:args", std::string(arguments).c_str());
    // This call takes no exception argument, hence the fixed message.
    if (CompositeImage(
            result->handle(), CompositeOperator(type), overlay.handle(), ssize_t(x), ssize_t(y))
        == MagickFalse)
        return fail("the pictures cannot be composed");
    return result;
}

Result<Image> signedWith(
    const Image& picture, const Image& signature, Placement placement, int opacity)
{
    if (picture.empty() || signature.empty())
        return fail("the picture is empty");
    if (opacity < 1 || opacity > 100)
        return fail("the opacity of a signature lies between 1 and 100");
    // The room left beside the signature, negative when the signature is the larger one: 100 - 140
    // gives -40, so East shows its right 100 columns and Center cuts 20 from each side.
    const int spareX = picture.width() - signature.width();
    const int spareY = picture.height() - signature.height();
    // Both axes start centred, so the four sides change one coordinate and the corners set both. A
    // 200x100 signature on 800x600 has 600 and 500 to spare: Center is (300, 250), South (300,
    // 500), NorthEast (600, 0).
    int x = spareX / 2;
    int y = spareY / 2;
    switch (placement) {
    case Placement::Center:
        break;
    case Placement::East:
        x = spareX;
        break;
    case Placement::North:
        y = 0;
        break;
    case Placement::South:
        y = spareY;
        break;
    case Placement::West:
        x = 0;
        break;
    case Placement::NorthEast:
        x = spareX;
        y = 0;
        break;
    case Placement::NorthWest:
        x = 0;
        y = 0;
        break;
    case Placement::SouthEast:
        x = spareX;
        y = spareY;
        break;
    case Placement::SouthWest:
        x = 0;
        y = spareY;
        break;
    }
    // Full opacity needs no dissolve; Over still honours the signature's own transparency.
    if (opacity == 100)
        return composed(picture, signature, "Over", x, y);
    return composed(picture, signature, "Dissolve", x, y, std::to_string(opacity));
}

Result<Image> maskedWith(const Image& picture, const Image& mask, int blend)
{
    if (picture.empty() || mask.empty())
        return fail("the picture is empty");
    // The mask takes the picture's exact size, so laying it at (0, 0) covers everything.
    auto stretched = mask.resized(picture.width(), picture.height());
    if (!stretched)
        return stretched;
    if (blend > 0)
        return composed(picture, *stretched, "Dissolve", 0, 0, std::to_string(blend));
    // Bumpmap shades by the mask's brightness: white leaves the picture as it is, black turns it
    // black.
    return composed(picture, *stretched, "Bumpmap", 0, 0);
}

Result<Image> morphed(const Image& first, const Image& last, int between)
{
    if (first.empty() || last.empty())
        return fail("the picture is empty");
    if (between < 1 || between > 500)
        return fail("between 1 and 500 pictures lie between the two");
    // One frame is taken from each side, since MorphImages would also fill the gaps between
    // further frames of a list.
    auto list = first.frame(0);
    if (!list)
        return list;
    // A failure to take the frame skips the resize and arrives in end, so one check covers both
    // steps.
    auto end = last.frame(0).and_then(
        [&](Image single) { return single.resized(first.width(), first.height()); });
    if (!end)
        return end;
    list->appendFrames(std::move(*end));
    // The two ends are part of what comes back: between = 3 gives 5 frames.
    MagickException exception;
    ::Image* frames = MorphImages(list->handle(), size_t(between), exception.info);
    if (!frames)
        return fail(exception.message("the pictures cannot be morphed"));
    return Image::adopt(frames);
}

Result<Image> generated(std::string_view description, int width, int height)
{
    start();
    if (width <= 0 || height <= 0)
        return fail("a picture needs a size");
    Info info;
    MagickException exception;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Coders that draw a picture, such as xc and gradient, take its dimensions from this field, as
    // "640x480".
    CloneString(&info.info->size, size.c_str());
    const std::string name(description);
    // The part before the colon picks the coder. At most MaxTextExtent - 1 characters are copied,
    // so the last byte keeps the zero from AcquireImageInfo and a longer description is cut.
    std::strncpy(info.info->filename, name.c_str(), MaxTextExtent - 1);
    ::Image* made = ReadImage(info.info, exception.info);
    if (!made)
        return fail(exception.message("the picture cannot be made"));
    return Image::adopt(made);
}

namespace {

// The common path of rotated and sheared. The operation has ShearImage's signature, so a function
// with a single angle needs an adapter. It gets the first frame, and the result is that frame
// turned.
Result<Image> turned(const Image& picture, std::string_view background,
    ::Image* (*operation)(const ::Image*, double, double, ExceptionInfo*), double first,
    double second)
{
    if (picture.empty())
        return fail("the picture is empty");
    // The operation fills uncovered corners from the image's own background_color, so the colour
    // is set on a copy and not on the const picture.
    auto source = picture.clone();
    if (!source)
        return source;
    MagickException exception;
    QueryColorDatabase(
        std::string(background).c_str(), &source->handle()->background_color, exception.info);
    ::Image* result = operation(source->handle(), first, second, exception.info);
    if (!result)
        return fail(exception.message("the picture cannot be turned"));
    // A turned picture keeps an offset on its page that later writers would honour.
    result->page = RectangleInfo{0, 0, 0, 0};
    return Image::adopt(result);
}

::Image* rotate(const ::Image* picture, double degrees, double, ExceptionInfo* exception)
{
    // Fits RotateImage to the pointer that turned calls; the second angle is ignored.
    return RotateImage(picture, degrees, exception);
}

} // namespace

Result<Image> rotated(const Image& picture, double degrees, std::string_view background)
{
    return turned(picture, background, rotate, degrees, 0);
}

Result<Image> sheared(
    const Image& picture, double xDegrees, double yDegrees, std::string_view background)
{
    // Only the angles whose tangent has no value (90, 270) give no shear; steeper ones than 90
    // lean the other way, and the resource limits bound how wide a shear may grow.
    const auto upright = [](double degrees) { return std::fmod(std::abs(degrees), 180) == 90; };
    // The sign is dropped and half turns are taken off: -90 and 270 both leave 90 and are refused,
    // while 135 stays 135 and passes.
    if (upright(xDegrees) || upright(yDegrees))
        return fail("a shear of 90 degrees has no result");
    return turned(picture, background, ShearImage, xDegrees, yDegrees);
}

int orientationOf(const Image& picture)
{
    if (picture.empty())
        return 0;
    return int(picture.handle()->orientation);
}

void setOrientation(Image& picture, int orientation)
{
    // Values outside 1 to 8 leave the picture as it is, so a recorded orientation cannot be reset
    // to 0 here.
    if (picture.empty() || orientation < 1 || orientation > 8)
        return;
    for (::Image* frame = picture.handle(); frame; frame = frame->next)
        frame->orientation = OrientationType(orientation);
}

std::pair<double, double> resolutionOf(const Image& picture)
{
    if (picture.empty())
        return {0, 0};
    // 100 dots per centimetre come back as 254. Undefined units pass through unscaled, so
    // resolutionHasUnits has to tell an aspect ratio from a real density.
    const ::Image* frame = picture.handle();
    // Centimetres are turned into inches.
    const double scale = frame->units == PixelsPerCentimeterResolution ? 2.54 : 1;
    return {frame->x_resolution * scale, frame->y_resolution * scale};
}

void setResolution(Image& picture, double horizontal, double vertical)
{
    for (::Image* frame = picture.handle(); frame; frame = frame->next) {
        frame->x_resolution = horizontal;
        frame->y_resolution = vertical;
        // The units must change with the numbers: left at centimetres, a 300 set here would read
        // back as 762.
        frame->units = PixelsPerInchResolution;
    }
}

std::vector<uint32_t> colourTableOf(const Image& picture)
{
    std::vector<uint32_t> table;
    if (picture.empty())
        return table;
    const ::Image* frame = picture.handle();
    if (frame->storage_class != PseudoClass || frame->colormap == nullptr || frame->colors == 0
        || frame->colors > 256)
        return table;
    table.reserve(frame->colors);
    for (size_t index = 0; index < frame->colors; ++index) {
        const PixelPacket& entry = frame->colormap[index];
        // Red goes in the high byte: 255, 128, 0 becomes 0xff8000. Duplicate entries are kept, so
        // positions match the colour map's indexes.
        table.push_back(uint32_t(ScaleQuantumToChar(entry.red)) << 16
            | uint32_t(ScaleQuantumToChar(entry.green)) << 8
            | uint32_t(ScaleQuantumToChar(entry.blue)));
    }
    return table;
}

bool setColourTable(Image& picture, const std::vector<uint32_t>& table)
{
    if (picture.empty() || table.empty() || table.size() > 256 || picture.handle()->next)
        return false;
    ::Image* frame = picture.handle();
    // The table has no alpha and the entries written below are opaque, so a picture with
    // transparency would lose it.
    if (frame->matte != MagickFalse)
        return false;
    std::unordered_map<uint32_t, IndexPacket> indexOf;
    // Runs from the back so that the lowest index is stored last and wins: in {red, green, red},
    // red is set to 2 and then to 0. The mask drops bits above the colour.
    for (size_t index = table.size(); index-- > 0;)
        indexOf[table[index] & 0xffffff] = IndexPacket(index);
    const auto width = size_t(frame->columns);
    // Every pixel is matched before the frame is touched, because AcquireImageColormap replaces
    // the colour map and an unlisted colour must be found before that.
    std::vector<IndexPacket> indexes(width * size_t(frame->rows));
    MagickException exception;
    for (ssize_t y = 0; y < ssize_t(frame->rows); ++y) {
        const PixelPacket* row = GetVirtualPixels(frame, 0, y, width, 1, exception.info);
        if (row == nullptr)
            return false;
        for (size_t x = 0; x < width; ++x) {
            const uint32_t colour = uint32_t(ScaleQuantumToChar(row[x].red)) << 16
                | uint32_t(ScaleQuantumToChar(row[x].green)) << 8
                | uint32_t(ScaleQuantumToChar(row[x].blue));
            const auto found = indexOf.find(colour);
            if (found == indexOf.end())
                return false;
            indexes[size_t(y) * width + x] = found->second;
        }
    }
    if (AcquireImageColormap(frame, table.size()) == MagickFalse)
        return false;
    for (size_t index = 0; index < table.size(); ++index) {
        PixelPacket& entry = frame->colormap[index];
        // Spreads 8 bits over the quantum range. In a 16-bit build the factor is 257, so 0x80
        // becomes 32896 and 0xff exactly 65535.
        entry.red = Quantum(((table[index] >> 16) & 0xff) * (QuantumRange / 255));
        entry.green = Quantum(((table[index] >> 8) & 0xff) * (QuantumRange / 255));
        entry.blue = Quantum((table[index] & 0xff) * (QuantumRange / 255));
        entry.opacity = OpaqueOpacity;
    }
    for (ssize_t y = 0; y < ssize_t(frame->rows); ++y) {
        PixelPacket* row = GetAuthenticPixels(frame, 0, y, width, 1, exception.info);
        // The index queue belongs to the pixels fetched last, so this must follow
        // GetAuthenticPixels for the same row.
        IndexPacket* rowIndexes = GetAuthenticIndexQueue(frame);
        if (row == nullptr || rowIndexes == nullptr)
            return false;
        for (size_t x = 0; x < width; ++x) {
            rowIndexes[x] = indexes[size_t(y) * width + x];
            // Colour and index are written together so that they agree; SyncAuthenticPixels then
            // stores the row.
            row[x] = frame->colormap[size_t(rowIndexes[x])];
        }
        if (SyncAuthenticPixels(frame, exception.info) == MagickFalse)
            return false;
    }
    return true;
}

bool resolutionHasUnits(const Image& picture)
{
    return !picture.empty() && picture.handle()->units != UndefinedResolution;
}

std::vector<std::pair<std::string, std::string>> textsOf(const Image& picture)
{
    std::vector<std::pair<std::string, std::string>> texts;
    if (picture.empty())
        return texts;
    ::Image* frame = picture.handle();
    // Looking a value up reorders ImageMagick's tree, so the names are taken first.
    std::vector<std::string> names;
    // The iterator's position is kept with the frame, so without the reset a second call would
    // start where the last one stopped.
    ResetImagePropertyIterator(frame);
    for (const char* name = GetNextImageProperty(frame); name; name = GetNextImageProperty(frame))
        if (std::string_view(name).find(':') == std::string_view::npos)
            names.emplace_back(name);
    for (const std::string& name : names)
        if (const char* value = GetImageProperty(frame, name.c_str()))
            texts.emplace_back(name, value);
    return texts;
}

void setText(Image& picture, const std::string& name, const std::string& value)
{
    // SetImageProperty acts on these names instead of just storing them: a text named "Density"
    // holding 72 would alter the resolution. Case is ignored in the comparison.
    static const char* const settings[] = {"background", "colorspace", "compose", "compress",
        "delay", "density", "dispose", "gamma", "gravity", "intensity", "intent", "interpolate",
        "iterations", "loop", "page", "rendering-intent", "tile-offset", "units"};
    for (const char* setting : settings)
        if (equalsIgnoringCase(name, setting))
            return;
    for (::Image* frame = picture.handle(); frame; frame = frame->next)
        SetImageProperty(frame, name.c_str(), value.c_str());
}

Result<Image> inSrgb(const Image& picture)
{
    // Grey pictures keep red, green and blue in their samples (after an effect, even colours).
    const ColorspaceType space = picture.empty() ? sRGBColorspace : picture.handle()->colorspace;
    // An empty picture also ends here, through the sRGB default above. An empty result is a
    // success that tells the caller to keep using its own picture. The first frame's colour space
    // decides for the whole list.
    if (space == sRGBColorspace || space == RGBColorspace || space == scRGBColorspace
        || space == GRAYColorspace || space == LinearGRAYColorspace)
        return Image();
    // The transform rewrites samples in place, so it runs on a copy.
    auto copy = picture.clone();
    if (!copy)
        return copy;
    for (::Image* frame = copy->handle(); frame; frame = frame->next)
        if (TransformImageColorspace(frame, sRGBColorspace) == MagickFalse)
            return fail("the picture cannot be turned into sRGB");
    return copy;
}

Result<size_t> colourCount(const Image& picture)
{
    if (picture.empty())
        return fail("the picture is empty");
    MagickException exception;
    // The null stands for the file that a histogram would be written to; without one the colours
    // are just counted.
    return size_t(GetNumberColors(picture.handle(), nullptr, exception.info));
}

} // namespace zel::magick
