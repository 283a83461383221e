// Safe files: reading whole files, writing beside a target and renaming on success, a private work
// folder that is removed whole, identity of files and keeping foreign names inside a folder.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zel {

namespace fs = std::filesystem;

// The whole of a regular file; refuses folders, devices and files over `limit` bytes.
Result<ByteBuffer> readFile(const fs::path& path, uint64_t limit = uint64_t{8} << 30);

// Up to `count` bytes from the start of a regular file (for content tests).
Result<ByteBuffer> readFileHead(const fs::path& path, size_t count);

// Writes `data` to `target` through an AtomicFile: the target is either untouched or complete.
Status writeFileAtomically(const fs::path& target, Bytes data);

// A file written beside its target under a private name, flushed to the disk and renamed over the
// target by commit(). Without commit() the partial file is removed and the target keeps its bytes.
// The private name is ".NAME.part-" and ten letters or digits; the file stays locked while its
// AtomicFile lives, so that what a killed process left can be told from what is being written.
class AtomicFile
{
public:
    static Result<AtomicFile> create(const fs::path& target);
    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&& other) noexcept;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    Status write(Bytes data);
    Status write(std::string_view text) { return write(asBytes(text)); }
    // Overwrites bytes already written, such as a header whose sizes are known only at the end.
    Status writeAt(uint64_t offset, Bytes data);
    // Starts what was written on its way to the disk, without waiting for it.
    void startWriteback();
    // Waits until what was written is on the disk, so that a synced commit() has little to wait
    // for; another thread may do this before the commit.
    Status sync();
    // The temporary file, for writers that take a path; commit() still moves it.
    const fs::path& temporaryPath() const { return temporary_; }
    const fs::path& target() const { return target_; }
    // Puts the file in place under another name of the same folder (a name chosen after it was
    // written).
    void retarget(const fs::path& target) { target_ = target; }
    // Whether commit() waits for the data to reach the disk: always where a file the user has is
    // replaced or a source will be deleted; extraction into a fresh folder need not wait.
    enum class Durability
    {
        Synced,
        Unsynced
    };
    // Flushes, syncs and renames; the file's permissions follow an existing target.
    Status commit(Durability durability = Durability::Synced);

private:
    AtomicFile(fs::path target, fs::path temporary, int descriptor);
    void discard();

    fs::path target_;
    fs::path temporary_;
    int descriptor_ = -1;
};

// Whether a file may be put at `target`: there is nothing there, a regular file or a symbolic link
// (the link itself is replaced, never what it points to). A FIFO, a device, a socket or a folder
// is refused, and never opened. AtomicFile checks it before it writes and again before it renames.
Status replaceableTarget(const fs::path& target);

// Removes what killed processes left in `folder`: files with an AtomicFile's private name, owned
// by this user, that no living AtomicFile holds. Everything else, and every file still being
// written, stays. Gives the number removed.
int clearAbandonedParts(const fs::path& folder);

// A private temporary folder, made with a unique name below `parent` (the system's temporary
// folder when empty) and removed with everything in it when the object goes. It carries a mark,
// the file ".zelmorand-work-folder" with a fixed text, and the sweep of leftovers removes nothing
// that lacks it; the mark stands beside the folder `work` that path() names, so that this folder
// holds only what its user made in it. The folder is held locked while the object lives, so that a
// process that was killed is known by the lock it let go; a termination request removes it too
// (Termination.h).
class WorkFolder
{
public:
    static Result<WorkFolder> create(const fs::path& parent = {}, std::string_view prefix = "zel");
    WorkFolder(WorkFolder&& other) noexcept;
    WorkFolder& operator=(WorkFolder&& other) noexcept;
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder();

    const fs::path& path() const { return path_; }
    // A path inside the folder for a file of ours; `name` must be a plain file name.
    fs::path file(std::string_view name) const { return path_ / fs::path(std::string(name)); }

private:
    WorkFolder(fs::path path, int lock)
        : path_(std::move(path))
        , lock_(lock)
    {
    }
    void remove();

    fs::path path_;
    int lock_ = -1;
};

// Removes what killed processes of this program left in `parent`: folders of this user that
// carry a work folder's mark, untouched for a minute, whose lock no living process holds. A folder
// is never taken for ours by its name: nothing else is touched. Gives the number removed.
int clearAbandonedWorkFolders(const fs::path& parent);

// What tells an existing file from every other: the same for all its names (links followed).
struct FileIdentity
{
    uint64_t device = 0;
    uint64_t inode = 0;
    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of an existing file, none when there is no such file.
std::optional<FileIdentity> fileIdentity(const fs::path& path);

// True when both paths name one existing file (same device and inode), links followed.
bool sameFile(const fs::path& first, const fs::path& second);

// Gives `target` the last access and modification times of `source` (links followed). Fails when
// either cannot be reached.
Status copyFileTimes(const fs::path& source, const fs::path& target);

// True for an existing regular file (links followed).
bool isRegularFile(const fs::path& path);

// Joins a name that came from outside (an archive entry, a container, a network) to `folder` so
// that the result stays inside it: both slashes separate, a leading drive ("C:\\") is dropped,
// and "..", absolute names and empty names are refused. Other colons are kept.
Result<fs::path> safeJoin(const fs::path& folder, std::string_view foreignName);

// Whether something is at `path` (through a symbolic link); a name that the system refuses (too
// long, a folder on the way that is a file) names nothing, and nothing throws.
bool pathExists(const fs::path& path);

// A name like `wanted` that names no existing file: "a.png", "a_1.png", "a_2.png" ...
fs::path freeName(const fs::path& wanted);

// The extension with its dot, lower-case ASCII: ".jpg" for "Photo.JPG", "" for none.
std::string lowerExtension(const fs::path& path);

// The folder of the running program, where its helper programs stand; the installed tree's
// shared files are in "../share/zelmorand" from there. Empty when the system does not say.
fs::path programFolder();

} // namespace zel
