// ECW, PWC and FIF pictures through our optional modules, which run outside decoders that Debian
// does not ship, and ECW targets through the outside compressor.
#pragma once

#include "base/Result.h"
#include "convert/Writers.h"

#include <optional>
#include <string>
#include <string_view>

namespace zel::convert {

// Puts the modules' readers into the picture loader (done by registerOptionalReaders).
void registerModuleReaders();

// An ECW file of the first frame, with the ECW settings of `options`.
Result<ByteBuffer> writeEcw(const magick::Image& frames, const TargetOptions& options);

// True when the ECW compressor is on PATH and the module that runs it is installed.
bool ecwWriterReady();

// For the reader of one of the modules: what it lacks on this system ("libNCSEcw.so, ..."), or
// nothing when it can read; nothing too for any other reader.
std::optional<std::string> moduleReaderLacks(std::string_view reader);

} // namespace zel::convert
