// Reading an archive from its file a piece at a time, so that memory stays the same whatever the
// archive's size, and the packed data of one entry as a bounded stream of bytes.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace zel::archive {

class ArchiveFile
{
public:
    static Result<ArchiveFile> open(const std::filesystem::path& path);

    uint64_t size() const { return size_; }
    uint64_t position() const;
    Status seek(uint64_t offset);
    // Reads up to `into.size()` bytes; fewer only at the end of the file.
    size_t read(std::span<std::byte> into);
    // Exactly `count` bytes, or an error naming what was cut short.
    Result<ByteBuffer> readExactly(size_t count);
    const std::filesystem::path& path() const { return path_; }

private:
    struct Closer
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::filesystem::path path_;
    uint64_t size_ = 0;
};

// The packed bytes of one entry: at most `size` bytes from the file's current position. Past
// them it yields zero bytes and remembers that it overran, as a damaged stream would make it do.
class PackedInput
{
public:
    PackedInput(ArchiveFile& file, uint64_t size);

    uint8_t byte()
    {
        if (next_ == end_ && !refill())
            return 0;
        return *next_++;
    }
    // Up to `into.size()` bytes of what is left.
    size_t read(std::span<std::byte> into);
    bool overrun() const { return overrun_; }
    // Packed bytes neither read nor buffered.
    uint64_t unread() const { return left_; }

    // Continues with `size` further bytes of a file (the next piece of an entry split across
    // volumes).
    void continueWith(ArchiveFile& file, uint64_t size);
    // Called when the packed bytes run out; it may call continueWith() and return true.
    void onEnd(std::function<bool()> nextPiece) { nextPiece_ = std::move(nextPiece); }

private:
    bool refill();

    ArchiveFile* file_;
    uint64_t left_;
    std::unique_ptr<uint8_t[]> buffer_;
    const uint8_t* next_ = nullptr;
    const uint8_t* end_ = nullptr;
    bool overrun_ = false;
    std::function<bool()> nextPiece_;
};

} // namespace zel::archive
