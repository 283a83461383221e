#include "browser/ArchiveFolders.h"

#include "archive/ace/Ace.h"
#include "archive/arj/Arj.h"
#include "archive/cab/Cab.h"
#include "archive/lha/Lha.h"
#include "archive/libarchive/LibArchive.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

namespace zel::browser {

namespace fs = std::filesystem;

namespace {

using Extractor = Result<archive::Extraction> (*)(const fs::path&, const fs::path&);

struct ArchiveKind
{
    const char* extension;
    Extractor extract;
};

// In the order in which the tree looks for them. A .pmj or .wmz is a ZIP archive under another
// name, an .ims a cabinet.
constexpr ArchiveKind archiveKinds[] = {
    {".pmj", archive::unZIP_extract},
    {".zip", archive::unZIP_extract},
    {".wmz", archive::unZIP_extract},
    {".cab", archive::unCAB_extract},
    {".ims", archive::unCAB_extract},
    {".lzh", archive::unLZH_extract},
    {".lha", archive::unLZH_extract},
    {".arj", archive::unARJ_extract},
    {".ace", archive::unACE_extract},
    {".rar", archive::unRAR_extract},
};

const ArchiveKind* kindOf(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    for (const ArchiveKind& kind : archiveKinds)
        if (extension == kind.extension)
            return &kind;
    return nullptr;
}

} // namespace

bool isBrowsableArchive(const fs::path& path)
{
    return kindOf(path) != nullptr;
}

bool opensAsFolder(const fs::path& archive)
{
    std::string extension = archive.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    if (extension != ".wmz" && extension != ".ace")
        return true;
    std::string head(15, '\0');
    std::ifstream in(archive, std::ios::binary);
    if (!in.read(head.data(), std::streamsize(head.size())) && in.gcount() < 12)
        return false;
    // A compressed metafile is named .wmz too; an ACE archive has its marker at offset 7, and a
    // bitmap or a picture of another kind that only took its name is left alone.
    if (extension == ".wmz")
        return head.starts_with("PK");
    return head.compare(9, 3, "ACE") == 0 && !head.starts_with("BM") && !head.starts_with("SI");
}

QStringList archiveNameFilters()
{
    QStringList filters;
    for (const ArchiveKind& kind : archiveKinds)
        filters << QStringLiteral("*") + QString::fromLatin1(kind.extension);
    return filters;
}

ArchiveFolders::ArchiveFolders(fs::path work)
    : work_(std::move(work))
{
}

Result<fs::path> ArchiveFolders::open(const fs::path& archive)
{
    problems_.clear();
    std::error_code error;
    const fs::path key = fs::weakly_canonical(archive, error);
    const fs::path& name = error ? archive : key;
    if (auto known = opened_.find(name); known != opened_.end())
        return known->second;
    const ArchiveKind* kind = kindOf(archive);
    if (kind == nullptr)
        return fail("not an archive: " + archive.string());
    if (work_.empty()) {
        if (!own_) {
            auto made = WorkFolder::create({}, "zel-archives");
            if (!made)
                return fail(made.error());
            own_.emplace(std::move(*made));
        }
        work_ = own_->path();
    }
    // Each archive gets a numbered folder of its own, so same-named archives stay apart.
    const fs::path destination = work_ / "archives" / std::to_string(++next_);
    fs::create_directories(destination, error);
    if (error)
        return fail("cannot make the folder " + destination.string() + ": " + error.message());
    auto extraction = kind->extract(archive, destination);
    if (!extraction)
        return fail(extraction.error());
    problems_ = extraction->problems;
    opened_[name] = extraction->folder;
    return extraction->folder;
}

} // namespace zel::browser
