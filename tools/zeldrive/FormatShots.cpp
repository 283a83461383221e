/*
 * Builds option dialogs and settings sheets and hands each to the caller, who owns it. Where a
 * page or kind is asked for, it is chosen after construction and before the widget is returned, so
 * the caller gets it already turned to the right place.
 */
#include "FormatShots.h"

#include "options/OptionsDialogs.h"
#include "options/audio/AudioOptionsDialogs.h"
#include "options/lists/OptionalModulesDialog.h"
#include "options/lists/SupportedFormatsDialog.h"
#include "options/preferences/PreferenceSheets.h"
#include "options/reading/ReadingSettingsDialog.h"

#include <QTabWidget>

namespace zel::drive {

std::unique_ptr<QWidget> optionsShot(core::OptionsDialog which, core::Settings& settings, int page)
{
    auto dialog = options::makeOptionsDialog(which, settings, nullptr);
    // findChild searches the whole tree below the dialog; a dialog without tabs gives null, and
    // page is then ignored.
    if (auto* tabs = dialog->findChild<QTabWidget*>())
        tabs->setCurrentIndex(page);
    return dialog;
}

std::unique_ptr<QWidget> supportedFormatsShot()
{
    return std::make_unique<options::SupportedFormatsDialog>(nullptr);
}

std::unique_ptr<QWidget> preferencesShot(PreferenceShot sheet, core::Settings& settings, int page)
{
    std::unique_ptr<QWidget> dialog;
    // Whatever is neither Main nor Viewer gets the audio sheet, so a new PreferenceShot value
    // needs its own branch here.
    if (sheet == PreferenceShot::Main)
        dialog = std::make_unique<options::MainSettingsSheet>(settings, nullptr);
    else if (sheet == PreferenceShot::Viewer)
        dialog = std::make_unique<options::ViewerSettingsSheet>(settings, nullptr);
    else
        dialog = std::make_unique<options::AudioSettingsSheet>(settings, nullptr);
    if (auto* tabs = dialog->findChild<QTabWidget*>())
        tabs->setCurrentIndex(page);
    return dialog;
}

std::unique_ptr<QWidget> encoderShot(core::Settings& settings, bool lame)
{
    if (lame)
        return std::make_unique<options::LameOptionsDialog>(settings.lame, nullptr);
    return std::make_unique<options::BladeOptionsDialog>(settings.blade, nullptr);
}

std::unique_ptr<QWidget> readingSettingsShot(core::Settings& settings, int kind)
{
    auto dialog = std::make_unique<options::ReadingSettingsDialog>(settings, nullptr);
    dialog->showKind(kind);
    return dialog;
}

std::unique_ptr<QWidget> optionalModulesShot(core::Settings& settings)
{
    return std::make_unique<options::OptionalModulesDialog>(settings.modules, nullptr);
}

} // namespace zel::drive
