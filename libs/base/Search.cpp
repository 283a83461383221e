/*
 * Tries the pattern at each permitted start from the left and gives the first that matches; the
 * two public searches differ only in the byte comparison they hand to the shared template.
 */
#include "base/Search.h"

#include <algorithm>

namespace zel {

namespace {

unsigned char folded(std::byte value)
{
    const auto letter = std::to_integer<unsigned char>(value);
    return letter >= 'a' && letter <= 'z' ? static_cast<unsigned char>(letter - 'a' + 'A') : letter;
}

template <class Equal>
std::optional<size_t> search(
    Bytes bytes, std::string_view pattern, size_t startsWithin, Equal equal)
{
    if (startsWithin == 0 || pattern.size() > bytes.size())
        return std::nullopt;
    // The caller's window and the room the pattern needs both bound the last start: 10 bytes, a
    // pattern of 4 and a window of 100 give min(99, 6) = 6. The check above keeps both
    // subtractions from wrapping.
    const size_t lastStart = std::min(startsWithin - 1, bytes.size() - pattern.size());
    for (size_t start = 0; start <= lastStart; ++start) {
        size_t matched = 0;
        while (matched < pattern.size() && equal(bytes[start + matched], pattern[matched]))
            ++matched;
        if (matched == pattern.size())
            return start;
    }
    return std::nullopt;
}

} // namespace

std::optional<size_t> findBytes(Bytes bytes, std::string_view pattern, size_t startsWithin)
{
    return search(bytes, pattern, startsWithin, [](std::byte value, char letter) {
        return std::to_integer<unsigned char>(value) == static_cast<unsigned char>(letter);
    });
}

std::optional<size_t> findTextNoCase(Bytes bytes, std::string_view pattern, size_t startsWithin)
{
    return search(bytes, pattern, startsWithin, [](std::byte value, char letter) {
        return folded(value) == folded(static_cast<std::byte>(letter));
    });
}

} // namespace zel
