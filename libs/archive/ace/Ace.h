// Zace: takes every entry of an ACE archive, with its folders, into the archive's extraction
// folder. Entries are stored or packed with ACE's LZ77 method; solid archives and entries that
// run on into further volumes (.c00, .c01 ...) are read. The first failure ends the call.
#pragma once

#include "archive/shared/Extraction.h"

namespace zel::archive {

// Every entry of `archive` into "<destination>/<archive's file name>".
Result<Extraction> unACE_extract(const fs::path& archive, const fs::path& destination);

} // namespace zel::archive
