// The ZIP dialog: the archive's name and folder, maximum compression and deletion of the packed
// files; OK packs the chosen files of the file list.
#pragma once

#include "core/settings/ZipOptions.h"

#include <filesystem>
#include <vector>

class QWidget;

namespace zel::publish {

void runZipDialog(
    QWidget* owner, core::ZipOptions& options, const std::vector<std::filesystem::path>& files);

} // namespace zel::publish
