#include "FormatShots.h"

#include "formats/OptionsDialogs.h"
#include "formats/audio/AudioOptionsDialogs.h"
#include "formats/lists/OptionalModulesDialog.h"
#include "formats/lists/SupportedFormatsDialog.h"
#include "formats/preferences/PreferenceSheets.h"
#include "formats/reading/ReadingSettingsDialog.h"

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

std::unique_ptr<QWidget> preferencesShot(PreferenceShot sheet, core::Settings& settings, int page)
{
    std::unique_ptr<QWidget> dialog;
    if (sheet == PreferenceShot::Main)
        dialog = std::make_unique<formats::MainSettingsSheet>(settings, nullptr);
    else if (sheet == PreferenceShot::Viewer)
        dialog = std::make_unique<formats::ViewerSettingsSheet>(settings, nullptr);
    else
        dialog = std::make_unique<formats::AudioSettingsSheet>(settings, nullptr);
    if (auto* tabs = dialog->findChild<QTabWidget*>())
        tabs->setCurrentIndex(page);
    return dialog;
}

std::unique_ptr<QWidget> encoderShot(core::Settings& settings, bool lame)
{
    if (lame)
        return std::make_unique<formats::LameOptionsDialog>(settings.lame, nullptr);
    return std::make_unique<formats::BladeOptionsDialog>(settings.blade, nullptr);
}

std::unique_ptr<QWidget> readingSettingsShot(core::Settings& settings, int kind)
{
    auto dialog = std::make_unique<formats::ReadingSettingsDialog>(settings, nullptr);
    dialog->showKind(kind);
    return dialog;
}

std::unique_ptr<QWidget> optionalModulesShot(core::Settings& settings)
{
    return std::make_unique<formats::OptionalModulesDialog>(settings.modules, nullptr);
}

} // namespace zel::drive
