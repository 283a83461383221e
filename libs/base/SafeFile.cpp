/*
 * Reads files, replaces them in one step, keeps work folders for a run and turns foreign names
 * into paths below a folder. An AtomicFile takes its data in a locked temporary file beside the
 * target, which commit() renames over the target; destroyed before that, it removes the temporary
 * file and leaves the target as it was. A WorkFolder hands out a folder inside a marked and locked
 * one, and removes both together. The locks tie these to the sweeps for leftovers: a lock ends
 * with the process that held it, so what a sweep can lock has no living owner. Moving either
 * object hands over the lock and the duty to clean up.
 */
#include "base/SafeFile.h"

#include "base/Termination.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zel {

namespace {

// Reads errno, so it must be called right after the failed call: a close() or a discard() in
// between may change the reason.
std::string systemError(const std::string& what, const fs::path& path)
{
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// A write that the system refused: the path and the system's reason are the detail.
Failure writeRefused(const std::string& what, const fs::path& path)
{
    // Taken once, before the strings are built, so that the message and the detail give the same
    // reason.
    const std::string reason = std::strerror(errno);
    return fail(ErrorKind::NotWritable, what + " " + path.string() + ": " + reason,
        path.string() + ": " + reason);
}

// An AtomicFile's private name: "." + the target's name + partMark + suffixLength letters.
constexpr std::string_view partMark = ".part-";
// isPartName accepts these letters only, so a letter used by randomSuffix must stay in this list
// or the sweep passes over the part.
constexpr std::string_view suffixLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
// Fixed, because isPartName finds the mark by counting back from the end of the name.
constexpr size_t suffixLength = 10;

// The file that makes a folder a work folder of ours: its name and its whole content. A folder is
// swept only when it holds this file as a regular file with exactly this text.
constexpr std::string_view workMarkName = ".zelmorand-work-folder";
constexpr std::string_view workMarkText
    = "Zelmorand work folder: removed whole when its run ends\n";

std::string randomSuffix()
{
    // One generator a thread, seeded once, so that threads making files at the same time need no
    // lock here. The suffix need not be unique: AtomicFile::create tries another when the name is
    // taken.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::string suffix;
    for (size_t index = 0; index < suffixLength; ++index)
        suffix += suffixLetters[generator() % suffixLetters.size()];
    return suffix;
}

// The target's name as its part's name holds it: whole where the part's name stays within the
// longest file name, else a hash of it (the part is found by its mark and letters alone).
std::string partStem(const std::string& name)
{
    // The limit is in bytes. With 1 for the dot, 6 for the mark and 10 for the suffix, a target's
    // name of 238 bytes is kept whole (255 in all), and one of 239 is replaced by its hash.
    constexpr size_t longestName = 255;
    if (1 + name.size() + partMark.size() + suffixLength <= longestName)
        return name;
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    // The cast matters where char is signed: a byte above 127 would otherwise set the high bits of
    // the hash too.
    for (const char letter : name)
        hash = (hash ^ uint8_t(letter)) * 1099511628211ull;
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    // Four bits at a time from the top, so the text is always 16 digits with its leading zeros.
    for (int shift = 60; shift >= 0; shift -= 4)
        text += digits[(hash >> shift) & 15];
    return text;
}

bool isPartName(std::string_view name)
{
    // The dot, at least one letter of the stem, the mark and the suffix: 18 characters, as in
    // ".a.part-0123456789". Checking this first also keeps the subtractions below from wrapping
    // round.
    const size_t least = 1 + 1 + partMark.size() + suffixLength;
    if (name.size() < least || name.front() != '.')
        return false;
    const std::string_view suffix = name.substr(name.size() - suffixLength);
    return name.substr(name.size() - suffixLength - partMark.size(), partMark.size()) == partMark
        && suffix.find_first_not_of(suffixLetters) == std::string_view::npos;
}

// What a sweep of leftovers removes: a part file, or a work folder with everything in it.
enum class Leftover
{
    PartFile,
    WorkFolder,
};

// Whether the open folder holds our mark: a regular file of ours with the mark's text alone.
bool holdsWorkMark(int folder)
{
    // Opened relative to the descriptor, so the mark is looked for in the very folder that the
    // caller holds, even if its path leads elsewhere by now.
    const int mark
        = ::openat(folder, std::string(workMarkName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (mark < 0)
        return false;
    struct stat info
    {
    };
    // Larger than the mark's text, so that a file which grew after fstat() gives a longer read and
    // is refused.
    char text[128] = {};
    const bool marked = ::fstat(mark, &info) == 0 && S_ISREG(info.st_mode)
        && info.st_uid == ::geteuid() && size_t(info.st_size) == workMarkText.size()
        && ::read(mark, text, sizeof text) == ssize_t(workMarkText.size())
        && std::string_view(text, workMarkText.size()) == workMarkText;
    ::close(mark);
    return marked;
}

// Writes the mark into a folder just made; a folder without it is never swept.
bool writeWorkMark(const fs::path& folder)
{
    // O_EXCL makes this fail if anything of that name is there already, a symbolic link included.
    const int mark = ::open((folder / workMarkName).c_str(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (mark < 0)
        return false;
    // A short write counts as a failure, since holdsWorkMark takes nothing but the whole text.
    const bool written
        = ::write(mark, workMarkText.data(), workMarkText.size()) == ssize_t(workMarkText.size());
    ::close(mark);
    return written;
}

// Removes one leftover if it is of this user and nobody holds it locked; a work folder must also
// carry our mark and be untouched for a minute (a folder just made is locked a moment later). The
// lock is taken on what was found, and the name checked to lead to it still, before it goes.
bool removeIfAbandoned(const fs::path& path, Leftover kind)
{
    const bool folder = kind == Leftover::WorkFolder;
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps a FIFO
    // with a part's name from stalling the sweep.
    const int descriptor = ::open(
        path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (descriptor < 0)
        return false;
    struct stat held
    {
    };
    struct stat named
    {
    };
    // The cheap checks come first and the lock late, so that files of others are never locked. The
    // folder's age is strict: one changed at second 1000 is left alone until second 1061. Device
    // and inode are compared after locking, because the name may have been renamed or made anew
    // since the open, and the removal below goes by name.
    bool abandoned = ::fstat(descriptor, &held) == 0
        && (folder ? S_ISDIR(held.st_mode) && held.st_mtime + 60 < ::time(nullptr)
                   : S_ISREG(held.st_mode))
        && held.st_uid == ::geteuid() && (!folder || holdsWorkMark(descriptor))
        && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0
        && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
    if (abandoned) {
        std::error_code error;
        if (folder)
            fs::remove_all(path, error);
        // A folder that could be removed only in part is not counted.
        abandoned = folder ? !error : ::unlink(path.c_str()) == 0;
    }
    ::close(descriptor);
    return abandoned;
}

// Removes the abandoned leftovers in `folder` whose names `isLeftover` takes; gives their number.
template <class IsLeftover>
int clearAbandoned(const fs::path& folder, Leftover kind, IsLeftover isLeftover)
{
    // An error in listing the folder ends the sweep quietly; what was removed until then is still
    // counted.
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& path = entry->path();
        if (isLeftover(path.filename().native()) && removeIfAbandoned(path, kind))
            ++removed;
    }
    return removed;
}

// On success the caller owns the descriptor and must close it, and `info` describes the opened
// file itself, not whatever the path leads to later. Only a path that is not there, or not a
// regular file, is reported as Missing; a refused permission, for example, stays Other.
Result<int> openRegularForReading(const fs::path& path, struct stat& info)
{
    // Without waiting: a FIFO would hold the open until someone writes to it.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return fail(systemError("cannot open", path));
        const std::string reason = std::strerror(errno);
        return fail(ErrorKind::Missing, "cannot open " + path.string() + ": " + reason,
            path.string() + ": " + reason);
    }
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return fail(ErrorKind::Missing, "not a regular file: " + path.string(), path.string());
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

// write() may take less than it was given: of 10 bytes it may take 4, and the next turn offers the
// 6 from offset 4. A signal that interrupts it before any byte is written only repeats the call.
Status writeAll(int descriptor, Bytes data, const fs::path& path)
{
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t count = ::write(descriptor, data.data() + written, data.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return writeRefused("cannot write", path);
        }
        written += size_t(count);
    }
    return ok();
}

} // namespace

// Gives the whole file, or fails if it is longer than `limit` bytes; a file of exactly `limit`
// bytes is accepted. The size is tested before memory is reserved, and again as data arrives,
// since the file may grow or report a size of 0 as files under /proc do.
Result<ByteBuffer> readFile(const fs::path& path, uint64_t limit)
{
    struct stat info
    {
    };
    auto opened = openRegularForReading(path, info);
    if (!opened)
        return fail(opened.error());
    const int descriptor = *opened;
    if (uint64_t(info.st_size) > limit) {
        ::close(descriptor);
        return fail(ErrorKind::TooLarge, "the file is too large: " + path.string(), path.string());
    }
    // Room for the size the file has now, so that its bytes are not moved as they arrive; a file
    // that grows meanwhile is still read to its end.
    ByteBuffer data;
    data.reserve(size_t(info.st_size));
    std::byte chunk[1 << 16];
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            // Built before the close, which may change errno.
            const std::string message = systemError("cannot read", path);
            ::close(descriptor);
            return fail(message);
        }
        if (count == 0)
            break;
        // At most one chunk of 64 KiB goes beyond the limit before the test below refuses the
        // file.
        data.insert(data.end(), chunk, chunk + count);
        if (data.size() > limit) {
            ::close(descriptor);
            return fail(
                ErrorKind::TooLarge, "the file is too large: " + path.string(), path.string());
        }
    }
    ::close(descriptor);
    return data;
}

// Gives up to `count` bytes from the start. A shorter file is no failure, so callers must look at
// the size of the result. The buffer is taken at its full `count` first, whatever the file's size.
Result<ByteBuffer> readFileHead(const fs::path& path, size_t count)
{
    struct stat info
    {
    };
    auto opened = openRegularForReading(path, info);
    if (!opened)
        return fail(opened.error());
    ByteBuffer data(count);
    size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::read(*opened, data.data() + filled, count - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += size_t(got);
    }
    ::close(*opened);
    data.resize(filled);
    return data;
}

// Each early return destroys `file`, which removes the temporary file, so the target changes only
// if commit() gets as far as its rename.
Status writeFileAtomically(const fs::path& target, Bytes data)
{
    auto file = AtomicFile::create(target);
    if (!file)
        return fail(file.error());
    if (auto written = file->write(data); !written)
        return written;
    return file->commit();
}

// Takes over the open descriptor and the duty to remove `temporary`.
AtomicFile::AtomicFile(fs::path target, fs::path temporary, int descriptor)
    : target_(std::move(target))
    , temporary_(std::move(temporary))
    , descriptor_(descriptor)
{
}

// Refuses a folder, device, FIFO or socket, which a rename should not displace. A symbolic link is
// accepted, and the rename replaces the link, not the file it leads to. A target that lstat()
// cannot find passes, as a new file.
Status replaceableTarget(const fs::path& target)
{
    struct stat existing
    {
    };
    if (::lstat(target.c_str(), &existing) != 0 || S_ISREG(existing.st_mode)
        || S_ISLNK(existing.st_mode))
        return ok();
    return fail(target.string() + " is not a regular file: only regular files are replaced");
}

Result<AtomicFile> AtomicFile::create(const fs::path& target)
{
    if (target.filename().empty())
        return fail("no file name: " + target.string());
    if (auto replaceable = replaceableTarget(target); !replaceable)
        return fail(replaceable.error());
    // The temporary file must be in the target's own folder, because rename() does not work across
    // file systems.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 20; ++attempt) {
        const fs::path temporary = folder
            / ("." + partStem(target.filename().string()) + std::string(partMark) + randomSuffix());
        // O_EXCL makes sure the file is new, so nobody else's file is ever written to. The mode is
        // cut by the umask and stands unless commit() finds an existing target to copy it from.
        const int descriptor
            = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor >= 0) {
            // Held until the file is put in place or removed; a killed process lets it go.
            ::flock(descriptor, LOCK_EX | LOCK_NB);
            return AtomicFile(target, temporary, descriptor);
        }
        // Only a name already taken is worth another try; a missing folder or a refused permission
        // would fail the same way each time.
        if (errno != EEXIST)
            return writeRefused("cannot write in", folder);
    }
    return fail("cannot make a temporary file in " + folder.string());
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : target_(std::move(other.target_))
    , temporary_(std::move(other.temporary_))
    , descriptor_(std::exchange(other.descriptor_, -1))
{
    // A moved-from path may still hold its text, and then the other object's destructor would
    // remove the file that now belongs to this one.
    other.temporary_.clear();
}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept
{
    if (this != &other) {
        // The file this object held is given up unfinished, as if it were destroyed. The test
        // above keeps a self-assignment from removing its own file.
        discard();
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        other.temporary_.clear();
    }
    return *this;
}

AtomicFile::~AtomicFile()
{
    discard();
}

// May be called at any time and repeatedly: both members are reset, and after a commit
// `temporary_` is empty, so the file put in place is not touched.
void AtomicFile::discard()
{
    // Removed while still locked, so that no one takes it for a leftover meanwhile.
    if (!temporary_.empty()) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
        temporary_.clear();
    }
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

Status AtomicFile::write(Bytes data)
{
    if (descriptor_ < 0)
        return fail("the file is closed: " + target_.string());
    return writeAll(descriptor_, data, target_);
}

// Writes at a place of its own and does not move the position at which write() goes on. A short
// write continues behind what was taken: 4 of 10 bytes at offset 100 leave 6 for offset 104.
Status AtomicFile::writeAt(uint64_t offset, Bytes data)
{
    if (descriptor_ < 0)
        return fail("the file is closed: " + target_.string());
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t count = ::pwrite(
            descriptor_, data.data() + written, data.size() - written, off_t(offset + written));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return writeRefused("cannot write", target_);
        }
        written += size_t(count);
    }
    return ok();
}

// Starts sending the written pages to the disk, where a length of 0 means up to the file's end, so
// that a later fsync() has less to wait for. It is a hint: it promises nothing about the data
// being stored, and its result is not looked at.
void AtomicFile::startWriteback()
{
    if (descriptor_ >= 0)
        ::sync_file_range(descriptor_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

// Waits until the data written so far is on the disk. The file stays open under its temporary
// name.
Status AtomicFile::sync()
{
    if (descriptor_ < 0)
        return fail("the file is closed: " + target_.string());
    if (::fsync(descriptor_) != 0)
        return fail(systemError("cannot write", target_));
    return ok();
}

// Puts the file in place, after which the object is empty and a second call fails. A failure past
// the first check discards the temporary file, so a commit cannot be tried again.
Status AtomicFile::commit(Durability durability)
{
    if (descriptor_ < 0 && temporary_.empty())
        return fail("nothing to put in place: " + target_.string());
    if (descriptor_ >= 0) {
        struct stat existing
        {
        };
        // Gives the new file the mode of the one it replaces, so a target of mode 0600 does not
        // become readable to others. Done before the rename, so that it never stands under the
        // target's name with the wrong mode.
        if (::stat(target_.c_str(), &existing) == 0)
            ::fchmod(descriptor_, existing.st_mode & 07777);
        // Must come before the rename: otherwise a power cut could leave the new name with data
        // that never reached the disk.
        if (durability == Durability::Synced && ::fsync(descriptor_) != 0) {
            const std::string message = systemError("cannot write", target_);
            discard();
            return fail(message);
        }
    }
    // Asked again, since something else may have been put at the target's path since create().
    if (auto replaceable = replaceableTarget(target_); !replaceable) {
        discard();
        return replaceable;
    }
    // Replaces the target in one step: a reader opening it finds the old file or the new one,
    // never a part.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const std::string message = systemError("cannot replace", target_);
        discard();
        return fail(message);
    }
    // The temporary name no longer exists; emptied so that discard() does not try to remove it.
    temporary_.clear();
    // Closed only now: until the rename the lock marks the file as being written.
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    return ok();
}

int clearAbandonedParts(const fs::path& folder)
{
    return clearAbandoned(folder, Leftover::PartFile, isPartName);
}

Result<WorkFolder> WorkFolder::create(const fs::path& parent, std::string_view prefix)
{
    const fs::path base = parent.empty() ? fs::temp_directory_path() : parent;
    // mkdtemp() writes the chosen letters over the six X in this string, which from then on is the
    // folder's real path.
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return fail(systemError("cannot make a work folder in", base));
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor, and with it a
    // lock that would outlive this process.
    const int lock = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock >= 0)
        ::flock(lock, LOCK_EX | LOCK_NB);
    listWorkFolder(pattern);
    // The mark stands beside the folder handed out, so that what is made in that folder is all
    // that it holds.
    WorkFolder made(fs::path(pattern) / "work", lock);
    // `made` already owns the outer folder, so a failed return from here on removes it through the
    // destructor.
    if (!writeWorkMark(pattern))
        return fail(systemError("cannot mark the work folder", pattern));
    if (std::error_code error; !fs::create_directory(made.path(), error))
        return fail(systemError("cannot make a work folder in", pattern));
    return made;
}

WorkFolder::WorkFolder(WorkFolder&& other) noexcept
    : path_(std::move(other.path_))
    , lock_(std::exchange(other.lock_, -1))
{
    other.path_.clear();
}

WorkFolder& WorkFolder::operator=(WorkFolder&& other) noexcept
{
    if (this != &other) {
        // The folder held until now goes with everything in it before the other's is taken over.
        remove();
        path_ = std::move(other.path_);
        lock_ = std::exchange(other.lock_, -1);
        other.path_.clear();
    }
    return *this;
}

WorkFolder::~WorkFolder()
{
    remove();
}

void WorkFolder::remove()
{
    if (!path_.empty()) {
        // create() makes every path as marked folder plus "work", as in "/tmp/run-Ab12Cd/work", so
        // the parent is the folder to remove. A path of another form here would delete a folder
        // that is not ours.
        const fs::path marked = path_.parent_path();
        std::error_code ignored;
        // Removed while still locked, so that a sweep does not start on the same folder. It leaves
        // the list only after that.
        fs::remove_all(marked, ignored);
        unlistWorkFolder(marked);
        path_.clear();
    }
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
}

int clearAbandonedWorkFolders(const fs::path& parent)
{
    // The callers of create() choose the prefix, so the name tells nothing; removeIfAbandoned
    // decides by the mark, age and lock.
    return clearAbandoned(parent, Leftover::WorkFolder,
        [](std::string_view name) { return name != "." && name != ".."; });
}

// Follows symbolic links, so a link and the file it leads to have the same identity, as have two
// hard links to one file.
std::optional<FileIdentity> fileIdentity(const fs::path& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{uint64_t(info.st_dev), uint64_t(info.st_ino)};
}

bool sameFile(const fs::path& first, const fs::path& second)
{
    const auto a = fileIdentity(first);
    // Without an identity for the first path the answer is no, so two missing files are not the
    // same file.
    return a && a == fileIdentity(second);
}

// Sets the access and modification times to the nanosecond. Call it after the last write to the
// target, since a write sets the modification time anew.
Status copyFileTimes(const fs::path& source, const fs::path& target)
{
    struct stat info
    {
    };
    if (::stat(source.c_str(), &info) != 0)
        return fail(source.string() + ": " + std::strerror(errno));
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (::utimensat(AT_FDCWD, target.c_str(), times, 0) != 0)
        return fail(target.string() + ": " + std::strerror(errno));
    return ok();
}

// Follows symbolic links, so a link that leads nowhere does not exist here, though freeName counts
// it as taken.
bool pathExists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

bool isRegularFile(const fs::path& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Works on the name alone, without looking at the disk. Both slashes separate parts, so
// "C:\docs\a.txt" below "out" gives "out/docs/a.txt". Any ".." is refused, even in "a/../b", which
// would stay inside.
Result<fs::path> safeJoin(const fs::path& folder, std::string_view foreignName)
{
    if (foreignName.empty())
        return fail("an empty name");
    // A drive ("C:\\" or "C:/") is dropped and the name goes on below the folder; a colon
    // elsewhere ("a:b.txt") is an ordinary letter of a name.
    const auto isLetter = [](char letter) {
        return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    };
    const std::string_view wholeName = foreignName;
    if (foreignName.size() >= 3 && isLetter(foreignName[0]) && foreignName[1] == ':'
        && (foreignName[2] == '/' || foreignName[2] == '\\'))
        foreignName.remove_prefix(3);
    if (foreignName.empty())
        return fail("a name without a file: " + std::string(wholeName));
    // Tested after the drive is dropped, so "C:\\\\x" with a second separator behind the drive is
    // refused as well.
    if (foreignName.front() == '/' || foreignName.front() == '\\')
        return fail("an absolute name: " + std::string(wholeName));
    fs::path joined = folder;
    std::string part;
    auto addPart = [&]() -> Status {
        if (part == "..")
            return fail("a name that leaves its folder: " + std::string(wholeName));
        // Empty parts and "." add nothing: "a//./b" becomes "a/b".
        if (!part.empty() && part != ".")
            joined /= part;
        part.clear();
        return ok();
    };
    for (const char letter : foreignName) {
        if (letter == '\0')
            return fail("a name with a zero byte");
        if (letter == '/' || letter == '\\') {
            if (auto added = addPart(); !added)
                return fail(added.error());
        } else {
            part += letter;
        }
    }
    // The last part has no separator behind it, so the loop has not added it yet.
    if (auto added = addPart(); !added)
        return fail(added.error());
    // Names such as "./." pass every test above but add no part, and would stand for the folder
    // itself.
    if (joined == folder)
        return fail("a name without a file: " + std::string(wholeName));
    return joined;
}

// Counts up from 1 until a name is free: "a.txt", then "a_1.txt", then "a_2.txt". Only the last
// extension is split off, so "a.tar.gz" gives "a.tar_1.gz". Nothing is created, so the name is
// free only at the moment of the look.
fs::path freeName(const fs::path& wanted)
{
    std::error_code ignored;
    // Looks at a link itself, so one that leads nowhere still counts as taken.
    if (!fs::exists(fs::symlink_status(wanted, ignored)))
        return wanted;
    const fs::path stem = wanted.stem();
    const fs::path extension = wanted.extension();
    for (int number = 1;; ++number) {
        fs::path candidate = wanted.parent_path()
            / (stem.string() + "_" + std::to_string(number) + extension.string());
        if (!fs::exists(fs::symlink_status(candidate, ignored)))
            return candidate;
    }
}

// Keeps the dot, so "Photo.JPG" gives ".jpg"; a name without an extension gives an empty string.
// Only A to Z are changed, whatever the locale.
std::string lowerExtension(const fs::path& path)
{
    std::string extension = path.extension().string();
    for (char& letter : extension)
        if (letter >= 'A' && letter <= 'Z')
            letter = char(letter - 'A' + 'a');
    return extension;
}

// Linux keeps a link to the running program there. An empty path means that it could not be read.
fs::path programFolder()
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

} // namespace zel
