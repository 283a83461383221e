/*
 * Turns names stored in an archive into paths below one extraction folder and writes the entries'
 * files there. An entry's name is decoded, then prepareOutput() joins it to the folder and makes
 * the folders above it one at a time, and OutputFile collects the data and moves it into place on
 * commit(). The functions for times and attributes work on a path, so they belong after commit(),
 * when the file stands under its final name.
 */
#include "archive/shared/Extraction.h"

#include "base/SafeFile.h"
#include "base/Text.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace zel::archive {

namespace {

constexpr size_t writeChunk = 65536;

// Reads errno, so it has to run before another system call can change it.
std::string systemMessage(const std::string& what, const fs::path& path)
{
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// Makes `path` a real folder: an existing folder is taken, a link or a file is refused.
Status makeRealFolder(const fs::path& path)
{
    std::error_code error;
    // symlink_status() looks at the link itself; status() would follow it and take a link to a
    // folder for a folder.
    const fs::file_status status = fs::symlink_status(path, error);
    if (fs::is_symlink(status))
        return fail("a link stands where a folder belongs: " + path.string());
    if (fs::is_directory(status))
        return ok();
    if (fs::exists(status))
        return fail("a file stands where a folder belongs: " + path.string());
    // EEXIST is let through because something may have appeared since the test above; the second
    // look below decides whether it is a real folder.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        return fail(systemMessage("cannot make the folder", path));
    if (!fs::is_directory(fs::symlink_status(path, error)))
        return fail("cannot make the folder " + path.string());
    return ok();
}

// The parts of a joined name below `folder`.
std::vector<fs::path> partsBelow(const fs::path& folder, const fs::path& joined)
{
    // Compares text without touching the disk: /tmp/a.cab and /tmp/a.cab/x/y.jpg give "x" and
    // "y.jpg".
    std::vector<fs::path> parts;
    for (const fs::path& part : joined.lexically_relative(folder))
        parts.push_back(part);
    return parts;
}

} // namespace

Result<fs::path> makeExtractionFolder(const fs::path& archive, const fs::path& destination)
{
    const fs::path name = archive.filename();
    // A path that ends in a slash has no file name.
    if (name.empty())
        return fail("no archive name: " + archive.string());
    std::error_code error;
    if (!fs::is_directory(destination, error))
        return fail("no such folder: " + destination.string());
    const fs::path folder = destination / name;
    if (auto made = makeRealFolder(folder); !made)
        return fail(made.error());
    return folder;
}

std::string decodeEntryName(std::string_view stored, bool flaggedUtf8)
{
    // The flag alone is not enough: flagged bytes that are not valid UTF-8 go to the legacy
    // decoder too.
    if (flaggedUtf8 && isValidUtf8(stored))
        return std::string(stored);
    return decodeLegacyText(stored);
}

// With Folders::Drop "pics\a.jpg" becomes "a.jpg"; a name without a slash stays whole, since npos
// + 1 wraps to 0.
Result<fs::path> prepareOutput(const fs::path& folder, std::string_view name, Folders folders)
{
    // Without its folders an absolute name is as good as any: only its last part is kept.
    if (folders == Folders::Drop)
        name = name.substr(name.find_last_of("/\\") + 1);
    auto joined = safeJoin(folder, name);
    if (!joined)
        return fail(joined.error());
    const fs::path target = *joined;
    const std::vector<fs::path> parts = partsBelow(folder, target);
    fs::path walk = folder;
    // Leaves out the last part, which is the file itself. Walking from the top checks each parent
    // before anything is made inside it.
    for (size_t index = 0; index + 1 < parts.size(); ++index) {
        walk /= parts[index];
        if (auto made = makeRealFolder(walk); !made)
            return fail(made.error());
    }
    std::error_code error;
    // A link here passes, even one to a folder, because commit() replaces it by renaming.
    if (fs::is_directory(fs::symlink_status(target, error)))
        return fail("a folder stands where a file belongs: " + target.string());
    return target;
}

Result<fs::path> prepareFolder(const fs::path& folder, std::string_view name)
{
    auto joined = safeJoin(folder, name);
    if (!joined)
        return fail(joined.error());
    fs::path walk = folder;
    // Unlike prepareOutput() this makes the last part as well. Folders made before a failure stay.
    for (const fs::path& part : partsBelow(folder, *joined)) {
        walk /= part;
        if (auto made = makeRealFolder(walk); !made)
            return fail(made.error());
    }
    return walk;
}

Result<OutputFile> OutputFile::create(const fs::path& target)
{
    auto file = AtomicFile::create(target);
    if (!file)
        return fail(file.error());
    return OutputFile(std::move(*file));
}

OutputFile::OutputFile(AtomicFile file)
    : file_(std::move(file))
{
    // write() keeps pending_ within writeChunk, so this much room is enough.
    pending_.reserve(writeChunk);
}

Status OutputFile::flush()
{
    // The buffer is emptied even when the write fails, so a caller must give the file up after an
    // error.
    auto written = file_.write(asBytes(pending_));
    pending_.clear();
    return written;
}

Status OutputFile::write(Bytes data)
{
    // With 60000 bytes pending and 10000 arriving, the 60000 are written first and the 10000 then
    // wait in the buffer.
    if (pending_.size() + data.size() > writeChunk) {
        if (auto flushed = flush(); !flushed)
            return flushed;
    }
    // Large data skips the buffer. The order holds because pending_ is empty here: one pending
    // byte plus a full chunk already forced the flush above.
    if (data.size() >= writeChunk)
        return file_.write(data);
    append(pending_, data);
    return ok();
}

Status OutputFile::commit()
{
    if (auto flushed = flush(); !flushed)
        return flushed;
    // rename() replaces a link standing at the target instead of writing through it. The
    // extraction folder is ours, so nothing of the user's waits on the disk.
    return file_.commit(AtomicFile::Durability::Unsynced);
}

// The date holds 7 bits of years since 1980, 4 of month and 5 of day; the time holds 5 bits of
// hours, 6 of minutes and 5 of two-second steps. Date 0x5821 is 1 January 2024 and time 0x6C8F is
// 13:36:30.
void setDosTime(const fs::path& file, uint16_t date, uint16_t time)
{
    std::tm local{};
    local.tm_year = 80 + (date >> 9);
    local.tm_mon = ((date >> 5) & 0x0F) - 1;
    local.tm_mday = date & 0x1F;
    local.tm_hour = time >> 11;
    local.tm_min = (time >> 5) & 0x3F;
    local.tm_sec = (time & 0x1F) * 2;
    // Lets mktime() work out whether summer time held on that date.
    local.tm_isdst = -1;
    // mktime() would carry values out of range into a neighbouring month or day instead of
    // refusing them, so they are stopped here.
    if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday == 0 || local.tm_hour > 23
        || local.tm_min > 59 || local.tm_sec > 59)
        return;
    const std::time_t when = std::mktime(&local);
    // As a time, -1 lies just before 1970, and these dates start in 1980, so here it can only mean
    // failure.
    if (when == std::time_t(-1))
        return;
    // UTIME_OMIT leaves the access time alone. The result is not looked at: a time that cannot be
    // set does not fail the extraction.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

void setDosTime(const fs::path& file, uint32_t dateAndTime)
{
    // The date is in the high half, the time in the low half.
    setDosTime(file, uint16_t(dateAndTime >> 16), uint16_t(dateAndTime & 0xFFFF));
}

void setUnixTime(const fs::path& file, int64_t seconds)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time_t(seconds), 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

void applyDosAttributes(const fs::path& file, uint32_t attributes)
{
    // Replaces the whole mode, so execute bits go too; without bit 0 the mode is left as it is.
    if (attributes & 0x01)
        ::fchmodat(AT_FDCWD, file.c_str(), 0444, 0);
}

} // namespace zel::archive
