// The formats the program knows, as the supported-formats list shows them: a name, whether the
// program reads, writes and views it, and its extensions. A table of its own, independent of the
// catalogue and of the conversion tables.
#pragma once

#include <span>
#include <string_view>

namespace zel::core {

struct SupportedFormat
{
    std::string_view name;
    bool read;
    bool written;
    bool viewed;
    std::string_view extensions; // one or several, separated by commas; empty for none
};

std::span<const SupportedFormat> supportedFormats();

} // namespace zel::core
