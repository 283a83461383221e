/*
 * Loads at most `limit` leading bytes of a regular file and answers questions about them from
 * memory. A head comes from the disk or from bytes the caller already holds, and `size_` is kept
 * apart because the whole file may be longer than the bytes held. Text tests share one
 * bounds-checked comparison and byte tests go through `at`, so asking for bytes that are not held
 * is a mismatch, not an error.
 */
#include "core/formats/FileHead.h"

#include <fstream>
#include <system_error>

namespace zel::core {

namespace {

char folded(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameAt(std::string_view bytes, size_t position, std::string_view text, bool anyCase)
{
    // The first test must come first: the sizes are unsigned, so the subtraction would wrap for a
    // position past the end.
    if (position > bytes.size() || bytes.size() - position < text.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = bytes[position + i];
        if (anyCase ? folded(c) != folded(text[i]) : c != text[i])
            return false;
    }
    return true;
}

} // namespace

FileHead FileHead::read(const std::filesystem::path& path, size_t limit)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return {};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    FileHead head;
    head.opened_ = true;
    head.size_ = size;
    head.bytes_.resize(size_t(std::min<std::uint64_t>(size, limit)));
    in.read(head.bytes_.data(), std::streamsize(head.bytes_.size()));
    // Cut to what was really read, or a short read would leave zero bytes that pass for content.
    head.bytes_.resize(size_t(in.gcount()));
    return head;
}

FileHead FileHead::of(std::string bytes, std::uint64_t size)
{
    FileHead head;
    head.opened_ = true;
    head.size_ = size;
    head.bytes_ = std::move(bytes);
    return head;
}

std::optional<std::uint8_t> FileHead::at(size_t position) const
{
    if (position >= bytes_.size())
        return std::nullopt;
    return std::uint8_t(bytes_[position]);
}

bool FileHead::is(size_t position, std::initializer_list<int> values) const
{
    for (const int value : values) {
        // Past the end `at` gives nullopt, which equals no value.
        if (at(position++) != std::optional<std::uint8_t>(std::uint8_t(value)))
            return false;
    }
    return true;
}

bool FileHead::spells(size_t position, std::string_view text, bool anyCase) const
{
    return sameAt(bytes_, position, text, anyCase);
}

bool FileHead::holds(std::string_view text, size_t positions, bool anyCase) const
{
    // `positions` limits where a match may start, not where it ends: with 4, a three-letter text
    // may cover bytes 3 to 5.
    for (size_t start = 0; start < positions && start < bytes_.size(); ++start)
        if (sameAt(bytes_, start, text, anyCase))
            return true;
    return false;
}

bool FileHead::holdsAnywhere(std::string_view text, bool anyCase) const
{
    return holds(text, bytes_.size(), anyCase);
}

bool FileHead::holdsBeforeZero(std::string_view text, bool anyCase) const
{
    const std::string_view bytes(bytes_);
    // Without a zero byte, `find` gives npos and `substr` keeps everything.
    const std::string_view before = bytes.substr(0, bytes.find('\0'));
    for (size_t start = 0; start < before.size(); ++start)
        if (sameAt(before, start, text, anyCase))
            return true;
    return false;
}

} // namespace zel::core
