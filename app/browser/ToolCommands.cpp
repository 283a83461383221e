/*
 * Binds command ids of the main window to the dialogs, converters and desktop programs behind
 * them. connectToolCommands registers lambdas in the window's CommandTable, and the longer tasks
 * are handed to the functions above it. Selection and target folder are read from the window when
 * a command runs, not when it is bound. Work that can fail hands back a Result or Status, whose
 * error reaches the user in a message box through widgets::reasonText. Commands that rest on a
 * BrowserServices function are bound only when that function is set.
 */
#include "browser/ToolCommands.h"

#include "base/SafeFile.h"
#include "browser/MainWindow.h"
#include "convert/Loader.h"
#include "convert/OptionalReaders.h"
#include "core/settings/Settings.h"
#include "desktop/Applications.h"
#include "effects/text/StyledTextDialog.h"
#include "magick/Image.h"
#include "media/Codecs.h"
#include "options/lists/OptionalModulesDialog.h"
#include "options/lists/SupportedFormatsDialog.h"
#include "options/reading/ReadingSettingsDialog.h"
#include "publish/share/QtPictures.h"
#include "viewer/dialogs/SelfShowingDialog.h"
#include "widgets/ErrorText.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace zel::browser {

namespace {

namespace fs = std::filesystem;

const QString caption = QStringLiteral("Zelmorand");

QString toQString(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// Pairs a command id with the options dialog it opens. The ids leave gaps (506 is not among them,
// 632 and 787 stand apart), so the pairs are listed and not computed from the id.
struct OptionsCommand
{
    int id;
    core::OptionsDialog dialog;
};

// The Format menu's options dialogs of the output formats.
constexpr OptionsCommand optionsCommands[] = {
    {499, core::OptionsDialog::Bmp},
    {500, core::OptionsDialog::FlashPix},
    {501, core::OptionsDialog::Gif},
    {502, core::OptionsDialog::Icon},
    {503, core::OptionsDialog::Iff},
    {504, core::OptionsDialog::Jpeg2000},
    {505, core::OptionsDialog::Jpeg},
    {507, core::OptionsDialog::Miff},
    {508, core::OptionsDialog::Pdf},
    {509, core::OptionsDialog::Png},
    {510, core::OptionsDialog::Eps},
    {511, core::OptionsDialog::Targa},
    {512, core::OptionsDialog::Tiff},
    {632, core::OptionsDialog::Jpm},
    {787, core::OptionsDialog::Ecw},
};

// The folder the image target list stands on; the listed folder while it names the source.
fs::path imageTargetFolder(MainWindow& window)
{
    // An empty path means that no target folder is chosen.
    const fs::path chosen = window.chosenTargetFolder();
    return chosen.empty() ? window.currentFolder() : chosen;
}

// Each frame of `file` as "<title>_NN.jpg" in `folder`, from 00; a name already taken gets the
// next free one, so that no file there is replaced.
Result<int> framesToJpeg(const fs::path& file, const fs::path& folder)
{
    std::error_code error;
    // A folder that is already there is no error here; the error_code overload reports a failure
    // without throwing.
    fs::create_directories(folder, error);
    if (error)
        return fail("cannot make the folder " + folder.string() + ": " + error.message());
    // The number of frames is known only after a load, so 1 lets the first pass run and frameCount
    // then sets the real limit. A file of three frames loads frame 0, raises count to 3, writes
    // _00, _01 and _02 and returns 3. The file is loaded anew for each frame, and JPEGs written
    // before a failure stay in the folder.
    int count = 1;
    for (int frame = 0; frame < count; ++frame) {
        convert::LoadOptions options;
        options.frame = frame;
        auto picture = convert::loadPicture(file, options);
        if (!picture)
            return fail(picture.error());
        count = picture->frameCount;
        magick::WriteOptions jpeg;
        jpeg.coder = "JPEG";
        auto bytes = picture->image.write(jpeg);
        if (!bytes)
            return fail(bytes.error());
        // Sixteen bytes hold the longest result: the underscore, ten digits of the largest int,
        // ".jpg" and the closing zero. The width of two is a minimum, so frame 7 gives "_07.jpg"
        // and frame 100 gives "_100.jpg".
        char number[16];
        std::snprintf(number, sizeof number, "_%02d.jpg", frame);
        const fs::path target = freeName(folder / (file.stem().string() + number));
        if (auto written = writeFileAtomically(target, *bytes); !written)
            return fail(written.error());
    }
    return count;
}

// The clipboard's picture into a file that the user names; the name's extension chooses the
// format, BMP when it has none.
void saveClipboardPicture(MainWindow& window)
{
    const QImage picture = QApplication::clipboard()->image();
    if (picture.isNull()) {
        QMessageBox::critical(
            &window, caption, QStringLiteral("对不起，剪贴板中没有任何位图数据。"));
        return;
    }
    QString target = QFileDialog::getSaveFileName(&window, QStringLiteral("文件名"),
        toQString(imageTargetFolder(window)), QStringLiteral("Window 位图 (BMP) (*.bmp)"));
    // The dialog hands back an empty name when the user cancels.
    if (target.isEmpty())
        return;
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".bmp");
    // The upper-case extension doubles as ImageMagick's coder name: "photo.png" is written by
    // "PNG". Only BMP is mapped, to "BMP3", the Windows 3 form of the format. An extension that
    // ImageMagick cannot write comes back as an error from write().
    const QString extension = QFileInfo(target).suffix().toUpper();
    // The lambda gathers the three steps that may fail into one Status, so that one message box
    // below serves them all.
    const Status saved = [&]() -> Status {
        auto image = publish::toMagick(picture);
        if (!image)
            return fail(image.error());
        magick::WriteOptions options;
        options.coder = extension == QLatin1String("BMP") ? "BMP3" : extension.toStdString();
        auto bytes = image->write(options);
        if (!bytes)
            return fail(bytes.error());
        return writeFileAtomically(target.toStdString(), *bytes);
    }();
    if (!saved)
        QMessageBox::critical(&window, caption, widgets::reasonText(saved.error()));
    else
        window.commands().trigger(command::refresh);
}

// A self-showing program of each file, from the last to the first, named by the file's title in
// the image target folder; a program already there is replaced only when the user says so.
void makeSelfShowing(MainWindow& window, const std::vector<fs::path>& files, int colours,
    const decltype(BrowserServices::buildSelfShowing)& build)
{
    const fs::path folder = imageTargetFolder(window);
    QStringList failures;
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        // The program gets the bare title without an extension, so "a.gif" and "a.png" both lead
        // to "a"; once the first is built, the second finds it there and asks before replacing it.
        const fs::path program = folder / file->stem();
        const QString path = toQString(program);
        std::error_code error;
        // Any answer but Yes, closing the box included, skips this file only and goes on with the
        // next.
        if (fs::exists(program, error)
            && QMessageBox::question(
                   &window, caption, QStringLiteral("%1 已存在。\n要替换它吗?").arg(path))
                != QMessageBox::Yes)
            continue;
        // Override cursors stack, so each one set needs its own restore. It is taken back right
        // after the build, before a message box shows.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const Status built = build(*file, colours, program);
        QApplication::restoreOverrideCursor();
        if (!built)
            failures << QStringLiteral("%1: %2").arg(path, widgets::reasonText(built.error()));
        else
            QMessageBox::information(&window, caption, QStringLiteral("Exe %1 已创建").arg(path));
    }
    // The refresh comes before the list of failures, so the folder view is already up to date
    // while that box is open. Successes were reported one by one in the loop; failures are
    // collected into a single box.
    window.commands().trigger(command::refresh);
    if (!failures.isEmpty())
        QMessageBox::critical(&window, caption, failures.join(QLatin1Char('\n')));
}

// The desktop's applications to open `file` with; the one chosen starts with it.
void openWith(MainWindow& window, const fs::path& file)
{
    // Row n of the list below stands for applications[n]. The list must therefore keep this order:
    // sorting or filtering its rows would start the wrong program.
    const std::vector<desktop::DesktopApplication> applications = desktop::desktopApplications();
    QDialog dialog(&window);
    dialog.setWindowTitle(QStringLiteral("打开方式"));
    // The layout belongs to the dialog and gives its widgets to it as children, so they are
    // deleted with the dialog and need no delete of their own.
    auto* rows = new QVBoxLayout(&dialog);
    rows->addWidget(
        new QLabel(QStringLiteral("选择打开 %1 的程序:").arg(toQString(file.filename()))));
    auto* list = new QListWidget;
    for (const desktop::DesktopApplication& application : applications) {
        auto* row = new QListWidgetItem(QIcon::fromTheme(application.icon), application.name);
        row->setToolTip(application.exec);
        list->addItem(row);
    }
    list->setCurrentRow(0);
    list->setMinimumSize(360, 320);
    rows->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    rows->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    // With no applications there is nothing to start, so only Cancel remains.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!applications.empty());
    // The row is -1 when nothing is current; the test keeps it from becoming an index.
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
        return;
    if (auto started = desktop::launch(applications[size_t(list->currentRow())], file); !started)
        QMessageBox::critical(&window, caption, widgets::reasonText(started.error()));
}

// The codecs of the system's film and sound library, one row each.
void showInstalledCodecs(MainWindow& window)
{
    QDialog dialog(&window);
    dialog.setWindowTitle(QStringLiteral("已安装的系统滤镜"));
    auto* rows = new QVBoxLayout(&dialog);
    auto* list = new QTreeWidget;
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("类型"), QStringLiteral("解码"),
        QStringLiteral("编码"), QStringLiteral("描述")});
    // Indexed by int(codec.kind) below, so the texts must stand in the order of the enum's values,
    // and a new kind needs a text here.
    const QString kinds[] = {QStringLiteral("视频"), QStringLiteral("音频"), QStringLiteral("字幕"),
        QStringLiteral("其他")};
    for (const media::CodecEntry& codec : media::installedCodecs()) {
        auto* row = new QTreeWidgetItem(list);
        row->setText(0, QString::fromStdString(codec.name));
        row->setText(1, kinds[int(codec.kind)]);
        row->setText(2, codec.decodes ? QStringLiteral("是") : QString());
        row->setText(3, codec.encodes ? QStringLiteral("是") : QString());
        row->setText(4, QString::fromStdString(codec.description));
    }
    // Only the first four columns are fitted to their contents; the description is the last and
    // takes the width that is left.
    for (int column = 0; column < 4; ++column)
        list->resizeColumnToContents(column);
    // Sorting is switched on after the rows are filled; switched on earlier, the tree would keep
    // sorting while rows are still being added.
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    list->setMinimumSize(640, 420);
    rows->addWidget(new QLabel(QStringLiteral("%1 个编解码器").arg(list->topLevelItemCount())));
    rows->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close has the reject role, so the box sends rejected, not accepted.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    rows->addWidget(buttons);
    dialog.exec();
}

// The desktop's text editor, without a file.
void startTextEditor(MainWindow& window)
{
    const auto editor = desktop::defaultApplicationFor(QStringLiteral("text/plain"));
    if (!editor) {
        QMessageBox::critical(&window, caption, QStringLiteral("找不到文本编辑器。"));
        return;
    }
    if (auto started = desktop::launch(*editor); !started)
        QMessageBox::critical(&window, caption, widgets::reasonText(started.error()));
}

// The desktop's player of the focused file's type starts with that file; without one, the
// player of films or sounds starts empty.
void playMedia(MainWindow& window, const QString& typeWithoutFile)
{
    // Only the first of the selected files is played. Its type comes from QMimeDatabase, which
    // looks at the name and, where needed, the contents; the type passed in counts only when
    // nothing is selected.
    const auto files = window.selectedListFiles();
    const QString type = files.empty()
        ? typeWithoutFile
        : QMimeDatabase().mimeTypeForFile(toQString(files.front())).name();
    const auto player = desktop::defaultApplicationFor(type);
    if (!player) {
        QMessageBox::critical(&window, caption, QStringLiteral("找不到播放 %1 的程序。").arg(type));
        return;
    }
    // An empty path stands for "no file" here, so the player starts without one.
    if (auto started = desktop::launch(*player, files.empty() ? fs::path() : files.front());
        !started)
        QMessageBox::critical(&window, caption, widgets::reasonText(started.error()));
}

} // namespace

// Registers the handlers. They keep references to the window and the settings, so both must
// outlive the command table, while the service functions are copied into the lambdas and
// `services` itself may go after the call. The services that are set at this moment decide which
// commands are bound.
void connectToolCommands(
    MainWindow& window, core::Settings& settings, const BrowserServices& services)
{
    CommandTable& commands = window.commands();
    if (services.openOptions)
        for (const OptionsCommand& entry : optionsCommands)
            commands.handle(
                entry.id, [open = services.openOptions, dialog = entry.dialog] { open(dialog); });
    commands.handle(260, [&window] {
        options::SupportedFormatsDialog dialog(&window);
        dialog.exec();
    });
    // The settings are handed to the converters after the dialog closes, whichever way it closes,
    // so that later loads follow them.
    commands.handle(301, [&window, &settings] {
        options::ReadingSettingsDialog dialog(settings, &window);
        dialog.exec();
        convert::useReadingSettings(settings);
    });
    commands.handle(1620, [&window, &settings] {
        options::OptionalModulesDialog dialog(settings.modules, &window);
        dialog.exec();
    });
    commands.handle(528, [&window] { saveClipboardPicture(window); });
    commands.handle(531, [&window] { showInstalledCodecs(window); });
    commands.handle(command::startTextEditor, [&window] { startTextEditor(window); });
    commands.handle(286, [&window] { playMedia(window, QStringLiteral("audio/mpeg")); });
    commands.handle(287, [&window] { playMedia(window, QStringLiteral("video/mp4")); });
    // Both ids open the same dialog, with the first selected file; without a selection nothing
    // happens.
    for (int id : {525, 566})
        commands.handle(id, [&window] {
            const auto files = window.selectedListFiles();
            if (!files.empty())
                openWith(window, files.front());
        });
    // Works on the first selected file and only in the Images category; otherwise it returns
    // without a message. The wait cursor is restored before either outcome shows a box.
    commands.handle(656, [&window] {
        const auto files = window.selectedListFiles();
        if (window.category() != Category::Images || files.empty())
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto written = framesToJpeg(files.front(), imageTargetFolder(window));
        QApplication::restoreOverrideCursor();
        if (!written) {
            QMessageBox::critical(&window, caption, widgets::reasonText(written.error()));
            return;
        }
        window.commands().trigger(command::refresh);
        QMessageBox::information(&window, caption, QStringLiteral("完成."));
    });
    // No CD helper is part of this system.
    commands.handle(550, [&window] {
        QMessageBox::critical(&window, caption,
            QStringLiteral("Zelmorand 需要 Zrip 来刻录 CD，但本系统中没有安装 Zrip。"));
    });
    // The colour count sits behind a shared_ptr because a lambda's captures are const and copies
    // of the handler must share one value. It starts at 256, goes to the dialog as *colours and is
    // read again for the build, and it lasts from one run of the command to the next.
    if (services.buildSelfShowing)
        commands.handle(522,
            [&window, &settings, build = services.buildSelfShowing, save = services.saveAboutTexts,
                colours = std::make_shared<int>(256)] {
                const auto files = window.selectedListFiles();
                if (files.empty())
                    return;
                viewer::SelfShowingDialog dialog(settings.exe, *colours, save, &window);
                if (dialog.exec() != QDialog::Accepted)
                    return;
                makeSelfShowing(window, files, *colours, build);
            });
    // What follows needs the viewer. A command that does not must be registered above this return,
    // or it stays unbound when openInViewer is empty.
    if (!services.openInViewer)
        return;
    commands.handle(565, [open = services.openInViewer] { open("CLIPBOARD"); });
    commands.handle(662, [&window, open = services.openInViewer] {
        effects::StyledTextDialog dialog(toQString(imageTargetFolder(window)), &window);
        // The dialog leaves its picture on the clipboard.
        if (dialog.exec() == QDialog::Accepted)
            open("CLIPBOARD|mask.png");
    });
}

} // namespace zel::browser
