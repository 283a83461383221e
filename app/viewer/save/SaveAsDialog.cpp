/*
 * Shows the save-as form and performs the save itself when OK is pressed. The format list is
 * filled from `saveFormats` in table order, so the current row is the index that the options
 * button and `accept` use to find the format again. Settings and metadata are handed in before the
 * dialog runs. `accept` checks the fields, asks before replacing, writes, and closes only after
 * success, when the path and coder can be read back.
 */
#include "viewer/save/SaveAsDialog.h"
#include "widgets/ErrorText.h"

#include "viewer/save/Save.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>

namespace zel::viewer {

// Shared by all dialogs of the process, and -1 until a save succeeds.
int SaveAsDialog::lastRow = -1;

// The picture is held by reference, so the caller's image has to outlive the dialog.
SaveAsDialog::SaveAsDialog(
    const QImage& picture, const QString& name, const QString& folder, QWidget* parent)
    : QDialog(parent)
    , picture_(picture)
    , name_(new QLineEdit(name, this))
    , folder_(new QLineEdit(folder, this))
    , format_(new QComboBox(this))
    , remember_(new QCheckBox(tr("记住目标文件夹"), this))
    , options_(new QPushButton(QStringLiteral("..."), this))
{
    setWindowTitle(tr("另存为..."));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(tr("已保存文件名:"), name_);
    auto* folderRow = new QHBoxLayout;
    auto* browse = new QPushButton(this);
    browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    browse->setToolTip(tr("目标文件夹:"));
    folderRow->addWidget(folder_);
    folderRow->addWidget(browse);
    form->addRow(tr("目标文件夹:"), folderRow);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(format_, 1);
    formatRow->addWidget(options_);
    form->addRow(tr("格式:"), formatRow);
    layout->addLayout(form);
    auto* group = new QGroupBox(tr("选项"), this);
    (new QVBoxLayout(group))->addWidget(remember_);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &SaveAsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SaveAsDialog::reject);
    layout->addWidget(buttons);

    // An item model is used because its rows can be disabled one by one. The combo box is its
    // parent and deletes it.
    auto* model = new QStandardItemModel(format_);
    int firstWritable = -1;
    // Unwritable formats get a row too: leaving them out would shift the rows after them away from
    // their index in the table.
    for (const SaveFormat& format : saveFormats()) {
        auto* item = new QStandardItem(QString::fromUtf8(format.text));
        // A format that this build cannot write is listed but cannot be chosen.
        const bool writable = canWrite(format);
        // The row count is read before the item is appended, so it is the row that this item is
        // about to take.
        if (!writable)
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        else if (firstWritable < 0)
            firstWritable = model->rowCount();
        model->appendRow(item);
    }
    format_->setModel(model);
    // With no earlier save and nothing writable the index is -1, which selects nothing; the users
    // of the row check for that.
    format_->setCurrentIndex(lastRow >= 0 ? lastRow : firstWritable);
    connect(format_, &QComboBox::currentIndexChanged, this, &SaveAsDialog::updateOptionsButton);
    connect(options_, &QPushButton::clicked, this, [this] {
        const int row = format_->currentIndex();
        const core::TargetRow* target
            = row < 0 ? nullptr : conversionRowOf(saveFormats()[size_t(row)]);
        if (target && openOptions_)
            openOptions_(target->dialog, this);
    });
    // The change signal was connected after the first row was set, so the button's state has to be
    // worked out once by hand.
    updateOptionsButton();
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen
            = QFileDialog::getExistingDirectory(this, tr("目标文件夹:"), folder_->text());
        // A cancelled folder dialog returns an empty string, and the folder already typed stays.
        if (!chosen.isEmpty())
            folder_->setText(chosen);
    });
    resize(520, sizeHint().height());
}

void SaveAsDialog::useSettings(const core::Settings& settings, OpenOptions open)
{
    // Only the address is kept. The settings must outlive the dialog, and the write uses whatever
    // they hold when OK is pressed.
    settings_ = &settings;
    openOptions_ = std::move(open);
    updateOptionsButton();
}

void SaveAsDialog::updateOptionsButton()
{
    const int row = format_->currentIndex();
    const SaveFormat* format = row < 0 ? nullptr : &saveFormats()[size_t(row)];
    const core::TargetRow* target = format && format->options ? conversionRowOf(*format) : nullptr;
    // The button needs a callback to open the options, a format that uses them, and a conversion
    // row that names an options dialog.
    options_->setEnabled(openOptions_ && target && target->dialog != core::OptionsDialog::None);
}

bool SaveAsDialog::rememberFolder() const
{
    return remember_->isChecked();
}

QString SaveAsDialog::folder() const
{
    return folder_->text();
}

void SaveAsDialog::accept()
{
    const QString name = name_->text().trimmed();
    // A slash would turn part of the name into a folder: "trip/beach" would be written below the
    // folder shown in the form.
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"), tr("请命名图像。"));
        name_->setFocus();
        return;
    }
    const QString folder = folder_->text().trimmed();
    if (folder.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"), tr("请选择目标文件夹。"));
        folder_->setFocus();
        return;
    }
    const int row = format_->currentIndex();
    if (row < 0)
        return;
    // The extension is always appended, so "photo" saved as PNG becomes "photo.png" and
    // "photo.jpg" becomes "photo.jpg.png". The question about replacing has to follow, since only
    // now is the real target known.
    const SaveFormat& format = saveFormats()[size_t(row)];
    const std::filesystem::path target = std::filesystem::path(folder.toStdString())
        / (name.toStdString() + "." + format.extension);
    if (std::filesystem::exists(target)
        && QMessageBox::question(this, QStringLiteral("Zelmorand"),
               tr("%1 已存在。\n要替换它吗?").arg(QString::fromStdString(target.string())))
            != QMessageBox::Yes)
        return;
    // Stands in when `useSettings` was not called, so a format with options is then written with
    // their default values.
    const core::Settings defaults;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status written
        = writeSaveFormat(picture_, format, settings_ ? *settings_ : defaults, target, metadata_);
    // Restored before the result is looked at, so the error message does not appear under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!written) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(
                tr("无法保存 %1。").arg(QString::fromStdString(target.string())), written.error()));
        return;
    }
    // Reached only after a successful write, so a failed try does not change the row offered next
    // time. The coder is the table's, and it is empty for a format that only the conversion
    // writes.
    lastRow = row;
    written_ = target;
    coder_ = format.coder;
    QDialog::accept();
}

} // namespace zel::viewer
