/*
 * Extracts wanted files from ZIP and RAR archives through libarchive, which is read strictly
 * forward: a header, then that entry's data blocks, then the next header. The two public picture
 * functions share one path that makes the folder, filters by name and passes over the result at
 * the end. An archive that cannot be opened or a fatal reader error fails the whole call, whereas
 * trouble with one entry is noted in the problems and the loop continues.
 */
#include "archive/libarchive/LibArchive.h"

#include "archive/shared/KnownImageName.h"

#include <archive.h>
#include <archive_entry.h>

#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace zel::archive {

namespace {

// Lets the unique_ptr free the reader on every return path, early errors included.
struct ReaderClose
{
    void operator()(struct archive* reader) const { archive_read_free(reader); }
};

std::string readerError(struct archive* reader)
{
    const char* message = archive_error_string(reader);
    // libarchive returns null when it has no error text, and a std::string must not be built from
    // null.
    return message != nullptr ? message : "a damaged archive";
}

// The entry's name as UTF-8: the stored bytes decoded as the other extractors decode them.
std::string entryName(struct archive_entry* entry)
{
    if (const char* utf8 = archive_entry_pathname_utf8(entry); utf8 != nullptr)
        return decodeEntryName(utf8, true);
    // Reached when libarchive cannot give the name as UTF-8; the raw bytes are then decoded
    // without the UTF-8 flag.
    const char* stored = archive_entry_pathname(entry);
    return stored != nullptr ? decodeEntryName(stored) : std::string();
}

// An archive that cannot be read through: the reader's words are the detail.
Failure damaged(const std::string& where, const std::string& reason)
{
    return fail(ErrorKind::DamagedArchive, where + ": " + reason, where + ": " + reason);
}

Result<Extraction> extractPictures(const fs::path& archive, const fs::path& destination)
{
    auto folder = makeExtractionFolder(archive, destination);
    if (!folder)
        return fail(folder.error());
    auto extraction = extractWithLibarchive(archive, *folder,
        [](const std::string& name) { return isKnownImageName(name) != NameVerdict::NotKnown; });
    if (extraction)
        dropUnconfirmedPictures(*extraction);
    return extraction;
}

} // namespace

Result<Extraction> extractWithLibarchive(const fs::path& archive, const fs::path& folder,
    const std::function<bool(const std::string&)>& wanted)
{
    const std::string where = archive.filename().string();
    std::unique_ptr<struct archive, ReaderClose> reader(archive_read_new());
    if (!reader)
        return fail(where + ": out of memory");
    // All three formats are enabled whichever function was called, so the archive's content
    // decides how it is read and not its extension.
    archive_read_support_format_zip(reader.get());
    archive_read_support_format_rar(reader.get());
    archive_read_support_format_rar5(reader.get());
    archive_read_support_filter_all(reader.get());
    if (archive_read_open_filename(reader.get(), archive.c_str(), 65536) != ARCHIVE_OK)
        return damaged(where, readerError(reader.get()));

    Extraction extraction;
    extraction.folder = folder;
    struct archive_entry* entry = nullptr;
    for (;;) {
        const int next = archive_read_next_header(reader.get(), &entry);
        if (next == ARCHIVE_EOF)
            break;
        if (next == ARCHIVE_FATAL)
            return damaged(where, readerError(reader.get()));
        const std::string name = entryName(entry);
        // A warning still leaves a usable entry. Other results short of fatal cost only this
        // entry, and the next header can be tried.
        if (next != ARCHIVE_OK && next != ARCHIVE_WARN) {
            extraction.problems.push_back(name + ": " + readerError(reader.get()));
            continue;
        }
        // Only regular files pass; folders, symbolic links and devices are skipped before `wanted`
        // is asked.
        if (archive_entry_filetype(entry) != AE_IFREG || !wanted(name))
            continue;
        auto target = prepareOutput(folder, name, Folders::Keep);
        if (!target) {
            extraction.problems.push_back(name + ": " + target.error().message);
            continue;
        }
        auto output = OutputFile::create(*target);
        if (!output) {
            extraction.problems.push_back(name + ": " + output.error().message);
            continue;
        }
        Status written = ok();
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        for (;;) {
            // The block belongs to libarchive and is valid only until the next read, so it is
            // written at once.
            const int read = archive_read_data_block(reader.get(), &block, &size, &offset);
            if (read == ARCHIVE_EOF)
                break;
            if (read != ARCHIVE_OK && read != ARCHIVE_WARN) {
                written = fail(readerError(reader.get()));
                break;
            }
            written = output->write(Bytes(static_cast<const std::byte*>(block), size));
            if (!written)
                break;
        }
        // Commits only if the loop ended at the entry's end; a read or write error leaves
        // `written` failed and skips this.
        if (written)
            written = output->commit();
        if (!written) {
            extraction.problems.push_back(name + ": " + written.error().message);
            // Unread data needs no draining here, because asking for the next header skips the
            // rest of the entry.
            continue;
        }
        if (archive_entry_mtime_is_set(entry)) {
            // The first element is the access time, left alone by UTIME_OMIT; the second is the
            // stored modification time in whole seconds.
            const struct timespec times[2]
                = {{0, UTIME_OMIT}, {std::time_t(archive_entry_mtime(entry)), 0}};
            ::utimensat(AT_FDCWD, target->c_str(), times, AT_SYMLINK_NOFOLLOW);
        }
        extraction.files.push_back(*target);
    }
    return extraction;
}

Result<Extraction> unZIP_extract(const fs::path& archive, const fs::path& destination)
{
    return extractPictures(archive, destination);
}

Result<Extraction> unRAR_extract(const fs::path& archive, const fs::path& destination)
{
    return extractPictures(archive, destination);
}

} // namespace zel::archive
