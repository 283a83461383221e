/*
 * Keeps the versions of a picture in a list with a current position, and moves those farthest from
 * it to compressed files when memory runs over the budget. A version holds its pixels in memory,
 * in a file, or in both; undo and redo load it back through prepare() before the position moves. A
 * file, once written, is taken to match its version, so whatever changes the pixels must drop the
 * file too.
 */
#include "viewer/document/History.h"

#include <zstd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace zel::viewer {

namespace {

// A stored version: its size, format, row length and resolution, then its rows compressed.
struct StoredHeader
{
    // The struct is written and read as raw bytes, so the field order and widths must stay the
    // same in writeStored() and readStored().
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t rowBytes;
    int32_t dotsPerMeterX;
    int32_t dotsPerMeterY;
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File openFile(const std::filesystem::path& path, const char* mode)
{
    return File(std::fopen(path.c_str(), mode), &std::fclose);
}

size_t memoryOf(const QImage& picture)
{
    return picture.isNull() ? 0 : size_t(picture.sizeInBytes());
}

Status writeStored(const QImage& picture, const std::filesystem::path& path)
{
    const std::string failure = "the undo step cannot be stored in " + path.parent_path().string();
    File file = openFile(path, "wb");
    const std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> stream(
        ZSTD_createCCtx(), ZSTD_freeCCtx);
    if (!file || !stream)
        return fail(failure);
    // The fastest level, on a few threads: the user waits while a step is stored.
    ZSTD_CCtx_setParameter(stream.get(), ZSTD_c_compressionLevel, 1);
    // A zstd library built without threads refuses this setting and compresses on the calling
    // thread instead.
    ZSTD_CCtx_setParameter(stream.get(), ZSTD_c_nbWorkers, 4);
    const StoredHeader header{picture.width(), picture.height(), int32_t(picture.format()),
        int32_t(picture.bytesPerLine()), picture.dotsPerMeterX(), picture.dotsPerMeterY()};
    bool written = std::fwrite(&header, sizeof header, 1, file.get()) == 1;
    ZSTD_inBuffer in{picture.constBits(), size_t(picture.sizeInBytes()), 0};
    std::string out(ZSTD_CStreamOutSize(), '\0');
    // All input is offered at once with ZSTD_e_end; the call returns how much is still to be
    // flushed, and 0 once the frame is complete.
    for (size_t left = 1; written && left != 0;) {
        ZSTD_outBuffer chunk{out.data(), out.size(), 0};
        left = ZSTD_compressStream2(stream.get(), &chunk, &in, ZSTD_e_end);
        // An error code is also a nonzero size, so it has to be tested apart from the amount left.
        written
            = !ZSTD_isError(left) && std::fwrite(out.data(), 1, chunk.pos, file.get()) == chunk.pos;
    }
    // Buffered bytes may first fail to reach the disk here; the close in the deleter would not
    // report it.
    if (!written || std::fflush(file.get()) != 0)
        return fail(failure);
    return ok();
}

Result<QImage> readStored(const std::filesystem::path& path)
{
    const std::string failure = "the undo step stored in " + path.string() + " cannot be read";
    File file = openFile(path, "rb");
    StoredHeader header{};
    if (!file || std::fread(&header, sizeof header, 1, file.get()) != 1)
        return fail(failure);
    QImage picture(header.width, header.height, QImage::Format(header.format));
    // The stored rows include their padding, so they only fit an image with the same row length.
    if (picture.isNull() || picture.bytesPerLine() != header.rowBytes)
        return fail(failure);
    picture.setDotsPerMeterX(header.dotsPerMeterX);
    picture.setDotsPerMeterY(header.dotsPerMeterY);
    const std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> stream(
        ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!stream)
        return fail(failure);
    ZSTD_outBuffer out{picture.bits(), size_t(picture.sizeInBytes()), 0};
    std::string buffer(ZSTD_DStreamInSize(), '\0');
    size_t state = 1;
    while (state != 0) {
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        // The file ended before the compressed frame did, so it was cut short.
        if (got == 0)
            return fail(failure);
        ZSTD_inBuffer in{buffer.data(), got, 0};
        while (in.pos < in.size && state != 0) {
            state = ZSTD_decompressStream(stream.get(), &out, &in);
            // A full picture with the frame unfinished and input left cannot go on, so it fails
            // like a decoding error.
            if (ZSTD_isError(state) || (out.pos == out.size && state != 0 && in.pos < in.size))
                return fail(failure);
        }
    }
    // A new QImage is not initialised; a short frame would leave arbitrary pixels in the last
    // rows.
    if (out.pos != out.size)
        return fail(failure);
    return picture;
}

} // namespace

// Takes effect at the next keepWithinBudget(); the parent no longer matters once the work folder
// has been made.
void History::setMemoryBudget(size_t bytes, std::filesystem::path parent)
{
    budget_ = bytes;
    parent_ = std::move(parent);
}

void History::reset(QImage first)
{
    // The files are deleted while the versions still hold their paths.
    for (Version& version : versions_)
        forget(version);
    versions_.clear();
    versions_.push_back(Version{std::move(first), {}});
    position_ = 0;
}

// Reads a stored version afresh without keeping it in memory or moving the position.
Result<QImage> History::at(size_t index) const
{
    const Version& version = versions_.at(index);
    if (version.file.empty())
        return version.picture;
    return readStored(version.file);
}

size_t History::storedCount() const
{
    return size_t(std::count_if(versions_.begin(), versions_.end(),
        [](const Version& version) { return !version.file.empty(); }));
}

void History::push(QImage edited)
{
    // A new edit ends the redo branch: with four versions and position 1, versions 2 and 3 are
    // dropped and the edit becomes version 2.
    for (size_t index = position_ + 1; index < versions_.size(); ++index)
        forget(versions_[index]);
    versions_.erase(versions_.begin() + std::ptrdiff_t(position_ + 1), versions_.end());
    versions_.push_back(Version{std::move(edited), {}});
    position_ = versions_.size() - 1;
}

void History::replaceCurrent(QImage changed)
{
    // Any file still holds the old pixels. store() does not rewrite an existing file, so leaving
    // it would lose the change at the next store.
    forget(versions_.at(position_));
    versions_.at(position_).picture = std::move(changed);
}

Status History::undo()
{
    if (!canUndo())
        return fail("there is no step to undo");
    return moveTo(position_ - 1);
}

Status History::redo()
{
    if (!canRedo())
        return fail("there is no step to redo");
    return moveTo(position_ + 1);
}

bool History::restoreFirst()
{
    if (versions_.size() == 1)
        return false;
    // Later versions are dropped only after the first is loaded. False therefore also means that
    // it could not be read, with all the versions still there.
    if (!moveTo(0))
        return false;
    for (size_t index = 1; index < versions_.size(); ++index)
        forget(versions_[index]);
    versions_.resize(1);
    return true;
}

Status History::prepare(size_t index)
{
    Version& version = versions_.at(index);
    if (!version.picture.isNull() || version.file.empty())
        return ok();
    auto picture = readStored(version.file);
    if (!picture)
        return fail(picture.error());
    // The file is kept, so storing this version again only has to release its pixels.
    version.picture = std::move(*picture);
    return ok();
}

Status History::moveTo(size_t position)
{
    // When loading fails the position stays, and the picture shown remains the current one.
    if (Status ready = prepare(position); !ready)
        return ready;
    position_ = position;
    return ok();
}

size_t History::heldBytes() const
{
    size_t held = 0;
    for (size_t index = 0; index < versions_.size(); ++index)
        if (index != position_)
            held += memoryOf(versions_[index].picture);
    return held;
}

bool History::overBudget() const
{
    return heldBytes() > budget_;
}

Status History::keepWithinBudget()
{
    // The versions farthest from the current one go first: they are the last to be shown again.
    while (overBudget()) {
        // Being over budget means that some other version still holds pixels, so the search finds
        // one, and each pass releases one until the loop ends.
        size_t farthest = position_;
        size_t distance = 0;
        for (size_t index = 0; index < versions_.size(); ++index) {
            const size_t away = index > position_ ? index - position_ : position_ - index;
            // On equal distance the later index wins: with five versions and position 2, version 4
            // is stored before version 0.
            if (index != position_ && !versions_[index].picture.isNull() && away >= distance) {
                distance = away;
                farthest = index;
            }
        }
        if (Status stored = store(versions_[farthest]); !stored)
            return stored;
    }
    return ok();
}

Status History::store(Version& version)
{
    if (version.file.empty()) {
        // The work folder is made only when a first version has to be stored.
        if (!folder_) {
            auto made = WorkFolder::create(parent_, "zelmorand-undo");
            if (!made)
                return fail(made.error());
            folder_.emplace(std::move(*made));
        }
        const std::filesystem::path path
            = folder_->file("step-" + std::to_string(nextFile_++) + ".z");
        // On failure the partial file goes and the version keeps its pixels, so no step is lost.
        if (Status written = writeStored(version.picture, path); !written) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            return written;
        }
        version.file = path;
    }
    version.picture = QImage();
    return ok();
}

// Leaves an empty entry in the list; the callers then erase it or give it a new picture.
void History::forget(Version& version)
{
    if (!version.file.empty()) {
        std::error_code ignored;
        std::filesystem::remove(version.file, ignored);
        version.file.clear();
    }
    version.picture = QImage();
}

} // namespace zel::viewer
