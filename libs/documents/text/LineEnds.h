// Line ends of text files: DOS (CR LF), Macintosh (CR), Unix (LF) and VAX (CR CR LF).
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zel::text {

enum class LineEnd
{
    Dos,
    Macintosh,
    Unix,
    Vax
};

enum class InputKind
{
    Binary, // empty, or bytes that no text holds
    CarriageReturnOnly,
    LineFeedOnly,
    MostlyCarriageReturn, // more CR than LF + 1, as in VAX files
    CrLfOrOther,
};

struct LineEndOptions
{
    std::optional<LineEnd> target; // none: the line ends stay as they are
    bool eightBit = false; // bytes above 127 count as text even in no known encoding
};

// Reads "-d", "-m", "-u", "-v", "-8" (or "/d" ...) as the conversion engine passes them; the first
// word that is not an option ends the options.
LineEndOptions parseLineEndOptions(const std::vector<std::string>& arguments);

// Looks at the first 1024 bytes. Bytes above 127 count as text with `eightBit`, or when the head
// is UTF-8 or GB18030 text.
InputKind classifyText(Bytes head, bool eightBit);

// The text with its line ends rewritten; a binary input gives nothing.
ByteBuffer convertLineEnds(Bytes text, const LineEndOptions& options);

// Converts `source` into "destinationFolder/<source's name>". `arguments` skips the program name:
// {"-u"}. A binary source writes an empty file, as the format list promises a file for each
// source. The target may be the source itself.
Result<std::filesystem::path> convertTXT(const std::vector<std::string>& arguments,
    const std::filesystem::path& source, const std::filesystem::path& destinationFolder);

} // namespace zel::text
