/*
 * Runs the whole main window as a user would, through its commands, controls and real mouse and
 * key events, and checks files on disk, the file list and the message boxes. Settings are changed
 * before the window is built, or afterwards to see them take effect, and services given to the
 * window replace the viewer, the settings sheet and the questions before a conversion. Commands
 * that open modal boxes return only when these close, so an answering object or timer must be set
 * up first. Sample media come from ImageMagick and ffmpeg run as programs.
 */
#include "browser/MainWindow.h"

#include "DefaultSettings.h"
#include "base/ProfileFile.h"
#include "base/SafeFile.h"
#include "browser/BrowserDialogs.h"
#include "browser/Catalogues.h"
#include "browser/ConversionRun.h"
#include "browser/FolderTreeModel.h"
#include "convert/Conversion.h"
#include "core/formats/Catalogue.h"
#include "core/formats/TargetTables.h"
#include "core/settings/SettingsStore.h"
#include "support/EventLoop.h"
#include "support/MessageBoxes.h"
#include "support/TestSupport.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

#include <array>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

namespace zel::browser {

using test::BoxAnswers;
using test::waitUntil;

namespace fs = std::filesystem;

// Chooses JPEG as the target format and the source's own folder as the target folder.
void convertToJpegBesideSources(MainWindow& window)
{
    // The boxes are told apart by their tool tips. The category must already be Images when this
    // is called, because the row of ".jpg" is looked up among the picture formats and would mean
    // another format elsewhere.
    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        if (box->toolTip() == QStringLiteral("输出格式"))
            box->setCurrentIndex(convert::targetRowFor(Category::Images, ".jpg"));
        if (box->toolTip().startsWith(QStringLiteral("目标文件夹")))
            box->setCurrentIndex(0); // beside each source
    }
}

TEST(MainWindow, NoEnabledCommandLacksAHandler)
{
    core::Settings settings = defaultSettings();
    MainWindow window(settings, BrowserServices{});
    // A command that is enabled but does nothing when chosen would be listed here. The count in
    // the next check keeps this from passing on an almost empty table.
    EXPECT_TRUE(window.commands().enabledWithoutHandler().empty());
    EXPECT_GT(window.commands().ids().size(), 100u) << "every menu item is in the table";
    EXPECT_TRUE(window.commands().action(command::convert)->isEnabled());
}

TEST(MainWindow, SwitchingToAudioEmptiesTheSelectionAndShowsDetails)
{
    core::Settings settings = defaultSettings();
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    window.setViewMode(MainWindow::ViewMode::Thumbnails);
    window.selection().add("/pictures/a.jpg");
    window.switchCategory(Category::Audio);
    EXPECT_EQ(window.selection().count(), 0);
    // Sounds have no thumbnails, so the view falls back to details and the thumbnails command is
    // switched off. Returning to pictures enables the command again but does not change the view.
    EXPECT_EQ(window.viewMode(), MainWindow::ViewMode::DetailsWithGrid);
    EXPECT_FALSE(window.commands().action(command::thumbnails)->isEnabled());
    window.switchCategory(Category::Images);
    EXPECT_TRUE(window.commands().action(command::thumbnails)->isEnabled());
    EXPECT_EQ(window.viewMode(), MainWindow::ViewMode::DetailsWithGrid)
        << "the view chosen before is not restored";
}

TEST(MainWindow, AfterASortTheSelectedRowIsStillItsOwnFile)
{
    test::ScratchFolder folder;
    folder.write("a.png", std::string(300, 'a'));
    folder.write("b.png", std::string(100, 'b'));
    folder.write("c.png", std::string(200, 'c'));
    // The window keeps working with this object and later writes to it, so the settings are
    // declared first and outlive the window.
    core::Settings settings = defaultSettings();
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    window.setViewMode(MainWindow::ViewMode::DetailsWithGrid);
    window.openFolder(folder.path());
    ASSERT_EQ(window.files().rowCount(), 3);
    // By size the order is b with 100 bytes, c with 200 and a with 300. The files were listed as
    // a, b, c, so a selection held by old row numbers would now point at other files.
    window.commands().trigger(command::sortBySize);
    EXPECT_EQ(window.files().entry(0).name, QStringLiteral("b.png"));
    window.selectListFiles({folder / "c.png"});
    EXPECT_EQ(window.selectedListFiles(), (std::vector<fs::path>{folder / "c.png"}));
    // In an icon view a click selects the row's first column only.
    QItemSelectionModel* chosen = nullptr;
    // Any view that shows the file list model will do. Its selection model is used directly, to
    // select cells as a click would.
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>())
        if (view->model() == &window.files())
            chosen = view->selectionModel();
    ASSERT_NE(chosen, nullptr);
    // Without the Rows flag only one cell of the row is selected. Code that asked for fully
    // selected rows would find none, so selectedListFiles() must accept a single column.
    chosen->select(window.files().index(window.files().rowOf(folder / "a.png"), 0),
        QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(window.selectedListFiles(), (std::vector<fs::path>{folder / "a.png"}));
    window.selectListFiles({folder / "c.png"});
    window.commands().trigger(command::addSelected);
    // The command copies the list's selection, c.png, into the selection for conversion. An
    // earlier choice must not come along.
    EXPECT_EQ(window.selection().paths(), (std::vector<fs::path>{folder / "c.png"}));
}

// The list starts sorted ascending by name; every click on a column header flips the one
// direction, so the first click sorts descending, and the date column always sorts ascending.
TEST(MainWindow, TheFirstColumnClickSortsDescending)
{
    test::ScratchFolder folder;
    folder.write("a.png", std::string(300, 'a'));
    folder.write("b.png", std::string(100, 'b'));
    folder.write("c.png", std::string(200, 'c'));
    core::Settings settings = defaultSettings();
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    window.setViewMode(MainWindow::ViewMode::DetailsWithGrid);
    window.openFolder(folder.path());
    window.resize(900, 600);
    // The header has its final section positions only after the window is shown and its events are
    // handled; the click positions below depend on them.
    window.show();
    QApplication::processEvents();
    QHeaderView* header = nullptr;
    for (QTableView* view : window.findChildren<QTableView*>())
        if (view->model() == &window.files())
            header = view->horizontalHeader();
    ASSERT_NE(header, nullptr);
    // A header sorts on a complete click, so press and release are both sent to its viewport. The
    // point lies 5 pixels inside the column's left edge and in the middle of its height.
    const auto click = [&](int column) {
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, header->viewport()->mapToGlobal(at),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at),
            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &press);
        QApplication::sendEvent(header->viewport(), &release);
    };
    const auto names = [&] {
        QStringList shown;
        for (int row = 0; row < window.files().rowCount(); ++row)
            shown << window.files().entry(row).name;
        return shown.join(QLatin1Char(' '));
    };
    EXPECT_EQ(names(), QStringLiteral("a.png b.png c.png"));
    click(FileListModel::Name);
    EXPECT_EQ(names(), QStringLiteral("c.png b.png a.png"));
    // The direction is shared by the columns: the click on the name made it descending, so this
    // one makes it ascending and gives 100, 200, 300 bytes. A direction kept for each column would
    // start descending here.
    click(FileListModel::Size);
    EXPECT_EQ(names(), QStringLiteral("b.png c.png a.png"));
    click(FileListModel::Size);
    EXPECT_EQ(names(), QStringLiteral("a.png c.png b.png"));
}

TEST(MainWindow, ThumbnailsFillTheListedFolder)
{
    test::ScratchFolder folder;
    for (const char* name : {"one.png", "two.png", "three.png"})
        test::judge(
            test::convertProgram(), {"-size", "64x48", "xc:orange", (folder / name).string()});
    core::Settings settings = defaultSettings();
    // Every format is switched on, so the result does not depend on which ones a first start
    // draws.
    core::ThumbnailSwitches shown;
    shown.set();
    settings.display.takeFromCatalogue(shown);
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    window.setViewMode(MainWindow::ViewMode::Thumbnails);
    window.openFolder(folder.path());
    // Thumbnails are made after openFolder() has returned, so the rows have their picture sizes
    // only once the work has ended.
    ASSERT_TRUE(waitUntil([&] { return !window.thumbnails().running(); }));
    for (int row = 0; row < window.files().rowCount(); ++row) {
        const QString tip
            = window.files().data(window.files().index(row, 0), Qt::ToolTipRole).toString();
        // The pixel size can be known only from reading the picture, so the tip shows that each
        // row was really filled, not just listed.
        EXPECT_TRUE(tip.contains(QStringLiteral("64 x 48"))) << tip.toStdString();
    }
}

TEST(MainWindow, FilesOfAMissingModuleAskOnceAndTheListingGoesOn)
{
    test::ScratchFolder folder;
    // The content is no picture, but that does not matter: without the module the extension alone
    // leads to the question.
    folder.write("a.jpm", std::string(64, 'j'));
    folder.write("b.jpm", std::string(64, 'j'));
    test::judge(test::convertProgram(), {"-size", "64x48", "xc:navy", (folder / "c.png").string()});
    core::Settings settings = defaultSettings();
    core::ThumbnailSwitches shown;
    shown.set();
    settings.display.takeFromCatalogue(shown);
    // Must be emptied before the window is built, so that a module installed on this machine does
    // not change the outcome.
    settings.modules = {}; // no JPM reader
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    window.setViewMode(MainWindow::ViewMode::Thumbnails);

    QStringList asked;
    QTimer answering;
    // Notes the text of each visible box and declines it. The list of texts then shows how often
    // the user was asked, which is what this test counts.
    QObject::connect(&answering, &QTimer::timeout, [&] {
        for (QWidget* open : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(open); box && box->isVisible()) {
                asked << box->text();
                box->button(QMessageBox::Cancel)->click();
            }
    });
    answering.start(10);
    window.openFolder(folder.path());
    ASSERT_TRUE(waitUntil([&] { return !window.thumbnails().running() && !asked.empty(); }));
    // The condition is never true, so this simply lets events run for 300 milliseconds. Without it
    // a late second question would go unnoticed.
    waitUntil([] { return false; }, 300); // a second question would have come by now

    ASSERT_EQ(asked.size(), 1) << asked.join("|").toStdString();
    EXPECT_TRUE(
        asked.front().contains(QStringLiteral(".jpm\n\nZelmorand 转换此文件格式需要安装插件。")))
        << asked.front().toStdString();
    ASSERT_EQ(window.files().rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = window.files().index(row, 0);
        const QString name = index.data(Qt::DisplayRole).toString();
        const QString tip = index.data(Qt::ToolTipRole).toString();
        if (name == "c.png") {
            EXPECT_TRUE(tip.contains(QStringLiteral("64 x 48"))) << tip.toStdString();
        } else {
            // The two files without a reader keep their rows, and their tips show only name and
            // size: 64 bytes, as written above. The PNG after them still gets its thumbnail.
            EXPECT_EQ(tip, name + QStringLiteral("\n64 字节"));
        }
    }
}

TEST(MainWindow, ConvertWritesTheSelectionAndDeletesOnlyItsSources)
{
    test::ScratchFolder folder;
    std::vector<fs::path> pictures;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        pictures.push_back(folder / name);
        test::judge(
            test::convertProgram(), {"-size", "40x30", "xc:teal", pictures.back().string()});
    }
    core::Settings settings = defaultSettings();
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    QComboBox* targets = nullptr;
    QCheckBox* deleteSources = nullptr;
    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        if (box->toolTip() == QStringLiteral("输出格式"))
            targets = box;
        if (box->toolTip().startsWith(QStringLiteral("目标文件夹")))
            box->setCurrentIndex(0); // beside each source
    }
    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("删除源文件"))
            deleteSources = box;
    ASSERT_TRUE(targets && deleteSources);
    // Looks the row up by extension in the same table that fills the box, so row numbers of table
    // and box agree. The loop ends at the first match, and -1 means that there is none.
    int jpegRow = -1;
    const auto rows = core::targetRows(Category::Images);
    for (size_t row = 0; row < rows.size() && jpegRow < 0; ++row)
        if (rows[row].extension == ".jpg")
            jpegRow = int(row);
    ASSERT_GE(jpegRow, 0);
    targets->setCurrentIndex(jpegRow);
    deleteSources->setChecked(true);
    // The files go in as b, then a, and c.png is left out. It lies in the same folder, so deleting
    // by folder instead of by selection would show.
    window.selection().add(pictures[1]);
    window.selection().add(pictures[0]);
    // Has to exist before the command runs, because the command returns only after the closing box
    // has been answered.
    BoxAnswers answers;
    window.commands().trigger(command::convert);
    // A batch without trouble shows exactly one box. Comparing the whole list also rules out any
    // question on the way.
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("完成")});
    for (const char* name : {"a.jpg", "b.jpg"}) {
        const auto described
            = test::judge("identify", {"-format", "%m %wx%h", (folder / name).string()});
        // The bytes of the program's output are not ended by a zero, so the length is passed
        // along.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(described.data()), described.size()),
            "JPEG 40x30")
            << name;
    }
    EXPECT_FALSE(fs::exists(pictures[0]));
    EXPECT_FALSE(fs::exists(pictures[1]));
    EXPECT_TRUE(fs::exists(pictures[2])) << "a file outside the selection keeps its place";
    // The sources are gone, so paths left in the selection would point at nothing.
    EXPECT_EQ(window.selection().count(), 0);
}

// The AVI dialog stores its choices in the settings when the batch is asked for: that batch takes
// them, not the next one.
TEST(MainWindow, TheAviDialogsChoicesTakeEffectAtOnce)
{
    test::ScratchFolder folder;
    const auto picture = folder / "a.png";
    test::judge(test::convertProgram(), {"-size", "40x30", "xc:teal", picture.string()});
    core::Settings settings = defaultSettings();
    BrowserServices services;
    // Runs after the convert command was given and writes to the window's settings, not to the
    // request. The batch therefore has to take its settings after this call; a copy made before it
    // would miss the new size. Returning true lets the batch go on.
    services.prepareConversion = [&](const core::TargetRow&, convert::ConversionRequest& request) {
        settings.avi.fit = 2; // the dialog's "使用预先指定的大小值:" with 352 x 240
        settings.avi.predefined = 3;
        // Puts the whole selection into one file, named film.avi from the name below and the
        // target's extension.
        request.oneTargetFile = true;
        request.oneTargetName = "film";
        return true;
    };
    MainWindow window(settings, std::move(services));
    window.switchCategory(Category::Images);
    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        if (box->toolTip() == QStringLiteral("输出格式"))
            box->setCurrentIndex(convert::targetRowFor(Category::Images, ".avi"));
        if (box->toolTip().startsWith(QStringLiteral("目标文件夹")))
            box->setCurrentIndex(0); // beside each source
    }
    window.selection().add(picture);
    BoxAnswers answers;
    window.commands().trigger(command::convert);
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("完成")});
    const ByteBuffer size = test::judge("ffprobe",
        {"-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0",
            (folder / "film.avi").string()});
    // The source is 40 x 30, so 352 x 240 can only come from the choice made in the callback.
    EXPECT_EQ(asText(asBytes(size)), "352,240\n");
}

// A file that cannot be read asks whether the batch goes on; No leaves the later files, and the
// batch ends with the report of what failed in place of "完成".
// A JPEG cut off in the middle is of a known format: the question says it is damaged, not that
// its format is unknown, and the report gives the reason in Chinese with ImageMagick's words.
TEST(MainWindow, ACutFileIsSaidToBeDamagedInChinese)
{
    test::ScratchFolder folder;
    test::judge(test::convertProgram(),
        {"-size", "200x150", "plasma:", "-quality", "90", (folder / "whole.jpg").string()});
    auto bytes = readFile(folder / "whole.jpg").value();
    // Half of the file still begins with a valid JPEG header, so the format is recognised and only
    // the picture data runs out.
    bytes.resize(bytes.size() / 2);
    const fs::path cut = folder / "cut.jpg";
    ASSERT_TRUE(writeFileAtomically(cut, asBytes(bytes)));
    core::Settings settings = defaultSettings();
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    convertToJpegBesideSources(window);
    window.selection().add(cut);
    window.selection().add(folder / "whole.jpg");
    // With Yes the batch goes on to the whole picture. Two boxes are expected: the question about
    // the cut file and the report at the end.
    BoxAnswers answers(QMessageBox::Yes);
    window.commands().trigger(command::convert);
    ASSERT_EQ(answers.texts.size(), 2) << answers.texts.join("|").toStdString();
    EXPECT_EQ(answers.texts[0],
        QStringLiteral("文件 %1 已损坏或被截断，无法被 Zelmorand 读取。\n您还想继续吗?")
            .arg(QString::fromStdString(cut.string())));
    EXPECT_TRUE(answers.texts[1].contains(QStringLiteral("文件已损坏或被截断。")))
        << answers.texts[1].toStdString();
    // The English wording must not reach the user: the reason has to be translated before it goes
    // into the report.
    EXPECT_FALSE(answers.texts[1].contains(QStringLiteral("damaged or cut off")))
        << answers.texts[1].toStdString();
}

TEST(MainWindow, AFailedFileAsksWhetherToGoOn)
{
    // The same three files are run with both answers. The broken one stands in the middle, so the
    // file before it is converted in either case and only the one after it depends on the answer.
    for (const auto button : {QMessageBox::Yes, QMessageBox::No}) {
        SCOPED_TRACE(button == QMessageBox::Yes ? "yes" : "no");
        test::ScratchFolder folder;
        for (const char* name : {"1.png", "3.png"})
            test::judge(
                test::convertProgram(), {"-size", "40x30", "xc:teal", (folder / name).string()});
        // The eight bytes of the PNG signature are right, but no valid chunk follows them. The
        // question still speaks of an unknown format, unlike the one for a JPEG cut off in the
        // middle.
        const fs::path broken = folder.write("2.png", std::string("\x89PNG\r\n\x1a\nbroken"));
        core::Settings settings = defaultSettings();
        MainWindow window(settings, BrowserServices{});
        window.switchCategory(Category::Images);
        convertToJpegBesideSources(window);
        for (const char* name : {"1.png", "2.png", "3.png"})
            window.selection().add(folder / name);
        BoxAnswers answers(button);
        window.commands().trigger(command::convert);
        ASSERT_EQ(answers.texts.size(), 2) << answers.texts.join("|").toStdString();
        EXPECT_EQ(answers.texts[0],
            QStringLiteral("文件 %1 无法被 Zelmorand 读取。\n其格式未知。您还想继续吗?")
                .arg(QString::fromStdString(broken.string())));
        // Only the broken file is counted. After No the third picture was never tried, and it is
        // not reported as a failure.
        EXPECT_TRUE(answers.texts[1].startsWith(QStringLiteral("1 个文件未能转换:\n")))
            << answers.texts[1].toStdString();
        EXPECT_TRUE(answers.texts[1].contains(QStringLiteral("无法读取此图像。")))
            << "the reason is said in Chinese: " << answers.texts[1].toStdString();
        EXPECT_FALSE(answers.texts[1].contains(QStringLiteral("cannot be read")));
        EXPECT_TRUE(fs::exists(folder / "1.jpg"));
        EXPECT_EQ(fs::exists(folder / "3.jpg"), button == QMessageBox::Yes);
    }
}

// A picture that was read but whose target the folder refuses is not called unreadable.
TEST(MainWindow, ATargetThatCannotBeWrittenIsNotCalledUnreadable)
{
    const fs::path refusing = "/sys/kernel"; // a folder in which nobody can make a file
    // Tries to make a file there first. If that works, or the folder does not exist, the machine
    // cannot give the failure this test needs, so it is skipped and the probe removed.
    if (std::ofstream probe(refusing / "zelmorand-probe"); probe || !fs::is_directory(refusing)) {
        fs::remove(refusing / "zelmorand-probe");
        GTEST_SKIP() << refusing << " takes files here";
    }
    test::ScratchFolder folder;
    for (const char* name : {"1.png", "2.png"})
        test::judge(
            test::convertProgram(), {"-size", "40x30", "xc:teal", (folder / name).string()});
    core::Settings settings = defaultSettings();
    core::TargetFolderList* images = settings.targetFolders.of(Category::Images);
    images->folders = {refusing.string()};
    // Number 0 stands for the folder of each source, so the first folder of the list has number 1.
    images->current = 1;
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    for (QComboBox* box : window.findChildren<QComboBox*>())
        if (box->toolTip() == QStringLiteral("输出格式"))
            box->setCurrentIndex(convert::targetRowFor(Category::Images, ".jpg"));
    for (const char* name : {"1.png", "2.png"})
        window.selection().add(folder / name);
    // No ends the batch after the first file, so the question is about 1.png. Only this first text
    // is checked; what follows it is left open.
    BoxAnswers answers(QMessageBox::No);
    window.commands().trigger(command::convert);
    ASSERT_FALSE(answers.texts.isEmpty());
    EXPECT_EQ(answers.texts[0],
        QStringLiteral("文件 %1 的转换结果无法保存。您还想继续吗?")
            .arg(QString::fromStdString((folder / "1.png").string())));
}

// A film of a frame rate that the encoder does not take asks in Chinese whether to force it.
TEST(MainWindow, AnOddFrameRateIsAskedAboutInChinese)
{
    const test::ScratchFolder folder;
    const fs::path source = folder / "odd.avi";
    // 24.5 frames a second is not among the fixed rates of MPEG video, so the encoder refuses it.
    // Uncompressed video keeps the source simple to make and to read.
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=64x48:r=24.5:d=1", "-c:v", "rawvideo",
            "-pix_fmt", "bgr24", source.string()});
    convert::ConversionRequest request;
    request.category = convert::Category::Video;
    request.targetRow = convert::targetRowFor(Category::Video, ".mpg");
    request.settings = defaultSettings();
    // The source has no sound track, so only video is asked for.
    request.settings.mpegAvi.video_only = 1;
    request.files = {source};
    BoxAnswers answers(QMessageBox::No);
    // This test calls the conversion directly, without a main window. The plain widget only serves
    // as the parent of its boxes.
    QWidget owner;
    (void)runConversion(&owner, request);
    ASSERT_FALSE(answers.texts.isEmpty());
    EXPECT_TRUE(answers.texts[0].startsWith(QStringLiteral("帧速率不正确。")))
        << answers.texts[0].toStdString();
}

// A join of several files into one that meets a file it cannot read makes nothing: the report is
// under the error icon and says why in Chinese, with ImageMagick's words after it.
TEST(MainWindow, AFailedJoinIsSaidInChineseUnderTheErrorIcon)
{
    test::ScratchFolder folder;
    for (const char* name : {"1.png", "3.png"})
        test::judge(
            test::convertProgram(), {"-size", "40x30", "xc:teal", (folder / name).string()});
    // The broken picture lies between two good ones, so the join has already begun when it is met.
    folder.write("2.png", std::string("\x89PNG\r\n\x1a\nbroken"));
    core::Settings settings = defaultSettings();
    BrowserServices services;
    // Takes the place of the dialog that asks for the joined file. With one target for the whole
    // selection, one bad source decides about all of them.
    services.prepareConversion = [](const core::TargetRow&, convert::ConversionRequest& request) {
        request.oneTargetFile = true;
        request.oneTargetName = "joined";
        return true;
    };
    MainWindow window(settings, std::move(services));
    window.switchCategory(Category::Images);
    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        if (box->toolTip() == QStringLiteral("输出格式"))
            box->setCurrentIndex(convert::targetRowFor(Category::Images, ".gif"));
        if (box->toolTip().startsWith(QStringLiteral("目标文件夹")))
            box->setCurrentIndex(0); // beside each source
    }
    for (const char* name : {"1.png", "2.png", "3.png"})
        window.selection().add(folder / name);
    BoxAnswers answers;
    window.commands().trigger(command::convert);
    ASSERT_FALSE(answers.texts.isEmpty());
    // The report is the last box. Other boxes may come before it, so it is taken from the back of
    // the list.
    const QString report = answers.texts.back();
    // All three files count as failed although only 2.png is broken, because nothing was made of
    // the other two either. The name 2.png must appear, so that the user knows which one to take
    // out.
    EXPECT_TRUE(report.startsWith(QStringLiteral("3 个文件未能转换:\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("无法读取此图像。"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("2.png"))) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("the picture cannot be read")))
        << report.toStdString();
    EXPECT_EQ(answers.icons.back(), QMessageBox::Critical);
    // No half-finished file may be left under the target's name.
    EXPECT_FALSE(fs::exists(folder / "joined.gif"));
}

// Files that fail for want of a module offer it once, and the batch goes on without asking.
TEST(MainWindow, AMissingModuleIsOfferedOnceInABatch)
{
    test::ScratchFolder folder;
    for (const char* name : {"a.jpm", "b.jpm"})
        folder.write(name, std::string(64, 'j'));
    test::judge(test::convertProgram(), {"-size", "40x30", "xc:teal", (folder / "c.png").string()});
    core::Settings settings = defaultSettings();
    settings.modules = {}; // no JPM reader
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    convertToJpegBesideSources(window);
    for (const char* name : {"a.jpm", "b.jpm", "c.png"})
        window.selection().add(folder / name);
    // Cancel declines the module. That answer must hold for b.jpm as well, so only the offer and
    // the final report appear, and no question whether to go on.
    BoxAnswers answers(QMessageBox::Cancel);
    window.commands().trigger(command::convert);
    ASSERT_EQ(answers.texts.size(), 2) << answers.texts.join("|").toStdString();
    EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("Zelmorand 转换此文件格式需要安装插件。")))
        << answers.texts[0].toStdString();
    EXPECT_TRUE(answers.texts[1].startsWith(QStringLiteral("2 个文件未能转换:\n")))
        << answers.texts[1].toStdString();
    // The good picture comes last in the selection, so its result shows that the batch ran past
    // both failures.
    EXPECT_TRUE(fs::exists(folder / "c.jpg"));
}

} // namespace zel::browser

namespace zel::browser {

TEST(MainWindow, DroppedFilesGoToTheSelectionOrTheFirstToTheViewer)
{
    core::Settings settings = defaultSettings();
    std::vector<fs::path> opened;
    BrowserServices services;
    services.openInViewer = [&](const fs::path& path) { opened.push_back(path); };
    MainWindow window(settings, services);
    // The paths do not exist on disk. Dropping only hands them on, so no files are needed.
    window.dropFiles({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"});
    EXPECT_EQ(opened, (std::vector<fs::path>{"/p/a.jpg"})) << "only the first is opened";
    EXPECT_EQ(window.selection().count(), 0);
    // The window looks at this switch when files are dropped, so the change works without a new
    // window. From here on a drop fills the selection and no longer opens the viewer.
    if (settings.main.select_on_drag == 0)
        settings.main.select_on_drag = 1;
    window.dropFiles({"/p/a.jpg", "/p/b.jpg"});
    EXPECT_EQ(window.selection().paths(), (std::vector<fs::path>{"/p/a.jpg", "/p/b.jpg"}));
}

// Open shows a picture in the viewer when its format is drawn as thumbnails, and otherwise the
// list of the formats that are; either way the file becomes the first recent file.
TEST(MainWindow, OpenShowsTheDrawnFormatsForAPictureThatIsNotDrawn)
{
    test::ScratchFolder folder;
    const fs::path jpeg = folder / "shown.jpg";
    const fs::path png = folder / "not shown.png";
    test::judge(test::convertProgram(), {"-size", "12x8", "xc:red", jpeg.string()});
    test::judge(test::convertProgram(), {"-size", "12x8", "xc:red", png.string()});
    core::Settings settings = defaultSettings();
    // One format is drawn and the other is not, while the two pictures are alike in everything
    // else. The switch alone decides what Open does.
    settings.display.set("JPG", 1);
    settings.display.set("PNG", 0);
    std::vector<fs::path> opened;
    BrowserServices services;
    services.openInViewer = [&](const fs::path& path) { opened.push_back(path); };
    MainWindow window(settings, services);
    window.switchCategory(Category::Images);
    window.openFolder(folder.path());
    QStringList listed;
    bool offered = false;
    for (const fs::path& file : {jpeg, png}) {
        window.selectListFiles({file});
        // Queued before the command, because the dialog keeps the command from returning; the call
        // then runs inside the dialog's event loop. For the JPEG no dialog opens, and the cast
        // keeps the call from touching anything else.
        QTimer::singleShot(0, [&] {
            if (auto* dialog
                = qobject_cast<ShownFormatsDialog*>(QApplication::activeModalWidget())) {
                offered = true;
                for (int row = 0; row < dialog->formats()->count(); ++row)
                    listed << dialog->formats()->item(row)->text();
                dialog->accept();
            }
        });
        window.commands().trigger(command::open);
    }
    // Only the JPEG reached the viewer. The PNG led to the list of formats and was not opened
    // after it was closed.
    EXPECT_EQ(opened, (std::vector<fs::path>{jpeg}));
    ASSERT_TRUE(offered);
    // The descriptions of the drawn formats, whole: "JPG JPEG Joint ...".
    EXPECT_GE(listed.indexOf(QRegularExpression("JPG .+")), 0) << listed.join(",").toStdString();
    // indexOf() with an expression matches whole entries, and a negative result means there is
    // none. PNG must be missing, since it was switched off above.
    EXPECT_LT(listed.indexOf(QRegularExpression("PNG .+")), 0);
    auto recent = ProfileFile::load(core::SettingsStore::userFolder() / "mru.ini");
    ASSERT_TRUE(recent);
    // The newest file has number 0. The PNG was opened last and stands first, although the viewer
    // never got it.
    EXPECT_EQ(recent->text("MRU 文件", "0", ""), png.string());
    EXPECT_EQ(recent->text("MRU 文件", "1", ""), jpeg.string());
}

TEST(MainWindow, FramesBecomeJpegFilesBesideThoseAlreadyThere)
{
    test::ScratchFolder folder;
    const fs::path film = folder / "anim.gif";
    // The film has three frames of pure red, green and blue, so each written file can be traced to
    // its frame.
    test::judge(
        test::convertProgram(), {"-size", "12x8", "xc:red", "xc:lime", "xc:blue", film.string()});
    // Takes the name that the second frame would get, to force the search for a free one.
    folder.write("anim_01.jpg", "kept");
    core::Settings settings = defaultSettings();
    settings.targetFolders.of(Category::Images)->current = 0; // the source folder
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    window.openFolder(folder.path());
    window.selectListFiles({film});
    // The command may show a modal box and would then wait for it. This call, already queued,
    // closes whichever one is open.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    window.commands().trigger(656);

    auto kept = readFile(folder / "anim_01.jpg");
    ASSERT_TRUE(kept);
    // Four bytes are the text "kept" written above.
    EXPECT_EQ(kept->size(), 4u) << "no file is replaced";
    // Each frame in turn, the name of one already taken moved to the next free one.
    const std::pair<const char*, std::array<int, 3>> frames[] = {
        {"anim_00.jpg", {255, 0, 0}},
        {"anim_01_1.jpg", {0, 255, 0}},
        {"anim_02.jpg", {0, 0, 255}},
    };
    for (const auto& [name, colour] : frames) {
        auto bytes = readFile(folder / name);
        ASSERT_TRUE(bytes) << name;
        ASSERT_GT(bytes->size(), 2u);
        // Every JPEG file starts with the bytes FF D8, so the content and not just the name is
        // checked.
        EXPECT_EQ(int((*bytes)[0]), 0xFF) << name << " is a JPEG file";
        EXPECT_EQ(int((*bytes)[1]), 0xD8) << name << " is a JPEG file";
        const Raster picture = test::decodeWithMagick(folder / name);
        ASSERT_EQ(picture.width(), 12);
        ASSERT_EQ(picture.height(), 8);
        // A pixel takes four bytes, of which the first three are red, green and blue. Row 4 and
        // byte 6 x 4 = 24 give a pixel in the middle of the 12 x 8 picture.
        const auto middle = picture.row(4).subspan(6 * 4, 3);
        // JPEG is lossy, so a channel may differ by up to 40. The three colours lie 255 apart in
        // two channels and cannot be confused.
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(int(middle[size_t(channel)]), colour[size_t(channel)], 40) << name;
    }
}

TEST(MainWindow, EachCategoryStartsInItsOwnStartFolder)
{
    if (!test::hasProgram("ffmpeg"))
        GTEST_SKIP() << "no ffmpeg";
    test::ScratchFolder folder;
    for (const char* name : {"sounds", "films", "pictures"})
        fs::create_directories(folder / name);
    test::judge("ffmpeg",
        {"-v", "quiet", "-f", "lavfi", "-i", "sine=d=0.2", (folder / "sounds/tone.wav").string()});
    test::judge("ffmpeg",
        {"-v", "quiet", "-f", "lavfi", "-i", "testsrc=s=32x24:d=0.2",
            (folder / "films/clip.avi").string()});
    test::judge(test::convertProgram(), {"xc:red", (folder / "pictures/a.png").string()});
    // The first number is the stored start category: 0 for sounds, 3 for films and 1 for pictures.
    // Each of the three folders holds one file of its own kind.
    const std::pair<int, const char*> starts[] = {{0, "sounds"}, {3, "films"}, {1, "pictures"}};
    for (const auto& [list, expected] : starts) {
        core::Settings settings = defaultSettings();
        settings.main.launch_liste = list;
        // Switches the start folders on. The last part of the test leaves this at its default and
        // lands in the home folder instead.
        settings.main.open_in_previous_folder = 1;
        settings.main.pathLaunchAudio = (folder / "sounds").string();
        settings.main.pathLaunchVideo = (folder / "films").string();
        settings.main.pathLaunchImages = (folder / "pictures").string();
        MainWindow window(settings, BrowserServices{});
        EXPECT_EQ(window.currentFolder(), folder / expected) << list;
        // One row shows that the category is right as well as the folder, because a window in
        // another category would not list this file.
        EXPECT_EQ(window.files().rowCount(), 1) << list;
    }
    // Without the switch the tree opens at the home folder, below the file system's root.
    core::Settings settings = defaultSettings();
    settings.main.pathLaunchImages = (folder / "pictures").string();
    MainWindow window(settings, BrowserServices{});
    const auto* tree = window.findChild<QTreeView*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(window.currentFolder(), fs::path(QDir::homePath().toStdString()));
    EXPECT_EQ(
        tree->currentIndex().data(QFileSystemModel::FilePathRole).toString(), QDir::homePath());
    EXPECT_TRUE(tree->isExpanded(tree->currentIndex()));
    // An invalid root index means that the view shows the model from its top. With the home folder
    // as root the user could not climb out of it.
    EXPECT_FALSE(tree->rootIndex().isValid()) << "\"/\" stands above the home folder";
}

// A start folder that names the desktop's own folder for sounds or films is made when a new
// account has none yet, and the tree opens there without a word.
TEST(MainWindow, TheDesktopsOwnStartFolderIsMadeWhenFirstNeeded)
{
    test::ScratchFolder folder;
    // Kept so that it can be put back at the end. A null value means the variable was not set,
    // which is not the same as set to an empty text.
    const QByteArray configuration = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((folder / "config").string()));
    // This is the format in which a desktop names its own folders. Neither folder is created here,
    // so the window has to make the one it starts in.
    folder.write("config/user-dirs.dirs",
        "XDG_MUSIC_DIR=\"" + (folder / "音乐").string() + "\"\nXDG_VIDEOS_DIR=\""
            + (folder / "Videos").string() + "\"\n");
    const std::pair<int, fs::path> starts[] = {{0, folder / "音乐"}, {3, folder / "Videos"}};
    for (const auto& [list, expected] : starts) {
        core::Settings settings = defaultSettings();
        settings.main.launch_liste = list;
        settings.main.open_in_previous_folder = 1;
        settings.main.pathLaunchAudio = (folder / "音乐").string();
        settings.main.pathLaunchVideo = (folder / "Videos").string();
        // Stands before the window, so that a box opened while the window is being built would
        // also be noted. None may appear here.
        BoxAnswers answers;
        MainWindow window(settings, BrowserServices{});
        window.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(fs::is_directory(expected)) << expected;
        EXPECT_EQ(window.currentFolder(), expected);
        EXPECT_TRUE(answers.texts.empty()) << answers.texts.value(0).toStdString();
    }
    // A folder of the user's own that is gone is not made again: it is said.
    core::Settings settings = defaultSettings();
    settings.main.launch_liste = 0;
    // This folder is not named in the file written above, so it counts as the user's own. Making
    // it anew would hide that it has gone.
    settings.main.pathLaunchAudio = (folder / "gone").string();
    BoxAnswers answers;
    MainWindow window(settings, BrowserServices{});
    window.show();
    // The message comes only after show(), once events run, so the test has to wait for it.
    ASSERT_TRUE(waitUntil([&] { return !answers.texts.empty(); }));
    EXPECT_TRUE(answers.texts.front().contains(QStringLiteral("不存在")));
    EXPECT_FALSE(fs::exists(folder / "gone"));
    // Puts the variable back as it was found, and removes it if there was none, so that later
    // tests see the same surroundings.
    if (configuration.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configuration);
}

// The reasons under the window's boxes are Chinese, with what the library said after them, and a
// failure shows the error icon.
TEST(MainWindow, AFailureIsSaidInChineseUnderTheErrorIcon)
{
    test::ScratchFolder folder;
    test::ScratchFolder work;
    // Begins with the signature of a zip entry, so the file passes for an archive until its
    // content is read.
    folder.write("broken.zip", "PK\x03\x04 these bytes are no archive");
    core::Settings settings = defaultSettings();
    // Lets archives appear in the folder tree; the valid index checked below depends on it.
    settings.main.scan_zip = 1;
    BrowserServices services;
    services.workFolder = work.path();
    MainWindow window(settings, services);
    auto* tree = window.findChild<QTreeView*>();
    ASSERT_NE(tree, nullptr);
    auto* model = qobject_cast<FolderTreeModel*>(tree->model());
    ASSERT_NE(model, nullptr);
    const QModelIndex archive
        = model->index(QString::fromStdString((folder / "broken.zip").string()));
    ASSERT_TRUE(archive.isValid());
    BoxAnswers answers;
    // Choosing the archive in the tree starts to open it. The failure is reported later, so the
    // test waits for a box instead of looking at once.
    tree->setCurrentIndex(archive);
    ASSERT_TRUE(waitUntil([&] { return !answers.texts.empty(); }));
    EXPECT_TRUE(answers.texts.front().startsWith(QStringLiteral("压缩文件已损坏")))
        << answers.texts.front().toStdString();
    EXPECT_TRUE(answers.texts.front().contains(QStringLiteral("broken.zip")));
    EXPECT_EQ(answers.icons.front(), QMessageBox::Critical);
}

// A click on a category's tab: the real mouse event on the tab bar.
void clickTab(MainWindow& window, const QString& text)
{
    // An assertion in a helper ends only the helper, not the test that called it. A text that no
    // tab has does nothing at all, so the caller has to check what the click changed.
    auto* tabs = window.findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab)
        if (tabs->tabText(tab) == text)
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                const QPointF at = tabs->tabRect(tab).center();
                QMouseEvent event(type, at, tabs->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
                QApplication::sendEvent(tabs, &event);
            }
    QCoreApplication::processEvents();
}

// The view of the list that shows the folder's files, when one is on screen.
const QAbstractItemView* shownFileList(MainWindow& window)
{
    // Several views share the one model and only the one in use is visible. The window must have
    // been shown, or no view counts as visible and the result is null.
    for (const auto* view : window.findChildren<QAbstractItemView*>())
        if (view->model() == &window.files() && view->isVisible())
            return view;
    return nullptr;
}

TEST(MainWindow, TheFileListComesBackAfterTheResources)
{
    test::ScratchFolder folder;
    test::judge(test::convertProgram(), {"xc:red", (folder / "a.png").string()});
    core::Settings settings = defaultSettings();
    MainWindow window(settings, BrowserServices{});
    window.show();
    // Thumbnails are chosen so that a change shows: after the resources both categories come back
    // in details, not in the view chosen before.
    window.setViewMode(MainWindow::ViewMode::Thumbnails);
    window.openFolder(folder.path());
    for (const char* tab : {"图像", "视频"}) {
        clickTab(window, QStringLiteral("资源"));
        // Checked before each return. Otherwise a list that was never hidden would pass the test.
        EXPECT_EQ(shownFileList(window), nullptr) << "the resource panes stand in its place";
        clickTab(window, QString::fromUtf8(tab));
        EXPECT_NE(shownFileList(window), nullptr) << tab;
        EXPECT_EQ(window.viewMode(), MainWindow::ViewMode::DetailsWithGrid) << tab;
    }
}

TEST(MainWindow, FilmsShowTheirFrameWhateverTheFormatSwitches)
{
    if (!test::hasProgram("ffmpeg"))
        GTEST_SKIP() << "no ffmpeg";
    test::ScratchFolder folder;
    for (const char* name : {"clip.avi", "clip.mpg"})
        test::judge("ffmpeg",
            {"-v", "quiet", "-f", "lavfi", "-i", "testsrc=s=64x48:d=0.4:r=25",
                (folder / name).string()});
    for (const bool switchedOn : {true, false}) {
        core::Settings settings = defaultSettings();
        core::ThumbnailSwitches shown;
        // In the second round no switch is set. The switches hold for pictures only, so films have
        // to show their frame all the same.
        if (switchedOn)
            shown.set();
        settings.display.takeFromCatalogue(shown);
        settings.main.do_not_display_if_greater_than = 1;
        // A limit of 0 would shut out any picture that has content. If it were applied to films,
        // neither tip would show a size.
        settings.main.greater_than = 0; // a limit for pictures only
        MainWindow window(settings, BrowserServices{});
        window.switchCategory(Category::Video);
        window.setViewMode(MainWindow::ViewMode::Thumbnails);
        window.openFolder(folder.path());
        ASSERT_TRUE(waitUntil([&] { return !window.thumbnails().running(); }));
        ASSERT_EQ(window.files().rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            const QString tip
                = window.files().data(window.files().index(row, 0), Qt::ToolTipRole).toString();
            // The size stands on a line of its own with more text after it.
            EXPECT_TRUE(tip.contains(QStringLiteral("\n64 x 48\n"))) << tip.toStdString();
        }
    }
}

// The place of the window at exit opens the next run, when the settings keep it; a maximised
// window keeps its normal place and opens maximised again.
TEST(MainWindow, KeepsItsPlaceBetweenRunsWhenAsked)
{
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "kept" : "not kept");
        core::Settings settings = defaultSettings();
        settings.main.remember_last_position = kept ? 1 : 0;
        settings.main.last_left_position = 30;
        settings.main.last_top_position = 40;
        settings.main.last_width = 800;
        settings.main.last_height = 500;
        {
            MainWindow window(settings, BrowserServices{});
            // The stored place is used only when the setting asks for it. In the other round the
            // window must open somewhere else, although the same numbers are stored.
            EXPECT_EQ(window.geometry() == QRect(30, 40, 800, 500), kept);
            // The normal place is set before the window is maximised. A maximised window reports
            // the size of the screen, so storing its present geometry would lose 60, 70, 900 x
            // 600.
            window.setGeometry(60, 70, 900, 600);
            window.setWindowState(Qt::WindowMaximized);
            window.storeSettings();
        }
        // Being maximised is stored in both rounds. Only place and size depend on the setting.
        EXPECT_EQ(settings.main.maximize, 1);
        const QRect stored(settings.main.last_left_position, settings.main.last_top_position,
            settings.main.last_width, settings.main.last_height);
        // Without the setting the earlier numbers stay untouched.
        EXPECT_EQ(stored, kept ? QRect(60, 70, 900, 600) : QRect(30, 40, 800, 500));
        MainWindow again(settings, BrowserServices{});
        EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
    }
}

// A new catalogue is drawn below the others, which all stay in the tree, and takes its place
// among them once named.
TEST(MainWindow, ANewCatalogueJoinsEveryOtherInTheTree)
{
    // This is the folder that the window itself uses, not a scratch folder, so the files made here
    // are removed by name at the end.
    const fs::path folder = cataloguesFolder();
    fs::create_directories(folder);
    for (const char* name : {"alpha", "beta"})
        (void)createCatalogue(folder, name);
    core::Settings settings = defaultSettings();
    MainWindow window(settings, BrowserServices{});
    window.show();
    window.commands().trigger(command::catalogues);
    QTreeView* tree = nullptr;
    // The tree of catalogues is found by its kind of model, which the tree of folders does not
    // share.
    for (QTreeView* view : window.findChildren<QTreeView*>())
        if (qobject_cast<QStandardItemModel*>(view->model()))
            tree = view;
    ASSERT_NE(tree, nullptr);
    // The rows as the tree draws them, from the top down.
    const auto drawn = [&] {
        QStringList names;
        // indexBelow() steps through the rows as they are drawn and leaves out children of closed
        // branches. A catalogue that is in the model but hidden would be missing here.
        for (QModelIndex at = tree->model()->index(0, 0); at.isValid(); at = tree->indexBelow(at))
            names << at.data().toString();
        return names;
    };
    ASSERT_EQ(drawn(), (QStringList{QStringLiteral("目录册"), "alpha", "beta"}));
    window.commands().trigger(612);
    // The new row is still without a name and stands last. An editor is open in it, found below as
    // a child of the tree's viewport.
    EXPECT_EQ(drawn(), (QStringList{QStringLiteral("目录册"), "alpha", "beta", ""}));
    auto* editor = tree->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("aardvark"));
    // What the Enter key does: the name goes into the model, and the editor closes.
    emit tree->itemDelegate()->commitData(editor);
    emit tree->itemDelegate()->closeEditor(editor);
    // Once named, aardvark moves ahead of alpha. Its file exists only from then on, under the name
    // that was typed.
    EXPECT_EQ(drawn(), (QStringList{QStringLiteral("目录册"), "aardvark", "alpha", "beta"}));
    EXPECT_TRUE(fs::exists(catalogueFile(folder, "aardvark")));
    // The catalogues would otherwise be listed by later tests that use the same folder.
    for (const char* name : {"aardvark", "alpha", "beta"})
        fs::remove(catalogueFile(folder, name));
}

// Only the thumbnails view of pictures shows the texture of the settings, with its caption colour.
TEST(MainWindow, TheThumbnailsViewShowsTheTextureOfTheSettings)
{
    test::ScratchFolder folder;
    const fs::path texture = folder / "texture.png";
    test::judge(test::convertProgram(), {"-size", "8x8", "xc:#336699", texture.string()});
    core::Settings settings = defaultSettings();
    settings.main.main_texture = 1;
    settings.main.main_texture_file = texture.string();
    // Colours are stored with red in the lowest byte, so 0x0000FF is red and not blue.
    settings.main.main_text_color = 0x0000FF; // red
    MainWindow window(settings, BrowserServices{});
    QListView* icons = nullptr;
    for (QListView* view : window.findChildren<QListView*>())
        if (view->model() == &window.files())
            icons = view;
    ASSERT_NE(icons, nullptr);
    // Checks the kind of brush and the colour of its first pixel, so a texture from another
    // picture would not pass. #336699 is the single colour of the file made above.
    const auto textured = [&] {
        const QBrush base = icons->palette().brush(QPalette::Base);
        return base.style() == Qt::TexturePattern
            && base.textureImage().pixelColor(0, 0) == QColor(0x33, 0x66, 0x99);
    };
    window.switchCategory(Category::Images);
    window.setViewMode(MainWindow::ViewMode::Thumbnails);
    EXPECT_TRUE(textured());
    EXPECT_EQ(icons->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(icons->font().bold(), settings.main.main_text_bold != 0);
    // Leaving the thumbnails has to take back texture and bold text alike, because the same view
    // shows the other icon modes too.
    window.setViewMode(MainWindow::ViewMode::LargeIcons);
    EXPECT_FALSE(textured());
    EXPECT_FALSE(icons->font().bold());
    settings.main.main_texture = 0;
    settings.main.main_brush = 0xBCF0FA;
    window.setViewMode(MainWindow::ViewMode::Thumbnails);
    // 0xBCF0FA read from its lowest byte gives red FA, green F0 and blue BC. Taken the usual way
    // round, red and blue would be swapped.
    EXPECT_EQ(icons->palette().color(QPalette::Base), QColor(0xFA, 0xF0, 0xBC));
    // The background colour of the settings: a background with no texture picture named.
    settings.main.main_texture = 1;
    settings.main.main_texture_file.clear();
    settings.main.main_brush = 0x336699;
    // The colours are taken up when the view mode is set. The window already shows thumbnails, so
    // the test leaves that view and comes back to it.
    window.setViewMode(MainWindow::ViewMode::LargeIcons);
    window.setViewMode(MainWindow::ViewMode::Thumbnails);
    EXPECT_FALSE(textured());
    // With no file named, the plain colour is drawn even though the texture switch is on. 0x336699
    // turns into red 99, green 66 and blue 33.
    EXPECT_EQ(icons->palette().color(QPalette::Base), QColor(0x99, 0x66, 0x33));
}

// A folder and its subfolders go into the selection while the notice names the folder read;
// Escape in the notice stops the walk with what was added so far.
TEST(MainWindow, AddingAFolderTreeStopsOnEscape)
{
    test::ScratchFolder folder;
    fs::create_directories(folder / "below");
    for (const char* name : {"a.gif", "b.gif", "c.gif", "below/d.gif", "below/e.gif"})
        test::judge(test::convertProgram(), {"xc:red", (folder / name).string()});
    // With 0 nobody presses Escape, and all five pictures come in: three from the folder and two
    // from below it. With 2 the walk has to end after the second.
    for (const int stopAfter : {0, 2}) {
        SCOPED_TRACE(stopAfter);
        core::Settings settings = defaultSettings();
        MainWindow window(settings, BrowserServices{});
        window.switchCategory(Category::Images);
        window.openFolder(folder.path());
        QMetaObject::Connection escape;
        if (stopAfter > 0)
            escape
                = QObject::connect(&window.selection(), &Selection::countChanged, [&](int count) {
                      for (QWidget* open : QApplication::topLevelWidgets())
                          if (auto* notice = qobject_cast<FolderNotice*>(open);
                              notice && count == stopAfter)
                              QCoreApplication::postEvent(notice,
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                  });
        window.commands().trigger(command::addFolderTree);
        // The handler refers to variables of this round, so it is cut off here. In the round
        // without Escape the connection is empty, and disconnecting it does nothing.
        QObject::disconnect(escape);
        EXPECT_EQ(window.selection().count(), stopAfter > 0 ? stopAfter : 5);
    }
}

// What the settings sheet changes shows at once: a new thumbnail size draws the tiles anew.
TEST(MainWindow, TheSettingsSheetResizesTheThumbnails)
{
    core::Settings settings = defaultSettings();
    BrowserServices services;
    // Plays the part of the settings sheet: it changes only the stored size. The window has to
    // look at its settings again once this call returns.
    services.openSettings = [&] { settings.main.thumbnail_size = 120; };
    MainWindow window(settings, services);
    window.switchCategory(Category::Images);
    window.setViewMode(MainWindow::ViewMode::Thumbnails);
    QListView* icons = nullptr;
    for (QListView* view : window.findChildren<QListView*>())
        if (view->model() == &window.files())
            icons = view;
    ASSERT_NE(icons, nullptr);
    window.commands().trigger(108);
    // The icon size is larger than the thumbnail by 30 pixels: 120 gives 150 x 150.
    EXPECT_EQ(icons->iconSize(), QSize(150, 150));
}

// Cancel in the question about an existing target leaves that file and goes on with the next.
TEST(MainWindow, CancelForAnExistingTargetGoesOnWithTheNextFile)
{
    test::ScratchFolder folder;
    for (const char* name : {"a.png", "b.png"})
        test::judge(
            test::convertProgram(), {"-size", "40x30", "xc:teal", (folder / name).string()});
    folder.write("a.jpg", "kept");
    folder.write("b.jpg", "replaced");
    core::Settings settings = defaultSettings();
    // Without this setting existing targets would be handled without a question, and there would
    // be nothing to cancel.
    settings.main.askIfExists = 1;
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    convertToJpegBesideSources(window);
    window.selection().add(folder / "a.png");
    window.selection().add(folder / "b.png");
    int asked = 0;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        for (QWidget* open : QApplication::topLevelWidgets()) {
            // The question is the window of its choices (the progress window holds it too).
            auto* question = qobject_cast<QDialog*>(open);
            auto* choice = question ? question->findChild<QRadioButton*>() : nullptr;
            // The progress window finds the radio button too, because the question is among its
            // children. The button's own window is the question, which settles which of the two it
            // is. Hidden questions and those already answered are passed over.
            if (choice == nullptr || choice->window() != question || !question->isVisible()
                || question->property("answered").toBool())
                continue;
            // The timer may fire again before an answered question has gone. The mark keeps one
            // question from being counted and answered twice.
            question->setProperty("answered", true);
            auto* buttons = question->findChild<QDialogButtonBox*>();
            // The first is cancelled, the second replaced (the choice it opens on).
            buttons->button(++asked == 1 ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok)
                ->click();
        }
    });
    answering.start(10);
    // The timer above answers only the questions about targets. The box at the end of the batch
    // still needs this.
    BoxAnswers answers;
    window.commands().trigger(command::convert);
    EXPECT_EQ(asked, 2);
    // The old text is still there, so Cancel neither replaced the file nor stopped the batch:
    // b.jpg, which held text before, is now a real JPEG.
    EXPECT_EQ(test::textOf(folder / "a.jpg"), "kept");
    const auto described = test::judge("identify", {"-format", "%m", (folder / "b.jpg").string()});
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(described.data()), described.size()), "JPEG");
}

// The button beside the output row makes it the category's default at once.
TEST(MainWindow, TheDefaultButtonKeepsTheOutputRow)
{
    core::Settings settings = defaultSettings();
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    convertToJpegBesideSources(window);
    QToolButton* makeDefault = nullptr;
    // The button shows no name that could be searched for, so it is found by its tip. The JPEG row
    // chosen above is what it has to store.
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->toolTip() == QStringLiteral("将当前输出格式设为默认。"))
            makeDefault = button;
    ASSERT_NE(makeDefault, nullptr);
    ASSERT_TRUE(makeDefault->isEnabled());
    makeDefault->click();
    // The row reaches the settings with the click itself, with no need to close the window or call
    // storeSettings().
    EXPECT_EQ(settings.main.formatOutImage, convert::targetRowFor(Category::Images, ".jpg"));
}

// The tips of the window's controls follow the settings' switch.
TEST(MainWindow, ControlTipsShowOnlyWhenSwitchedOn)
{
    for (const int tips : {0, 1}) {
        SCOPED_TRACE(tips);
        core::Settings settings = defaultSettings();
        settings.main.tooltips = tips;
        MainWindow window(settings, BrowserServices{});
        window.show();
        QComboBox* targets = nullptr;
        for (QComboBox* box : window.findChildren<QComboBox*>())
            if (box->toolTip() == QStringLiteral("输出格式"))
                targets = box;
        ASSERT_NE(targets, nullptr);
        // The tip is shared by the whole application, so one left from elsewhere could be taken
        // for the answer of this box.
        QToolTip::hideText();
        // This is the event that Qt sends when the mouse rests on a control. The box keeps its tip
        // text even when tips are off, so the window must hold back the event, not clear the text.
        QHelpEvent asked(QEvent::ToolTip, QPoint(5, 5), targets->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(targets, &asked);
        EXPECT_EQ(QToolTip::text(), tips != 0 ? QStringLiteral("输出格式") : QString());
    }
}

// Choosing a source format whose helper is missing offers the helper; other formats list at once.
TEST(MainWindow, ASourceFormatWithoutItsHelperOffersIt)
{
    core::Settings settings = defaultSettings();
    settings.modules = {}; // no helper at all
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    QComboBox* sources = nullptr;
    for (QComboBox* box : window.findChildren<QComboBox*>())
        if (box->toolTip() == QStringLiteral("源格式"))
            sources = box;
    ASSERT_NE(sources, nullptr);
    for (const auto& [format, offered] : {std::pair{"DJVU ", true}, std::pair{"PNG ", false}}) {
        // The space after the name keeps a longer name with the same beginning from matching. Row
        // 0 is not tied to a format, so a hit must lie above it.
        const int row = sources->findText(QString::fromLatin1(format), Qt::MatchStartsWith);
        ASSERT_GT(row, 0) << format;
        sources->setCurrentIndex(row);
        BoxAnswers answers(QMessageBox::Cancel);
        // Setting the row in code does not send activated(), which Qt keeps for a choice by the
        // user. It is sent here by hand, since the offer belongs to that choice.
        emit sources->activated(row);
        // PNG needs no helper and must stay silent even though no module is present at all.
        EXPECT_EQ(answers.texts.size(), offered ? 1 : 0) << format;
        if (offered) {
            EXPECT_TRUE(answers.texts.front().startsWith(
                QStringLiteral("Zelmorand 转换此文件格式需要安装插件。")));
        }
    }
}

// The chosen target folder is the category's current one, where the tools of pictures save.
TEST(MainWindow, TheChosenTargetFolderIsThePicturesCurrentOne)
{
    core::Settings settings = defaultSettings();
    settings.main.pathSaveImages = "/before";
    core::TargetFolderList* images = settings.targetFolders.of(Category::Images);
    ASSERT_NE(images, nullptr);
    // The first folder ends in a slash and the second does not. The stored path comes out without
    // it, so both kinds are kept in one form.
    images->folders = {"/chosen/one/", "/chosen/two"};
    images->current = 1;
    MainWindow window(settings, BrowserServices{});
    window.switchCategory(Category::Images);
    // Number 1 means the first folder of the list. Building the window already replaces "/before",
    // with no click needed.
    EXPECT_EQ(settings.main.pathSaveImages, "/chosen/one");
    images->current = 0; // each source's own folder leaves the current one as it was
    // Reads the list again after the change. Number 0 names no folder, so the last real one stays
    // for tools that need a place to save in.
    window.showTargetFolders();
    EXPECT_EQ(settings.main.pathSaveImages, "/chosen/one");
}

} // namespace zel::browser
