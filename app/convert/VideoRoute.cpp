#include "convert/VideoRoute.h"

#include "base/SafeFile.h"
#include "convert/Writers.h"

#include <array>
#include <mutex>

namespace zel::convert {

namespace {

struct FilmRow
{
    std::string_view id;
    std::string_view muxer;
    std::string_view video;
    std::string_view audio; // "" for a film without sound
    int audioBitRate;
};

// MPEG sound is layer II at 192 kbit/s.
// clang-format off
constexpr std::array filmRows{
    FilmRow{"video.avi", "avi", "mpeg4", "libmp3lame", 128000},
    FilmRow{"video.m2v", "mpeg2video", "mpeg2video", "", 0},
    FilmRow{"video.mp2", "vob", "mpeg2video", "mp2", 192000},
    FilmRow{"video.mpg", "mpeg", "mpeg1video", "mp2", 192000},
    FilmRow{"flash.swf", "swf", "mjpeg", "", 0},
};
// clang-format on

// Pictures become films at these rates: MPEG needs one of its own, the others show each
// picture for a while.
constexpr double mpegPicturesPerSecond = 25;
constexpr double slidePicturesPerSecond = 2;

media::FilmEncoding encodingOf(const FilmRow& row)
{
    media::FilmEncoding encoding;
    encoding.muxer = std::string(row.muxer);
    encoding.video = std::string(row.video);
    encoding.audio = std::string(row.audio);
    encoding.audioBitRate = row.audioBitRate;
    encoding.framesPerSecond = 0; // the source's
    return encoding;
}

Result<ByteBuffer> filmOfPictures(const magick::Image& frames, media::FilmEncoding encoding)
{
    auto folder = WorkFolder::create({}, "zelfilm");
    if (!folder)
        return fail(folder.error());
    const fs::path path = folder->file("film");
    std::optional<media::FilmWriter> writer;
    for (int index = 0; index < frames.frameCount(); ++index) {
        auto frame = frames.frame(index);
        if (!frame)
            return fail(frame.error());
        auto picture = frame->toRaster(PixelKind::Rgb8);
        if (!picture)
            return fail(picture.error());
        if (!writer) {
            auto made
                = media::FilmWriter::create(path, encoding, picture->width(), picture->height());
            if (!made)
                return fail(made.error());
            writer.emplace(std::move(*made));
        }
        if (auto added = writer->addPicture(*picture); !added)
            return fail(added.error());
    }
    if (!writer)
        return fail("there is no picture to make a film of");
    if (auto finished = writer->finish(); !finished)
        return fail(finished.error());
    return readFile(path);
}

media::FilmEncoding picturesEncoding(std::string_view muxer, std::string_view video, double rate)
{
    media::FilmEncoding encoding;
    encoding.muxer = std::string(muxer);
    encoding.video = std::string(video);
    encoding.framesPerSecond = rate;
    return encoding;
}

} // namespace

std::optional<media::FilmEncoding> filmTarget(std::string_view id, const core::Settings& settings)
{
    for (const FilmRow& row : filmRows)
        if (row.id == id) {
            media::FilmEncoding encoding = encodingOf(row);
            if (id == "flash.swf" && settings.swf.framerate > 0 && settings.swf.framerate <= 60)
                encoding.framesPerSecond = settings.swf.framerate;
            return encoding;
        }
    return std::nullopt;
}

void registerFilmWriters()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const auto add = [](std::string id, media::FilmEncoding encoding) {
            registerWriter(
                std::move(id),
                [encoding](const magick::Image& frames, const TargetOptions&) {
                    return filmOfPictures(frames, encoding);
                },
                true);
        };
        add("video.avi-from-pictures", picturesEncoding("avi", "rawvideo", slidePicturesPerSecond));
        add("video.mpeg-from-pictures",
            picturesEncoding("mpeg", "mpeg1video", mpegPicturesPerSecond));
        add("flash.swf", picturesEncoding("swf", "mjpeg", slidePicturesPerSecond));
    });
}

namespace {

// The writers are in the table before the first conversion asks for them.
const bool registered = (registerFilmWriters(), true);

} // namespace

} // namespace zel::convert
