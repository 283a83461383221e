/*
 * Adds rows to the picture loader's table for formats that need a module, an outside program or
 * bytes cut out of a container, and holds the JPM settings that such reads use. A read function
 * either hands the path to a module or child process, or loads the file, finds the whole picture
 * files inside it and has pictureOfParts decode the frames asked for. Failures travel back as a
 * failed Result, so the loader can go on to another row unless the failing row owns the file.
 * registerOptionalReaders fills the table once, while useReadingSettings may be called again to
 * change the options that later JPM reads copy under jpmLock.
 */
#include "convert/OptionalReaders.h"

#include "base/SafeFile.h"
#include "convert/JpmReader.h"
#include "convert/Loader.h"
#include "convert/ModuleReaders.h"
#include "convert/OutsideWriters.h"
#include "core/formats/ReaderFamilies.h"
#include "readers/CameraRaw.h"
#include "readers/ChildReaders.h"
#include "readers/EmbeddedPictures.h"
#include "readers/IconFamilies.h"

#include <algorithm>
#include <mutex>

namespace zel::convert {

namespace {

// A picture of several frames, each a whole file of its own that ImageMagick decodes with the
// coder given beside it.
struct Part
{
    // A view, not a copy: the buffer it was cut from must live until pictureOfParts has returned.
    Bytes bytes;
    std::string coder;
};

// Decodes only the parts in the range asked for, yet reports the number of all parts, so a viewer
// that loads one frame still learns how many there are. One part that fails to decode fails the
// whole read, even when earlier parts succeeded.
Result<Picture> pictureOfParts(
    const std::vector<Part>& parts, const LoadOptions& options, std::string reader)
{
    const int count = static_cast<int>(parts.size());
    // A negative frame counts as 0 when every frame is wanted, but is refused below when a single
    // one is. An empty list is refused too, since 0 is then already past the end.
    const int first = options.allFrames ? std::max(options.frame, 0) : options.frame;
    if (first < 0 || first >= count)
        return fail("the file has no picture " + std::to_string(options.frame + 1));
    int last = first + 1;
    // With 4 parts, frame 2 and a frameCount of 3, first is 2 and last is min(4, 5) = 4, so parts
    // 2 and 3 are read. A frameCount of 0 reads to the end.
    if (options.allFrames)
        last = options.frameCount > 0 ? std::min(count, first + options.frameCount) : count;
    Picture picture;
    picture.frameCount = count;
    picture.reader = std::move(reader);
    for (int index = first; index < last; ++index) {
        const Part& part = parts[size_t(index)];
        auto image = magick::Image::read(part.bytes, {.coder = part.coder});
        if (!image)
            return fail(image.error());
        picture.addFrames(std::move(*image));
    }
    return picture;
}

// The pictures that a container, cache or preview file carries, one frame each.
Result<Picture> readEmbedded(const std::filesystem::path& path, const LoadOptions& options)
{
    auto data = readFile(path, uint64_t{1} << 30);
    if (!data)
        return fail(data.error());
    // The joined streams replace the raw file here, before any view is taken, because the offsets
    // found below count into whichever bytes were searched.
    if (readers::isCompoundDocument(asBytes(*data))) {
        auto joined = readers::joinedStreams(path);
        if (!joined)
            return fail(joined.error());
        data = std::move(joined);
    }
    std::vector<Part> parts;
    // The parts point into data, which therefore must not be changed or moved from this line on.
    for (const readers::EmbeddedPicture& one : readers::findEmbeddedPictures(asBytes(*data)))
        parts.push_back({asBytes(*data).subspan(one.offset, one.size), std::string(one.coder)});
    if (parts.empty())
        return fail("the file holds no picture that can be shown");
    return pictureOfParts(parts, options, "embedded pictures");
}

// Each frame of an animated cursor is a cursor file of its own.
Result<Picture> readAnimatedCursor(const std::filesystem::path& path, const LoadOptions& options)
{
    auto data = readFile(path, uint64_t{64} << 20);
    if (!data)
        return fail(data.error());
    auto frames = readers::animatedCursorFrames(asBytes(*data));
    if (!frames)
        return fail(frames.error());
    std::vector<Part> parts;
    for (Bytes frame : *frames)
        parts.push_back({frame, "ICO"});
    return pictureOfParts(parts, options, "animated cursor");
}

Result<Picture> readIconFamily(const std::filesystem::path& path, const LoadOptions& options)
{
    // Checked before the file is read, because the Raster path at the end takes no frame number
    // and would give the same picture for any frame.
    if (options.frame > 0 && !options.allFrames)
        return fail("the icon family has no picture " + std::to_string(options.frame + 1));
    auto data = readFile(path, uint64_t{64} << 20);
    if (!data)
        return fail(data.error());
    auto icon = readers::readAppleIcon(asBytes(*data));
    if (!icon)
        return fail(icon.error());
    // An icon either was decoded to a Raster already or carries a complete PNG or JPEG 2000 file;
    // an empty Raster marks the second case, which goes through ImageMagick as a single part.
    if (icon->picture.empty())
        return pictureOfParts(
            {{icon->embedded, icon->embeddedIsPng ? "PNG" : "JP2"}}, options, "icon family");
    return pictureFromRaster(std::move(icon->picture), "icon family");
}

// Animations and films that FFmpeg decodes: the frames asked for, and how many there are.
Result<Picture> readFilmFrames(const std::filesystem::path& path, const LoadOptions& options)
{
    auto count = readers::filmFrameCountThroughChild(path);
    if (!count)
        return fail(count.error());
    // A negative frame becomes the first one here, for single reads as well, unlike in
    // pictureOfParts.
    const int first = std::max(options.frame, 0);
    if (first >= *count)
        return fail("the animation has no frame " + std::to_string(first + 1));
    // With allFrames a frameCount of 0 is passed on unchanged, meaning every frame from first to
    // the last.
    const int wanted = options.allFrames ? options.frameCount : 1;
    auto frames = readers::readFilmFramesThroughChild(path, first, wanted);
    if (!frames)
        return fail(frames.error());
    Picture picture;
    picture.image = std::move(*frames);
    picture.frameCount = *count;
    picture.reader = "FFmpeg";
    return picture;
}

// Guards jpmReading, which a settings change may write while loads on other threads read it.
std::mutex jpmLock;
core::JpmOptions jpmReading;

// Returns a copy, so a document being read keeps the same options to its end and the lock is not
// held during the decoding.
core::JpmOptions jpmSettings()
{
    const std::lock_guard guard(jpmLock);
    return jpmReading;
}

bool beginsWith(Bytes head, std::string_view signature)
{
    // The size test must come first: this form of std::equal takes no end for the second range and
    // would read past a short head. An empty or short file simply does not match.
    return head.size() >= signature.size()
        && std::equal(signature.begin(), signature.end(), head.begin(),
            [](char wanted, std::byte found) { return std::to_integer<char>(found) == wanted; });
}

// A PCX picture of one plane of one bit a pixel, which ImageMagick's coder draws inverted.
bool isOneBitPcx(Bytes head)
{
    constexpr size_t planesAt = 65;
    const auto byte = [&](size_t at) { return std::to_integer<uint8_t>(head[at]); };
    // The size test guards the indexing after it: the head needs at least 66 bytes for byte 65 to
    // exist, and a shorter file is left to other rows.
    return head.size() > planesAt && byte(0) == 0x0A && byte(1) <= 5 && byte(2) == 1 && byte(3) == 1
        && byte(planesAt) == 1;
}

// A DDS picture of palette indexes, which only FFmpeg here draws right. Its pixel format's flags
// stand 80 bytes in.
bool isPaletteDds(Bytes head)
{
    // The flags take bytes 80 to 83, so a head under 84 bytes is refused. They are stored low byte
    // first and put together by shifts, which works whatever the byte order of the machine: 20 00
    // 00 00 gives 0x20, and the palette bit is set.
    constexpr size_t flagsAt = 80;
    constexpr uint32_t paletteIndexes = 0x20;
    if (!beginsWith(head, "DDS ") || head.size() < flagsAt + 4)
        return false;
    uint32_t flags = 0;
    for (size_t index = 0; index < 4; ++index)
        flags |= uint32_t(std::to_integer<uint8_t>(head[flagsAt + index])) << (8 * index);
    return (flags & paletteIndexes) != 0;
}

// For routes that give one picture: a later frame is refused before the child process is started,
// and frameCount keeps its default of 1.
Result<Picture> readOnce(
    const std::filesystem::path& path, const LoadOptions& options, const readers::ChildRoute& route)
{
    if (options.frame > 0 && !options.allFrames)
        return fail("the picture has no frame " + std::to_string(options.frame + 1));
    auto image = readers::readThroughChild(path, route);
    if (!image)
        return fail(image.error());
    Picture picture;
    picture.image = std::move(*image);
    picture.reader = readers::readerName(route);
    return picture;
}

// Readers that take a kind of file from the general readers, which get it wrong.
void registerKindReaders()
{
    // Static, so that the reading function, which the table keeps after this function has
    // returned, can use the route without capturing it.
    static constexpr readers::ChildRoute oneBitPcx{".pcx", readers::ChildKind::Netpbm, "pcxtoppm"};
    registerReader({"pcxtoppm", [](const Candidate& file) { return isOneBitPcx(file.head); },
        [](const std::filesystem::path& path, const LoadOptions& options) {
            return readOnce(path, options, oneBitPcx);
        },
        [](const Candidate& file) { return isOneBitPcx(file.head); }});
    // The same test serves as accepts and owns, so when FFmpeg refuses such a file the loader
    // reports that, rather than letting a general reader draw it wrong.
    registerReader({"FFmpeg", [](const Candidate& file) { return isPaletteDds(file.head); },
        readFilmFrames, [](const Candidate& file) { return isPaletteDds(file.head); }});
    // ERDAS Imagine rasters, whose extension many other formats share, by their first words.
    static constexpr readers::ChildRoute imagine{".img", readers::ChildKind::Gdal, ""};
    const auto isImagine
        = [](const Candidate& file) { return beginsWith(file.head, "EHFA_HEADER_TAG"); };
    registerReader({"GDAL", isImagine,
        [](const std::filesystem::path& path, const LoadOptions& options) {
            return readOnce(path, options, imagine);
        },
        isImagine});
}

} // namespace

void useReadingSettings(const core::Settings& settings)
{
    const core::CameraOptions& cameras = settings.cameras;
    readers::useRawDevelopment(
        readers::rawDevelopment(cameras.white_balance != 0, cameras.camera_white_balance != 0,
            cameras.red, cameras.blue, cameras.brightness, cameras.gamma));
    const core::HpglOptions& hpgl = settings.hpgl;
    const core::FromTxtOptions& text = settings.fromTxt;
    // Width, resolution and point size fall back when they are not positive, so a DXF width of 0
    // becomes 1000 and a font size of 0 becomes 12. The rotation and the text picture's width and
    // height pass through as they are.
    readers::useDrawingSettings({.dxfWidth = settings.dxf.width > 0 ? settings.dxf.width : 1000,
        // A plot of 0 dots per inch is drawn at 300.
        .hpglDpi = hpgl.dpi > 0 ? hpgl.dpi : 300,
        .hpglRotation = hpgl.rotation,
        .hpglTrueSize = hpgl.keep_size != 0,
        .hpglColours = hpgl.keep_color != 0,
        .textFont = text.font,
        .textPoints = text.font_size > 0 ? text.font_size : 12,
        .textBold = text.bold != 0,
        .textWidth = text.image_width,
        .textHeight = text.image_height});
    // Taken only now, so the lock covers just the assignment and not the calls above.
    const std::lock_guard guard(jpmLock);
    jpmReading = settings.jpm;
}

void registerOptionalReaders()
{
    static std::once_flag once;
    // Repeated calls add no duplicate rows, and a caller on another thread waits here until the
    // first has finished registering.
    std::call_once(once, [] {
        registerModuleReaders();
        registerKindReaders();
        registerReader({"LibRaw",
            [](const Candidate& file) { return readers::isCameraRawExtension(file.extension); },
            [](const std::filesystem::path& path, const LoadOptions& options) -> Result<Picture> {
                if (options.frame > 0 && !options.allFrames)
                    return fail("the picture has no frame " + std::to_string(options.frame + 1));
                return pictureFromRaster(
                    readers::readCameraRaw(path, readers::currentRawDevelopment()), "LibRaw");
            }});
        registerReader({"outside program",
            [](const Candidate& file) { return readers::childRoute(file.extension) != nullptr; },
            [](const std::filesystem::path& path, const LoadOptions& options) -> Result<Picture> {
                // The test's Candidate is not handed to the reading function, so the route is
                // looked up again from the path.
                const readers::ChildRoute* route = readers::childRoute(lowerExtension(path));
                if (route == nullptr)
                    return fail("no outside program reads this file");
                // Looked for before the outside program runs. Any damage ends the read unless
                // keepDamaged is set; then the text is put on the picture below, provided the
                // program could still decode one.
                const std::string damage = readers::missingByLayout(path, *route);
                if (!damage.empty() && !options.keepDamaged)
                    return fail("the file is damaged or cut off: " + damage);
                // FFmpeg routes can hold many frames and need the frame range; the others give a
                // single picture.
                auto picture = route->kind == readers::ChildKind::Ffmpeg
                    ? readFilmFrames(path, options)
                    : readOnce(path, options, *route);
                if (picture)
                    picture->damage = damage;
                return picture;
            }});
        // Only an installed module takes JPM documents; without it ImageMagick reads them.
        registerReader({"Zjpm",
            [](const Candidate& file) {
                // Asked once, at the first file of any kind that this test sees, and kept for the
                // run: a module installed later is noticed only after a restart.
                static const bool installed = jpmModuleInstalled();
                return file.extension == ".jpm" && installed;
            },
            [](const std::filesystem::path& path, const LoadOptions& options) {
                return readJpm(path, options, jpmSettings());
            }});
        registerReader({"animated cursor",
            [](const Candidate& file) {
                // Many formats begin with RIFF, so the form name at bytes 8 to 11 decides: a WAV
                // file has WAVE there and is refused. The size is checked before subspan, which
                // must not start past the end of the head.
                return core::readsFile(core::ReaderFamily::AnimatedCursor, file.path)
                    || (beginsWith(file.head, "RIFF") && file.head.size() >= 12
                        && beginsWith(file.head.subspan(8), "ACON"));
            },
            readAnimatedCursor});
        registerReader({"icon family",
            [](const Candidate& file) {
                // Either sign is enough, so an icon file with a wrong extension is still
                // recognised by its first four bytes.
                return file.extension == ".icns" || beginsWith(file.head, "icns");
            },
            readIconFamily});
        // Placed after the general readers, so a file that one of them can read as a whole is not
        // reduced to the pictures embedded in it.
        registerReader({"embedded pictures",
                           // PaperPort documents carry their pages as JPEG pictures.
                           [](const Candidate& file) {
                               return core::readsFile(core::ReaderFamily::Misc, file.path)
                                   || file.extension == ".max";
                           },
                           readEmbedded},
            ReaderPlace::AfterBuiltIn);
    });
}

} // namespace zel::convert
