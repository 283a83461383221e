/*
 * Builds the browser's small dialogs in code and does their work in their own handlers. The search
 * and the folder notice serve long walks that run in the window's own thread: at each step the
 * walk calls back, pending events are handled, and a flag set by a button or key goes back as
 * false to end the walk. Reading and writing descriptions, searching and making folders are left
 * to other functions, and the failures of writing and of making a folder are shown in a message
 * box. Widgets made without a parent come to belong to the dialog through its layout.
 */
#include "browser/BrowserDialogs.h"

#include "browser/Descriptions.h"
#include "browser/FileOperations.h"
#include "resources/Icons.h"
#include "widgets/ErrorText.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zel::browser {

namespace {

const QString caption = QStringLiteral("Zelmorand");

// The path's bytes are taken as UTF-8. SearchDialog turns such text back into paths with
// toStdString, so both directions have to use the same encoding.
QString toQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

// The description is read once, here. The file is written only through store(), so cancelling
// leaves it as it was.
DescriptionDialog::DescriptionDialog(std::filesystem::path file, QWidget* parent)
    : QDialog(parent)
    , file_(std::move(file))
{
    setWindowTitle(QString::fromStdString(file_.filename().string()));
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(new QLabel(QStringLiteral("描述:")));
    text_ = new QPlainTextEdit(readFileDescription(file_));
    text_->setMinimumSize(420, 120);
    rows->addWidget(text_);
    auto* buttons = new QDialogButtonBox;
    // A button with the reset role makes the box emit neither accepted nor rejected. It therefore
    // needs a connection of its own, and the dialog stays open after the click.
    auto* disable = buttons->addButton(QStringLiteral("禁用"), QDialogButtonBox::ResetRole);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    rows->addWidget(buttons);
    connect(disable, &QPushButton::clicked, this, [this] { store(QString()); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        store(text_->toPlainText());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Shows a failure itself and returns nothing, so its callers go on alike after success and
// failure.
void DescriptionDialog::store(const QString& text)
{
    if (auto written = writeFileDescription(file_, text); !written)
        QMessageBox::critical(this, caption, widgets::reasonText(written.error()));
}

// Only lays out the controls and connects them. No search starts until the button is pressed or
// search() is called, and `select` is kept for offerResults().
SearchDialog::SearchDialog(const std::filesystem::path& folder,
    std::function<bool(const std::filesystem::path&)> select, QWidget* parent)
    : QDialog(parent)
    , select_(std::move(select))
{
    setWindowTitle(QStringLiteral(" 查找"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("查找内容:")), 0, 0, 1, 2);
    text_ = new QLineEdit;
    auto* start = new QPushButton(QStringLiteral("搜索"));
    grid->addWidget(text_, 1, 0);
    grid->addWidget(start, 1, 1);
    caseSensitive_ = new QCheckBox(QStringLiteral("区分大小写"));
    grid->addWidget(caseSensitive_, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("查找范围:")), 3, 0, 1, 2);
    auto* fields = new QHBoxLayout;
    descriptions_ = new QCheckBox(QStringLiteral("描述"));
    contents_ = new QCheckBox(QStringLiteral("元数据"));
    // One kind of search is chosen from the start, so the check in search() passes without a
    // further click.
    contents_->setChecked(true);
    fields->addWidget(descriptions_);
    fields->addWidget(contents_);
    fields->addStretch();
    grid->addLayout(fields, 4, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("文件夹:")), 5, 0, 1, 2);
    folder_ = new QLineEdit(toQString(folder));
    auto* browse = new QPushButton(QStringLiteral("..."));
    grid->addWidget(folder_, 6, 0);
    grid->addWidget(browse, 6, 1);
    recursive_ = new QCheckBox(QStringLiteral("递归搜索"));
    grid->addWidget(recursive_, 7, 0, 1, 2);
    found_ = new QListWidget;
    // Each added item goes to its sorted place, so results() gives the paths in the order of their
    // text and not in the order of the walk.
    found_->setSortingEnabled(true);
    found_->setMinimumSize(460, 180);
    grid->addWidget(found_, 8, 0, 1, 2);
    auto* currentRow = new QHBoxLayout;
    currentRow->addWidget(new QLabel(QStringLiteral("当前:")));
    current_ = new QLabel;
    currentRow->addWidget(current_, 1);
    grid->addLayout(currentRow, 9, 0, 1, 2);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    auto* print = buttons->addButton(QStringLiteral("打印列表"), QDialogButtonBox::ActionRole);
    print->setEnabled(false);
    auto* choose = buttons->addButton(QStringLiteral("选择"), QDialogButtonBox::ActionRole);
    auto* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::AcceptRole);
    grid->addWidget(buttons, 10, 0, 1, 2);

    connect(start, &QPushButton::clicked, this, [this] { search(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(
            this, QStringLiteral("选择文件夹:"), folder_->text());
        // An empty string means that the folder dialog was cancelled; the folder typed before then
        // stays.
        if (!chosen.isEmpty())
            folder_->setText(chosen);
    });
    connect(choose, &QPushButton::clicked, this, [this] { offerResults(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // This button has two meanings. During a search it only raises stop_, which the walk sees at
    // its next callback, and the dialog stays open; at other times it closes the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        if (searching_)
            stop_ = true;
        else
            reject();
    });
}

// Blocks until the walk has ended. The input is checked before anything is cleared, so a refused
// search leaves the earlier results in the list.
void SearchDialog::search()
{
    if (text_->text().isEmpty()) {
        QMessageBox::warning(this, caption, QStringLiteral("请输入要搜索的文本。"));
        return;
    }
    if (folder_->text().isEmpty()) {
        QMessageBox::warning(this, caption, QStringLiteral("请选择一个文件夹。"));
        return;
    }
    if (!descriptions_->isChecked() && !contents_->isChecked()) {
        QMessageBox::warning(
            this, caption, QStringLiteral("请至少选择一种搜索模块 (元数据或描述)"));
        return;
    }
    found_->clear();
    SearchOptions options;
    // Longer input is cut without a message: of 300 characters the first 259 are searched for.
    options.text = text_->text().left(259);
    options.descriptions = descriptions_->isChecked();
    options.contents = contents_->isChecked();
    options.recursive = recursive_->isChecked();
    options.caseSensitive = caseSensitive_->isChecked();
    // Both flags are set before the walk: searching_ gives the cancel button its second meaning,
    // and stop_ may still be true from a search that was stopped.
    searching_ = true;
    stop_ = false;
    const auto results = searchFolder(std::filesystem::path(folder_->text().toStdString()), options,
        [this](const std::filesystem::path& file) {
            current_->setText(toQString(file));
            // Lets the label repaint and the click on the cancel button arrive. Without it stop_
            // could not change while the walk holds the thread.
            QApplication::processEvents();
            return !stop_;
        });
    searching_ = false;
    // Whatever paths came back are listed, after a stopped walk as after a complete one.
    for (const auto& path : results)
        found_->addItem(toQString(path));
    current_->clear();
}

// The list's text is the only record of what was found, so an item must hold the bare path; any
// decoration of the text would end up in the paths.
std::vector<std::filesystem::path> SearchDialog::results() const
{
    std::vector<std::filesystem::path> paths;
    for (int row = 0; row < found_->count(); ++row)
        paths.emplace_back(found_->item(row)->text().toStdString());
    return paths;
}

void SearchDialog::offerResults()
{
    // With nothing to offer the dialog stays open for another search.
    if (found_->count() == 0)
        return;
    // Goes from the top row down. The first refusal ends the offering, what was accepted before it
    // stands, and the dialog closes in both cases.
    for (const auto& path : results())
        if (!select_(path))
            break;
    accept();
}

// The path stays empty unless a folder was made, so an empty result means that the user gave up.
std::filesystem::path askNewFolder(const std::filesystem::path& parent, QWidget* owner)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral(" Zelmorand"));
    auto* rows = new QVBoxLayout(&dialog);
    rows->addWidget(new QLabel(QStringLiteral("当前文件夹:")));
    rows->addWidget(new QLabel(toQString(parent)));
    rows->addWidget(new QLabel(QStringLiteral("新文件夹名称:")));
    auto* name = new QLineEdit;
    rows->addWidget(name);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    rows->addWidget(buttons);
    std::filesystem::path made;
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Capturing the locals by reference is sound because exec() below returns before they go out
    // of scope. A blank name or a failed attempt leaves the dialog open for another try.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (name->text().trimmed().isEmpty()) {
            name->setFocus();
            return;
        }
        // Spaces around the name are dropped, so " new " makes the folder "new".
        auto folder = makeFolder(parent, name->text().trimmed().toStdString());
        if (!folder) {
            QMessageBox::critical(&dialog, caption, widgets::reasonText(folder.error()));
            return;
        }
        made = *folder;
        dialog.accept();
    });
    dialog.exec();
    return made;
}

IconLegendDialog::IconLegendDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" Zelmorand"));
    auto* rows = new QVBoxLayout(this);
    auto* heading
        = new QLabel(QStringLiteral("下列图标可能会在缩略图查看方式启用时显示在主窗口的右窗格中:"));
    heading->setWordWrap(true);
    rows->addWidget(heading);
    // The icons are those of the tiles themselves.
    const std::pair<const char*, const char*> legend[] = {
        {"pdf", "Adobe 文件 (AI、PS、PDF、EPS、EPT……)。"},
        {"file-unreadable", "无法读取的文件，不一定能够被转换。"},
        {"file", "可以转换，但未被设置为显示缩略图的文件格式。"},
        {"font", "字体文件 (TrueType 等)。"},
    };
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& [icon, text] : legend) {
        auto* picture = new QLabel;
        picture->setPixmap(resources::pixmap(icon, 32, devicePixelRatioF()));
        grid->addWidget(picture, row, 0);
        grid->addWidget(new QLabel(QString::fromUtf8(text)), row, 1);
        ++row;
    }
    // The icon column keeps its own width, and any spare width goes to the texts.
    grid->setColumnStretch(1, 1);
    rows->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    // Replaces the text that Qt would choose for a standard button, so it agrees with the fixed
    // language of the other labels.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    rows->addWidget(buttons);
}

ShownFormatsDialog::ShownFormatsDialog(const core::ThumbnailSwitches& switches, QWidget* parent)
    : QDialog(parent)
    , formats_(new QListWidget)
{
    setWindowTitle(caption);
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(new QLabel(QStringLiteral("当前设置为显示的文件:")));
    const auto catalogue = core::formatCatalogue();
    // The switches run parallel to the catalogue: switch 3 belongs to format 3. There must be at
    // least as many switches as formats, in the same order.
    for (size_t row = 0; row < catalogue.size(); ++row)
        if (switches[row]) {
            const std::string_view description = catalogue[row].description;
            // A string_view need not end in a zero byte, so its length is passed along.
            formats_->addItem(QString::fromUtf8(description.data(), qsizetype(description.size())));
        }
    formats_->sortItems();
    formats_->setMinimumSize(360, 300);
    rows->addWidget(formats_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    rows->addWidget(buttons);
}

// Only builds the notice; showing it is left to the caller.
FolderNotice::FolderNotice(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    // It holds the input of the other windows while the walk runs, as the walk holds the window.
    setModal(true);
    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel(QStringLiteral("文件夹:")));
    folder_ = new QLabel;
    folder_->setMinimumWidth(360);
    row->addWidget(folder_, 1);
}

// Meant to be called for each folder of a walk. Nothing sets stopped_ back, so a notice that was
// stopped keeps answering false and a new walk needs a new one.
bool FolderNotice::reading(const QString& folder)
{
    folder_->setText(folder);
    QCoreApplication::processEvents();
    return !stopped_;
}

void FolderNotice::keyPressEvent(QKeyEvent* event)
{
    // Escape is kept from QDialog, which would close the notice at once; here it only sets the
    // flag that reading() returns. Other keys are handled as usual.
    if (event->key() == Qt::Key_Escape)
        stopped_ = true;
    else
        QDialog::keyPressEvent(event);
}

} // namespace zel::browser
