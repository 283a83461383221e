// Zlibarchive: takes the pictures out of ZIP and RAR archives into their extraction folder, for the
// browser to show the archive as a folder. Entry names pass the same checks as in every other
// extractor: nothing is written outside the extraction folder and no link is followed.
#pragma once

#include "archive/shared/Extraction.h"

#include <functional>

namespace zel::archive {

// The picture entries of `archive` into "<destination>/<archive's file name>", each with its
// stored folders and time.
Result<Extraction> unZIP_extract(const fs::path& archive, const fs::path& destination);
Result<Extraction> unRAR_extract(const fs::path& archive, const fs::path& destination);

// Every file entry that `wanted` accepts (by its decoded name) into `folder`, which exists.
Result<Extraction> extractWithLibarchive(const fs::path& archive, const fs::path& folder,
    const std::function<bool(const std::string&)>& wanted);

} // namespace zel::archive
