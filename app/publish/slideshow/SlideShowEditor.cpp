/*
 * Builds the dialog that edits a slide show and turns its controls into a SlideShow and back. The
 * list widget holds the pictures themselves: additions from the constructor, the file dialog or an
 * opened file go through addPictures, which rebuilds the rows in sorted order. currentShow reads
 * the list and the controls into one value, which saveFile writes and test hands to the player, so
 * a trial plays what a save would store. loadFile goes the other way and sets the controls from a
 * file.
 */
#include "publish/slideshow/SlideShowEditor.h"
#include "widgets/ErrorText.h"

#include "publish/slideshow/SlideShowPlayer.h"
#include "publish/slideshow/Transitions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zel::publish {

namespace {

// Reads the path's bytes as UTF-8. The result serves as the start folder of the file dialogs;
// picture names take another way, through the bytes kept in the rows.
QString toQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

SlideShowEditor::SlideShowEditor(
    const std::vector<std::filesystem::path>& pictures, EditorFolders folders, QWidget* parent)
    : QDialog(parent)
    , folders_(std::move(folders))
    , list_(new QListWidget(this))
    , timed_(new QRadioButton(QStringLiteral("显示各幅图像间隔时间:"), this))
    , onClick_(new QRadioButton(QStringLiteral("点击更改图像"), this))
    , seconds_(new QLineEdit(QStringLiteral("5"), this))
    , noTitle_(new QCheckBox(QStringLiteral("没有标题"), this))
    , entry_(new QComboBox(this))
    , exit_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("放映幻灯片"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setMinimumSize(420, 220);
    // Limits typing to 0 to 99999 but lets the field be left empty, which currentShow reads as 0.
    // The field owns the validator.
    seconds_->setValidator(new QIntValidator(0, 99999, seconds_));
    seconds_->setMaximumWidth(70);
    // The position in each box is the transition's number, as saved in the file and passed to
    // Transition::make, so the name lists must keep their order and the boxes must not be sorted.
    entry_->addItems(entryTransitionNames());
    exit_->addItems(exitTransitionNames());
    timed_->setChecked(true);
    // Connected after timed_ is checked, which needs no signal because the field starts enabled.
    // From then on, choosing the click option greys the seconds out.
    connect(timed_, &QRadioButton::toggled, seconds_, &QLineEdit::setEnabled);

    auto* files = new QGroupBox(QStringLiteral("已选择的文件"), this);
    auto* filesLayout = new QHBoxLayout(files);
    filesLayout->addWidget(list_);
    auto* buttons = new QVBoxLayout;
    const struct
    {
        const char* text;
        void (SlideShowEditor::*action)();
    } commands[] = {
        {"添加...", &SlideShowEditor::chooseFiles},
        {"删除", &SlideShowEditor::removeSelected},
        {"测试", &SlideShowEditor::test},
        {"打开...", &SlideShowEditor::openFile},
        {"保存...", &SlideShowEditor::saveFile},
    };
    // The table's texts are plain UTF-8 literals, hence fromUtf8. A new button needs just a row
    // with its text and a member function without arguments.
    for (const auto& command : commands) {
        auto* button = new QPushButton(QString::fromUtf8(command.text), files);
        connect(button, &QPushButton::clicked, this, command.action);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    filesLayout->addLayout(buttons);

    auto* options = new QGroupBox(QStringLiteral("选项"), this);
    auto* optionsLayout = new QGridLayout(options);
    optionsLayout->addWidget(timed_, 0, 0);
    optionsLayout->addWidget(seconds_, 0, 1);
    optionsLayout->addWidget(new QLabel(QStringLiteral("秒"), options), 0, 2);
    optionsLayout->addWidget(onClick_, 1, 0, 1, 3);
    optionsLayout->addWidget(noTitle_, 2, 0, 1, 3);

    auto* effects = new QGroupBox(QStringLiteral("效果"), this);
    auto* effectsLayout = new QGridLayout(effects);
    effectsLayout->addWidget(new QLabel(QStringLiteral("打开时:"), effects), 0, 0);
    effectsLayout->addWidget(entry_, 0, 1);
    effectsLayout->addWidget(new QLabel(QStringLiteral("移除时:"), effects), 1, 0);
    effectsLayout->addWidget(exit_, 1, 1);

    auto* choices = new QHBoxLayout;
    choices->addWidget(options);
    choices->addWidget(effects);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(files);
    layout->addLayout(choices);
    layout->addWidget(box);

    std::vector<std::string> initial;
    for (const auto& picture : pictures)
        initial.push_back(picture.string());
    // Goes through the same path as later additions, so the first pictures are sorted too,
    // whatever order the caller gave.
    addPictures(initial);
}

void SlideShowEditor::addPictures(const QStringList& paths)
{
    std::vector<std::string> files;
    for (const QString& path : paths)
        files.push_back(path.toStdString());
    addPictures(files);
}

void SlideShowEditor::addPictures(const std::vector<std::string>& added)
{
    // The rows there come first, so a new name equal to one listed goes after it.
    std::vector<std::string> files = pictureFiles();
    files.insert(files.end(), added.begin(), added.end());
    sortForShow(files);
    // Must come after pictureFiles() has copied the rows, since the list is the one place the
    // names are kept. Rebuilding also drops the user's selection.
    list_->clear();
    // A row shows its name as text and keeps the name's own bytes, which a name in another
    // encoding does not survive as text.
    for (const std::string& file : files) {
        auto* row = new QListWidgetItem(QString::fromStdString(file), list_);
        row->setData(Qt::UserRole, QByteArray::fromStdString(file));
    }
}

QStringList SlideShowEditor::pictures() const
{
    QStringList paths;
    for (int row = 0; row < list_->count(); ++row)
        paths << list_->item(row)->text();
    return paths;
}

// Takes the names from the bytes in UserRole instead of the row's text, so a name that is not
// valid UTF-8 still leads to its file when saved or played.
std::vector<std::string> SlideShowEditor::pictureFiles() const
{
    std::vector<std::string> files;
    for (int row = 0; row < list_->count(); ++row)
        files.push_back(list_->item(row)->data(Qt::UserRole).toByteArray().toStdString());
    return files;
}

SlideShow SlideShowEditor::currentShow() const
{
    SlideShow show;
    show.files = pictureFiles();
    show.caption = noTitle_->isChecked() ? 0 : 1;
    show.opening = entry_->currentIndex();
    show.closing = exit_->currentIndex();
    // -1 stands for waiting on a click. Otherwise the text is the number of seconds: "7" gives 7,
    // and an empty field gives 0, with which the player starts the exit transition as soon as the
    // picture has come in.
    show.delay = onClick_->isChecked() ? -1 : int(seconds_->text().toUInt());
    return show;
}

void SlideShowEditor::loadFile(const std::filesystem::path& path)
{
    auto loaded = loadSlideShow(path);
    // After a failed load the dialog is filled from a default SlideShow: no pictures, no title,
    // transitions 0 and a delay of 5 seconds. What was edited before is gone in either case.
    const SlideShow show = loaded ? *loaded : SlideShow{};
    if (!loaded)
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(
                QStringLiteral("无法读取幻灯片 %1。").arg(QString::fromStdString(path.string())),
                loaded.error()));
    // addPictures merges with the rows present, so without this the opened show would be mixed
    // with the previous one. It also sorts, so the order in the file is not kept.
    list_->clear();
    addPictures(show.files);
    noTitle_->setChecked(show.caption == 0);
    if (show.delay == -1) {
        onClick_->setChecked(true);
    } else {
        timed_->setChecked(true);
        seconds_->setText(QString::number(unsigned(show.delay)));
    }
    // A number outside the box becomes -1, no selection. An opening of 30 among 25 names therefore
    // leaves the box blank, and currentShow returns -1, for which Transition::make gives no
    // transition.
    entry_->setCurrentIndex(
        show.opening >= 0 && show.opening < entry_->count() ? show.opening : -1);
    exit_->setCurrentIndex(show.closing >= 0 && show.closing < exit_->count() ? show.closing : -1);
}

// Returns true, after a message, when the list has no rows; saveFile and test then stop before
// they open a dialog or a player.
bool SlideShowEditor::refuseEmpty()
{
    if (list_->count() > 0)
        return false;
    QMessageBox::warning(
        this, QStringLiteral("Zelmorand"), QStringLiteral("请至少选择两幅图像..."));
    return true;
}

void SlideShowEditor::removeSelected()
{
    std::vector<int> rows;
    for (const QListWidgetItem* item : list_->selectedItems())
        rows.push_back(list_->row(item));
    // Rows go from the highest down, because taking one out shifts those below it. With rows 1 and
    // 3 selected, removing 1 first would move the old row 3 to 2. takeItem hands over ownership,
    // so the item is deleted here.
    std::sort(rows.rbegin(), rows.rend());
    for (const int row : rows)
        delete list_->takeItem(row);
}

void SlideShowEditor::chooseFiles()
{
    const QStringList chosen = QFileDialog::getOpenFileNames(this, QStringLiteral("添加文件"),
        toQString(folders_.launchImages),
        QStringLiteral("Tous fichiers (*.bmp *.gif *.jpg *.png *.tga *.tif);;Window 位图 (bmp) "
                       "(*.bmp)"));
    // A cancelled dialog gives an empty list, which rebuilds the same rows.
    addPictures(chosen);
}

void SlideShowEditor::openFile()
{
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("幻灯片放映文件"),
        toQString(folders_.launchImages), QStringLiteral("Zelmorand Diaporama (*.dia)"));
    if (!chosen.isEmpty())
        loadFile(chosen.toStdString());
}

void SlideShowEditor::saveFile()
{
    if (refuseEmpty())
        return;
    QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Diaporama 文件"),
        toQString(folders_.imageTarget), QStringLiteral("Zelmorand Diaporama (*.dia)"), nullptr,
        QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return;
    // The suffix is added just when the name has none: "show" becomes "show.dia", while "show.v2"
    // is kept as typed.
    if (std::filesystem::path(chosen.toStdString()).extension().empty())
        chosen += QStringLiteral(".dia");
    if (auto saved = saveSlideShow(currentShow(), chosen.toStdString()); !saved)
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(QStringLiteral("无法保存幻灯片 %1。").arg(chosen), saved.error()));
}

void SlideShowEditor::test()
{
    if (refuseEmpty())
        return;
    const SlideShow show = currentShow();
    PlayerRequest request;
    for (const std::string& file : show.files)
        request.files.emplace_back(file);
    request.delay = show.delay;
    request.entry = show.opening;
    request.exit = show.closing;
    request.framed = show.caption != 0;
    runSlideShow(this, request);
}

} // namespace zel::publish
