/*
 * Offers the context menu for a set of picture files and carries out the command chosen in it. The
 * constructor decides whether the files are accepted and makes the thumbnail of the first one;
 * buildMenu() puts that into a menu whose actions carry the number of their ShellCommand, and
 * run() takes such a command and leads to the code that does it. Converting works on the whole
 * list, the other picture commands on its first file. The dialogs change settings_ in place, and
 * saveShellSettings() then writes it. Errors are shown in message boxes, not returned.
 */
#include "shell/ShellMenu.h"
#include "widgets/ErrorText.h"

#include "base/SafeFile.h"
#include "desktop/Printing.h"
#include "desktop/Wallpaper.h"
#include "resources/Icons.h"
#include "shell/ShellDialogs.h"
#include "viewer/Picture.h"
#include "viewer/fullscreen/FullScreenView.h"
#include "viewer/hex/HexView.h"
#include "viewer/print/PrintOptionsDialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QWidgetAction>

namespace zel::shell {

namespace fs = std::filesystem;

namespace {

QString shown(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// Writes the Shell settings at once, each value into its own section.
Status saveShellSettings(const core::SettingsStore& store, const core::ShellSettings& shell)
{
    // The table of fields gives each value's name, section and member pointer; an empty section
    // stands for ShellSettings::key. A member is an int or a string, and the int is written as
    // decimal text. The first failure ends the loop, with the fields before it already saved.
    for (const auto& field : core::ShellSettings::fields()) {
        const std::string_view section
            = field.section.empty() ? core::ShellSettings::key : field.section;
        std::string value;
        if (auto number = std::get_if<int core::ShellSettings::*>(&field.member))
            value = std::to_string(shell.*(*number));
        else
            value = shell.*std::get<std::string core::ShellSettings::*>(field.member);
        if (Status saved = store.saveNow(section, field.name, value); !saved)
            return saved;
    }
    return ok();
}

// Asks before a file is replaced; a failure is reported once the batch is done.
class MenuAnswers : public convert::Questions, public convert::Progress
{
public:
    // Yes replaces, No skips this file, and Cancel or Escape stops. The second parameter is left
    // untouched, as no other name can be given here.
    convert::ExistsAnswer targetExists(const fs::path& target, std::string&) override
    {
        const auto answer = QMessageBox::question(nullptr, QStringLiteral("Zelmorand"),
            QObject::tr("%1 已存在。\n是否替换它?").arg(shown(target)),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes)
            return convert::ExistsAnswer::Replace;
        return answer == QMessageBox::No ? convert::ExistsAnswer::Skip
                                         : convert::ExistsAnswer::Stop;
    }
    bool goOnAfterFailure(const convert::FileOutcome&) override { return true; }
    void startFile(int, int, const fs::path&) override { }
    void percent(int) override { }
    bool stopRequested() override { return false; }
};

} // namespace

// The path depends on the application's name, so that must be set before the first call. Setting
// and restoring the wallpaper both hand this folder to desktop::Wallpaper and must agree on it.
fs::path wallpaperFolder()
{
    return fs::path(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString())
        / "wallpaper";
}

ShellContextMenu::ShellContextMenu(
    core::SettingsStore store, core::Settings settings, std::vector<fs::path> files)
    : store_(std::move(store))
    , settings_(std::move(settings))
    , files_(std::move(files))
{
    // One file with an extension that isShellImageExtension refuses makes the whole selection
    // refused, and so does an empty list. The return comes before files_.front(), which needs at
    // least one file.
    accepted_ = !files_.empty();
    for (const fs::path& file : files_)
        accepted_ = accepted_ && isShellImageExtension(lowerExtension(file));
    if (!accepted_)
        return;
    const core::ShellSettings& shell = settings_.shell;
    auto thumbnail = makeThumbnail(files_.front(), shell.width, shell.height);
    if (!thumbnail)
        return; // the menu is built without it
    // The size is taken before the conversion to a pixmap, so title() has it even if that fails
    // and the menu shows no thumbnail.
    width_ = thumbnail->width;
    height_ = thumbnail->height;
    if (auto picture = viewer::toQImage(thumbnail->picture))
        thumbnail_ = QPixmap::fromImage(*picture);
}

ShellContextMenu::~ShellContextMenu() = default;

QString ShellContextMenu::title() const
{
    if (files_.empty())
        return {};
    return QStringLiteral("%1 (%2x%3)")
        .arg(shown(files_.front().filename()))
        .arg(width_)
        .arg(height_);
}

std::unique_ptr<QMenu> ShellContextMenu::buildMenu()
{
    auto menu = std::make_unique<QMenu>();
    const auto place = core::ThumbnailPlace(settings_.shell.whereToDisplay);
    auto thumbnailItem = [this](QMenu* into) {
        // The menu owns the item and the item owns the label, so both go when the menu is deleted.
        auto* item = new QWidgetAction(into);
        auto* label = new QLabel;
        label->setPixmap(thumbnail_);
        label->setAlignment(Qt::AlignCenter);
        label->setMargin(4);
        item->setDefaultWidget(label);
        into->addAction(item);
    };
    QAction* entry = menu->addAction(resources::icon("picture"), QStringLiteral("Zelmorand"));
    entry->setEnabled(false);
    // A null thumbnail_ leaves out the item in either place, and in the submenu its separator too.
    if (place == core::ThumbnailPlace::TopMenu && !thumbnail_.isNull())
        thumbnailItem(menu.get());
    QMenu* commands = menu->addMenu(title());
    if (place == core::ThumbnailPlace::Submenu && !thumbnail_.isNull()) {
        thumbnailItem(commands);
        commands->addSeparator();
    }
    struct Row
    {
        ShellCommand command;
        const char* text;
        const char* icon;
        bool separatorAfter;
    };
    static constexpr Row rows[] = {
        {ShellCommand::Convert, "转换为...", "convert", false},
        {ShellCommand::Open, "打开", "open", true},
        {ShellCommand::TileWallpaper, "平铺墙纸", "wallpaper", false},
        {ShellCommand::CentreWallpaper, "居中墙纸", "wallpaper", false},
        {ShellCommand::RestoreWallpaper, "还原墙纸", "wallpaper", true},
        {ShellCommand::HexView, "十六进制显示", "hex", true},
        {ShellCommand::FullScreen, "全屏幕", "fullscreen", true},
        {ShellCommand::Settings, "设置...", "settings", true},
        {ShellCommand::Print, "打印", "print", true},
        {ShellCommand::About, "关于...", "about", false},
        {ShellCommand::Help, "帮助", "help", false},
    };
    for (const Row& row : rows) {
        QAction* action = commands->addAction(resources::icon(row.icon), tr(row.text));
        action->setData(int(row.command));
        // The context menu has no help of its own.
        action->setEnabled(row.command != ShellCommand::Help);
        if (row.separatorAfter)
            commands->addSeparator();
    }
    return menu;
}

// True only once the hex view or the full-screen view has been opened; failures and the other
// commands give false. Opening, hex view, full screen, new wallpaper and printing take
// files_.front(), so the list must not be empty for them.
bool ShellContextMenu::run(ShellCommand command)
{
    switch (command) {
    case ShellCommand::Convert:
        return convert();
    case ShellCommand::Open:
        openInProgram();
        return false;
    case ShellCommand::TileWallpaper:
    case ShellCommand::CentreWallpaper:
        setWallpaper(command == ShellCommand::TileWallpaper);
        return false;
    case ShellCommand::RestoreWallpaper:
        restoreWallpaper();
        return false;
    case ShellCommand::HexView:
        if (!viewer::showHexView(shown(files_.front()), nullptr)) {
            failed(tr("十六进制显示"), tr("无法读取文件 %1。").arg(shown(files_.front())));
            return false;
        }
        return true;
    case ShellCommand::FullScreen:
        return fullScreen();
    case ShellCommand::Settings:
        editSettings();
        return false;
    case ShellCommand::Print:
        print();
        return false;
    case ShellCommand::About: {
        ShellAboutBox about(nullptr);
        about.exec();
        return false;
    }
    case ShellCommand::Help:
        return false;
    }
    return false;
}

bool ShellContextMenu::convert()
{
    ConvertDialog dialog(settings_.shell, enhancements_, nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The settings are saved before the conversion. If that fails the user is told, and the files
    // are still converted with the values just chosen.
    if (Status saved = saveShellSettings(store_, settings_.shell); !saved)
        failed(tr("设置"), saved.error());
    MenuAnswers answers;
    const auto outcomes
        = convertWithShellSettings(files_, settings_, enhancements_, answers, answers);
    QStringList problems;
    for (const convert::FileOutcome& outcome : outcomes) {
        // A failed file is listed in any case, a skipped one only if it has a reason.
        if (outcome.state == convert::FileState::Failed
            || (outcome.state == convert::FileState::Skipped && !outcome.reason.empty()))
            problems << QStringLiteral("%1: %2").arg(
                shown(outcome.source.filename()), QString::fromStdString(outcome.reason));
    }
    if (!problems.isEmpty())
        QMessageBox::warning(nullptr, QStringLiteral("Zelmorand"),
            tr("以下文件没有转换:\n%1").arg(problems.join(QLatin1Char('\n'))));
    return false;
}

void ShellContextMenu::openInProgram()
{
    const fs::path program = programFolder() / "Zelmorand";
    // One argument, never a shell line: any name reaches the program as it stands.
    if (!QProcess::startDetached(shown(program), {shown(files_.front())}))
        failed(tr("打开"), tr("无法启动 %1。").arg(shown(program)));
}

void ShellContextMenu::setWallpaper(bool tile)
{
    // error is not looked at: a folder that cannot be made shows when the picture is written into
    // it.
    std::error_code error;
    fs::create_directories(wallpaperFolder(), error);
    desktop::Wallpaper wallpaper(wallpaperFolder());
    auto picture = loadWhole(files_.front());
    if (!picture)
        return failed(tr("墙纸"), picture.error());
    const fs::path file = wallpaper.nextPictureFile(".png");
    // The picture is written as PNG whatever its own format, and the wallpaper is set only if that
    // worked; `done` carries the error of whichever step failed to the one report below.
    Status done = picture->writeFile(file, {.coder = "PNG"});
    if (done)
        done = wallpaper.set(
            file, tile ? desktop::WallpaperStyle::Tile : desktop::WallpaperStyle::Centre);
    if (!done)
        failed(tr("墙纸"), done.error());
}

void ShellContextMenu::restoreWallpaper()
{
    if (Status done = desktop::Wallpaper(wallpaperFolder()).restorePrevious(); !done)
        failed(tr("还原墙纸"), done.error());
}

bool ShellContextMenu::fullScreen()
{
    auto picture = loadWhole(files_.front());
    if (!picture) {
        failed(tr("全屏幕"), picture.error());
        return false;
    }
    auto image = viewer::toQImage(*picture);
    if (!image) {
        failed(tr("全屏幕"), image.error());
        return false;
    }
    // The view has no parent and must outlive this method, so it is made on the heap and deletes
    // itself when closed. A local object would vanish on return.
    auto* view = new viewer::FullScreenView(std::move(*image));
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->showFullScreen();
    return true;
}

void ShellContextMenu::editSettings()
{
    // The sheet edits settings_ in place, so a new place for the thumbnail counts at the next
    // buildMenu(). A new width or height does not change thumbnail_, which is made only in the
    // constructor.
    ShellSettingsSheet sheet(settings_.shell, nullptr);
    if (sheet.exec() != QDialog::Accepted)
        return;
    if (Status saved = saveShellSettings(store_, settings_.shell); !saved)
        failed(tr("设置"), saved.error());
}

void ShellContextMenu::print()
{
    auto picture = loadWhole(files_.front());
    if (!picture)
        return failed(tr("打印"), picture.error());
    auto image = viewer::toQImage(*picture);
    if (!image)
        return failed(tr("打印"), image.error());
    desktop::PrintedPicture printed;
    printed.picture = std::move(*image);
    printed.path = shown(files_.front());
    const auto done
        = desktop::MYPrintDIB(nullptr, printed, viewer::printOptionsFrom(settings_.print));
    if (!done)
        failed(tr("打印"), done.error());
}

void ShellContextMenu::failed(const QString& what, const QString& reason)
{
    QMessageBox::critical(nullptr, QStringLiteral("Zelmorand"),
        tr("无法执行“%1”。").arg(what) + QLatin1Char('\n') + reason);
}

// Turns the Error into text and leaves the box to the other overload, so both kinds of failure
// look alike: the command's name in the first line, the reason in the next.
void ShellContextMenu::failed(const QString& what, const Error& reason)
{
    failed(what, widgets::reasonText(reason));
}

} // namespace zel::shell
