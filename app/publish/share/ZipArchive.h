// ZIP archives of chosen files: each file under its own name (UTF-8, flagged as such), large files
// in Zip64, the archive put in place only when whole, and sources deleted only after that.
#pragma once

#include "base/Result.h"
#include "publish/share/LongWork.h"

#include <filesystem>
#include <vector>

namespace zel::publish {

namespace fs = std::filesystem;

struct ZipRequest
{
    fs::path archive;
    std::vector<fs::path> files; // in the order they are stored
    bool maximum = false; // level 9 in place of the default
    bool deleteAfter = false; // delete the stored files once the archive is on the disk
};

struct ZipOutcome
{
    std::vector<fs::path> stored;
    // the archive itself, what is no regular file, and with deletion a name that is no UTF-8
    std::vector<fs::path> skipped;
    std::vector<fs::path> notDeleted; // stored, but the deletion failed
};

// Packs the files; any failure leaves no archive and deletes nothing.
Result<ZipOutcome> zipFiles(const ZipRequest& request, WorkProgress& progress);

} // namespace zel::publish
