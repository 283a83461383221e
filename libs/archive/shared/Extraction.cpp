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

std::string systemMessage(const std::string& what, const fs::path& path)
{
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// Makes `path` a real folder: an existing folder is taken, a link or a file is refused.
Status makeRealFolder(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (fs::is_symlink(status))
        return fail("a link stands where a folder belongs: " + path.string());
    if (fs::is_directory(status))
        return ok();
    if (fs::exists(status))
        return fail("a file stands where a folder belongs: " + path.string());
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        return fail(systemMessage("cannot make the folder", path));
    if (!fs::is_directory(fs::symlink_status(path, error)))
        return fail("cannot make the folder " + path.string());
    return ok();
}

// The parts of a joined name below `folder`.
std::vector<fs::path> partsBelow(const fs::path& folder, const fs::path& joined)
{
    std::vector<fs::path> parts;
    for (const fs::path& part : joined.lexically_relative(folder))
        parts.push_back(part);
    return parts;
}

std::string randomSuffix()
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    return std::to_string(generator() % 1000000000u);
}

} // namespace

Result<fs::path> makeExtractionFolder(const fs::path& archive, const fs::path& destination)
{
    const fs::path name = archive.filename();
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
    if (flaggedUtf8 && isValidUtf8(stored))
        return std::string(stored);
    return decodeLegacyText(stored);
}

Result<fs::path> prepareOutput(const fs::path& folder, std::string_view name, Folders folders)
{
    auto joined = safeJoin(folder, name);
    if (!joined)
        return fail(joined.error());
    fs::path target = *joined;
    if (folders == Folders::Drop)
        target = folder / target.filename();
    const std::vector<fs::path> parts = partsBelow(folder, target);
    fs::path walk = folder;
    for (size_t index = 0; index + 1 < parts.size(); ++index) {
        walk /= parts[index];
        if (auto made = makeRealFolder(walk); !made)
            return fail(made.error());
    }
    std::error_code error;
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
    for (const fs::path& part : partsBelow(folder, *joined)) {
        walk /= part;
        if (auto made = makeRealFolder(walk); !made)
            return fail(made.error());
    }
    return walk;
}

Result<OutputFile> OutputFile::create(const fs::path& target)
{
    const fs::path folder = target.parent_path();
    for (int attempt = 0; attempt < 20; ++attempt) {
        const fs::path temporary
            = folder / ("." + target.filename().string() + ".part-" + randomSuffix());
        const int descriptor
            = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (descriptor >= 0)
            return OutputFile(target, temporary, descriptor);
        if (errno != EEXIST)
            return fail(systemMessage("cannot write in", folder));
    }
    return fail("cannot make a file in " + folder.string());
}

OutputFile::OutputFile(fs::path target, fs::path temporary, int descriptor)
    : target_(std::move(target))
    , temporary_(std::move(temporary))
    , descriptor_(descriptor)
{
    pending_.reserve(writeChunk);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : target_(std::move(other.target_))
    , temporary_(std::move(other.temporary_))
    , descriptor_(std::exchange(other.descriptor_, -1))
    , pending_(std::move(other.pending_))
{
    other.temporary_.clear();
}

OutputFile::~OutputFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

Status OutputFile::flush()
{
    const std::byte* data = pending_.data();
    size_t left = pending_.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor_, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(systemMessage("cannot write", target_));
        data += written;
        left -= size_t(written);
    }
    pending_.clear();
    return ok();
}

Status OutputFile::write(Bytes data)
{
    if (descriptor_ < 0)
        return fail("the file is closed: " + target_.string());
    if (pending_.size() + data.size() > writeChunk) {
        if (auto flushed = flush(); !flushed)
            return flushed;
    }
    if (data.size() >= writeChunk) {
        pending_.assign(data.begin(), data.end());
        return flush();
    }
    append(pending_, data);
    return ok();
}

Status OutputFile::commit()
{
    if (descriptor_ < 0)
        return fail("the file is closed: " + target_.string());
    if (auto flushed = flush(); !flushed)
        return flushed;
    const int descriptor = std::exchange(descriptor_, -1);
    if (::close(descriptor) != 0)
        return fail(systemMessage("cannot write", target_));
    // rename() replaces a link standing at the target instead of writing through it.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail(systemMessage("cannot put in place", target_));
    temporary_.clear();
    return ok();
}

void setDosTime(const fs::path& file, uint16_t date, uint16_t time)
{
    std::tm local{};
    local.tm_year = 80 + (date >> 9);
    local.tm_mon = ((date >> 5) & 0x0F) - 1;
    local.tm_mday = date & 0x1F;
    local.tm_hour = time >> 11;
    local.tm_min = (time >> 5) & 0x3F;
    local.tm_sec = (time & 0x1F) * 2;
    local.tm_isdst = -1;
    if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday == 0 || local.tm_hour > 23
        || local.tm_min > 59 || local.tm_sec > 59)
        return;
    const std::time_t when = std::mktime(&local);
    if (when == std::time_t(-1))
        return;
    const struct timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

void setDosTime(const fs::path& file, uint32_t dateAndTime)
{
    setDosTime(file, uint16_t(dateAndTime >> 16), uint16_t(dateAndTime & 0xFFFF));
}

void applyDosAttributes(const fs::path& file, uint32_t attributes)
{
    if (attributes & 0x01)
        ::fchmodat(AT_FDCWD, file.c_str(), 0444, 0);
}

} // namespace zel::archive
