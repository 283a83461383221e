#include "browser/ToolCommands.h"

#include "base/SafeFile.h"
#include "browser/MainWindow.h"
#include "convert/Loader.h"
#include "core/settings/Settings.h"
#include "effects/text/StyledTextDialog.h"
#include "formats/lists/OptionalModulesDialog.h"
#include "formats/lists/SupportedFormatsDialog.h"
#include "formats/reading/ReadingSettingsDialog.h"
#include "magick/Image.h"
#include "publish/share/QtPictures.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

namespace zel::browser {

namespace {

namespace fs = std::filesystem;

const QString caption = QStringLiteral("Zelmorand");

QString toQString(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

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
    const fs::path chosen = window.chosenTargetFolder();
    return chosen.empty() ? window.currentFolder() : chosen;
}

// Each frame of `file` as "<title>_NN.jpg" in `folder`, from 00; a name already taken gets the
// next free one, so that no file there is replaced.
Result<int> framesToJpeg(const fs::path& file, const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return fail("cannot make the folder " + folder.string() + ": " + error.message());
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
    if (target.isEmpty())
        return;
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".bmp");
    const QString extension = QFileInfo(target).suffix().toUpper();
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
        QMessageBox::critical(&window, caption, QString::fromStdString(saved.message()));
    else
        window.commands().trigger(command::refresh);
}

} // namespace

void connectToolCommands(
    MainWindow& window, core::Settings& settings, const BrowserServices& services)
{
    CommandTable& commands = window.commands();
    if (services.openOptions)
        for (const OptionsCommand& entry : optionsCommands)
            commands.handle(
                entry.id, [open = services.openOptions, dialog = entry.dialog] { open(dialog); });
    commands.handle(260, [&window] {
        formats::SupportedFormatsDialog dialog(&window);
        dialog.exec();
    });
    commands.handle(301, [&window, &settings] {
        formats::ReadingSettingsDialog dialog(settings, &window);
        dialog.exec();
    });
    commands.handle(1620, [&window, &settings] {
        formats::OptionalModulesDialog dialog(settings.modules, &window);
        dialog.exec();
    });
    commands.handle(528, [&window] { saveClipboardPicture(window); });
    commands.handle(656, [&window] {
        const auto files = window.selectedListFiles();
        if (window.category() != Category::Images || files.empty())
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto written = framesToJpeg(files.front(), imageTargetFolder(window));
        QApplication::restoreOverrideCursor();
        if (!written) {
            QMessageBox::critical(&window, caption, QString::fromStdString(written.message()));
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
