/*
 * Adds a help button to a button box found among the dialog's children; the box must exist before
 * the call, or nothing happens.
 */
#include "formats/HelpButton.h"

#include "widgets/Help.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QObject>
#include <QPushButton>

namespace zel::formats {

void addHelpButton(QDialog& dialog, const QString& topic)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    if (buttons == nullptr)
        return;
    QPushButton* help = buttons->addButton(QObject::tr("帮助"), QDialogButtonBox::HelpRole);
    help->setEnabled(!topic.isEmpty());
    // The topic is copied into the handler, and the connection ends with the dialog.
    QObject::connect(help, &QPushButton::clicked, &dialog,
        [&dialog, topic] { widgets::showHelp(&dialog, topic); });
}

} // namespace zel::formats
