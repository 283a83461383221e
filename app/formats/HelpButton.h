// The Help button of the option dialogs and sheets: it opens the help page of its topic, or
// stands disabled where the dialog has no page to show.
#pragma once

#include <QString>

class QDialog;

namespace zel::formats {

// Adds "帮助" to the dialog's buttons; an empty topic adds it disabled.
void addHelpButton(QDialog& dialog, const QString& topic);

} // namespace zel::formats
