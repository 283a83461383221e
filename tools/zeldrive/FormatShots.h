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
std::unique_ptr<QWidget> optionalModulesShot(core::Settings& settings);

} // namespace zel::drive
