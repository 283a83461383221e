#include "convert/OwnCodecs.h"

#include "base/DecodeScope.h"
#include "base/SafeFile.h"
#include "base/Text.h"
#include "convert/Loader.h"
#include "convert/ModuleReaders.h"
#include "convert/OutsideWriters.h"
#include "convert/WriterTable.h"
#include "convert/Writers.h"
#include "imageconv/Formats.h"
#include "imageconv/ascii/AsciiArt.h"
#include "imageconv/dispatch/Dispatch.h"
#include "imageconv/jpegls/JpegLs.h"
#include "imageconv/pnm/Pnm.h"
#include "imageconv/zx/Zx.h"
#include "imaging/icons/Icon.h"
#include "imaging/sprite/Sprite.h"
#include "magick/Operations.h"
#include "readers/ChildReaders.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace zel::convert {

namespace {

// The size and the colours that a format of ours requires, where it requires them (MAG: a
// palette of 256, one of which the conversion keeps free; PalmPilot bitmaps: 32 by 31 in black
// and white; TI-89 pictures: 160 by 77 in black and white; Koala pictures: the C64's screen of
// 160 by 200 double-wide pixels, which the writer fills from the top left; Psion pictures: black
// and white, since a reader takes only the first of a four-grey file's two bitmaps, its black).
struct Requirement
{
    std::string_view extension;
    int width;
    int height;
    int colours;
};

// clang-format off
constexpr std::array requirements{
    Requirement{".mag", 0, 0, 255},
    Requirement{".pbitm", 32, 31, 2},
    Requirement{".89i", 160, 77, 2}, // the TI-89's graph screen
    Requirement{".koa", 160, 200, 0},
    Requirement{".pse", 0, 0, 2},
    Requirement{".pic", 0, 0, 2},
};
// clang-format on

Requirement requirementOf(std::string_view extension)
{
    for (const Requirement& requirement : requirements)
        if (requirement.extension == extension)
            return requirement;
    return {extension, 0, 0, 0};
}

// The first frame in the required size and colours, or empty when it needs neither.
Result<magick::Image> required(const magick::Image& frame, const Requirement& requirement)
{
    if (requirement.width > 0)
        return frame.resized(requirement.width, requirement.height);
    return magick::Image();
}

// Where our own reader of an extension stands: before the outside programs when the viewer's table
// of our library names it, unless the extension is also a film's that FFmpeg reads.
ReaderPlace placeOf(const std::string& extension)
{
    const readers::ChildRoute* route = readers::childRoute(extension);
    const bool film = route && route->kind == readers::ChildKind::Ffmpeg;
    return imageconv::hasViewReader("probe" + extension) && !film ? ReaderPlace::First
                                                                  : ReaderPlace::BeforeBuiltIn;
}

// Runs one of our decoders under the rules of DecodeScope: a picture that the file's bytes could
// not fill is refused before its memory is taken, and one decoded past the end of the data is
// damaged, which fails the file unless the caller keeps what could be read.
template <typename Decode>
Result<Picture> decodeOwn(size_t bytes, double densest, const LoadOptions& options, Decode decode)
{
    const DecodeScope scope(bytes, densest);
    Result<Picture> picture = decode();
    if (!picture)
        return picture;
    if (const std::string damage = scope.damage(); !damage.empty()) {
        if (!options.keepDamaged)
            return fail(ErrorKind::Unreadable, DecodeScope::damaged(damage));
        picture->damage = damage;
    }
    return picture;
}

// Every frame of a film from the conversion's first, each shown for `hundredths`.
Result<Picture> readFrames(const imageconv::Format& format, Bytes file, const LoadOptions& options,
    int count, int hundredths)
{
    const int first = std::max(options.frame, 0);
    const int last = options.frameCount > 0 ? std::min(count, first + options.frameCount) : count;
    Picture picture;
    picture.frameCount = count;
    picture.reader = "Zgraphc";
    auto walked = format.eachFrame(
        file,
        [&](int number, const Raster& raster) -> Status {
            if (number > last)
                return ok();
            auto frame = magick::Image::fromRaster(raster);
            if (!frame)
                return fail(frame.error());
            frame->setDelay(hundredths);
            picture.addFrames(std::move(*frame));
            return ok();
        },
        first + 1);
    if (!walked)
        return fail(walked.error());
    if (picture.image.empty())
        return fail("the film has no frame " + std::to_string(first + 1));
    return picture;
}

Result<Picture> readOwnFormat(
    const imageconv::Format& format, const fs::path& path, const LoadOptions& options)
{
    auto bytes = readFile(path, uint64_t(1) << 30);
    if (!bytes)
        return fail(bytes.error());
    const Bytes file = asBytes(*bytes);
    return decodeOwn(file.size(), format.densest, options, [&]() -> Result<Picture> {
        if (format.readPath)
            return pictureFromRaster(format.readPath(path), "Zgraphc");
        if (!format.readFrame)
            return pictureFromRaster(format.read(file), "Zgraphc");
        // A film shows the frame asked for and says how many it holds; a conversion takes
        // every frame, at thirty frames a second (the rate that a RoQ file's header states).
        auto frames = format.countFrames(file);
        if (!frames)
            return fail(frames.error());
        if (options.allFrames && format.eachFrame)
            return readFrames(format, file, options, std::max(*frames, 1), 3);
        return pictureFromRaster(
            format.readFrame(file, options.frame), "Zgraphc", std::max(*frames, 1));
    });
}

void registerFormat(const imageconv::Format& format)
{
    const std::string extension(format.extension);
    if (format.read) {
        registerReader(
            ReaderRow{"Zgraphc",
                [extension](const Candidate& file) {
                    return equalsIgnoringCase(file.extension, extension);
                },
                [format](const fs::path& path, const LoadOptions& options) {
                    return readOwnFormat(format, path, options);
                },
                [owns = format.owns](const Candidate& file) { return owns && owns(file.head); },
                extension},
            placeOf(extension));
    }
    if (format.write) {
        const imageconv::WriteFunction write = format.write;
        const Requirement requirement = requirementOf(extension);
        registerWriter("imageconv" + extension,
            [write, requirement](
                const magick::Image& frames, const TargetOptions&) -> Result<ByteBuffer> {
                auto whole = frames.frame(0);
                if (!whole)
                    return fail(whole.error());
                auto sized = required(*whole, requirement);
                if (!sized)
                    return fail(sized.error());
                const magick::Image* first = sized->empty() ? &*whole : &*sized;
                // A format of few colours is given a picture reduced to them; two are black and
                // white.
                if (const int colours = requirement.colours; colours > 0) {
                    auto reduced = first->write({.coder = colours == 2 ? "PBM" : "PPM",
                        .depth = colours == 2 ? 1 : 8,
                        .colours = colours});
                    if (!reduced)
                        return fail(reduced.error());
                    auto pixels = pnm::read(asBytes(*reduced));
                    if (!pixels)
                        return fail(pixels.error());
                    return write(*pixels);
                }
                // Pictures without transparency go as RGB: most of these formats know no alpha.
                auto pixels
                    = first->toRaster(first->hasAlpha() ? PixelKind::Rgba8 : PixelKind::Rgb8);
                if (!pixels)
                    return fail(pixels.error());
                return write(*pixels);
            });
    }
}

// The last frame, as the target's one picture.
Result<magick::Image> lastFrame(const magick::Image& frames)
{
    return frames.frame(std::max(frames.frameCount() - 1, 0));
}

// The Spectrum's screen: 256 by 192 pixels of ink or paper, the greys spread by Floyd and
// Steinberg's error diffusion.
Result<Raster> spectrumScreen(const magick::Image& frames)
{
    auto picture = lastFrame(frames);
    if (!picture)
        return fail(picture.error());
    const std::vector<std::string> scale{"-resize", "256x192!", "-colorspace", "Gray"};
    auto scaled = magick::withOptions(*picture, scale);
    if (!scaled)
        return fail(scaled.error());
    auto grey = scaled->toRaster(PixelKind::Gray8);
    if (!grey)
        return fail(grey.error());
    auto screen = Raster::create(256, 192, PixelKind::Rgb8);
    if (!screen)
        return screen;
    std::vector<float> light(256 * 192);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x)
            light[size_t(y) * 256 + size_t(x)] = grey->row(y)[size_t(x)];
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            const float wanted = light[size_t(y) * 256 + size_t(x)];
            const uint8_t value = wanted < 128 ? 0 : 255;
            screen->setPixel(x, y, {value, value, value, 255});
            const float error = wanted - value;
            const auto spread = [&](int dx, int dy, float share) {
                if (x + dx >= 0 && x + dx < 256 && y + dy < 192)
                    light[size_t(y + dy) * 256 + size_t(x + dx)] += error * share;
            };
            spread(1, 0, 7.0f / 16);
            spread(-1, 1, 3.0f / 16);
            spread(0, 1, 5.0f / 16);
            spread(1, 1, 1.0f / 16);
        }
    return screen;
}

Result<ByteBuffer> writeAsciiArt(const magick::Image& frames, const TargetOptions& options)
{
    auto picture = lastFrame(frames);
    if (!picture)
        return fail(picture.error());
    const core::TxtOptions& text = options.asciiArt;
    // Characters are about twice as high as they are wide: without a size, one column a pixel
    // and one line every two rows keep the picture's proportions.
    const int width = text.width > 0 && text.height > 0 ? text.width : picture->width();
    const int height
        = text.width > 0 && text.height > 0 ? text.height : std::max(1, picture->height() / 2);
    // Each cell is the average of the pixels that it covers.
    const std::vector<std::string> toCells{"-colorspace", "Gray", "-scale",
        std::to_string(width) + "x" + std::to_string(height) + "!"};
    auto cells = magick::withOptions(*picture, toCells);
    if (!cells)
        return fail(cells.error());
    auto grey = cells->toRaster(PixelKind::Gray8);
    if (!grey)
        return fail(grey.error());
    auto art = imageconv::asciiArt(*grey,
        {.text = text.buffer,
            .dither = text.dither != 0,
            .twoLevels = text.quantize != 0,
            .inverse = text.inverse != 0});
    if (!art)
        return fail(art.error());
    return toBuffer(*art);
}

void registerHomeComputerWriters()
{
    registerWriter(
        "misc.scr", [](const magick::Image& frames, const TargetOptions&) -> Result<ByteBuffer> {
            auto screen = spectrumScreen(frames);
            return screen ? imageconv::zx::writeScreen(*screen) : fail(screen.error());
        });
    registerWriter(
        "misc.sna", [](const magick::Image& frames, const TargetOptions&) -> Result<ByteBuffer> {
            auto screen = spectrumScreen(frames);
            return screen ? imageconv::zx::writeSnapshot(*screen, imageconv::zx::Snapshot::Sna)
                          : fail(screen.error());
        });
    registerWriter(
        "misc.z80", [](const magick::Image& frames, const TargetOptions&) -> Result<ByteBuffer> {
            auto screen = spectrumScreen(frames);
            return screen ? imageconv::zx::writeSnapshot(*screen, imageconv::zx::Snapshot::Z80)
                          : fail(screen.error());
        });
    registerWriter(
        "misc.sp", [](const magick::Image& frames, const TargetOptions&) -> Result<ByteBuffer> {
            auto screen = spectrumScreen(frames);
            return screen ? imageconv::zx::writeSnapshot(*screen, imageconv::zx::Snapshot::Sp)
                          : fail(screen.error());
        });
    registerWriter("text.ascii-art", writeAsciiArt);
    registerWriter("ecw.ecw", writeEcw);
}

// Spectrum snapshots show the screen that their memory holds.
void registerSnapshotReader()
{
    static const std::array<std::pair<std::string_view, imageconv::zx::Snapshot>, 3> layouts{{
        {".sna", imageconv::zx::Snapshot::Sna},
        {".z80", imageconv::zx::Snapshot::Z80},
        {".sp", imageconv::zx::Snapshot::Sp},
    }};
    const auto layoutOf = [](std::string_view extension) {
        return std::find_if(layouts.begin(), layouts.end(),
            [extension](const auto& layout) { return layout.first == extension; });
    };
    registerReader(ReaderRow{"Zgraphc",
        [layoutOf](const Candidate& file) { return layoutOf(file.extension) != layouts.end(); },
        [layoutOf](const fs::path& path, const LoadOptions& options) -> Result<Picture> {
            if (options.frame > 0 && !options.allFrames)
                return fail("the snapshot has no picture " + std::to_string(options.frame + 1));
            auto bytes = readFile(path, uint64_t(1) << 20);
            if (!bytes)
                return fail(bytes.error());
            const auto layout = layoutOf(lowerExtension(path));
            return decodeOwn(bytes->size(), imageconv::unstatedDensity, options, [&] {
                return pictureFromRaster(
                    imageconv::zx::readSnapshot(asBytes(*bytes), layout->second), "Zgraphc");
            });
        }});
}

// Sprite files, read and written by Zgraphb; an animation gives its last frame.
void registerSpriteCodec()
{
    registerReader(ReaderRow{"Zgraphb",
        [](const Candidate& file) { return file.extension == ".spr"; },
        [](const fs::path& path, const LoadOptions& options) -> Result<Picture> {
            if (options.frame > 0 && !options.allFrames)
                return fail("the sprite file has no picture " + std::to_string(options.frame + 1));
            auto bytes = readFile(path, uint64_t(1) << 30);
            if (!bytes)
                return fail(bytes.error());
            return decodeOwn(bytes->size(), imageconv::unstatedDensity, options, [&] {
                return pictureFromRaster(sprite::readSpriteFile(asBytes(*bytes)), "Zgraphb");
            });
        }});
    registerWriter(
        "gbm.spr", [](const magick::Image& frames, const TargetOptions&) -> Result<ByteBuffer> {
            auto picture = lastFrame(frames);
            if (!picture)
                return fail(picture.error());
            auto pixels = picture->toRaster(PixelKind::Rgb8);
            return pixels ? sprite::writeSpriteFile(*pixels) : fail(pixels.error());
        });
}

// Icons and cursors through Zico: the picture is first scaled to the icon's size with the
// conversion's filter, so that Zico's own stretching has nothing left to do.
void registerIconWriter(std::string id, icons::IconKind kind)
{
    registerWriter(std::move(id),
        [kind](const magick::Image& frames, const TargetOptions& options) -> Result<ByteBuffer> {
            const icons::IconFormat format = kind == icons::IconKind::Icon
                ? icons::IconFormat{options.iconSize, options.iconBits}
                : icons::IconFormat{32, 1};
            auto first = frames.frame(0);
            if (!first)
                return fail(first.error());
            auto sized = first->resized(format.size, format.size, options.filter);
            if (!sized)
                return fail(sized.error());
            auto pixels = sized->toRaster(PixelKind::Rgba8);
            if (!pixels)
                return fail(pixels.error());
            const icons::DibPicture picture{std::move(*pixels), 32, {}};
            return icons::makeIconFile(picture, std::span(&format, 1), kind, std::nullopt);
        });
}

// JPEG-LS keeps what the source holds: one component for a grey picture, three for colour, and
// the source's bits a sample up to 16 (as its maximum value). It has no transparency, which
// lies on white paper, and readers take no fourth component.
Result<ByteBuffer> writeJpegLs(const magick::Image& frames, const TargetOptions& options)
{
    auto first = frames.frame(0);
    if (!first)
        return fail(first.error());
    magick::Image opaque;
    if (first->hasAlpha()) {
        const std::vector<std::string> onWhite{"-background", "white", "-alpha", "remove"};
        auto flattened = magick::withOptions(*first, onWhite);
        if (!flattened)
            return fail(flattened.error());
        opaque = std::move(*flattened);
    }
    const magick::Image& source = opaque.empty() ? *first : opaque;
    const int bits = options.sourceDepth > 8 ? std::min(options.sourceDepth, 16) : 8;
    // 8 bits as ImageMagick cuts them when it writes a file of 8.
    auto pixels = source.toRaster(bits > 8 ? PixelKind::Rgb16 : PixelKind::Rgb8);
    if (!pixels)
        return fail(pixels.error());
    const uint32_t maxval = (uint32_t(1) << bits) - 1;
    const size_t count = size_t(pixels->width()) * size_t(pixels->height());
    std::vector<uint16_t> samples(count * 3);
    if (bits > 8)
        std::memcpy(samples.data(), pixels->samples().data(), samples.size() * 2);
    else
        std::copy_n(pixels->samples().data(), samples.size(), samples.begin());
    bool grey = true;
    for (size_t index = 0; index < count && grey; ++index)
        grey = samples[index * 3] == samples[index * 3 + 1]
            && samples[index * 3] == samples[index * 3 + 2];
    imageconv::jpegls::Image image;
    image.width = pixels->width();
    image.height = pixels->height();
    image.components = grey ? 1 : 3;
    image.maxval = int(maxval);
    image.samples.resize(count * size_t(image.components));
    for (size_t index = 0; index < image.samples.size(); ++index) {
        const uint32_t value = samples[grey ? index * 3 : index];
        image.samples[index] = bits > 8 ? uint16_t((value * maxval + 32767) / 65535) : value;
    }
    return imageconv::jpegls::encode(image);
}

} // namespace

void registerOwnCodecs()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        for (const imageconv::Format& format : imageconv::formats())
            registerFormat(format);
        registerWriter("imageconv.jls", writeJpegLs);
        registerOutsideWriters();
        registerHomeComputerWriters();
        registerSnapshotReader();
        registerSpriteCodec();
        registerIconWriter("icons.ico", icons::IconKind::Icon);
        registerIconWriter("icons.cur", icons::IconKind::Cursor);
    });
}

} // namespace zel::convert
