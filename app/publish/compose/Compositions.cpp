/*
 * Builds the three kinds of composition and reports failures as results, with no message of its
 * own. Each function uses only the first frame of an input and writes the requested target as its
 * last step. The panorama is painted with Qt, the morph stays with ImageMagick, and the logo goes
 * from ImageMagick to Qt and back. Inputs that cannot be read are skipped by the panorama but end
 * the other two.
 */
#include "publish/compose/Compositions.h"

#include "base/SafeFile.h"
#include "convert/Loader.h"
#include "magick/Operations.h"
#include "publish/share/QtPictures.h"

#include <QImageWriter>
#include <QPainter>

#include <algorithm>

namespace zel::publish {

namespace {

constexpr int thumbnailTile = 150;
// makeLogoStrip spells this size out as 22x22 in its sample option, so the two have to change
// together.
constexpr int logoSide = 22;
constexpr int logoFrames = 10;

// A file of several frames gives its frame 0. A single picture is moved out of the loaded result,
// which saves a copy of its pixels.
Result<magick::Image> firstFrame(const fs::path& file)
{
    auto loaded = convert::loadPicture(file);
    if (!loaded)
        return fail(loaded.error());
    if (loaded->image.frameCount() > 1)
        return loaded->image.frame(0);
    return std::move(loaded->image);
}

// Qt writes the JPEG as it goes, without a second copy of a large panorama.
Status writeJpeg(const QImage& picture, const fs::path& target)
{
    auto file = AtomicFile::create(target);
    if (!file)
        return fail(file.error());
    // The format is named, so it does not depend on how the temporary path ends.
    QImageWriter writer(QString::fromStdString(file->temporaryPath().string()), "jpg");
    writer.setQuality(90);
    if (!writer.write(picture))
        return fail("the panorama cannot be written: " + writer.errorString().toStdString());
    return file->commit();
}

} // namespace

// Works in two passes: the first finds the tile size, the second loads the pictures again and
// paints them, so only one loaded picture is held at a time. Pictures of 400 by 300 and 300 by 500
// give tiles of 400 by 500.
Result<PanoramaOutcome> makePanorama(const PanoramaRequest& request, WorkProgress& progress)
{
    PanoramaOutcome outcome;
    std::vector<fs::path> pictures;
    // With a fixed tile size there is nothing to measure, so unreadable files are found only while
    // painting.
    if (request.thumbnails) {
        outcome.tileWidth = outcome.tileHeight = thumbnailTile;
        pictures = request.files;
    } else {
        for (const fs::path& file : request.files) {
            auto size = convert::loadPicture(file);
            if (!size) {
                outcome.leftOut.push_back(file);
                continue;
            }
            outcome.tileWidth = std::max(outcome.tileWidth, size->image.width());
            outcome.tileHeight = std::max(outcome.tileHeight, size->image.height());
            pictures.push_back(file);
        }
    }
    if (pictures.empty())
        return fail("none of the files is a picture that can be read");
    const int count = int(pictures.size());
    const int64_t width = int64_t(outcome.tileWidth) * (request.vertical ? 1 : count);
    const int64_t height = int64_t(outcome.tileHeight) * (request.vertical ? count : 1);
    // The sides and the area have separate limits. 1 << 29 is 536,870,912, so 20000 by 30000,
    // which is 600,000,000, is refused though both sides fit. The product is formed only once both
    // sides are at most 65500.
    if (width > 65500 || height > 65500 || width * height > (int64_t(1) << 29))
        return fail("the panorama would be " + std::to_string(width) + " by "
            + std::to_string(height) + " pixels, more than a JPEG file holds");
    QImage panorama(int(width), int(height), QImage::Format_RGB32);
    if (panorama.isNull())
        return fail("there is not enough memory for the panorama");
    panorama.fill(Qt::white);
    QPainter painter(&panorama);
    // Counts painted tiles apart from files, so a file that fails leaves no gap. With four files
    // and the third unreadable, the fourth is painted as tile 2 and the result is cut to three
    // tiles.
    int placed = 0;
    for (int index = 0; index < count; ++index) {
        if (progress.stopped())
            return fail("the panorama was stopped");
        progress.step(
            index, count, QString::fromStdString(pictures[size_t(index)].filename().string()));
        auto picture = firstFrame(pictures[size_t(index)]);
        Result<QImage> tile = picture ? toQImage(*picture) : Result<QImage>(fail(picture.error()));
        if (!tile) {
            outcome.leftOut.push_back(pictures[size_t(index)]);
            continue;
        }
        // Every tile is stretched to the one size.
        const QRect place(request.vertical ? 0 : placed * outcome.tileWidth,
            request.vertical ? placed * outcome.tileHeight : 0, outcome.tileWidth,
            outcome.tileHeight);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(place, *tile);
        ++placed;
    }
    // The painter must let go of the image before it is replaced or written.
    painter.end();
    if (placed == 0)
        return fail("none of the files is a picture that can be read");
    if (placed < count)
        panorama = panorama.copy(0, 0, request.vertical ? int(width) : placed * outcome.tileWidth,
            request.vertical ? placed * outcome.tileHeight : int(height));
    if (auto written = writeJpeg(panorama, request.target); !written)
        return fail(written.error());
    return outcome;
}

// Returns the files written: the kept frames in order, then the GIF.
Result<std::vector<fs::path>> makeMorph(const MorphRequest& request)
{
    for (const fs::path& input : {request.source, request.target})
        if (sameFile(input, request.gif))
            return fail(request.gif.string() + " is one of the morph's own pictures");
    auto first = firstFrame(request.source);
    if (!first)
        return fail(first.error());
    auto last = firstFrame(request.target);
    if (!last)
        return fail(last.error());
    // 0 and -3 give 10, 1 stays 1, and 800 becomes 500.
    const int between = request.between > 0 ? std::min(request.between, 500) : 10;
    auto frames = magick::morphed(*first, *last, between);
    if (!frames)
        return fail(frames.error());
    std::vector<fs::path> written;
    if (!request.framesFolder.empty()) {
        const std::string stem = request.gif.stem().string();
        for (int index = 0; index < frames->frameCount(); ++index) {
            const fs::path file
                = request.framesFolder / (stem + "_" + std::to_string(index) + ".bmp");
            // An input may itself be a frame kept from an earlier morph, so each name is compared
            // before it is written. Frames written before a refusal stay on disk.
            if (sameFile(file, request.source) || sameFile(file, request.target))
                return fail(file.string() + " is one of the morph's own pictures");
            auto frame = frames->frame(index);
            if (!frame)
                return fail(frame.error());
            if (auto done = frame->writeFile(file, {.coder = "BMP3", .depth = 8}); !done)
                return fail(done.error());
            written.push_back(file);
        }
    }
    if (auto done = frames->writeFile(request.gif, {.coder = "GIF", .depth = 8}); !done)
        return fail(done.error());
    written.push_back(request.gif);
    return written;
}

Status makeLogoStrip(const fs::path& first, const fs::path& second, const fs::path& target)
{
    for (const fs::path& input : {first, second})
        if (sameFile(input, target))
            return fail(target.string() + " is one of the logo's own pictures");
    auto one = firstFrame(first);
    if (!one)
        return fail(one.error());
    auto two = firstFrame(second);
    if (!two)
        return fail(two.error());
    // The exclamation mark makes ImageMagick ignore the proportions, so both pictures fill the
    // square. Shrinking first also spares the morph from working on the full pictures.
    const std::vector<std::string> sample{"-sample", "22x22!"};
    auto small = magick::withOptions(*one, sample);
    if (!small)
        return fail(small.error());
    auto smallTwo = magick::withOptions(*two, sample);
    if (!smallTwo)
        return fail(smallTwo.error());
    auto frames = magick::morphed(*small, *smallTwo, logoFrames);
    if (!frames)
        return fail(frames.error());
    // The first ten of the twelve frames, one under the other.
    QImage strip(logoSide, logoSide * logoFrames, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    // Frames 0 to 9 start at y 0 to y 198 in a strip 220 pixels high. Frames 10 and 11 are not
    // drawn, so the strip ends on a blend, not on the second picture itself.
    for (int index = 0; index < logoFrames; ++index) {
        auto frame = frames->frame(index);
        if (!frame)
            return fail(frame.error());
        auto picture = toQImage(*frame);
        if (!picture)
            return fail(picture.error());
        painter.drawImage(QRect(0, index * logoSide, logoSide, logoSide), *picture);
    }
    painter.end();
    auto written = toMagick(strip);
    if (!written)
        return fail(written.error());
    return written->writeFile(target, {.coder = "BMP3", .depth = 8});
}

} // namespace zel::publish
