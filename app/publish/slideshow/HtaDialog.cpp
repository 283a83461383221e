/*
 * Asks for the settings of an HTA album and writes it while the dialog is still open. accept()
 * validates and stores the form, runs writeHtaPage as long work and closes the dialog only on
 * success, so after a failure or a stop the user can change the settings and try again.
 */
#include "publish/slideshow/HtaDialog.h"
#include "widgets/ErrorText.h"

#include "publish/share/LongWork.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

namespace zel::publish {

HtaDialog::HtaDialog(
    HtaOptions& options, std::vector<std::filesystem::path> pictures, QWidget* parent)
    : FormDialog(QStringLiteral("Zelmorand"), parent)
    , options_(options)
    , pictures_(std::move(pictures))
{
    auto& form = this->form();
    form.group(QStringLiteral("相册"));
    form.path(QStringLiteral("文件夹:"), options.folder, widgets::Form::PathKind::Folder)
        .browseTitle(QStringLiteral("网页相册文件夹:"))
        .required(QStringLiteral("请输入目标文件夹的名称。"));
    auto& name = form.text(QStringLiteral("名称:"), options.name, 200);
    // An empty string means the name is valid. The text is trimmed for the first test, so a name
    // of blanks is refused; a slash is refused because the name becomes part of a file name.
    name.rule([editor = qobject_cast<QLineEdit*>(name.editor())] {
        if (editor == nullptr || editor->text().trimmed().isEmpty())
            return QStringLiteral("请输入网页相册的名称。");
        return editor->text().contains(QLatin1Char('/')) ? QStringLiteral("名称不能包含 “/”。")
                                                         : QString();
    });
    form.group(QStringLiteral("页面"));
    form.check(QStringLiteral("最大化按钮"), options.maximizeButton);
    form.check(QStringLiteral("最小化按钮"), options.minimizeButton);
    auto& border = form.check(QStringLiteral("使用边框"), options.border);
    form.colour(QStringLiteral("边框颜色:"), options.borderColour).enabledBy(border);
    form.spin(QStringLiteral("大小:"), options.width, {200, 10000});
    form.besidePrevious();
    form.spin(QStringLiteral("x"), options.height, {200, 10000});
    form.group(QStringLiteral("杂项"));
    form.check(QStringLiteral("添加右键菜单"), options.contextMenu);
    form.check(QStringLiteral("添加系统菜单"), options.systemMenu);
    form.check(QStringLiteral("创建相册后打开"), options.openAfter);
    form.endGroup();
}

void HtaDialog::accept()
{
    // With a problem in the form the base class takes over, and no album is written.
    if (!form().validate().isEmpty()) {
        FormDialog::accept();
        return;
    }
    // Must come before the work, which reads the settings from options_.
    form().store();
    Result<HtaOutcome> written = fail("");
    (void)runLongWork(this, QStringLiteral("正在创建 HTA 相册..."), [&](WorkProgress& progress) {
        // The work itself reports ok; the real result, with its error or left-out pictures,
        // travels through `written`. Returning false from the callback makes writeHtaPage end with
        // the message "stopped".
        written = writeHtaPage(options_, pictures_, [&](int done, int count) {
            progress.step(done, count, {});
            return !progress.stopped();
        });
        return ok();
    });
    // Matches the exact text writeHtaPage fails with, so a stop by the user brings up no error
    // box.
    if (!written && written.message() == "stopped")
        return;
    if (!written) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(QStringLiteral("无法创建幻灯片页面。"), written.error()));
        return;
    }
    if (!written->leftOut.empty()) {
        QString lines;
        // Line breaks within a reason become spaces, which keeps one line for each picture.
        for (const auto& [picture, reason] : written->leftOut)
            lines += QString::fromStdString(picture.filename().string()) + QStringLiteral(": ")
                + widgets::reasonText(reason).replace(QLatin1Char('\n'), QLatin1Char(' '))
                + QLatin1Char('\n');
        QMessageBox::information(this, QStringLiteral("Zelmorand"),
            QStringLiteral("以下图像未能放入相册:\n%1").arg(lines));
    }
    // Opens the .html page, not the .hta one.
    if (options_.openAfter != 0)
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(QString::fromStdString(written->page.string())));
    QDialog::accept();
}

void openHtaDialog(const std::vector<std::filesystem::path>& pictures, QWidget* parent)
{
    // Static, so the next opening in the same run starts with the values stored last.
    static HtaOptions options;
    HtaDialog dialog(options, pictures, parent);
    dialog.exec();
}

} // namespace zel::publish
