/*
 * Packs files into a ZIP through libarchive, writing to a temporary file that takes the archive's
 * name at the end. zipFiles first sorts the request into files to pack and files to skip, then
 * storeFile streams each one through a shared buffer. The order at the end matters: close the
 * archive, commit the temporary file, and only then delete sources. An error or a stop on the way
 * returns before the commit.
 */
#include "publish/share/ZipArchive.h"

#include "base/SafeFile.h"
#include "base/Text.h"

#include <archive.h>
#include <archive_entry.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace zel::publish {

namespace {

struct ArchiveCloser
{
    void operator()(archive* handle) const { archive_write_free(handle); }
};
struct EntryCloser
{
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};

// libarchive may have no message for the handle, in which case the text is null and what stands
// alone.
std::string problem(archive* handle, const std::string& what)
{
    const char* text = archive_error_string(handle);
    return what + (text ? std::string(": ") + text : std::string());
}

Status storeFile(
    archive* handle, const fs::path& file, std::vector<char>& buffer, WorkProgress& progress)
{
    struct stat status
    {
    };
    // The size is needed before the data, as it goes into the entry's header.
    if (::stat(file.c_str(), &status) != 0)
        return fail("cannot read " + file.string());
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return fail("cannot open " + file.string());
    std::unique_ptr<archive_entry, EntryCloser> entry(archive_entry_new());
    // Entries are named in UTF-8; libarchive takes no name that is not, and then fails to write
    // the entry's header.
    archive_entry_set_pathname_utf8(
        entry.get(), withReplacementMarks(file.filename().string()).c_str());
    archive_entry_set_size(entry.get(), status.st_size);
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    // Keeps the permission bits and drops the file type: mode 0100644 is stored as 0644.
    archive_entry_set_perm(entry.get(), status.st_mode & 0777);
    archive_entry_set_mtime(entry.get(), status.st_mtim.tv_sec, 0);
    if (archive_write_header(handle, entry.get()) != ARCHIVE_OK)
        return fail(problem(handle, "cannot store " + file.string()));
    long long done = 0;
    // The last read usually comes up short and sets the stream's end flag, but its bytes still
    // count. A file of 2.5 MiB arrives as 1, 1 and 0.5 MiB; an empty one leaves at the first read.
    // A stop is noticed between blocks, so a large file doesn't delay it.
    while (in) {
        if (progress.stopped())
            return fail("the packing was stopped");
        in.read(buffer.data(), std::streamsize(buffer.size()));
        const std::streamsize got = in.gcount();
        if (got <= 0)
            break;
        if (archive_write_data(handle, buffer.data(), size_t(got)) != got)
            return fail(problem(handle, "cannot store " + file.string()));
        done += got;
    }
    // The header has already promised st_size bytes, so a file that shrank after the stat call
    // fails here and isn't stored short.
    if (in.bad() || done != status.st_size)
        return fail("cannot read the whole of " + file.string());
    if (archive_write_finish_entry(handle) != ARCHIVE_OK)
        return fail(problem(handle, "cannot store " + file.string()));
    return ok();
}

} // namespace

Result<ZipOutcome> zipFiles(const ZipRequest& request, WorkProgress& progress)
{
    ZipOutcome outcome;
    std::vector<fs::path> files;
    for (const fs::path& file : request.files) {
        // The archive names its entries in UTF-8, so a name that is no UTF-8 is kept only with
        // replacement marks: such a file is not packed when its source would go.
        const bool nameLost = request.deleteAfter && !isValidUtf8(file.filename().native());
        // The archive may lie among the chosen files when an older one is being replaced; it must
        // not be packed into itself.
        if (sameFile(file, request.archive) || !isRegularFile(file) || nameLost)
            outcome.skipped.push_back(file);
        else
            files.push_back(file);
    }
    if (files.empty())
        return fail("there is no file to pack");
    auto target = AtomicFile::create(request.archive);
    if (!target)
        return fail(target.error());

    // Declared after target, so on an early return the handle is released first, while target
    // still exists.
    std::unique_ptr<archive, ArchiveCloser> handle(archive_write_new());
    archive_write_set_format_zip(handle.get());
    archive_write_set_options(handle.get(), "zip:hdrcharset=UTF-8");
    if (request.maximum)
        archive_write_set_options(handle.get(), "zip:compression-level=9");
    if (archive_write_open_filename(handle.get(), target->temporaryPath().c_str()) != ARCHIVE_OK)
        return fail(problem(handle.get(), "cannot write " + request.archive.string()));
    std::vector<char> buffer(1 << 20);
    const int count = int(files.size());
    for (int index = 0; index < count; ++index) {
        progress.step(index, count,
            QStringLiteral("#%1 / %2  %3")
                .arg(index + 1)
                .arg(count)
                .arg(QString::fromStdString(files[size_t(index)].string())));
        if (auto stored = storeFile(handle.get(), files[size_t(index)], buffer, progress); !stored)
            return fail(stored.error());
        outcome.stored.push_back(files[size_t(index)]);
    }
    progress.step(count, count, QString::fromStdString(request.archive.string()));
    // Closing writes the ZIP's central directory, without which the archive can't be read
    // normally. It can fail, on a full disk for instance, so it is checked before the commit.
    if (archive_write_close(handle.get()) != ARCHIVE_OK)
        return fail(problem(handle.get(), "cannot finish " + request.archive.string()));
    if (auto committed = target->commit(); !committed)
        return fail(committed.error());
    // Walks the stored files, not the request, so a skipped file is never deleted.
    if (request.deleteAfter)
        for (const fs::path& file : outcome.stored) {
            std::error_code error;
            // remove also returns false without an error when the file is already gone. A path
            // listed twice is therefore stored twice, and its second deletion lands in notDeleted.
            if (!fs::remove(file, error))
                outcome.notDeleted.push_back(file);
        }
    return outcome;
}

} // namespace zel::publish
