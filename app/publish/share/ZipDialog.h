// The ZIP dialog: the archive's name and folder, maximum compression and deletion of the packed
// files; OK packs the chosen files of the file list.
#pragma once

#include "core/settings/ZipOptions.h"
#include "widgets/FormDialog.h"

#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace zel::publish {

// The archive's name (without ".zip") and the options; OK stores them.
class ZipDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    ZipDialog(core::ZipOptions& options, std::string& name, QWidget* parent);
};

void runZipDialog(
    QWidget* owner, core::ZipOptions& options, const std::vector<std::filesystem::path>& files);

} // namespace zel::publish
