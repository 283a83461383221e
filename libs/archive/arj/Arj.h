// Zarj: takes every entry of an ARJ archive, with its folders, into the archive's extraction
// folder. A file whose CRC-32 differs is kept and named among the problems.
#pragma once

#include "archive/shared/Extraction.h"

namespace zel::archive {

// Every entry of `archive` into "<destination>/<archive's file name>".
Result<Extraction> unARJ_extract(const fs::path& archive, const fs::path& destination);

} // namespace zel::archive
