// Which reader family reads an uncommon picture. Each family has a test on the file's extension
// and, for ambiguous extensions, its first bytes; a caller asks the tests in its own fixed order
// and takes the first that says yes, so a later test never sees what an earlier one took.
#pragma once

#include <filesystem>
#include <span>

namespace zel::core {

enum class ReaderFamily
{
    None, // the image library reads it by itself
    AnimatedCursor,
    Gbm,
    Devil,
    Misc, // the reader of many uncommon pictures
    AnyToBmps,
    ImageConverter, // our own converters, through a portable anymap
};

// The orders in which the viewer, the thumbnails and printing ask.
std::span<const ReaderFamily> viewerOrder();
std::span<const ReaderFamily> thumbnailOrder();
std::span<const ReaderFamily> printOrder();

// Whether one family reads the file. The file is read at most once per call.
bool readsFile(ReaderFamily family, const std::filesystem::path& path);

// The first family of `order` that reads the file; None when no family does.
ReaderFamily readerFamily(const std::filesystem::path& path, std::span<const ReaderFamily> order);

} // namespace zel::core
