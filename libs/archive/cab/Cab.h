// Zcab: takes the pictures out of a cabinet file (".cab", ".ims") into its extraction folder, for
// the browser to show the cabinet as a folder. Folders are stored, MSZIP, Quantum or LZX; an entry
// that runs on into the next cabinets of a set is followed there.
#pragma once

#include "archive/shared/Extraction.h"

#include <functional>

namespace zel::archive {

// The picture entries of `archive` into "<destination>/<archive's file name>", each with its
// stored folders, time and read-only mark.
Result<Extraction> unCAB_extract(const fs::path& archive, const fs::path& destination);

// Every entry that starts in `archive` and that `wanted` accepts (by its decoded name) into
// `folder`, which exists.
Result<Extraction> extractCab(const fs::path& archive, const fs::path& folder,
    const std::function<bool(const std::string&)>& wanted);

} // namespace zel::archive
