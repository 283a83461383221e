/*
 * Makes an AVI film from a list of pictures, with an optional sound track. aviFromBmp works in two
 * passes: it first reads the pictures' headers so that frameSize can settle one size for the film,
 * then reads each picture in full, fits it to that size and hands it to the writer. Sound blocks
 * are added between pictures so that both tracks advance together, and what is left of the sound
 * follows at the end. The film is written to a temporary path and committed once the writer has
 * finished.
 */
#include "video/avifrombmp/Zavifrombmp.h"

#include "base/SafeFile.h"
#include "base/Version.h"
#include "magick/Image.h"
#include "media/FilmWriter.h"
#include "media/Sound.h"

#include <algorithm>
#include <array>
#include <optional>

namespace zel::video {

namespace {

// Width and height of each preset; job.preset is the index from zero, so 2 means 720 by 576.
constexpr std::array<std::pair<int, int>, 6> presets{{
    {352, 288},
    {480, 576},
    {720, 576},
    {352, 240},
    {480, 480},
    {720, 480},
}};

struct FrameSize
{
    int width = 0;
    int height = 0;
};

FrameSize frameSize(const AviFromPictures& job, const std::vector<magick::Image>& pictures)
{
    FrameSize size;
    for (const magick::Image& picture : pictures) {
        // The first picture sets the starting size, which stands unless one of the choices below
        // changes it.
        if (size.width == 0 || size.height == 0) {
            size = {picture.width(), picture.height()};
            continue;
        }
        // Each side is taken on its own: 640 by 480 and 320 by 600 give 320 by 480, which may
        // match no picture.
        if (job.size == AviSize::Smallest)
            size = {std::min(size.width, picture.width()), std::min(size.height, picture.height())};
        if (job.size == AviSize::Largest)
            size = {std::max(size.width, picture.width()), std::max(size.height, picture.height())};
    }
    // A preset number outside the table is ignored, and the first picture's size stays.
    if (job.size == AviSize::Preset && job.preset >= 0 && job.preset < int(presets.size()))
        size = {presets[size_t(job.preset)].first, presets[size_t(job.preset)].second};
    // The largest picture keeps a border of 25 pixels all round.
    if (job.size == AviSize::Largest)
        size = {size.width + 50, size.height + 50};
    return size;
}

// The picture centred on the background colour; a larger picture is cut at the frame.
Result<Raster> centred(const Raster& picture, FrameSize size, uint32_t background)
{
    auto frame = Raster::create(size.width, size.height, PixelKind::Rgb8);
    if (!frame)
        return frame;
    // The lowest byte is the first channel: 0x336699 gives 0x99, 0x66, 0x33.
    const Rgba colour{
        uint8_t(background), uint8_t(background >> 8), uint8_t(background >> 16), 255};
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            frame->setPixel(x, y, colour);
    // In a frame 690 wide, a picture 640 wide starts at 25. A picture wider than the frame starts
    // at 0 and loses its right side; the same goes for its height and bottom.
    const int left = std::max(0, (size.width - picture.width()) / 2);
    const int top = std::max(0, (size.height - picture.height()) / 2);
    for (int y = 0; y < std::min(picture.height(), size.height); ++y)
        for (int x = 0; x < std::min(picture.width(), size.width); ++x)
            frame->setPixel(left + x, top + y, picture.pixel(x, y));
    return frame;
}

Result<Raster> fitted(const magick::Image& picture, const AviFromPictures& job, FrameSize size)
{
    // With the largest size the pictures keep their own scale and are centred; with the other
    // choices they are resized to the frame.
    if (job.size == AviSize::Largest) {
        auto pixels = picture.toRaster(PixelKind::Rgb8);
        if (!pixels)
            return pixels;
        return centred(*pixels, size, job.background);
    }
    auto resized = picture.resized(size.width, size.height);
    if (!resized)
        return fail(resized.error());
    return resized->toRaster(PixelKind::Rgb8);
}

media::FilmEncoding encodingOf(const AviFromPictures& job, FrameSize size)
{
    media::FilmEncoding encoding;
    encoding.muxer = "avi";
    const std::string& address = makerAddress();
    encoding.videoName = "made by Zelmorand" + (address.empty() ? "" : " - " + address);
    // A rate of zero or less becomes 1, since aviFromBmp later divides by it.
    encoding.framesPerSecond = std::max(1, job.framesPerSecond);
    if (job.compress) {
        encoding.video = "wmv2";
        // Two fifths of a bit a pixel, and a key frame at least every ten seconds.
        encoding.bitRate
            = int(int64_t(2) * size.width * size.height / 5 * encoding.framesPerSecond);
        encoding.keyDistance = int(encoding.framesPerSecond * 10);
    } else {
        encoding.video = "rawvideo";
    }
    if (!job.sound.empty())
        encoding.audio = "pcm_s16le";
    return encoding;
}

} // namespace

Result<int> aviFromBmp(const AviFromPictures& job)
{
    // The frame size comes from the pictures' headers; their pixels are read one at a time.
    const auto read = [&](const std::filesystem::path& path, bool sizeOnly) {
        // A reader supplied with the job takes the place of the built-in one in both passes.
        return job.read ? job.read(path, sizeOnly)
                        : magick::Image::readFile(path, {.frameCount = 1, .pingOnly = sizeOnly});
    };
    std::vector<magick::Image> headers;
    // A picture whose header can't be read is passed over here and has no say in the frame size.
    for (const auto& path : job.pictures)
        if (auto picture = read(path, true))
            headers.push_back(std::move(*picture));
    if (headers.empty())
        return fail("none of the pictures can be read");
    const FrameSize size = frameSize(job, headers);
    headers.clear();
    // The sound is opened before the target is created, so a sound file that fails to open stops
    // the job before any output is begun.
    std::optional<media::SoundReader> sound;
    if (!job.sound.empty()) {
        auto opened = media::SoundReader::open(job.sound);
        if (!opened)
            return fail(job.sound.filename().string() + ": " + opened.message());
        sound.emplace(std::move(*opened));
    }
    auto file = AtomicFile::create(job.target);
    if (!file)
        return fail(file.error());
    const media::FilmEncoding encoding = encodingOf(job, size);
    auto writer = media::FilmWriter::create(file->temporaryPath(), encoding, size.width,
        size.height, sound ? sound->rate() : 0, sound ? sound->channels() : 0);
    if (!writer)
        return fail(writer.error());
    int done = 0;
    for (const auto& path : job.pictures) {
        // The count given to progress includes pictures that turn out unreadable, so it runs
        // through the whole list; a false answer stops the film.
        if (job.progress && !job.progress(done++, int(job.pictures.size())))
            return fail("the film was stopped");
        auto picture = read(path, false);
        if (!picture)
            continue; // left out, and not counted in the film's length
        auto frame = fitted(*picture, job, size);
        if (!frame)
            return fail(frame.error());
        if (auto added = writer->addPicture(*frame); !added)
            return fail(added.error());
        // The sound is joined as it goes, up to the end of this picture.
        const double until = writer->pictures() / encoding.framesPerSecond;
        while (sound && sound->position() < until) {
            auto block = sound->next();
            if (!block)
                return fail(block.error());
            // An empty block means the sound has ended; the pictures go on without it.
            if (block->empty())
                break;
            if (auto added = writer->addSound(*block); !added)
                return fail(added.error());
        }
    }
    // A header may be readable where the full picture is not, so the earlier check on the headers
    // doesn't cover this.
    if (writer->pictures() == 0)
        return fail("none of the pictures can be read");
    // The sound is joined whole, also where it lasts longer than the pictures; a stop is asked
    // for each second of it, while the last picture is shown as the one in hand.
    for (double asked = 0; sound;) {
        if (sound->position() >= asked) {
            // The next question comes a second after the present position: asked at 3.2, it is
            // asked again from 4.2 on.
            asked = sound->position() + 1;
            if (job.progress && !job.progress(done - 1, int(job.pictures.size())))
                return fail("the film was stopped");
        }
        auto block = sound->next();
        if (!block)
            return fail(block.error());
        if (block->empty())
            break;
        if (auto added = writer->addSound(*block); !added)
            return fail(added.error());
    }
    // The writer must finish before the commit, or the target would receive an incomplete film.
    if (auto finished = writer->finish(); !finished)
        return fail(finished.error());
    if (auto committed = file->commit(); !committed)
        return fail(committed.error());
    // The number of pictures written, which is lower than the job's list when some were left out.
    return writer->pictures();
}

} // namespace zel::video
