// What the fuzz entries share: inputs that name their format on a first line (".cab", then a line
// feed, then the file's bytes), and a scratch folder for the parsers that read files by path.
#pragma once

#include "base/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zel::fuzz {

struct NamedInput
{
    std::string extension; // with its dot, as written in the input
    Bytes file;
};

// The extension line and the bytes after it; none when the input has no short first line.
std::optional<NamedInput> splitNamed(const uint8_t* data, size_t size);

// The process's own scratch folder, made on first use and emptied by clearScratch().
const std::filesystem::path& scratchFolder();
// Writes `bytes` to a file of that name in the scratch folder and returns its path.
std::filesystem::path writeScratch(const std::string& name, Bytes bytes);
// Removes everything inside the scratch folder.
void clearScratch();

} // namespace zel::fuzz
