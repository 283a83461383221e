// Zlha: takes the pictures out of an LHA archive (".lzh", ".lha") into its extraction folder, for
// the browser to show the archive as a folder. Entries are stored (lh0) or compressed with lh5;
// header levels 0, 1 and 2 are read. Entry folders are dropped: every file lands directly in the
// extraction folder.
#pragma once

#include "archive/shared/Extraction.h"

#include <functional>

namespace zel::archive {

// The picture entries of `archive` into "<destination>/<archive's file name>".
Result<Extraction> unLZH_extract(const fs::path& archive, const fs::path& destination);

// Every entry that `wanted` accepts (by its decoded name) into `folder`, which exists.
Result<Extraction> extractLzh(const fs::path& archive, const fs::path& folder,
    const std::function<bool(const std::string&)>& wanted);

} // namespace zel::archive
