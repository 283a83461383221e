// The conversion of films and the films made of pictures: a film row's writer id names its
// encoding here, and the picture rows that make films (AVI, MPEG, Flash) are registered with the
// writer table.
#pragma once

#include "convert/Conversion.h"
#include "core/settings/Settings.h"
#include "media/FilmWriter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel::convert {

// The encoding of a film row's writer id, or nothing when it is not a film target of ours.
std::optional<media::FilmEncoding> filmTarget(std::string_view id, const core::Settings& settings);

// The picture row that writes a film row's frames (".jpg" of the video list is the picture
// list's JPEG), or null for a row that writes films.
const core::TargetRow* pictureRowOfFilmRow(const core::TargetRow& row);

// Writes every picture of a film as `pictureRow`: one numbered file a picture (the target's stem
// and five digits), or one file of all pictures when the user asked
// for one target file and the row keeps frames. Pictures already written
// stay when the user stops; a film that turns out damaged or cut off leaves none.
// A name that `written` holds (an earlier file of the batch wrote it) gives way to the next free
// one; the files written are added to it.
FileOutcome filmToPictures(const ConversionRequest& request, const core::TargetRow& row,
    const core::TargetRow& pictureRow, const std::filesystem::path& source, Progress& progress,
    WrittenFiles& written);

// An animated picture (MNG) among the films: FFmpeg reads it as one still, so its frames are the
// picture loader's.
bool isAnimatedPicture(const std::filesystem::path& source);

// Writes the frames of an animated picture as the film `target`.
Status animationToFilm(const std::filesystem::path& source, const std::filesystem::path& target,
    const media::FilmEncoding& encoding);

// True when the selection becomes one film: pictures to MPEG always make a slide show of them
// all, pictures to AVI and Flash when one target file is asked for.
bool makesFilmOfSelection(const core::TargetRow& row, bool oneTargetFile);

// The film of a whole selection of pictures, read one at a time: an AVI made with the AVI
// settings (frame size, background, frame rate, compression), or an MPEG or Flash film.
std::vector<FileOutcome> filmOfSelection(const ConversionRequest& request,
    const core::TargetRow& row, Questions& questions, Progress& progress);

// Adds the writers of films made of pictures to the writer table (done once, at start).
void registerFilmWriters();

// True when the row's MPEG film is made from this AVI source by our own encoder.
bool makesOwnMpeg(const core::TargetRow& row, const std::filesystem::path& source);

// The switches of our MPEG encoder as the MPEG_AVI settings give them.
std::vector<std::string> mpegSwitches(const core::MpegAviOptions& options);

// Converts an AVI into the MPEG film `target` with our own encoder, or into the WAV file
// `target` when the settings ask for the sound only.
Status aviToMpeg(const ConversionRequest& request, const std::filesystem::path& source,
    const std::filesystem::path& target, Questions& questions, Progress& progress, bool& stopped);

} // namespace zel::convert
