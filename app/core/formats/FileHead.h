// The first bytes of a file, read once, and the tests that the classifiers make on them. Only a
// regular file is opened; anything else reads as unopened. Bytes beyond those read match no test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace zel::core {

class FileHead
{
public:
    static constexpr size_t largestRead = 5000;

    static FileHead read(const std::filesystem::path& path, size_t limit = largestRead);
    // For tests and callers that already hold the bytes.
    static FileHead of(std::string bytes, std::uint64_t size);

    bool opened() const { return opened_; }
    std::uint64_t size() const { return size_; }
    size_t count() const { return bytes_.size(); }
    // At least n bytes were read.
    bool holdsBytes(size_t n) const { return opened_ && bytes_.size() >= n; }

    std::optional<std::uint8_t> at(size_t position) const;
    // The byte, or 0 beyond the bytes read (for the rules that judge a cleared buffer).
    std::uint8_t orZero(size_t position) const { return at(position).value_or(0); }
    // The bytes at `position` are exactly these values.
    bool is(size_t position, std::initializer_list<int> values) const;
    // The bytes at `position` spell `text`; with anyCase ASCII letters are folded.
    bool spells(size_t position, std::string_view text, bool anyCase = false) const;
    bool begins(std::string_view text, bool anyCase = false) const
    {
        return spells(0, text, anyCase);
    }
    // `text` starts at one of the first `positions` places and lies within the bytes read.
    bool holds(std::string_view text, size_t positions, bool anyCase = false) const;
    // The same, everywhere in the bytes read.
    bool holdsAnywhere(std::string_view text, bool anyCase = false) const;
    // The same, before the first zero byte.
    bool holdsBeforeZero(std::string_view text, bool anyCase = false) const;

private:
    bool opened_ = false;
    std::uint64_t size_ = 0;
    std::string bytes_;
};

} // namespace zel::core
