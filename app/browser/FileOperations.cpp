/*
 * Carries out the file list's copying, moving, renaming, deleting and folder making, and builds
 * the names for batch renames. Copies go through a part file beside the target, which is renamed
 * into place once it is complete. Renames try a hard link or a plain rename first, and renameTo
 * falls back to that copy when they fail. Results come back as a new path, a status or a report
 * with readable messages, and a source is deleted only after its target is in place.
 */
#include "browser/FileOperations.h"

#include "base/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace zel::browser {

namespace fs = std::filesystem;

namespace {

std::string named(const fs::path& path)
{
    return path.string();
}

// Copies the bytes beside the target, syncs them and renames them into place.
Status copyInto(const fs::path& source, const fs::path& target)
{
    // "photo.jpg" is written as ".photo.jpg.zel-part" in the target's own folder, because a rename
    // replaces a file in one step only within one file system. The leading dot keeps the part file
    // out of listings that skip hidden names. A part file left from an earlier attempt is
    // overwritten.
    const fs::path aside = target.parent_path() / ("." + target.filename().string() + ".zel-part");
    std::error_code error;
    fs::copy_file(source, aside, fs::copy_options::overwrite_existing, error);
    if (error)
        return fail("无法复制文件 " + named(source) + ": " + error.message());
    // The sync comes before the rename, so that the final name is not given to data that is still
    // waiting to be written.
    const int handle = ::open(aside.c_str(), O_RDONLY);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
    fs::rename(aside, target, error);
    if (error) {
        // The target still has its old content at this point, so only the part file has to go.
        fs::remove(aside, error);
        return fail("无法写入文件 " + named(target));
    }
    return ok();
}

bool writable(const fs::path& path)
{
    return ::access(path.c_str(), W_OK) == 0;
}

// Read-only is a file without any write permission, whoever asks.
bool withoutWritePermission(const fs::path& path)
{
    struct stat status
    {
    };
    // Tests the mode bits of owner, group and others together. access() alone would not do, since
    // it grants root the right to write even where no write bit is set.
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & 0222) == 0;
}

} // namespace

TransferReport transferFiles(const std::vector<fs::path>& files, const fs::path& folder, bool move,
    const std::function<ClashChoice(const fs::path&)>& onClash, bool readOnly)
{
    TransferReport report;
    std::error_code error;
    // The folder is checked once before the loop, so an unusable target gives a single failure
    // instead of one for each file.
    if (!fs::is_directory(folder, error) || !writable(folder) || withoutWritePermission(folder)) {
        report.failures.push_back("无法写入目标文件夹 " + named(folder));
        return report;
    }
    for (const fs::path& source : files) {
        const fs::path target = folder / source.filename();
        if (fs::exists(target, error)) {
            // Checked before the user is asked: if a file were "replaced" by itself in a move, the
            // deletion at the end would take the only copy.
            if (sameFile(source, target)) {
                report.failures.push_back("文件 " + named(source) + " 与目标是同一个文件。");
                continue;
            }
            const ClashChoice choice = onClash(target);
            // Stopping leaves the files already transferred in place and in the report; the
            // remaining ones are not touched.
            if (choice == ClashChoice::Stop) {
                report.stopped = true;
                break;
            }
            if (choice == ClashChoice::Skip)
                continue;
        }
        // A failed copy goes on to the next file before the deletion below, so its source stays.
        if (auto copied = copyInto(source, target); !copied) {
            report.failures.push_back(copied.message());
            continue;
        }
        // Takes the write bits from the target only and leaves its other permissions alone.
        if (readOnly)
            fs::permissions(target,
                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove, error);
        // Noted before the source is deleted. If that deletion fails, the file appears among the
        // targets written and its source among the failures, and both copies exist.
        report.done.push_back(target);
        if (move) {
            fs::remove(source, error);
            if (error)
                report.failures.push_back(
                    "无法删除源文件 " + named(source) + ": " + error.message());
        }
    }
    return report;
}

Result<fs::path> renameWithin(const fs::path& file, const std::string& newName)
{
    // A '/' would lead out of the folder, and "." and ".." name folders, so none of them can be a
    // new name here.
    if (newName.empty() || newName == "." || newName == ".."
        || newName.find('/') != std::string::npos)
        return fail("文件名无效: " + newName);
    fs::path target = file.parent_path() / newName;
    // "trip" for "a.jpg" becomes "trip.jpg". Anything after a dot counts as an extension, so
    // "trip.v2" stays "trip.v2" and does not get ".jpg".
    if (!fs::path(newName).has_extension())
        target += file.extension();
    // An unchanged name counts as done. Without this the link below would find the name taken by
    // the file itself and report a clash.
    if (target == file)
        return target;
    // A hard link fails when the name is taken, so an existing file is never replaced.
    if (::link(file.c_str(), target.c_str()) == 0) {
        ::unlink(file.c_str());
        return target;
    }
    // errno has to be read right after link(), before another call can overwrite it.
    if (errno == EEXIST)
        return fail("文件 " + named(target) + " 已存在。");
    // Reached when the link failed for another reason, for instance on a file system without hard
    // links. A rename would replace an existing target without asking, so the name is looked up
    // first.
    std::error_code error;
    if (fs::exists(target, error))
        return fail("文件 " + named(target) + " 已存在。");
    fs::rename(file, target, error);
    if (error)
        return fail("无法访问文件 " + named(file) + "。\n它也许是只读的。");
    return target;
}

Result<fs::path> renameTo(const fs::path& file, const fs::path& target, bool replace)
{
    if (target == file)
        return target;
    std::error_code error;
    if (fs::exists(target, error)) {
        // Two different paths can lead to one file. This is refused even with `replace`, since
        // copying and then deleting the source could destroy the only content.
        if (sameFile(file, target))
            return fail("文件 " + named(file) + " 与目标是同一个文件。");
        if (!replace)
            return fail("文件 " + named(target) + " 已存在。");
    }
    // Without `replace` a link is used, as rename() would overwrite the target; with it, rename()
    // is wanted for just that reason.
    if (!replace) {
        // A hard link fails when the name is taken, so nothing is replaced on the way.
        if (::link(file.c_str(), target.c_str()) == 0) {
            ::unlink(file.c_str());
            return target;
        }
        if (errno == EEXIST)
            return fail("文件 " + named(target) + " 已存在。");
    } else {
        fs::rename(file, target, error);
        if (!error)
            return target;
    }
    // Another file system, or links refused: copy whole, then delete the source.
    if (auto copied = copyInto(file, target); !copied)
        return fail(copied.error());
    // The source goes last. If it cannot be deleted an error is returned, and the file then exists
    // under both names.
    fs::remove(file, error);
    if (error)
        return fail("无法访问文件 " + named(file) + "。\n它也许是只读的。");
    return target;
}

std::vector<std::string> numberedNames(
    const std::vector<std::string>& names, const std::string& pattern, bool underscore)
{
    const size_t first = pattern.find('#');
    if (first == std::string::npos)
        return {};
    const std::string prefix = pattern.substr(0, first);
    // Counts the '#' from the first one to the end of the pattern, even if other characters stand
    // between them; whatever follows the first '#' does not enter the name.
    const int digits = std::clamp(
        int(std::count(pattern.begin() + std::ptrdiff_t(first), pattern.end(), '#')), 1, 5);
    std::vector<std::string> renamed;
    for (size_t index = 0; index < names.size(); ++index) {
        char number[32];
        // Numbers start at 0, and the width is a minimum. "trip##" gives "trip00" for the first
        // name and "trip07" for the eighth; row 100 becomes "trip100" and is not cut.
        std::snprintf(number, sizeof number, "%0*zu", digits, index);
        renamed.push_back(prefix + (underscore ? "_" : "") + number
            + fs::path(names[index]).extension().string());
    }
    return renamed;
}

std::string changedCase(const std::string& name, int action)
{
    // Only the last dot divides the name: "My.Photo.JPG" with action 2 gives "My.Photo.jpg". An
    // action outside 1 to 6 changes nothing.
    const fs::path path(name);
    std::string base = path.stem().string();
    std::string extension = path.extension().string();
    auto lower = [](std::string text) {
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    auto upper = [](std::string text) {
        for (char& c : text)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    if (action == 1 || action == 3)
        base = lower(base);
    if (action == 2 || action == 3)
        extension = lower(extension);
    if (action == 4 || action == 6)
        base = upper(base);
    if (action == 5 || action == 6)
        extension = upper(extension);
    return base + extension;
}

Status removeFile(const fs::path& file)
{
    const std::string refused
        = "无法删除文件 " + named(file) + "。\n\n它可能是只读的，或正被另一进程所使用。";
    // On Unix, deleting needs write permission on the folder only, so a read-only file could be
    // removed. The two tests of the file itself are what make it stay.
    if (withoutWritePermission(file) || !writable(file) || !writable(file.parent_path()))
        return fail(refused);
    std::error_code error;
    // fs::remove returns false without an error when there was nothing to delete; that counts as a
    // refusal too.
    if (!fs::remove(file, error) || error)
        return fail(refused);
    return ok();
}

Result<fs::path> makeFolder(const fs::path& parent, const std::string& name)
{
    auto target = safeJoin(parent, name);
    if (!target)
        return fail("文件夹名称无效: " + name);
    std::error_code error;
    if (fs::exists(*target, error))
        return fail("文件夹 " + named(*target) + " 已存在。");
    // create_directory returns false without an error if the folder has appeared since the check
    // above, hence both tests. Only one level is made, so the parent has to exist.
    if (!fs::create_directory(*target, error) || error)
        return fail("无法创建文件夹 " + named(*target) + ": " + error.message());
    return *target;
}

} // namespace zel::browser
