// Which reader family reads an uncommon picture, from the file's extension and, for ambiguous
// extensions, its first bytes. The picture loader asks these tests for the rows of the families'
// readers; every other reader of its table decides by its own extensions.
#pragma once

#include <filesystem>

namespace zel::core {

enum class ReaderFamily
{
    AnimatedCursor,
    Misc, // the reader of many uncommon pictures: the pictures that such files carry inside them
};

// Whether the family reads the file. The file is read at most once per call, and only when the
// extension leaves the answer open.
bool readsFile(ReaderFamily family, const std::filesystem::path& path);

} // namespace zel::core
