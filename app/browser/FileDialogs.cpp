/*
 * Carries out copying, moving and renaming of chosen files from three dialogs, and leaves the file
 * work itself to transferFiles, renameTo and renameWithin. The copy and rename dialogs check the
 * target folder with targetFolderReady and settle existing targets with decide, whose choice
 * number is stored through a reference to the caller's value. The batch dialog first builds all
 * new names in fresh_, shows them, and touches the files only when confirmed. Paths are kept as
 * paths beside their shown texts, since turning a text back into a path may not give the same
 * bytes.
 */
#include "browser/FileDialogs.h"

#include "base/SafeFile.h"
#include "browser/FileOperations.h"
#include "core/settings/UserFolders.h"
#include "widgets/ErrorText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zel::browser {

namespace fs = std::filesystem;

namespace {

const QString caption = QStringLiteral("Zelmorand");

QString text(const fs::path& path)
{
    // The bytes are read as UTF-8, so a path in another encoding is shown with replacement
    // characters; use the result for display and not to find the file again.
    return QString::fromStdString(path.string());
}

QPushButton* browseButton(QWidget* owner, QLineEdit* into)
{
    auto* browse = new QPushButton(QStringLiteral("浏览(&B)..."));
    // The chooser starts from what the field holds now. Cancelling gives an empty text, and the
    // field then keeps its folder.
    QObject::connect(browse, &QPushButton::clicked, owner, [owner, into] {
        const QString chosen
            = QFileDialog::getExistingDirectory(owner, QStringLiteral("请选择目标文件夹:"),
                text(core::chooserStart(into->text().toStdString())));
        if (!chosen.isEmpty())
            into->setText(chosen);
    });
    return browse;
}

QDialogButtonBox* okCancel(const QString& ok = QStringLiteral("确定"))
{
    // The buttons only carry roles; each dialog connects accepted and rejected itself, because
    // confirming has to run its work before the dialog closes.
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    return buttons;
}

// The choice for one existing target: ask, skip or replace.
ClashChoice decide(QWidget* owner, int choice, const fs::path& target)
{
    // The numbers are the positions in clashChoiceBox, so the two must change together. Any number
    // other than 1 and 2 asks, and any answer but Yes, such as closing the question, skips the
    // file.
    if (choice == 1)
        return ClashChoice::Skip;
    if (choice == 2)
        return ClashChoice::Replace;
    return QMessageBox::question(owner, caption,
               QStringLiteral("文件 %1 已存在。\n\n您想替换它吗?").arg(text(target)))
            == QMessageBox::Yes
        ? ClashChoice::Replace
        : ClashChoice::Skip;
}

} // namespace

QComboBox* clashChoiceBox(int stored)
{
    auto* box = new QComboBox;
    box->addItems({QStringLiteral("Ask"), QStringLiteral("跳过"), QStringLiteral("替换")});
    // A stored number out of range is brought to the nearest entry: 7 selects replace and -1
    // selects ask.
    box->setCurrentIndex(qBound(0, stored, 2));
    return box;
}

bool targetFolderReady(QWidget* owner, QLineEdit* folder)
{
    // Cleans the text as the callers do when they build the target, so that the folder tested is
    // the folder used: " /a/b/../c/ " becomes "/a/c". Callers refuse an empty text before they
    // come here.
    const QString path = QDir::cleanPath(folder->text().trimmed());
    const QFileInfo info(path);
    if (info.isDir() && info.isWritable())
        return true;
    // Something is there, but it is not a folder or cannot be written to; creating it would not
    // help, so the user is sent back to the field.
    if (info.exists()) {
        QMessageBox::critical(owner, caption, QStringLiteral("无法写入目标文件夹 %1").arg(path));
        folder->setFocus();
        return false;
    }
    if (QMessageBox::question(owner, caption, QStringLiteral("目标文件夹不存在。\n\n您想创建它吗?"))
        != QMessageBox::Yes) {
        folder->setFocus();
        return false;
    }
    // Makes missing parent folders as well, so "/a/b/c" works when only "/a" exists.
    if (!QDir().mkpath(path)) {
        QMessageBox::critical(owner, caption, QStringLiteral("无法创建文件夹 %1").arg(path));
        return false;
    }
    return true;
}

// ---- copy and move ----

CopyMoveDialog::CopyMoveDialog(
    bool move, std::vector<fs::path> files, int& clashChoice, QWidget* parent)
    : QDialog(parent)
    , move_(move)
    , files_(std::move(files))
    , clashChoice_(clashChoice)
{
    setWindowTitle(QStringLiteral("复制到..."));
    auto* rows = new QVBoxLayout(this);
    auto* target = new QGroupBox(QStringLiteral("目标文件夹:"));
    auto* targetRow = new QHBoxLayout(target);
    folder_ = new QLineEdit;
    folder_->setMinimumWidth(300);
    targetRow->addWidget(folder_, 1);
    targetRow->addWidget(browseButton(this, folder_));
    rows->addWidget(target);
    auto* exists = new QGroupBox(QStringLiteral("如果目标文件已存在(&E):"));
    auto* existsRow = new QVBoxLayout(exists);
    clash_ = clashChoiceBox(clashChoice_);
    existsRow->addWidget(clash_);
    rows->addWidget(exists);
    auto* attributes = new QGroupBox(QStringLiteral("文件属性"));
    auto* attributeRow = new QHBoxLayout(attributes);
    auto* readWrite = new QRadioButton(QStringLiteral("可读写"));
    readOnly_ = new QRadioButton(QStringLiteral("只读"));
    readWrite->setChecked(true);
    attributeRow->addWidget(readWrite);
    attributeRow->addWidget(readOnly_);
    rows->addWidget(attributes);
    auto* buttons = okCancel();
    rows->addWidget(buttons);
    // Confirming leads to run() and not straight to accept(), so a refused folder leaves the
    // dialog open with its input.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { run(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CopyMoveDialog::run()
{
    if (folder_->text().trimmed().isEmpty()) {
        QMessageBox::critical(this, caption, QStringLiteral("请选择目标文件夹。"));
        return;
    }
    if (!targetFolderReady(this, folder_))
        return;
    // Writes through to the caller's setting, and only once the folder has passed; a cancelled
    // dialog leaves the setting as it was.
    clashChoice_ = clash_->currentIndex();
    // From the last chosen file to the first.
    std::vector<fs::path> order(files_.rbegin(), files_.rend());
    const int choice = clashChoice_;
    // The callback lets transferFiles ask about an existing target in the middle of the work, with
    // this dialog as the owner of the question. The report returns only after the whole list has
    // been worked through.
    const TransferReport report = transferFiles(
        order, QDir::cleanPath(folder_->text().trimmed()).toStdString(), move_,
        [this, choice](const fs::path& existing) { return decide(this, choice, existing); },
        readOnly_->isChecked());
    for (const std::string& failure : report.failures)
        failures_ << QString::fromStdString(failure);
    if (failures_.isEmpty())
        QMessageBox::information(this, caption, QStringLiteral("完成"));
    else
        QMessageBox::critical(this, caption, failures_.join(QLatin1Char('\n')));
    // Closes even after failures; they have been shown, and the caller can still read them through
    // failures().
    accept();
}

// ---- rename ----

RenameDialog::RenameDialog(std::vector<fs::path> files, int& clashChoice, QWidget* parent)
    : QDialog(parent)
    , files_(std::move(files))
    , clashChoice_(clashChoice)
{
    setWindowTitle(QStringLiteral("重命名..."));
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(new QLabel(QStringLiteral("当前文件名:")));
    shown_ = new QLabel;
    shown_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rows->addWidget(shown_);
    auto* fresh = new QGroupBox(QStringLiteral("新名称"));
    auto* grid = new QGridLayout(fresh);
    name_ = new QLineEdit;
    folder_ = new QLineEdit;
    folder_->setMinimumWidth(300);
    grid->addWidget(new QLabel(QStringLiteral("文件名:")), 0, 0);
    grid->addWidget(name_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("文件夹:")), 1, 0);
    grid->addWidget(folder_, 1, 1);
    grid->addWidget(browseButton(this, folder_), 1, 2);
    rows->addWidget(fresh);
    auto* exists = new QGroupBox(QStringLiteral("当目标文件已存在时(&E):"));
    auto* existsRow = new QVBoxLayout(exists);
    clash_ = clashChoiceBox(clashChoice_);
    existsRow->addWidget(clash_);
    rows->addWidget(exists);
    auto* buttons = okCancel();
    rows->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { renameCurrent(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The files are taken to lie in one folder, that of the first. Its path is kept beside its
    // text so that renameCurrent can use the path itself while the field is unchanged.
    if (!files_.empty()) {
        ownFolder_ = files_.front().parent_path();
        ownFolderText_ = text(ownFolder_);
        folder_->setText(ownFolderText_);
    }
    showCurrent();
}

void RenameDialog::showCurrent()
{
    // With no files the label stays blank, and the first confirmation closes the dialog. The name
    // field is emptied for each file, so a name is not carried over to the next one.
    if (current_ < files_.size())
        shown_->setText(text(files_[current_]));
    name_->clear();
    name_->setFocus();
}

// Handles one file per click on OK. The checks return without advancing current_, so the same file
// stays up for correction.
void RenameDialog::renameCurrent()
{
    if (current_ >= files_.size()) {
        accept();
        return;
    }
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        QMessageBox::critical(this, caption, QStringLiteral("请输入新设文件名。"));
        name_->setFocus();
        return;
    }
    // A slash would lead out of the chosen folder, and a name that starts with one would replace
    // the folder altogether when the path is joined below. The names "." and ".." stand for
    // folders.
    if (name.contains(QLatin1Char('/')) || name == QStringLiteral(".")
        || name == QStringLiteral("..")) {
        QMessageBox::critical(this, caption, QStringLiteral("文件名无效: %1").arg(name));
        name_->setFocus();
        return;
    }
    if (folder_->text().trimmed().isEmpty()) {
        QMessageBox::critical(this, caption, QStringLiteral("请选择目标文件夹。"));
        folder_->setFocus();
        return;
    }
    // Comparing the texts tells whether the user changed the folder. If not, the kept path is used
    // and the folder check is skipped, so files in a folder whose name does not survive as text
    // can still be renamed there.
    const bool ownFolder = folder_->text().trimmed() == ownFolderText_;
    if (!ownFolder && !targetFolderReady(this, folder_))
        return;
    clashChoice_ = clash_->currentIndex();
    const fs::path source = files_[current_];
    const fs::path folder = ownFolder
        ? ownFolder_
        : fs::path(QDir::cleanPath(folder_->text().trimmed()).toStdString());
    fs::path target = folder / name.toStdString();
    // A name typed without an extension gets the file's own: for "a.jpg", "sunset" becomes
    // "sunset.jpg", while "sunset.png" is left alone. Whatever follows a last dot counts as one,
    // so "v1.2" stays "v1.2".
    if (!fs::path(name.toStdString()).has_extension())
        target += source.extension();
    bool replace = false;
    std::error_code error;
    bool go = true;
    // A target that is the source itself is no clash, so the user is not asked about replacing a
    // file with itself. If the existence test fails, no question is asked and replace stays false,
    // which renameTo is then told.
    if (fs::exists(target, error) && !sameFile(source, target)) {
        const ClashChoice choice = decide(this, clashChoice_, target);
        replace = choice == ClashChoice::Replace;
        go = replace;
    }
    if (go) {
        auto renamed = renameTo(source, target, replace);
        // Pairs are recorded as the files are done, so renamed() also holds the finished ones when
        // the user cancels halfway.
        if (renamed)
            renamed_.emplace_back(source, *renamed);
        else
            QMessageBox::critical(this, caption, widgets::reasonText(renamed.error()));
    }
    // Moves on whether the file was renamed, skipped or failed, so a failing file does not hold up
    // the rest. With three files, the third click that passes the checks raises current_ to 3 and
    // closes the dialog.
    if (++current_ >= files_.size()) {
        accept();
        return;
    }
    showCurrent();
}

// ---- batch rename ----

BatchRenameDialog::BatchRenameDialog(std::vector<fs::path> files, QWidget* parent)
    : QDialog(parent)
    , files_(std::move(files))
{
    setWindowTitle(QStringLiteral("重命名"));
    auto* rows = new QVBoxLayout(this);
    auto* templateBox = new QGroupBox(QStringLiteral("模板"));
    auto* grid = new QGridLayout(templateBox);
    useTemplate_ = new QCheckBox(QStringLiteral("使用模板"));
    plain_ = new QRadioButton(QStringLiteral("用 <数字> 替换“#”"));
    underscore_ = new QRadioButton(QStringLiteral("用 _<数字> 替换“#”"));
    plain_->setChecked(true);
    pattern_ = new QLineEdit(QStringLiteral("template###"));
    pattern_->setMaxLength(127);
    auto* testButton = new QPushButton(QStringLiteral("测试"));
    grid->addWidget(useTemplate_, 0, 0, 1, 3);
    grid->addWidget(plain_, 1, 0, 1, 3);
    grid->addWidget(underscore_, 2, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("模板:")), 3, 0);
    grid->addWidget(pattern_, 3, 1);
    grid->addWidget(testButton, 3, 2);
    rows->addWidget(templateBox);
    auto* actionBox = new QGroupBox(QStringLiteral("动作"));
    auto* actionRow = new QVBoxLayout(actionBox);
    action_ = new QComboBox;
    action_->addItems(
        {QStringLiteral("无更改"), QStringLiteral("文件主名小写"), QStringLiteral("文件扩展名小写"),
            QStringLiteral("文件全名小写"), QStringLiteral("文件主名大写"),
            QStringLiteral("文件扩展名大写"), QStringLiteral("文件全名大写")});
    actionRow->addWidget(action_);
    rows->addWidget(actionBox);
    rows_ = new QTreeWidget;
    rows_->setRootIsDecorated(false);
    rows_->setHeaderLabels({QStringLiteral("当前名称"), QStringLiteral("新设名称")});
    rows_->setColumnWidth(0, 182);
    rows_->setColumnWidth(1, 182);
    rows_->setMinimumSize(380, 200);
    // The new names start as the present ones, so untouched rows are later left alone. From here
    // on one index means the same file in files_, fresh_ and the rows of the list, and the list
    // must not be sorted.
    for (const fs::path& file : files_) {
        fresh_.push_back(file.filename().string());
        const QString name = QString::fromStdString(fresh_.back());
        rows_->addTopLevelItem(new QTreeWidgetItem({name, name}));
    }
    rows->addWidget(rows_);
    auto* buttons = okCancel(QStringLiteral("重命名"));
    rows->addWidget(buttons);
    // The template box starts unticked and toggled is not sent for that first state, so its parts
    // are disabled by hand.
    for (QWidget* part : {static_cast<QWidget*>(plain_), static_cast<QWidget*>(underscore_),
             static_cast<QWidget*>(pattern_)})
        part->setEnabled(false);
    connect(useTemplate_, &QCheckBox::toggled, this, [this](bool on) {
        plain_->setEnabled(on);
        underscore_->setEnabled(on);
        pattern_->setEnabled(on);
        // Switching the template on numbers the files at once if the pattern allows it. Switching
        // it off drops the numbers, because applyCase then starts from the files' own names.
        if (on)
            test();
        else
            applyCase();
    });
    connect(testButton, &QPushButton::clicked, this, [this] { test(); });
    for (QRadioButton* radio : {plain_, underscore_})
        connect(radio, &QRadioButton::clicked, this, [this] {
            // Uses the last pattern that test() accepted, not the text in the field, so a
            // half-typed pattern has no effect here. Until a test has succeeded there is nothing
            // to renumber.
            if (!lastPattern_.isEmpty())
                renumber(lastPattern_);
        });
    // Connected after the entries were added, since filling the box changes its index and would
    // otherwise call applyCase from the constructor.
    connect(action_, &QComboBox::currentIndexChanged, this, [this] { applyCase(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        renameAll();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::vector<std::string> BatchRenameDialog::fileNames() const
{
    std::vector<std::string> names;
    for (const fs::path& file : files_)
        names.push_back(file.filename().string());
    return names;
}

void BatchRenameDialog::showFresh()
{
    for (size_t row = 0; row < fresh_.size() && int(row) < rows_->topLevelItemCount(); ++row)
        rows_->topLevelItem(int(row))->setText(1, QString::fromStdString(fresh_[row]));
}

void BatchRenameDialog::renumber(const QString& pattern)
{
    // Starts from the files' own names and not from fresh_, so repeated tests do not build on each
    // other. An empty result leaves the names shown before in place.
    const auto renamed
        = numberedNames(fileNames(), pattern.toStdString(), underscore_->isChecked());
    if (renamed.empty())
        return;
    fresh_ = renamed;
    showFresh();
}

void BatchRenameDialog::test()
{
    const QString pattern = pattern_->text();
    // A pattern without "#" has no place for the number and is ignored; the names and the last
    // accepted pattern stay.
    if (!pattern.contains(QLatin1Char('#')))
        return;
    lastPattern_ = pattern;
    renumber(pattern);
}

// The names are the files' own bytes, not the texts shown for them: a name that is no UTF-8 keeps
// its bytes where the action leaves them.
void BatchRenameDialog::applyCase()
{
    // With the template on, the action works on the numbered names. With it off, each action
    // starts again from the files' names: choosing entry 2 after entry 1 for "IMG_1.JPG" changes
    // that name, not the result of entry 1.
    const std::vector<std::string> names = useTemplate_->isChecked() ? fresh_ : fileNames();
    for (size_t row = 0; row < names.size() && row < fresh_.size(); ++row)
        fresh_[row] = changedCase(names[row], action_->currentIndex());
    showFresh();
}

void BatchRenameDialog::renameAll()
{
    // Goes through the files in list order, and a failure is noted without stopping the rest.
    // files_ keeps the old paths, so this is meant to run once, and the confirming button closes
    // the dialog right after it.
    for (size_t row = 0; row < files_.size() && row < fresh_.size(); ++row) {
        const fs::path& source = files_[row];
        // Compares bytes with bytes, so an unchanged name that is not UTF-8 is recognised and its
        // file is not touched.
        if (fresh_[row].empty() || fresh_[row] == source.filename().string())
            continue;
        if (auto renamed = renameWithin(source, fresh_[row]); !renamed)
            failures_ << widgets::reasonText(renamed.error());
    }
}

} // namespace zel::browser
