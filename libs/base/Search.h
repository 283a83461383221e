// Searching bytes for a text: content tests look for a signature near the start of a file. The
// pattern must lie whole inside the bytes given; nothing beyond them is read.
#pragma once

#include "base/Bytes.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace zel {

// The first position below `startsWithin` where `pattern` begins. An empty pattern is found at 0
// when `startsWithin` is positive.
std::optional<size_t> findBytes(Bytes bytes, std::string_view pattern, size_t startsWithin);

// The same with the ASCII letters of both sides folded to one case.
std::optional<size_t> findTextNoCase(Bytes bytes, std::string_view pattern, size_t startsWithin);

} // namespace zel
