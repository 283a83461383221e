// Context help: short pages of our own, shown in a window of their own. A topic names a page;
// an unknown topic shows the contents page.
#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace zel::widgets {

// Topics that windows and dialogs name.
namespace help {
inline const QString contents = QStringLiteral("index");
inline const QString mainWindow = QStringLiteral("main-window");
inline const QString conversion = QStringLiteral("conversion");
inline const QString viewer = QStringLiteral("viewer");
inline const QString effects = QStringLiteral("effects");
inline const QString options = QStringLiteral("options");
inline const QString publishing = QStringLiteral("publishing");
} // namespace help

void showHelp(QWidget* parent, const QString& topic);

// Adds "帮助" to the dialog's buttons, opening the page of `topic`; an empty topic adds it
// disabled, where the dialog has no page to show.
void addHelpButton(QDialog& dialog, const QString& topic);

// The same for a button box that is not yet the dialog's: the button opens the page over
// `owner` and is given back, for dialogs that show it only on some pages.
QPushButton* addHelpButton(QDialogButtonBox& buttons, QWidget& owner, const QString& topic);

} // namespace zel::widgets
