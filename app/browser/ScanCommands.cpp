/*
 * Registers two handlers in the command table, one that lets the user pick a scanner and one that
 * scans a page and passes it on through the clipboard. Both ask for the device list afresh on each
 * call and stop with a message when it is empty. The scan handler is registered only when a viewer
 * callback was given.
 */
#include "browser/ScanCommands.h"

#include "browser/Commands.h"
#include "desktop/Scanner.h"
#include "widgets/ErrorText.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

namespace zel::browser {

namespace {

const QString caption = QStringLiteral("Zelmorand");

bool noScanner(QWidget* owner, const std::vector<desktop::ScanDevice>& devices)
{
    if (!devices.empty())
        return false;
    QMessageBox::critical(owner, caption, QObject::tr("找不到 TWAIN 兼容设备!"));
    return true;
}

} // namespace

void connectScanCommands(CommandTable& commands, QWidget* owner,
    std::function<void(const std::filesystem::path&)> openInViewer)
{
    commands.handle(618, [owner] {
        const auto devices = desktop::scanDevices();
        if (noScanner(owner, devices))
            return;
        QStringList names;
        int current = 0;
        for (const desktop::ScanDevice& device : devices) {
            if (device.name == desktop::chosenScanDevice())
                current = int(names.size());
            names << QString::fromStdString(device.description + "  [" + device.name + "]");
        }
        bool chosen = false;
        const QString choice = QInputDialog::getItem(
            owner, QObject::tr("选择源"), QObject::tr("扫描仪:"), names, current, false, &chosen);
        // The box is not editable, so the choice is one of `names`, which was filled in the order
        // of `devices`; its index fits both. Cancelling leaves the chosen scanner as it was.
        if (chosen)
            desktop::chooseScanDevice(devices[size_t(names.indexOf(choice))].name);
    });
    if (!openInViewer)
        return;
    commands.handle(784, [owner, openInViewer] {
        if (noScanner(owner, desktop::scanDevices()))
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto page = desktop::scanPage();
        // Restored before the result is looked at, so that the error box does not come up under
        // the wait cursor.
        QApplication::restoreOverrideCursor();
        if (!page) {
            QMessageBox::critical(owner, caption, widgets::reasonText(page.error()));
            return;
        }
        // The viewer takes a scanned page as a picture from the clipboard.
        QApplication::clipboard()->setImage(*page);
        openInViewer("CLIPBOARD|扫描仪");
    });
}

} // namespace zel::browser
