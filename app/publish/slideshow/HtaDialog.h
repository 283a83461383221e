// The HTA slide page dialog: the folder and name of the page, its window's buttons, menus, size
// and border. On OK the page and its pictures are written.
#pragma once

#include "publish/slideshow/HtaPage.h"
#include "widgets/FormDialog.h"

#include <filesystem>
#include <vector>

namespace zel::publish {

class HtaDialog : public widgets::FormDialog
{
    Q_OBJECT

public:
    HtaDialog(HtaOptions& options, std::vector<std::filesystem::path> pictures, QWidget* parent);

    void accept() override;

private:
    HtaOptions& options_;
    std::vector<std::filesystem::path> pictures_;
};

// Shows the dialog over the selection's pictures (in the list's order).
void openHtaDialog(const std::vector<std::filesystem::path>& pictures, QWidget* parent);

} // namespace zel::publish
