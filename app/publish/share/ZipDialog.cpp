/*
 * Asks for an archive's name, folder and options, then packs the given files behind a progress
 * window. The form is given references to the caller's options and name, and runZipDialog builds
 * the ZipRequest from them after OK. Problems are reported in two ways: a failed run as an error,
 * skipped or undeleted files as a warning. Full success shows no message.
 */
#include "publish/share/ZipDialog.h"
#include "widgets/ErrorText.h"

#include "core/PathText.h"
#include "publish/share/ZipArchive.h"
#include "widgets/Help.h"

#include <QMessageBox>

namespace zel::publish {

ZipDialog::ZipDialog(core::ZipOptions& options, std::string& name, QWidget* parent)
    : FormDialog(QStringLiteral("ZIP"), parent)
{
    form()
        .text(QStringLiteral("压缩文件名称:"), name, 255)
        .required(QStringLiteral("请输入压缩文件的名称。"));
    form()
        .path(QStringLiteral("目标文件夹:"), options.zip_target, widgets::Form::PathKind::Folder)
        .browseTitle(QStringLiteral("请选择目标文件夹:"))
        .required(QStringLiteral("请选择目标文件夹。"));
    form().check(QStringLiteral("设置为最大压缩率"), options.compressMax);
    form().check(QStringLiteral("压缩后删除源文件"), options.delete_after);
    widgets::addHelpButton(*this, widgets::help::publishing);
}

void runZipDialog(
    QWidget* owner, core::ZipOptions& options, const std::vector<std::filesystem::path>& files)
{
    const QString caption = QStringLiteral("Zelmorand");
    std::string name;
    ZipDialog dialog(options, name, owner);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ZipRequest request;
    // The extension is added here, so "photos" in "/tmp/out" becomes "/tmp/out/photos.zip".
    request.archive = std::filesystem::path(options.zip_target) / (name + ".zip");
    request.files = files;
    request.maximum = options.compressMax != 0;
    request.deleteAfter = options.delete_after != 0;
    Result<ZipOutcome> made = fail("");
    const Status run
        = runLongWork(owner, QStringLiteral("正在压缩..."), [&](WorkProgress& progress) {
              made = zipFiles(request, progress);
              return made ? ok() : Status(fail(made.error()));
          });
    // A stop by the user also arrives here, since zipFiles returns it as a failure. Past this
    // point made holds an outcome and may be dereferenced.
    if (!run) {
        QMessageBox::critical(owner, caption,
            widgets::failureText(
                QStringLiteral("无法创建压缩文件, 没有删除任何文件。"), run.error()));
        return;
    }
    // Stays empty when every file was packed and each requested deletion worked, and then no box
    // appears.
    QString report;
    for (const auto& file : made->skipped)
        report += QStringLiteral("\n未压缩: ") + core::shownPath(file);
    for (const auto& file : made->notDeleted)
        report += QStringLiteral("\n无法删除: ") + core::shownPath(file);
    if (!report.isEmpty())
        QMessageBox::warning(
            owner, caption, QString::fromStdString(request.archive.string()) + report);
}

} // namespace zel::publish
