// JPM documents read through the optional module Zjpm, which decodes each page into a TIFF file.
// The JPM reading settings choose the pages, their scale and their layers.
#pragma once

#include "convert/Loader.h"
#include "core/settings/JpmOptions.h"

#include <string>

namespace zel::convert {

// The pages that `options` and the settings ask for. A thumbnail (a size hint) is the first page
// whole, at its own scale. Without the module, the notice that names what is missing.
// `library` is the module's file, found on the loader's path.
Result<Picture> readJpm(const fs::path& path, const LoadOptions& options,
    const core::JpmOptions& jpm, const std::string& library = "libzjpm.so");

} // namespace zel::convert
