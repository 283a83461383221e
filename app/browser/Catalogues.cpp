/*
 * Keeps lists of picture files as .cat profile files, with one path under each numbered key of a
 * single section. The keys are slots: removing a file blanks its slot, and adding one fills the
 * first free slot, so gaps are normal. Nothing is held in memory between calls; each one loads the
 * file again, and a change is saved before the call returns.
 */
#include "browser/Catalogues.h"

#include "base/ProfileFile.h"
#include "base/SafeFile.h"

#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace zel::browser {

namespace fs = std::filesystem;

namespace {

const std::string section = "FILES";

// A key that is absent reads as empty, and a removed file leaves one space; both count as free.
bool isFree(const std::string& value)
{
    return value.empty() || value == " ";
}

// The name becomes a single part of a path, so a slash or a dot name would lead to another folder.
Status checkName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return fail("目录册名称无效: " + name);
    return ok();
}

} // namespace

fs::path cataloguesFolder()
{
    return fs::path(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
}

fs::path catalogueFile(const fs::path& folder, const std::string& name)
{
    // The ending is appended, not replaced: "trip.2" gives trip.2.cat, and the stem taken in
    // listCatalogues() gives "trip.2" back.
    return folder / (name + ".cat");
}

std::vector<std::string> listCatalogues(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be read gives an empty list; an error on the way ends the walk with the
    // names found so far.
    for (fs::directory_iterator walk(folder, error), end; !error && walk != end;
         walk.increment(error)) {
        std::error_code kind;
        if (walk->path().extension() == ".cat" && walk->is_regular_file(kind))
            names.push_back(walk->path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<fs::path> readCatalogue(const fs::path& catalogue)
{
    std::vector<fs::path> files;
    // A catalogue that cannot be loaded looks the same to the caller as an empty one.
    auto profile = ProfileFile::load(catalogue);
    if (!profile)
        return files;
    for (int key = 0; key < catalogueCapacity; ++key) {
        const std::string value = profile->text(section, std::to_string(key), "");
        if (!isFree(value))
            files.emplace_back(value);
    }
    return files;
}

bool catalogueHolds(const fs::path& catalogue, const fs::path& file)
{
    const auto files = readCatalogue(catalogue);
    return std::find(files.begin(), files.end(), file) != files.end();
}

Status addToCatalogue(const fs::path& catalogue, const fs::path& file)
{
    auto profile = ProfileFile::load(catalogue);
    if (!profile)
        return fail(profile.message());
    int freeKey = -1;
    // The loop goes on past a free slot, as the file may stand further down. With slot 0 free and
    // the file in slot 3, nothing is written.
    for (int key = 0; key < catalogueCapacity; ++key) {
        const std::string value = profile->text(section, std::to_string(key), "");
        if (value == file.string())
            return ok();
        if (isFree(value) && freeKey < 0)
            freeKey = key;
    }
    if (freeKey < 0)
        return fail("目录册已满: 最多可以列出 500 个文件。");
    profile->set(section, std::to_string(freeKey), file.string());
    return profile->save(catalogue);
}

Status removeFromCatalogue(const fs::path& catalogue, const fs::path& file)
{
    auto profile = ProfileFile::load(catalogue);
    if (!profile)
        return fail(profile.message());
    bool found = false;
    for (int key = 0; key < catalogueCapacity; ++key)
        if (profile->text(section, std::to_string(key), "") == file.string()) {
            // The other entries keep their keys, and a file listed twice is cleared in both slots.
            profile->set(section, std::to_string(key), " ");
            found = true;
        }
    return found ? profile->save(catalogue) : ok();
}

Status createCatalogue(const fs::path& folder, const std::string& name)
{
    if (auto checked = checkName(name); !checked)
        return checked;
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path file = catalogueFile(folder, name);
    // O_EXCL: an existing catalogue is never emptied.
    const int handle = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (handle < 0)
        return fail(
            errno == EEXIST ? "目录册 “" + name + "” 已存在。" : "无法创建目录册 “" + name + "”。");
    ::close(handle);
    return ok();
}

Status renameCatalogue(const fs::path& folder, const std::string& from, const std::string& to)
{
    if (auto checked = checkName(to); !checked)
        return checked;
    const fs::path source = catalogueFile(folder, from);
    const fs::path target = catalogueFile(folder, to);
    // link() fails when the target exists, where a plain rename would replace it. Renaming a
    // catalogue to its present name is therefore refused too.
    if (::link(source.c_str(), target.c_str()) != 0)
        return fail(
            errno == EEXIST ? "目录册 “" + to + "” 已存在。" : "无法重命名目录册 “" + from + "”。");
    ::unlink(source.c_str());
    return ok();
}

Status deleteCatalogue(const fs::path& folder, const std::string& name)
{
    std::error_code error;
    // Removing a file that is not there sets no error, so it counts as success.
    fs::remove(catalogueFile(folder, name), error);
    if (error)
        return fail("无法删除目录册 “" + name + "”。");
    return ok();
}

} // namespace zel::browser
