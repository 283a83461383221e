#include "FormatShots.h"

#include "formats/OptionsDialogs.h"

#include <QTabWidget>

namespace zel::drive {

std::unique_ptr<QWidget> optionsShot(core::OptionsDialog which, core::Settings& settings, int page)
{
    auto dialog = formats::makeOptionsDialog(which, settings, nullptr);
    if (auto* tabs = dialog->findChild<QTabWidget*>())
        tabs->setCurrentIndex(page);
    return dialog;
}

} // namespace zel::drive
