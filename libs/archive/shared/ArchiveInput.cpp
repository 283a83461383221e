/*
 * Opens an archive file with its size fixed at the start, and feeds one entry's packed bytes to a
 * decoder through a 64 KiB buffer. PackedInput borrows the ArchiveFile and moves its position, so
 * the file must outlive it and must not be repositioned by others between refills.
 */
#include "archive/shared/ArchiveInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zel::archive {

namespace {

constexpr size_t packedBufferSize = 65536;

} // namespace

Result<ArchiveFile> ArchiveFile::open(const std::filesystem::path& path)
{
    std::error_code error;
    // Opening a folder for reading can succeed on Linux, so the kind of file is checked first.
    if (!std::filesystem::is_regular_file(path, error))
        return fail("not a file: " + path.string());
    ArchiveFile archive;
    archive.file_.reset(std::fopen(path.c_str(), "rb"));
    if (!archive.file_)
        return fail("cannot open " + path.string() + ": " + std::strerror(errno));
    archive.path_ = path;
    archive.size_ = std::filesystem::file_size(path, error);
    if (error)
        return fail("cannot read " + path.string() + ": " + error.message());
    return archive;
}

uint64_t ArchiveFile::position() const
{
    const off_t at = ::ftello(file_.get());
    // If the position is unknown, the file's end is reported, which makes readExactly() see
    // nothing left.
    return at < 0 ? size_ : uint64_t(at);
}

Status ArchiveFile::seek(uint64_t offset)
{
    if (offset > size_ || ::fseeko(file_.get(), off_t(offset), SEEK_SET) != 0)
        return fail("the archive ends early");
    return ok();
}

size_t ArchiveFile::read(std::span<std::byte> into)
{
    return std::fread(into.data(), 1, into.size(), file_.get());
}

Result<ByteBuffer> ArchiveFile::readExactly(size_t count)
{
    // Compared before allocating, so a damaged length cannot demand a buffer larger than the rest
    // of the file.
    if (count > size_ - std::min(size_, position()))
        return fail("the archive ends early");
    ByteBuffer buffer(count);
    if (read(buffer) != count)
        return fail("the archive ends early");
    return buffer;
}

PackedInput::PackedInput(ArchiveFile& file, uint64_t size)
    : file_(&file)
    , left_(size)
    , buffer_(new uint8_t[packedBufferSize])
{
}

bool PackedInput::refill()
{
    // nextPiece_ runs only when the current piece is used up, and is expected to set file_ and
    // left_ through continueWith().
    if (left_ == 0 && !(nextPiece_ && nextPiece_())) {
        overrun_ = true;
        return false;
    }
    const size_t wanted = size_t(std::min<uint64_t>(left_, packedBufferSize));
    const size_t got = file_->read({reinterpret_cast<std::byte*>(buffer_.get()), wanted});
    // For 100000 bytes the refills take 65536 and then 34464. If the file gives less than asked,
    // nothing more is expected from this piece.
    left_ -= wanted;
    if (got < wanted)
        left_ = 0;
    next_ = buffer_.get();
    end_ = next_ + got;
    if (got == 0) {
        overrun_ = true;
        return false;
    }
    return true;
}

size_t PackedInput::read(std::span<std::byte> into)
{
    size_t done = 0;
    while (done < into.size()) {
        if (next_ == end_) {
            // A short read is reported by the count, not as an overrun.
            const bool before = overrun_;
            if (!refill()) {
                overrun_ = before;
                break;
            }
        }
        const size_t count = std::min(size_t(end_ - next_), into.size() - done);
        std::memcpy(into.data() + done, next_, count);
        next_ += count;
        done += count;
    }
    return done;
}

void PackedInput::continueWith(ArchiveFile& file, uint64_t size)
{
    file_ = &file;
    left_ = size;
    // Empties the buffer so that the next read refills from the new piece; overrun_ keeps its
    // value.
    next_ = end_ = nullptr;
}

} // namespace zel::archive
