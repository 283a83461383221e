// The contact sheet's dialog ("联系字条"), and the command that shows it and makes the sheet.
#pragma once

#include "core/settings/SheetOptions.h"
#include "widgets/FormDialog.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zel::publish {

class ContactSheetDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    ContactSheetDialog(core::SheetOptions& options, QWidget* parent);

protected:
    void stored() override;

private:
    core::SheetOptions& options_;
    bool hasTitle_ = false;
    bool hasTexture_ = false;
    std::string font_;
};

// A TrueType font that holds Chinese, as fontconfig finds it; empty when it finds none.
std::string defaultSheetFont();

// Shows the dialog and, on OK, writes the sheet of `files` into `folder` (empty: the folder of
// the first file).
void createContactSheet(QWidget* owner, core::SheetOptions& options,
    const std::vector<std::filesystem::path>& files, std::filesystem::path folder);

} // namespace zel::publish
