// TI-92 text variables (".92t"): plain text to the calculator's file and back.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <filesystem>
#include <string>

namespace zel::text {

// True for a file that begins like a TI-92 variable file.
bool isTi92File(Bytes file);

// The text of a TI-92 text variable, its lines ended by CR LF. A damaged file (wrong size,
// missing end mark, wrong checksum) is an error.
Result<ByteBuffer> ti92ToText(Bytes file);

// A TI-92 text variable named `variableName` (cut to 8 bytes) that holds `text`. Tabs expand to
// stops every 8 columns. Text that needs more than 65,535 data bytes is refused.
Result<ByteBuffer> textToTi92(Bytes text, std::string_view variableName);

// The variable name that a destination file gives: its file name up to the first dot, 8 bytes.
std::string ti92VariableName(const std::filesystem::path& destination);

// Converts in the direction that the source asks for: a TI-92 file becomes text, anything else a
// TI-92 variable. The destination is written only when the conversion succeeded.
Status TI92TtoTXT(const std::filesystem::path& source, const std::filesystem::path& destination);

} // namespace zel::text
