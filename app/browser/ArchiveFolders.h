// Archives as folders of the tree: with archive browsing on, the tree shows the archives beside
// the folders as items that open; opening one takes its pictures out once into a private folder of
// its own below the run's work folder, and the list shows that folder.
#pragma once

#include "base/Result.h"
#include "base/SafeFile.h"

#include <QStringList>

#include <filesystem>
#include <map>
#include <optional>

namespace zel::browser {

// True for a file whose last extension names an archive the browser opens (.pmj .zip .wmz .cab
// .ims .lzh .lha .arj .ace .rar, any case). A ".zip" elsewhere in the path does not count.
bool isBrowsableArchive(const std::filesystem::path& path);
// False for an archive whose first bytes say it is none (a compressed metafile named .wmz, an
// .ace without the ACE marker or that begins as a bitmap): choosing it in the tree does nothing.
bool opensAsFolder(const std::filesystem::path& archive);
// The name filters of those archives for the folder tree.
QStringList archiveNameFilters();

class ArchiveFolders
{
public:
    // `work` is the run's work folder; when empty, a private folder of our own is made on first
    // use and removed with this object.
    explicit ArchiveFolders(std::filesystem::path work = {});

    // The folder that holds the archive's pictures, extracted on the first call for this archive
    // and reused after. Two archives of one name never share a folder.
    Result<std::filesystem::path> open(const std::filesystem::path& archive);
    // The problems of the last extraction (entries refused or damaged), for a notice.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::filesystem::path work_;
    std::optional<WorkFolder> own_;
    std::map<std::filesystem::path, std::filesystem::path> opened_;
    std::vector<std::string> problems_;
    int next_ = 0;
};

} // namespace zel::browser
