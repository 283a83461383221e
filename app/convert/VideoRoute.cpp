/*
 * Converts between films and pictures, and AVI films into MPEG. Film encodings come from a small
 * table or from the settings and are handed to media::FilmWriter, which takes its size from the
 * encoding or the first picture. One path makes a film of the frames of one image and is
 * registered as a writer, another joins a whole selection into one film, and a third walks through
 * a film and writes its frames as image files. Errors travel back as Status values or file
 * outcomes, and a request to stop is kept in a flag beside the error, so that a stopped conversion
 * can be told from a failed one.
 */
#include "convert/VideoRoute.h"

#include "base/SafeFile.h"
#include "base/Text.h"
#include "convert/Loader.h"
#include "convert/Writers.h"
#include "core/formats/ExtensionTable.h"
#include "core/formats/TargetRoute.h"
#include "magick/Operations.h"
#include "media/Sound.h"
#include "video/avifrombmp/Zavifrombmp.h"
#include "video/zavi/Zavi.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>

namespace zel::convert {

namespace {

// One film target and how it is encoded. The views refer to literals, so the rows own nothing;
// encodingOf copies them into strings.
struct FilmRow
{
    // The writer id by which filmTarget finds the row.
    std::string_view id;
    std::string_view muxer;
    std::string_view video;
    std::string_view audio; // "" for a film without sound
    // In bits per second; 0 where there is no sound.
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
// Each picture stands for half a second.
constexpr double slidePicturesPerSecond = 2;

// Fills in what the table knows. The size is left alone here, for the settings to change
// afterwards.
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

// The size of a film of pictures: the encoding's, a missing side at the first picture's scale, or
// the first picture's own.
std::pair<int, int> filmSize(const media::FilmEncoding& encoding, int width, int height)
{
    // With both sides given, the picture's proportions do not count.
    if (encoding.width > 0 && encoding.height > 0)
        return {encoding.width, encoding.height};
    if (encoding.width > 0)
        return {
            // A 640 by 480 picture with a width of 320 gives 480 * 320 / 640 = 240. The floor of 1
            // keeps a very flat picture from rounding to no height at all. The picture's own sides
            // are divisors here and must not be 0.
            encoding.width, std::max(1, int(std::lround(double(height) * encoding.width / width)))};
    if (encoding.height > 0)
        return {std::max(1, int(std::lround(double(width) * encoding.height / height))),
            encoding.height};
    return {width, height};
}

// Makes a film in a work folder and returns its bytes, for writers that hand back a buffer and not
// a file. The encoding is taken by value, because the options are written into this call's copy
// while the registered one stays as it was.
Result<ByteBuffer> filmOfPictures(
    const magick::Image& frames, media::FilmEncoding encoding, const TargetOptions& options)
{
    // A rate of 0 in the options means that none was chosen, and the encoding keeps its own.
    if (options.framesPerSecond > 0)
        encoding.framesPerSecond = options.framesPerSecond;
    if (options.quality > 0)
        encoding.quality = options.quality;
    encoding.width = options.width;
    encoding.height = options.height;
    auto folder = WorkFolder::create({}, "zelfilm");
    if (!folder)
        return fail(folder.error());
    // The name needs no extension: the container is named by the encoding's muxer.
    const fs::path path = folder->file("film");
    std::optional<media::FilmWriter> writer;
    for (int index = 0; index < frames.frameCount(); ++index) {
        auto frame = frames.frame(index);
        if (!frame)
            return fail(frame.error());
        auto picture = frame->toRaster(PixelKind::Rgb8);
        if (!picture)
            return fail(picture.error());
        // The writer can only be made once the first picture is there, since the film's size may
        // depend on it. An empty writer after the loop therefore means that there was no picture.
        if (!writer) {
            const auto [width, height] = filmSize(encoding, picture->width(), picture->height());
            auto made = media::FilmWriter::create(path, encoding, width, height);
            if (!made)
                return fail(made.error());
            writer.emplace(std::move(*made));
        }
        if (auto added = writer->addPicture(*picture); !added)
            return fail(added.error());
    }
    if (!writer)
        return fail("there is no picture to make a film of");
    // The film has to be finished before it is read back, as the end of the stream is written only
    // then.
    if (auto finished = writer->finish(); !finished)
        return fail(finished.error());
    return readFile(path);
}

// An encoding for pictures alone: no sound codec is named, and the rate is set because pictures
// bring none of their own.
media::FilmEncoding picturesEncoding(std::string_view muxer, std::string_view video, double rate)
{
    media::FilmEncoding encoding;
    encoding.muxer = std::string(muxer);
    encoding.video = std::string(video);
    encoding.framesPerSecond = rate;
    return encoding;
}

// The Flash settings: the pictures' JPEG quality and the size they are scaled to (-1 or 0 keeps a
// side, or follows the other one's scale).
void applySwfSettings(media::FilmEncoding& encoding, const core::SwfOptions& options)
{
    // A quality outside 1 to 100 is passed over, and the encoding keeps what it had.
    if (options.compression > 0 && options.compression <= 100)
        encoding.quality = options.compression;
    // A side of -1 becomes 0, which filmSize takes for a missing side.
    encoding.width = std::max(options.width, 0);
    encoding.height = std::max(options.height, 0);
}

// Flash films of pictures show them at the Flash settings' rate.
media::FilmEncoding swfOfPictures(const core::Settings& settings)
{
    // A rate outside 1 to 60 gives the slide rate: both 0 and 61 lead to 2 pictures a second.
    const int rate = settings.swf.framerate;
    auto encoding
        = picturesEncoding("swf", "mjpeg", rate > 0 && rate <= 60 ? rate : slidePicturesPerSecond);
    applySwfSettings(encoding, settings.swf);
    return encoding;
}

// The MPEG encoder's settings: the picture size, a film without sound, the system stream's
// byte rate.
void applyMpegSettings(media::FilmEncoding& encoding, const core::MpegAviOptions& options)
{
    // The size counts only when both sides are given; with one alone, the encoding keeps its own.
    if (options.width > 0 && options.height > 0) {
        // Pictures of sampled colour have even sides.
        encoding.width = (options.width + 1) / 2 * 2;
        // Odd sides are rounded up: 241 gives 242 / 2 * 2 = 242, while 240 gives 241 / 2 * 2 = 240
        // by whole division.
        encoding.height = (options.height + 1) / 2 * 2;
    }
    // An empty codec name marks a film without sound, as in the table.
    if (options.video_only != 0)
        encoding.audio.clear();
    // The setting counts bytes and the muxer's rate bits, hence the factor of 8. With 0 the rate
    // stays as it was.
    if (options.system_byterate_parm > 0)
        encoding.muxRate = options.system_byterate_parm * 8;
}

} // namespace

// The encoding for a film target, with the user's settings worked in. An id outside the table
// gives nullopt, which pictureRowOfFilmRow uses as its test for a film target.
std::optional<media::FilmEncoding> filmTarget(std::string_view id, const core::Settings& settings)
{
    for (const FilmRow& row : filmRows)
        if (row.id == id) {
            media::FilmEncoding encoding = encodingOf(row);
            // Without a rate from 1 to 60 in the settings, the rate stays 0 and the film keeps its
            // source's. Films of pictures have no such rate to keep and go through swfOfPictures
            // or the registered writer.
            if (id == "flash.swf") {
                if (settings.swf.framerate > 0 && settings.swf.framerate <= 60)
                    encoding.framesPerSecond = settings.swf.framerate;
                applySwfSettings(encoding, settings.swf);
            }
            if (id == "video.mpg")
                applyMpegSettings(encoding, settings.mpegAvi);
            return encoding;
        }
    return std::nullopt;
}

// Puts the writers that turn an image's frames into a film into the writer table. call_once makes
// further calls harmless, so the initialiser below and an explicit call can both be there without
// registering twice.
void registerFilmWriters()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const auto add = [](std::string id, media::FilmEncoding encoding) {
            // The writer is called long after this function has returned, so it holds its own copy
            // of the encoding; a reference would dangle.
            registerWriter(
                std::move(id),
                [encoding](const magick::Image& frames, const TargetOptions& options) {
                    return filmOfPictures(frames, encoding, options);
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

namespace zel::convert {

namespace {

// Writes through an AtomicFile. A failed write returns before commit, so an unfinished file is not
// committed under the target's name.
Status putBytes(const fs::path& path, const ByteBuffer& bytes)
{
    auto file = AtomicFile::create(path);
    if (!file)
        return fail(file.error());
    if (auto written = file->write(asBytes(bytes)); !written)
        return written;
    return file->commit();
}

// Numbered targets are the target's stem followed by five digits, from 00000.
fs::path numbered(const fs::path& target, int index)
{
    // Index 7 of "film.png" gives "film00007.png". Five digits are the least, not the most: 100000
    // is written with six, and the buffer has room for every index.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05d", index);
    return target.parent_path() / (target.stem().string() + digits + target.extension().string());
}

// The pictures of a film that the reading settings choose, counted from 0, the last included:
// AVI-family films follow the fromAVI group, MPEG-family films the fromMPEG group. Frames are
// numbered from 1 in the settings; a range that is not asked for or upside down takes them all.
struct FrameRange
{
    // The default range takes every frame, so returning FrameRange{} means no choice.
    int first = 0;
    int last = std::numeric_limits<int>::max();
    bool holds(int frame) const { return frame >= first && frame <= last; }
};

// Picks the settings group by the kind of film and turns its range into one counted from 0. The
// kind comes from the file's extension; a film of another kind is taken whole.
FrameRange filmFramesFrom(const core::Settings& settings, const fs::path& source)
{
    const std::string extension = lowerExtension(source);
    const core::ExtensionRow* row = core::findExtension(extension);
    using N = core::FormatNumber;
    const N number = row ? row->number : N::Unknown;
    auto range = [](int extractAll, int from, int to) {
        // The range counts only when extract_all is exactly 1. From 3 to 5 becomes 2 to 4; from 0
        // is read as from 1; from 5 to 3 falls back to the whole film.
        if (extractAll != 1 || to < std::max(from, 1))
            return FrameRange{};
        return FrameRange{std::max(from, 1) - 1, to - 1};
    };
    // ".asf" is told from ".wmv" by its content; both have frames of their own to choose.
    if (extension == ".asf" || number == N::Asf || number == N::Wmv)
        return range(
            settings.fromAsf.extract_all, settings.fromAsf.from_page, settings.fromAsf.to_page);
    if (number == N::Avi)
        return range(
            settings.fromAvi.extract_all, settings.fromAvi.from_page, settings.fromAvi.to_page);
    if (number == N::Ivf || number == N::Mpeg || number == N::Mpeg1Video)
        return range(
            settings.fromMpeg.extract_all, settings.fromMpeg.from_page, settings.fromMpeg.to_page);
    return {};
}

} // namespace

// Finds the image target that writes a film's frames when the chosen row is not itself a film.
// Null means that frames cannot be written for this row: either its writer makes films, or its
// extension is no image target.
const core::TargetRow* pictureRowOfFilmRow(const core::TargetRow& row)
{
    // Only the presence of the id matters here, so empty settings will do.
    if (row.writer.kind == core::WriterKind::Own && filmTarget(row.writer.name, {}))
        return nullptr;
    const int index = targetRowFor(Category::Images, row.extension);
    return index < 0 ? nullptr : core::targetRow(Category::Images, index);
}

namespace {

// Gives `take` every picture of a film in order, with how far through the film it is.
Status forEachFilmFrame(
    const fs::path& source, const std::function<Status(magick::Image, int percent)>& take)
{
    // An animated picture is loaded whole and its frames are handed out from memory; other films
    // are read by the media library picture by picture. Either way, a failure returned by `take`
    // is meant to end the walk and come back as its result, which filmToPictures uses to stop
    // early.
    if (isAnimatedPicture(source)) {
        auto picture = loadPicture(source, {.allFrames = true});
        if (!picture)
            return fail(picture.error());
        const int count = picture->image.frameCount();
        for (int index = 0; index < count; ++index) {
            auto frame = picture->image.frame(index);
            if (!frame)
                return fail(frame.error());
            // The share counts frames already done: four frames give 0, 25, 50 and 75. With no
            // frames the loop does not run, so nothing is divided by 0.
            if (auto taken = take(std::move(*frame), index * 100 / count); !taken)
                return taken;
        }
        return ok();
    }
    return media::forEachPicture(source, [&](Raster picture, int percent) -> Status {
        auto image = magick::Image::fromRaster(picture);
        if (!image)
            return fail(image.error());
        return take(std::move(*image), percent);
    });
}

} // namespace

// Goes by the name alone, in any case of letters; the content is not opened.
bool isAnimatedPicture(const fs::path& source)
{
    return core::lowerAscii(source.extension().string()) == ".mng";
}

// The film is complete in memory before the target is touched, so a failure in loading or encoding
// leaves no file there.
Status animationToFilm(
    const fs::path& source, const fs::path& target, const media::FilmEncoding& encoding)
{
    auto picture = loadPicture(source, {.allFrames = true});
    if (!picture)
        return fail(picture.error());
    auto film = filmOfPictures(picture->image, encoding, {});
    if (!film)
        return fail(film.error());
    return putBytes(target, *film);
}

// Writes the chosen frames of a film as images, either as numbered files or all in one file.
// Frames are encoded while the film is being read, and `outcome.written` lists what has been put
// on disk so that it can be taken back on failure. `written` belongs to the whole batch and keeps
// its files from overwriting one another.
FileOutcome filmToPictures(const ConversionRequest& request, const core::TargetRow& row,
    const core::TargetRow& pictureRow, const fs::path& source, Progress& progress,
    WrittenFiles& written)
{
    if (!isRegularFile(source))
        return {source, FileState::Failed, {}, "the file does not exist or is not a file"};
    const WriterRow writer = writerFor(pictureRow);
    if (writer.writer == WriterKind::Unavailable)
        return {source, FileState::Failed, {}, writer.unavailableBecause};
    const TargetOptions options = targetOptionsFrom(request.settings, pictureRow);
    auto folder = targetFolderFor(source, request);
    if (!folder)
        return {source, FileState::Failed, {}, folder.message()};
    // Files of this batch's own keep their names: the film's take the next free ones.
    const auto own = [&](fs::path path) { return written.holds(path) ? freeName(path) : path; };
    const fs::path target = own(targetPathFor(source, row, *folder));
    // One file needs all three: the user's wish, a format that can hold several frames, and a
    // writer that keeps them. Otherwise the frames go to numbered files.
    const bool oneFile = request.oneTargetFile && row.multiFrame && keepsFrames(writer);
    FileOutcome outcome{source, FileState::Converted, {}, {}};
    magick::Image all;
    const FrameRange range = filmFramesFrom(request.settings, source);
    // `frame` counts the film's frames from 0, skipped ones included, and `index` counts the
    // pictures written. With frames 3 to 5 chosen, the files are still numbered 00000 to 00002.
    int frame = -1;
    int index = 0;
    bool stopped = false;
    bool pastRange = false;
    auto read = forEachFilmFrame(source, [&](magick::Image image, int percent) -> Status {
        progress.percent(percent);
        if (progress.stopRequested()) {
            stopped = true;
            return fail("the conversion was stopped");
        }
        // The count must go up for every frame, so it stands inside the test and not after it.
        if (!range.holds(++frame)) {
            pastRange = frame > range.last;
            // A frame before the range is passed over with success. The first one after it returns
            // a failure, the only way to end the reading early; `pastRange` marks that failure as
            // harmless. Without it the rest of a long film would be decoded for nothing.
            return pastRange ? fail("past the last frame chosen") : Status{};
        }
        if (oneFile) {
            // The frames gather in memory and are encoded after the film has been read.
            all.appendFrames(std::move(image));
            return {};
        }
        const fs::path path = numbered(target, index++);
        // A source that is itself a picture file could bear the very name of a numbered target;
        // writing there would destroy the film while it is being read.
        if (sameFile(source, path))
            return fail("a picture would replace its own film");
        auto files = encodeTarget(image, writer, options, path);
        if (!files)
            return fail(files.error());
        // One frame may give several files, and each is checked against the batch's names by
        // itself.
        for (const OutputFile& file : *files) {
            const fs::path name = own(file.path);
            if (auto put = putBytes(name, file.bytes); !put)
                return put;
            // Listed only after the file is in place, so the clean-up below removes nothing that
            // this call did not write.
            outcome.written.push_back(name);
            written.add(name);
        }
        return {};
    });
    // Reaching the end of the chosen range is a success, so the failure that ended the reading is
    // cleared before the steps below look at it.
    if (pastRange)
        read = {};
    if (read && oneFile) {
        if (sameFile(source, target))
            read = fail("the target would replace its own source");
        else if (auto files = encodeTarget(all, writer, options, target); !files)
            read = fail(files.error());
        else
            for (const OutputFile& file : *files) {
                const fs::path name = own(file.path);
                // The result is assigned within the condition, so that a failed write outlives the
                // loop and is reported below.
                if (read = putBytes(name, file.bytes); !read)
                    break;
                outcome.written.push_back(name);
                written.add(name);
            }
    }
    // Catches a film without frames as well as a range that begins after its last frame, such as
    // frames 50 to 60 of a film of 20.
    if (read && outcome.written.empty())
        read = fail("the film has no pictures");
    // Stopping is the user's choice, and the pictures written so far are kept and listed; a
    // failure removes them.
    if (!read && !stopped) {
        // A damaged or cut-off film leaves no part of its pictures.
        for (const fs::path& path : outcome.written) {
            // An error in removing is ignored, so that the reason reported is the one that ended
            // the conversion.
            std::error_code error;
            fs::remove(path, error);
        }
        outcome.written.clear();
    }
    if (!read) {
        outcome.state = stopped ? FileState::Stopped : FileState::Failed;
        outcome.reason = source.filename().string() + ": " + read.message();
    }
    return outcome;
}

// Asks the application's routing whether this target is made from an AVI by the AVI-to-MPEG route.
// Sources of another extension are turned away first, because the question below names AVI as the
// source's format.
bool makesOwnMpeg(const core::TargetRow& row, const fs::path& source)
{
    if (core::lowerAscii(source.extension().string()) != ".avi")
        return false;
    // The stem is only a placeholder; the target's extension is what it carries to the routing.
    const fs::path target = fs::path("film").replace_extension(std::string(row.extension));
    return core::targetRoute({target, Category::Video, core::FormatNumber::Avi, &row})
        == core::Route::AviToMpeg;
}

// Turns the settings into a list of words in the manner of a command line. Settings left at 0 give
// the first word, then "-l 2" and "-b 0", and nothing else.
std::vector<std::string> mpegSwitches(const core::MpegAviOptions& options)
{
    std::vector<std::string> switches{"Zelmorand"};
    // Without sound, the layer, bit rate and stereo switches are left out altogether.
    if (options.video_only) {
        switches.push_back("-n");
    } else {
        // A layer or bit rate that was never chosen is the encoder's own: layer II, 128 kbit/s.
        switches.insert(switches.end(), {"-l", options.layer == 1 ? "1" : "2"});
        // At 0 the switch is omitted, which leaves the bit rate to the encoder.
        if (options.audio_bitrate > 0)
            switches.insert(switches.end(), {"-a", std::to_string(options.audio_bitrate)});
        if (options.joint_stereo != 0)
            switches.push_back("-j");
    }
    // The width alone decides whether a size is passed; the height goes with it as it stands.
    if (options.width != 0)
        switches.insert(
            switches.end(), {"-c", std::to_string(options.width), std::to_string(options.height)});
    if (options.ignore_avi_errors)
        switches.push_back("-e");
    if (options.vbv_buffer != 0)
        switches.insert(switches.end(), {"-y", std::to_string(options.vbv_buffer)});
    if (options.ignore_mmx)
        switches.push_back("-x");
    // Unlike the others, this switch is passed even when its value is 0.
    switches.insert(switches.end(), {"-b", std::to_string(options.system_byterate_parm)});
    return switches;
}

// Runs the AVI encoder with callbacks into the batch's progress and questions. `stopped` is set
// for the caller, which could not tell a stop from a failure by the returned status. The callbacks
// refer to this call's variables and must not be used after it returns.
Status aviToMpeg(const ConversionRequest& request, const fs::path& source, const fs::path& target,
    Questions& questions, Progress& progress, bool& stopped)
{
    const core::MpegAviOptions& options = request.settings.mpegAvi;
    // The sound alone becomes a WAV file; this path reports no progress and asks no questions.
    if (options.audio_only)
        return zavi::AVItoWAV(source, target);
    zavi::MpegProgress feedback;
    feedback.picture = [&](int done, int total) {
        progress.percent(total > 0 ? done * 100 / total : 0);
        // `done` counts finished frames, so the line names the one being worked on: 0 of 10 shows
        // "frame #1". At the end there is no next frame to name.
        if (done < total)
            progress.status("frame #" + std::to_string(done + 1));
        stopped = progress.stopRequested();
        // False tells the encoder to end.
        return !stopped;
    };
    feedback.status = [&](const std::string& line) { progress.status(line); };
    feedback.forceFrameRate = [&] { return questions.forceFrameRate(source); };
    auto written = zavi::AVItoMPEG(source, target, mpegSwitches(options), feedback);
    if (!written)
        return fail(written.error());
    // A film without sound is written under ".mpg"; it keeps the name the batch chose.
    if (*written != target) {
        std::error_code error;
        fs::rename(*written, target, error);
        if (error)
            return fail("the film cannot be put in place: " + error.message());
    }
    return {};
}

namespace {

// Reads a picture for the AVI writer, which can ask for the size alone.
Result<magick::Image> firstPicture(const fs::path& path, bool sizeOnly)
{
    // A ping reads the size without decoding the pixels, so its image must not be used for
    // drawing. If it fails, the picture is loaded in full, since loadPicture may read a file that
    // the plain call does not.
    if (sizeOnly)
        if (auto size = magick::Image::readFile(path, {.frameCount = 1, .pingOnly = true}))
            return size;
    auto picture = loadPicture(path);
    if (!picture)
        return fail(picture.error());
    return std::move(picture->image);
}

video::AviFromPictures aviJob(const ConversionRequest& request, const fs::path& target)
{
    const core::AviOptions& options = request.settings.avi;
    video::AviFromPictures job;
    // 0 takes the smallest picture's size, 1 the largest's, and any other value the preset named
    // below.
    job.size = options.fit == 0 ? video::AviSize::Smallest
        : options.fit == 1      ? video::AviSize::Largest
                                : video::AviSize::Preset;
    job.preset = options.predefined;
    job.compress = options.encode != 0;
    job.background = uint32_t(options.background_color);
    // A rate that was not chosen falls back to 2 pictures a second.
    job.framesPerSecond
        = options.frames_per_second > 0 ? options.frames_per_second : int(slidePicturesPerSecond);
    job.pictures = request.files;
    job.sound = request.options.soundFile; // chosen in the AVI dialog for this batch
    job.target = target;
    job.read = firstPicture;
    return job;
}

using PictureProgress = std::function<bool(int done, int count)>;

// Gives the whole selection to the AVI writer, which fetches the pictures itself through the job's
// `read` function.
Status makeAvi(
    const ConversionRequest& request, const fs::path& target, const PictureProgress& progress)
{
    video::AviFromPictures job = aviJob(request, target);
    job.progress = progress;
    auto made = video::aviFromBmp(job);
    if (!made)
        return fail(made.error());
    return ok();
}

// How long each picture of a film of the selection stands, the sound under it, and what the
// pictures are laid on.
struct PictureTiming
{
    // With the default of 1 each picture is added once, as Flash films need; mpegTiming sets a
    // larger number.
    int picturesEach = 1; // film pictures per picture of the selection
    std::optional<media::SoundReader> sound;
    bool framed = false; // laid on the background, with their texts
    std::string background = "#000000";
    std::optional<magick::Image> texture;
    bool withName = false;
    bool withDate = false;
};

// A text that ImageMagick draws as it stands: it reads no "%" escapes, backslash sequences or a
// file named after "@".
std::string drawnAsItStands(const std::string& text)
{
    // "50%" becomes "50%%" and a backslash is doubled, which ImageMagick draws as the single
    // character. Only an "@" at the very start names a file, so a space in front of it is enough.
    std::string out = text.starts_with('@') ? " " : "";
    for (const char letter : text) {
        if (letter == '%' || letter == '\\')
            out += letter;
        out += letter;
    }
    return out;
}

// The day a file was last written, as "YYYY-MM-DD".
std::string dayOf(const fs::path& file)
{
    std::error_code error;
    const auto written = fs::last_write_time(file, error);
    // A file whose time cannot be read gives an empty text, and the picture goes without its date.
    if (error)
        return {};
    // The file system's clock may count from another epoch than the system clock, so the time is
    // converted before it becomes a time_t.
    const auto since = std::chrono::file_clock::to_sys(written);
    const std::time_t time = std::chrono::system_clock::to_time_t(since);
    std::tm parts{};
    // The day is that of the local time zone. localtime_r fills the caller's own structure,
    // whereas localtime shares one between threads.
    localtime_r(&time, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

// One picture of an MPEG film of the selection: fitted into the film's size with its
// proportions, centred on the background colour or the tiled texture, with the file's name and
// day written in its lower left corner when asked.
Result<magick::Image> framedPicture(const magick::Image& picture, const PictureTiming& timing,
    int width, int height, const fs::path& source)
{
    auto canvas = magick::generated("xc:" + timing.background, width, height);
    if (!canvas)
        return canvas;
    // Tiles run from the top left corner. With a texture 100 wide on a film 250 wide they start at
    // 0, 100 and 200, and the last one is cut by the canvas's edge.
    if (timing.texture)
        for (int y = 0; y < height; y += timing.texture->height())
            for (int x = 0; x < width; x += timing.texture->width()) {
                auto tiled = magick::composed(*canvas, *timing.texture, "Over", x, y);
                if (!tiled)
                    return tiled;
                canvas = std::move(tiled);
            }
    // The 1.0 keeps small pictures from being enlarged. In a film of 640 by 480, a picture of 1280
    // by 480 is halved to 640 by 240 and laid at 0, 120; one of 320 by 240 keeps its size and is
    // laid at 160, 120.
    const double scale
        = std::min({1.0, double(width) / picture.width(), double(height) / picture.height()});
    const int fittedWidth = std::max(1, int(picture.width() * scale));
    const int fittedHeight = std::max(1, int(picture.height() * scale));
    std::optional<magick::Image> fitted;
    // A picture that already fits is laid as it is, without a copy or a loss from resampling.
    if (fittedWidth != picture.width() || fittedHeight != picture.height()) {
        auto made = picture.resized(fittedWidth, fittedHeight);
        if (!made)
            return made;
        fitted.emplace(std::move(*made));
    }
    auto laid = magick::composed(*canvas, fitted ? *fitted : picture, "Over",
        (width - fittedWidth) / 2, (height - fittedHeight) / 2);
    if (!laid)
        return laid;
    std::string text;
    if (timing.withName)
        text = source.filename().string();
    // Two spaces part the name from the date, and only when there is a name.
    if (timing.withDate)
        text += (text.empty() ? "" : "  ") + dayOf(source);
    if (text.empty())
        return laid;
    // The letters grow with the film: a height of 480 gives 480 / 24 = 20 points, with 10 as the
    // least. The half-transparent black behind them keeps white letters readable on a light
    // picture.
    const std::vector<std::string> drawing{"-family", "WenQuanYi Micro Hei", "-pointsize",
        std::to_string(std::max(10, height / 24)), "-fill", "white", "-undercolor", "#00000080",
        "-gravity", "SouthWest", "-annotate", "+4+4", drawnAsItStands(text)};
    return magick::withOptions(*laid, drawing);
}

// An MPEG film of pictures shows each for the chosen seconds, at least one; with a sound and
// "use its whole length", the pictures share the sound's length.
Result<PictureTiming> mpegTiming(const core::MpegOptions& mpeg, int count)
{
    // Turns the MPEG settings into a timing for makeFilm. The sound and the texture are opened
    // here, so a missing file is reported before any film is begun.
    PictureTiming timing;
    int seconds = mpeg.nb_seconds;
    if (mpeg.add_wav != 0 && !mpeg.wav_name.empty()) {
        auto sound = media::SoundReader::open(fs::path(mpeg.wav_name), 44100, 2);
        if (!sound)
            return fail("the sound " + mpeg.wav_name + ": " + sound.message());
        // A duration typed in the settings goes before the sound's own length, which is cut to
        // whole seconds.
        const int duration = mpeg.duration > 0 ? mpeg.duration : int(sound->seconds());
        // A sound of 60 seconds under 8 pictures gives 7 seconds each by whole division, so the
        // film runs 56 seconds.
        if (mpeg.expand_to_duration != 0 && count > 0)
            seconds = duration / count;
        timing.sound.emplace(std::move(*sound));
    }
    // The division above can give 0, as with 60 seconds for 100 pictures; each then still gets one
    // second, which is 25 film pictures.
    timing.picturesEach = std::max(1, seconds) * int(mpegPicturesPerSecond);
    timing.framed = true;
    timing.background = hexColour(uint32_t(mpeg.background_color));
    if (mpeg.texture != 0 && !mpeg.texture_name.empty()) {
        auto texture = loadPicture(fs::path(mpeg.texture_name));
        if (!texture)
            return fail("the texture " + mpeg.texture_name + ": " + texture.message());
        timing.texture.emplace(std::move(texture->image));
    }
    timing.withName = mpeg.add_filename != 0;
    timing.withDate = mpeg.add_date != 0;
    return timing;
}

// MPEG and Flash films of the selection: every frame of every picture, one after another, each
// fitted to the size of the first.
Status makeFilm(const ConversionRequest& request, const fs::path& target,
    media::FilmEncoding encoding, const PictureProgress& progress, PictureTiming timing = {})
{
    // The film is written to the file's temporary path and takes the target's name only on commit,
    // so a stop or an error on the way does not commit a half-made film.
    auto file = AtomicFile::create(target);
    if (!file)
        return fail(file.error());
    std::optional<media::FilmWriter> writer;
    std::optional<std::pair<int, int>> size;
    const int count = int(request.files.size());
    // The encodings for pictures name no sound codec, so it is added here. This must come before
    // the writer is made, because the writer is created with the encoding.
    if (timing.sound) {
        encoding.audio = "mp2";
        encoding.audioBitRate = 192000;
    }
    for (int index = 0; index < count; ++index) {
        // Asked once per source file, so a stop takes effect between files, not within one.
        if (!progress(index, count))
            return fail("the film was stopped");
        const fs::path& source = request.files[size_t(index)];
        auto picture = loadPicture(source, {.allFrames = true});
        if (!picture)
            return fail(source.filename().string() + ": " + picture.message());
        for (int frame = 0; frame < picture->image.frameCount(); ++frame) {
            auto one = picture->image.frame(frame);
            if (!one)
                return fail(one.error());
            // The film's pictures are red, green and blue, as every writer's are (encodeTarget).
            auto turned = magick::inSrgb(*one);
            if (!turned)
                return fail(turned.error());
            // An empty result means that there is nothing to replace, and the frame stays as it
            // is.
            if (!turned->empty())
                one = std::move(turned);
            if (timing.framed) {
                // The film takes the first picture's size; every picture is laid on its own
                // background of that size.
                if (!size)
                    size = {one->width(), one->height()};
                // From the second picture on, `size` is still that of the very first frame, so all
                // pictures reach the writer equally large.
                auto framed = framedPicture(*one, timing, size->first, size->second, source);
                if (!framed)
                    return fail(source.filename().string() + ": " + framed.message());
                one = std::move(framed);
            }
            auto pixels = one->toRaster(PixelKind::Rgb8);
            if (!pixels)
                return fail(pixels.error());
            if (!writer) {
                const auto [width, height] = filmSize(encoding, pixels->width(), pixels->height());
                // A rate and channel count of 0 stand for a film without sound.
                auto made = media::FilmWriter::create(file->temporaryPath(), encoding, width,
                    height, timing.sound ? timing.sound->rate() : 0,
                    timing.sound ? timing.sound->channels() : 0);
                if (!made)
                    return fail(made.error());
                writer.emplace(std::move(*made));
            }
            // A picture is held by adding it again and again: 2 seconds at 25 pictures a second
            // are 50 additions.
            for (int again = 0; again < timing.picturesEach; ++again)
                if (auto added = writer->addPicture(*pixels); !added)
                    return added;
        }
    }
    if (!writer)
        return fail("there is no picture to make a film of");
    if (timing.sound) {
        // The sound runs as long as the pictures do, no longer.
        const double length = writer->pictures() / encoding.framesPerSecond;
        while (timing.sound->position() < length) {
            auto block = timing.sound->next();
            if (!block)
                return fail("the sound " + request.settings.mpeg.wav_name + ": " + block.message());
            // A sound shorter than the film simply ends, and the remaining pictures run without
            // it.
            if (block->empty())
                break;
            // The position has already moved past the block just read, so a negative rest tells
            // how far the block runs beyond the film.
            const double left = length - timing.sound->position();
            auto samples = *block;
            if (left < 0) {
                // Seconds become samples of all channels: 0.02 seconds too many at 44100 Hz in
                // stereo are about 882 * 2 = 1764 samples. The cut is limited to the block's size,
                // since the unsigned subtraction would otherwise wrap around.
                const auto over
                    = size_t(-left * timing.sound->rate()) * size_t(timing.sound->channels());
                samples = samples.first(samples.size() - std::min(over, samples.size()));
            }
            if (auto added = writer->addSound(samples); !added)
                return added;
        }
    }
    // The writer must end the stream before the file is committed, or the target would hold an
    // incomplete film.
    if (auto finished = writer->finish(); !finished)
        return finished;
    return file->commit();
}

} // namespace

// MPEG films from pictures always join the selection. AVI and Flash do so only when one target
// file was asked for; otherwise each source becomes a film of its own.
bool makesFilmOfSelection(const core::TargetRow& row, bool oneTargetFile)
{
    if (row.writer.kind != core::WriterKind::Own)
        return false;
    return row.writer.name == "video.mpeg-from-pictures"
        || (oneTargetFile
            && (row.writer.name == "video.avi-from-pictures" || row.writer.name == "flash.swf"));
}

// Makes one film of all the chosen files and reports the same outcome for each of them, since they
// succeed or fail together. The target's name is settled first, then the film is made, and sources
// are removed only after it has succeeded.
std::vector<FileOutcome> filmOfSelection(const ConversionRequest& request,
    const core::TargetRow& row, Questions& questions, Progress& progress)
{
    const auto all = [&](FileState state, std::vector<fs::path> written, std::string reason) {
        std::vector<FileOutcome> outcomes;
        for (const fs::path& source : request.files)
            outcomes.push_back({source, state, written, reason});
        return outcomes;
    };
    // The code below uses the first file for the folder and the name, so an empty selection has to
    // leave here.
    if (request.files.empty())
        return {};
    // The name typed for the one target file (a foreign name, kept inside the folder), or else
    // the first picture's own, whatever letters it has.
    const fs::path folder
        = request.folder.empty() ? request.files.front().parent_path() : request.folder;
    auto named
        = oneTargetPath(request, folder, request.files.front().stem().string(), row.extension);
    if (!named)
        return all(FileState::Failed, {}, named.message());
    fs::path target = *named;
    WrittenFiles written;
    if (auto ended = settleTarget(target, {}, request, questions, written))
        return all(ended->state, {}, ended->reason);
    // Checked against the settled name, and before anything is written, since the film is put in
    // place over whatever bears that name.
    for (const fs::path& source : request.files)
        if (sameFile(source, target))
            return all(FileState::Failed, {}, "the film would replace one of its pictures");
    bool stopped = false;
    const PictureProgress shown = [&](int done, int count) {
        // `done` is the index of the picture about to be read and has to be below the number of
        // files.
        progress.startFile(done, count, request.files[size_t(done)]);
        // Remembered outside the callback, because the failure that comes back carries only a
        // message; the outcome's state is chosen from this flag.
        stopped = progress.stopRequested();
        return !stopped;
    };
    Status made;
    if (row.writer.name == "video.avi-from-pictures")
        made = makeAvi(request, target, shown);
    else if (row.writer.name == "video.mpeg-from-pictures") {
        auto timing = mpegTiming(request.settings.mpeg, int(request.files.size()));
        // The timing is moved, as it owns the open sound. When it could not be made, its error
        // becomes the film's and no file is begun.
        made = timing ? makeFilm(request, target,
                   picturesEncoding("mpeg", "mpeg1video", mpegPicturesPerSecond), shown,
                   std::move(*timing))
                      : Status(fail(timing.error()));
    } else
        made = makeFilm(request, target, swfOfPictures(request.settings), shown);
    if (!made)
        return all(stopped ? FileState::Stopped : FileState::Failed, {}, made.message());
    progress.percent(100);
    written.add(target);
    auto outcomes = all(FileState::Converted, {target}, {});
    // Reached only after the film is in place; every failure has returned before.
    if (request.deleteAfter)
        removeConvertedSources(outcomes, written);
    return outcomes;
}

} // namespace zel::convert
