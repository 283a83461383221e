// The one door to the output options: the main window's options button, the viewer's save-as
// dialog and the batch conversion open the dialog that a target row names.
#pragma once

#include "core/formats/TargetTables.h"
#include "core/settings/Settings.h"

#include <QDialog>

#include <memory>

class QWidget;

namespace zel::options {

// The dialog of `which`, editing `settings`; null for OptionsDialog::None.
std::unique_ptr<QDialog> makeOptionsDialog(
    core::OptionsDialog which, core::Settings& settings, QWidget* owner);

// Runs that dialog modally. True after OK; false after Cancel or when the row has no dialog.
bool openOptionsDialog(core::OptionsDialog which, core::Settings& settings, QWidget* owner);

// Every dialog that a target row can name, for those that walk them all.
std::span<const core::OptionsDialog> allOptionsDialogs();

} // namespace zel::options
