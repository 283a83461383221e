// FilmReader: the pictures of a film one after the other, as 8-bit RGB, with what its header
// says of them (size, frame count, frames a second as rate and scale). The encoders of our own
// that start from a film read it through this door.
#pragma once

#include "base/Raster.h"
#include "base/Result.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zel::media {

class FilmReader
{
public:
    static Result<FilmReader> open(const std::filesystem::path& path);
    FilmReader(FilmReader&&) noexcept;
    FilmReader& operator=(FilmReader&&) noexcept;
    ~FilmReader();

    int width() const;
    int height() const;
    // Frames that the header states, or counted from the length when it does not.
    int frameCount() const;
    // Frames a second as rate / scale, as the container states them.
    int rate() const;
    int scale() const;

    // The next picture; an empty raster at the end.
    Result<Raster> next();

    struct State;

private:
    explicit FilmReader(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace zel::media
