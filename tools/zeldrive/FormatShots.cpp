#include "FormatShots.h"

#include "formats/OptionsDialogs.h"
#include "formats/lists/OptionalModulesDialog.h"
#include "formats/lists/SupportedFormatsDialog.h"

#include <QTabWidget>

namespace zel::drive {

std::unique_ptr<QWidget> optionsShot(core::OptionsDialog which, core::Settings& settings, int page)
{
    auto dialog = formats::makeOptionsDialog(which, settings, nullptr);
    if (auto* tabs = dialog->findChild<QTabWidget*>())
        tabs->setCurrentIndex(page);
    return dialog;
}

std::unique_ptr<QWidget> supportedFormatsShot()
{
    return std::make_unique<formats::SupportedFormatsDialog>(nullptr);
}

std::unique_ptr<QWidget> optionalModulesShot(core::Settings& settings)
{
    return std::make_unique<formats::OptionalModulesDialog>(settings.modules, nullptr);
}

} // namespace zel::drive
