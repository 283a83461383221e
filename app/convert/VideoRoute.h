// The conversion of films and the films made of pictures: a film row's writer id names its
// encoding here, and the picture rows that make films (AVI, MPEG, Flash) are registered with the
// writer table.
#pragma once

#include "core/settings/Settings.h"
#include "media/FilmWriter.h"

#include <optional>
#include <string_view>

namespace zel::convert {

// The encoding of a film row's writer id, or nothing when it is not a film target of ours.
std::optional<media::FilmEncoding> filmTarget(std::string_view id, const core::Settings& settings);

// Adds the writers of films made of pictures to the writer table (done once, at start).
void registerFilmWriters();

} // namespace zel::convert
