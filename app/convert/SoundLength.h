// Whether a sound file holds all that its own header says it holds. A reader that meets the end
// of a cut-off file early often stops without a word; the header's sizes tell a cut-off file
// from a short one.
#pragma once

#include "base/Result.h"

#include <filesystem>

namespace zel::convert {

// Fails when the file is shorter than its header states: a RIFF (WAV) or IFF (AIFF) file shorter
// than its first chunk, a MIDI file whose chunks run past its end, an Ogg stream with a page whose
// checksum fails or whose last page is cut or is not the stream's last. Files of other kinds, and
// files without sizes, pass.
Status soundIsWhole(const std::filesystem::path& source);

} // namespace zel::convert
