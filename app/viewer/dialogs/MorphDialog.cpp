/*
 * Writes a GIF that changes the given picture into another one read from a file. The constructor
 * lays out the fields, and accept() does the rest in order: it checks the fields, asks before
 * replacing a file, then loads, morphs and writes in one chain that the first error ends.
 * Accepting closes the dialog only after the file is written; otherwise the fields stay as typed
 * for another try. The work runs on the calling thread under a wait cursor.
 */
#include "viewer/dialogs/MorphDialog.h"
#include "widgets/ErrorText.h"

#include "base/SafeFile.h"
#include "magick/Operations.h"
#include "viewer/Picture.h"
#include "widgets/Help.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zel::viewer {

MorphDialog::MorphDialog(const QImage& picture, const QString& folder, QWidget* parent)
    : QDialog(parent)
    , picture_(picture)
    , folder_(new QLineEdit(folder, this))
    , name_(new QLineEdit(this))
    , target_(new QLineEdit(this))
    , between_(new QSpinBox(this))
{
    setWindowTitle(tr("渐变"));
    auto* layout = new QVBoxLayout(this);
    auto* output = new QGroupBox(tr("渐变图像"), this);
    auto* outputForm = new QFormLayout(output);
    auto* folderRow = new QHBoxLayout;
    auto* browse = new QPushButton(tr("浏览(&B)..."), this);
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse);
    outputForm->addRow(tr("文件夹:"), folderRow);
    outputForm->addRow(tr("文件名:"), name_);
    layout->addWidget(output);
    auto* target = new QGroupBox(tr("输出图像"), this);
    auto* targetRow = new QHBoxLayout(target);
    auto* choose = new QPushButton(tr("选择..."), this);
    targetRow->addWidget(target_, 1);
    targetRow->addWidget(choose);
    layout->addWidget(target);
    auto* count = new QFormLayout;
    between_->setRange(1, 500);
    between_->setValue(5);
    count->addRow(tr("过渡图像数:"), between_);
    layout->addLayout(count);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    widgets::addHelpButton(*buttons, *this, widgets::help::viewer);
    connect(buttons, &QDialogButtonBox::accepted, this, &MorphDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen
            = QFileDialog::getExistingDirectory(this, tr("目标文件夹:"), folder_->text());
        // The chooser returns an empty string when it is cancelled; the typed folder then stays.
        if (!chosen.isEmpty())
            folder_->setText(chosen);
    });
    connect(choose, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getOpenFileName(this, tr("选择目标图像"), QString(),
            tr("位图 (*.bmp);;GIF (*.gif);;JPEG (*.jpg *.jpeg);;PNG (*.png)"));
        if (!chosen.isEmpty())
            target_->setText(chosen);
    });
    resize(480, sizeHint().height());
}

void MorphDialog::accept()
{
    // Checked from top to bottom: the first blank field gets its message and the focus, and the
    // later ones wait for the next try. Spaces alone count as blank.
    const std::pair<QLineEdit*, QString> required[] = {
        {folder_, tr("请输入目标文件夹的名称。")},
        {name_, tr("请输入文件名。")},
        {target_, tr("请输入目标文件名")},
    };
    for (const auto& [field, message] : required)
        if (field->text().trimmed().isEmpty()) {
            QMessageBox::critical(this, QStringLiteral("Zelmorand"), message);
            field->setFocus();
            return;
        }
    // The ending is added here, so a typed "fade" becomes "fade.gif" in the folder.
    const std::filesystem::path output = std::filesystem::path(folder_->text().toStdString())
        / (name_->text().trimmed().toStdString() + ".gif");
    const QString shown = QString::fromStdString(output.string());
    // The question comes up only when the file exists, and an answer other than Yes goes back to
    // the dialog before any work is done.
    if (std::filesystem::exists(output)
        && QMessageBox::question(
               this, QStringLiteral("Zelmorand"), tr("%1 已存在。\n要替换它吗?").arg(shown))
            != QMessageBox::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The returns inside leave only the lambda, so an error returned at any step still reaches the
    // line that restores the cursor. If the first picture cannot be converted, the lambda is
    // skipped and that error lands in `written`.
    const Status written = toMagick(picture_).and_then([&](magick::Image first) -> Status {
        auto last = loadPicture(target_->text().trimmed().toStdString());
        if (!last)
            return fail(last.error());
        auto end = toMagick(last->picture);
        if (!end)
            return fail(end.error());
        auto frames = magick::morphed(first, *end, between_->value());
        if (!frames)
            return fail(frames.error());
        magick::WriteOptions options;
        options.coder = "GIF";
        return frames->writeFile(output, options);
    });
    // Comes before the message below, which would otherwise be shown under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!written) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(tr("无法保存 %1。").arg(shown), written.error()));
        return;
    }
    QDialog::accept();
}

} // namespace zel::viewer
