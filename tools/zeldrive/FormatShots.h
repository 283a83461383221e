// The output-option dialogs and sheets for `zeldrive windows`; a sheet is shown on one page.
#pragma once

#include "core/formats/TargetTables.h"
#include "core/settings/Settings.h"

#include <QWidget>

#include <memory>

namespace zel::drive {

std::unique_ptr<QWidget> optionsShot(
    core::OptionsDialog which, core::Settings& settings, int page = 0);

std::unique_ptr<QWidget> supportedFormatsShot();
std::unique_ptr<QWidget> encoderShot(core::Settings& settings, bool lame);
enum class PreferenceShot
{
    Main,
    Viewer,
    Audio
};
std::unique_ptr<QWidget> preferencesShot(PreferenceShot sheet, core::Settings& settings, int page);
std::unique_ptr<QWidget> readingSettingsShot(core::Settings& settings, int kind);
std::unique_ptr<QWidget> optionalModulesShot(core::Settings& settings);

} // namespace zel::drive
