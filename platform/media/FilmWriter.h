// Films written with FFmpeg's encoders: pictures one after another into a film, and a whole film
// (its pictures and its sound) converted to another, streaming in constant memory.
#pragma once

#include "base/Raster.h"
#include "base/Result.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace zel::media {

struct FilmEncoding
{
    std::string muxer; // "avi", "mpeg", "swf" ...
    std::string video; // "mpeg1video", "mjpeg", "wmv2" ...
    int bitRate = 0; // bits a second of the pictures, 0 for the encoder's default
    int keyDistance = 0; // pictures between key frames, 0 for the encoder's default
    double framesPerSecond = 25;
    std::string audio; // the sound's encoder, "" for none
    int audioBitRate = 0;
    int width = 0; // the film's size when a film is converted; 0 keeps the source's
    int height = 0;
    int muxRate = 0; // bits a second of an MPEG system stream, 0 for the muxer's own
    int quality = 0; // 1 to 100, a JPEG's quality, for encoders of still pictures; 0 their own
};

class FilmWriter
{
public:
    // `sound` adds a sound stream of that rate and channel count (0: no sound).
    static Result<FilmWriter> create(const std::filesystem::path& path,
        const FilmEncoding& encoding, int width, int height, int soundRate = 0,
        int soundChannels = 0);
    FilmWriter(FilmWriter&&) noexcept;
    FilmWriter& operator=(FilmWriter&&) noexcept;
    ~FilmWriter();

    // A picture of any size and kind; it is fitted to the film's size.
    Status addPicture(const Raster& picture);
    int pictures() const;
    // Interleaved 16-bit sound at the rate and channel count given to create().
    Status addSound(std::span<const int16_t> samples);
    Status finish();

    struct State;

private:
    explicit FilmWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// Converts the film `source` into `target`; `goOn` gets the percent done and says whether to go
// on. The sound is kept when the source has one and the encoding names a sound encoder.
Status convertFilm(const std::filesystem::path& source, const std::filesystem::path& target,
    const FilmEncoding& encoding, const std::function<bool(int percent)>& goOn);

// Hands every picture of a film, in order, to `take` as 8-bit RGB; `take` returns false to stop
// (which fails with "stopped"). `percent` of the film done is given with each picture.
Status forEachPicture(const std::filesystem::path& path,
    const std::function<Status(Raster picture, int percent)>& take);

} // namespace zel::media
