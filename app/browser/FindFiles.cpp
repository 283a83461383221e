/*
 * Searches a folder for files by extension, name, size and date, and offers the hits in a dialog
 * from which they can be added to the caller's list or copied elsewhere. The dialog's fields
 * become a FindCriteria, findFiles walks the folders with it, and the paths fill a sorted list.
 * Adding and copying read their paths back from the texts of that list. The search runs in the
 * dialog's own thread and handles events after each hit, so that a stop flag set by the Escape key
 * can end it.
 */
#include "browser/FindFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>
#include <system_error>

namespace zel::browser {

namespace fs = std::filesystem;

namespace {

// Shared by the window title and the message boxes.
const QString caption = QStringLiteral("Zelmorand");

// All criteria in use have to hold, and an unset one lets the file pass. The tests on the
// extension and on the size above zero apply in any case, so names without an extension and empty
// files are never found.
bool matches(const fs::directory_entry& entry, const FindCriteria& criteria)
{
    const QString extension = QString::fromStdString(entry.path().extension().string());
    if (extension.size() < 2)
        return false;
    // Only the beginning of the extension is compared, after its dot: "jp" finds both ".jpg" and
    // ".JPEG".
    if (!criteria.extension.isEmpty()
        && !extension.mid(1).startsWith(criteria.extension, Qt::CaseInsensitive))
        return false;
    std::error_code error;
    const std::uint64_t bytes = entry.file_size(error);
    if (error || bytes == 0)
        return false;
    // Searches the name without its extension, so "jpg" does not match "photo.jpg" here.
    if (!criteria.namePart.isEmpty()
        && !QString::fromStdString(entry.path().stem().string())
                .contains(criteria.namePart, Qt::CaseInsensitive))
        return false;
    if (criteria.kilobytes) {
        // Whole kilobytes, rounded down, and the limit itself is excluded both ways. A file of
        // 2047 bytes counts as 1: it is not larger than 1, while one of 2048 bytes is. "Smaller
        // than 1" leaves the files under 1024 bytes.
        const std::uint64_t kilobytes = bytes / 1024;
        if (criteria.larger ? kilobytes <= *criteria.kilobytes : kilobytes >= *criteria.kilobytes)
            return false;
    }
    // The date range applies only when both ends are set. It includes both days, and an end before
    // the start matches nothing.
    if (criteria.from && criteria.to) {
        const QDate written
            = QFileInfo(QString::fromStdString(entry.path().string())).lastModified().date();
        if (written < *criteria.from || written > *criteria.to)
            return false;
    }
    return true;
}

// found and stopped are shared by all levels of the recursion, so a stop deep in the tree also
// ends the loops of the folders above it.
void findIn(const fs::path& folder, const FindCriteria& criteria,
    const std::function<bool()>& going, std::vector<fs::path>& found, bool& stopped)
{
    // Each level has its own error code. A subfolder that cannot be opened adds nothing, and the
    // search goes on in its parent.
    std::error_code error;
    for (fs::directory_iterator walk(folder, error), end; !error && walk != end && !stopped;
         walk.increment(error)) {
        const std::string name = walk->path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        std::error_code kind;
        if (walk->is_directory(kind)) {
            // is_directory follows links, so a link to a folder arrives here as well. It is not
            // entered, because a link back to a folder above would make the recursion endless.
            if (criteria.subfolders && !walk->is_symlink(kind))
                findIn(walk->path(), criteria, going, found, stopped);
            continue;
        }
        if (!matches(*walk, criteria))
            continue;
        found.push_back(walk->path());
        // The callback is asked only after a hit and after the path is stored, so the file found
        // last is part of the result even when the search stops there. An empty callback means the
        // search runs to its end.
        if (going && !going())
            stopped = true;
    }
}

} // namespace

// Gives the paths in the order the file system lists them; after a stop, those found until then.
std::vector<fs::path> findFiles(
    const fs::path& folder, const FindCriteria& criteria, const std::function<bool()>& going)
{
    std::vector<fs::path> found;
    bool stopped = false;
    findIn(folder, criteria, going, found, stopped);
    return found;
}

// Files from many folders meet in a single one here, so names can repeat. Of "a/x.jpg" and
// "b/x.jpg" the first in the list is transferred, and the second is reported and stays where it
// is.
TransferReport copyFoundFiles(const std::vector<fs::path>& files, const fs::path& folder, bool move)
{
    TransferReport report;
    std::set<std::string> names;
    std::vector<fs::path> first;
    for (const fs::path& file : files) {
        // insert() tells through `second` whether the name was new. Without this check the second
        // file would replace the copy of the first, because the transfer below replaces whatever
        // exists.
        if (!names.insert(file.filename().string()).second) {
            report.failures.push_back("另一个找到的文件也名为 " + file.filename().string() + ": "
                + file.string() + " 未被复制。");
            continue;
        }
        first.push_back(file);
    }
    // Files already in the target folder are replaced without a question. As Stop is never chosen,
    // the report's stopped flag need not be passed on.
    TransferReport copied
        = transferFiles(first, folder, move, [](const fs::path&) { return ClashChoice::Replace; });
    // The transfer's failures are added behind the repeated names noted above, so both kinds reach
    // the user.
    report.done = std::move(copied.done);
    report.failures.insert(report.failures.end(), copied.failures.begin(), copied.failures.end());
    return report;
}

// `types` fills the type list, and its first row has to be the one for all formats, as search()
// treats it so. `select` receives each path to be added and ends the adding by returning false.
FindFilesDialog::FindFilesDialog(const QStringList& types, const fs::path& folder,
    std::function<bool(const fs::path&)> select, QWidget* parent)
    : QDialog(parent)
    , select_(std::move(select))
{
    setWindowTitle(caption);
    // The layout belongs to the dialog, and widgets placed in it or in its inner layouts become
    // children of the dialog or of the group box. That is why they are created without a parent
    // and nothing is deleted by hand.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("查找的文件类型:")), 0, 0);
    type_ = new QComboBox;
    // Editable, so that an extension missing from the list can be typed.
    type_->setEditable(true);
    type_->addItems(types);
    grid->addWidget(type_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("位于文件夹:")), 1, 0);
    folder_ = new QLineEdit(QString::fromStdString(folder.string()));
    auto* browse = new QPushButton(QStringLiteral("..."));
    grid->addWidget(folder_, 1, 1);
    grid->addWidget(browse, 1, 2);
    subfolders_ = new QCheckBox(QStringLiteral("包含子文件夹"));
    grid->addWidget(subfolders_, 2, 1);

    auto* options = new QGroupBox(QStringLiteral("选项"));
    auto* optionRows = new QGridLayout(options);
    useName_ = new QCheckBox(QStringLiteral("文件名中包含字串:"));
    name_ = new QLineEdit;
    name_->setMaxLength(127);
    optionRows->addWidget(useName_, 0, 0);
    optionRows->addWidget(name_, 0, 1, 1, 3);
    useSize_ = new QCheckBox(QStringLiteral("文件大小:"));
    comparison_ = new QComboBox;
    comparison_->addItems({QStringLiteral("大于"), QStringLiteral("小于")});
    size_ = new QLineEdit;
    // Limits the entry to whole numbers that fit an int. The field may still be empty, which
    // search() reads as 0.
    size_->setValidator(new QIntValidator(0, 2000000000, size_));
    optionRows->addWidget(useSize_, 1, 0);
    optionRows->addWidget(comparison_, 1, 1);
    optionRows->addWidget(size_, 1, 2);
    optionRows->addWidget(new QLabel(QStringLiteral("Ko")), 1, 3);
    useDates_ = new QCheckBox(QStringLiteral("指定日期:"));
    from_ = new QDateEdit(QDate::currentDate().addMonths(-1));
    to_ = new QDateEdit(QDate::currentDate());
    from_->setCalendarPopup(true);
    to_->setCalendarPopup(true);
    optionRows->addWidget(useDates_, 2, 0);
    optionRows->addWidget(new QLabel(QStringLiteral("从:")), 2, 1);
    optionRows->addWidget(from_, 2, 2);
    optionRows->addWidget(new QLabel(QStringLiteral("到:")), 3, 1);
    optionRows->addWidget(to_, 3, 2);
    grid->addWidget(options, 3, 0, 1, 3);

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("查找到的文件:")));
    count_ = new QLabel(QStringLiteral("0"));
    countRow->addWidget(count_, 1);
    grid->addLayout(countRow, 4, 0, 1, 3);
    found_ = new QListWidget;
    // The list orders the hits by their path text, not in the order found. addRows and copyResults
    // go by this order, so it also decides which of two equal names is copied.
    found_->setSortingEnabled(true);
    found_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    found_->setMinimumSize(520, 160);
    grid->addWidget(found_, 5, 0, 1, 3);
    auto* copyRow = new QHBoxLayout;
    auto* copy = new QPushButton(QStringLiteral("复制到..."));
    copyTarget_ = new QLineEdit;
    auto* copyBrowse = new QPushButton(QStringLiteral("..."));
    deleteAfterCopy_ = new QCheckBox(QStringLiteral("复制后删除原文件"));
    copyRow->addWidget(copy);
    copyRow->addWidget(copyTarget_, 1);
    copyRow->addWidget(copyBrowse);
    copyRow->addWidget(deleteAfterCopy_);
    grid->addLayout(copyRow, 6, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    auto* start = new QPushButton(QStringLiteral("搜索(&S)"));
    auto* addAll = new QPushButton(QStringLiteral("全部添加(&A)"));
    auto* addChosen = new QPushButton(QStringLiteral("添加已选择(&S)"));
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"));
    // Return starts the search unless another button has the focus.
    start->setDefault(true);
    for (QPushButton* button : {start, addAll, addChosen, cancel})
        buttons->addWidget(button);
    grid->addLayout(buttons, 7, 0, 1, 3);

    // Serves both folder fields. It is captured by value below because the connections outlive
    // this constructor. Cancelling the folder dialog gives an empty text and leaves the field as
    // it was.
    auto chooseFolder = [this](QLineEdit* into) {
        const QString chosen
            = QFileDialog::getExistingDirectory(this, QStringLiteral("选择文件夹:"), into->text());
        if (!chosen.isEmpty())
            into->setText(chosen);
    };
    connect(browse, &QPushButton::clicked, this, [this, chooseFolder] { chooseFolder(folder_); });
    connect(copyBrowse, &QPushButton::clicked, this,
        [this, chooseFolder] { chooseFolder(copyTarget_); });
    connect(start, &QPushButton::clicked, this, [this] { search(); });
    connect(copy, &QPushButton::clicked, this, [this] { copyResults(); });
    connect(addAll, &QPushButton::clicked, this, [this] { addRows(false); });
    connect(addChosen, &QPushButton::clicked, this, [this] { addRows(true); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The flag is set before the base class closes the dialog, so a search that is handling events at
// this moment ends instead of running on behind a closed window.
void FindFilesDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        stop_ = true;
    QDialog::keyPressEvent(event);
}

void FindFilesDialog::search()
{
    if (folder_->text().isEmpty()) {
        QMessageBox::warning(this, caption, QStringLiteral("请选择一个文件夹"));
        folder_->setFocus();
        return;
    }
    FindCriteria criteria;
    // Takes the text up to the first blank, so a row such as "jpg xyz" searches for "jpg".
    criteria.extension = type_->currentText().section(QLatin1Char(' '), 0, 0);
    // Both tests are needed: in an editable box the index can remain 0 while other text is being
    // typed.
    if (type_->currentIndex() == 0 && type_->currentText() == type_->itemText(0))
        criteria.extension.clear(); // the first row stands for every format
    criteria.subfolders = subfolders_->isChecked();
    if (useName_->isChecked())
        criteria.namePart = name_->text();
    // An empty field gives 0, so "larger" then finds files from 1024 bytes up and "smaller" finds
    // none.
    if (useSize_->isChecked())
        criteria.kilobytes = size_->text().toULongLong();
    criteria.larger = comparison_->currentIndex() == 0;
    if (useDates_->isChecked()) {
        criteria.from = from_->date();
        criteria.to = to_->date();
    }
    // Reset before each search; a flag left from an earlier Escape would end this one at its first
    // hit.
    stop_ = false;
    found_->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The search blocks the event loop, so events are handled here after each hit. That is how an
    // Escape reaches keyPressEvent and its flag is seen on return. Hits found before the stop are
    // still listed.
    const auto results = findFiles(fs::path(folder_->text().toStdString()), criteria, [this] {
        QApplication::processEvents();
        return !stop_;
    });
    QApplication::restoreOverrideCursor();
    for (const auto& path : results)
        found_->addItem(QString::fromStdString(path.string()));
    count_->setText(QString::number(found_->count()));
}

void FindFilesDialog::addRows(bool onlySelected)
{
    std::vector<fs::path> paths;
    for (int row = 0; row < found_->count(); ++row)
        if (!onlySelected || found_->item(row)->isSelected())
            paths.emplace_back(found_->item(row)->text().toStdString());
    // Chosen rows are handed over from the bottom of the list to the top, whereas adding
    // everything goes from top to bottom.
    if (onlySelected)
        std::reverse(paths.begin(), paths.end());
    // The first false from the caller ends the adding, and the paths accepted before it stay
    // added. The dialog closes either way.
    for (const auto& path : paths)
        if (!select_(path))
            break;
    accept();
}

void FindFilesDialog::copyResults()
{
    if (found_->count() == 0) {
        QMessageBox::warning(this, caption, QStringLiteral("请首先选择要复制的文件。"));
        return;
    }
    if (copyTarget_->text().isEmpty()) {
        QMessageBox::warning(this, caption, QStringLiteral("请输入复制文件的目标文件夹。"));
        copyTarget_->setFocus();
        return;
    }
    // Moving deletes the originals, so it needs a Yes first; any other answer leaves before a file
    // is touched.
    const bool move = deleteAfterCopy_->isChecked();
    if (move
        && QMessageBox::question(this, caption, QStringLiteral("请在复制时确认文件删除。"))
            != QMessageBox::Yes)
        return;
    std::vector<fs::path> paths;
    // Takes the whole list, whatever is selected.
    for (int row = 0; row < found_->count(); ++row)
        paths.emplace_back(found_->item(row)->text().toStdString());
    const TransferReport report
        = copyFoundFiles(paths, fs::path(copyTarget_->text().toStdString()), move);
    // The closing message appears even when some files failed, with one line for each failure
    // below it.
    QString text = QStringLiteral("完成.");
    for (const auto& failure : report.failures)
        text += QLatin1Char('\n') + QString::fromStdString(failure);
    QMessageBox::warning(this, caption, text);
}

} // namespace zel::browser
