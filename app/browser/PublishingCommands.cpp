/*
 * Connects three publishing commands to their dialogs and opens the slide-show editor on a given
 * file. Each command first checks that the window is in the image category; the two album commands
 * then take their pictures from the selection and stop when it yields none. The slide show needs
 * no selection, since it also takes the listed files. The handlers hold the window and settings by
 * reference, so both must live as long as the commands can run.
 */
#include "browser/PublishingCommands.h"

#include "browser/MainWindow.h"
#include "core/settings/Settings.h"
#include "publish/album/WebAlbumSheet.h"
#include "publish/slideshow/HtaDialog.h"
#include "publish/slideshow/SlideShowEditor.h"

#include <QMessageBox>

namespace zel::browser {

namespace {

namespace fs = std::filesystem;

const QString caption = QStringLiteral("Zelmorand");
const QString nothingSelected
    = QStringLiteral("没有被选择的文件。\n\n请在创建 HTML 相册前先选择要包含的文件。");

publish::EditorFolders editorFolders(const core::Settings& settings)
{
    return {fs::path(settings.main.pathLaunchImages),
        fs::path(settings.targetFolders.images.chosenFolder())};
}

void showSlideShowEditor(MainWindow& window, core::Settings& settings, const fs::path& file)
{
    std::vector<fs::path> pictures = window.selection().paths();
    const auto listed = window.selectedListFiles();
    // Listed files follow the selection from last to first: selection A with list B, C gives A, C,
    // B.
    pictures.insert(pictures.end(), listed.rbegin(), listed.rend());
    publish::SlideShowEditor editor(pictures, editorFolders(settings), &window);
    // An empty path means a show made from the pictures alone; a file is loaded before exec(),
    // which blocks until the editor closes.
    if (!file.empty())
        editor.loadFile(file);
    editor.exec();
}

bool inImages(MainWindow& window, const QString& refusal)
{
    if (window.category() == Category::Images)
        return true;
    QMessageBox::information(&window, caption, refusal);
    return false;
}

// The selection, filled first from the file list when it is empty.
std::vector<fs::path> picturesToPublish(MainWindow& window)
{
    if (window.selection().count() == 0)
        window.commands().trigger(command::addSelected);
    // The count is read again straight after the command, so its handler has to fill the selection
    // before trigger() returns.
    if (window.selection().count() == 0)
        QMessageBox::information(&window, caption, nothingSelected);
    return window.selection().shownPaths();
}

} // namespace

void connectPublishingCommands(
    MainWindow& window, core::Settings& settings, const fs::path& workFolder)
{
    CommandTable& commands = window.commands();
    commands.handle(558, [&window, &settings] {
        if (inImages(window, QStringLiteral("滚动显示基于图像创建。")))
            showSlideShowEditor(window, settings, {});
    });
    commands.handle(625, [&window] {
        if (!inImages(window, QStringLiteral("HTA 相册基于图像制作。")))
            return;
        const auto pictures = picturesToPublish(window);
        if (!pictures.empty())
            publish::openHtaDialog(pictures, &window);
    });
    // workFolder is captured by copy because the caller's path may be gone when the command runs.
    commands.handle(561, [&window, &settings, workFolder] {
        if (!inImages(window, QStringLiteral("网页相册基于图像制作。")))
            return;
        const auto pictures = picturesToPublish(window);
        if (pictures.empty())
            return;
        publish::WebAlbumPlaces places;
        places.listFolder = workFolder.empty() ? fs::temp_directory_path() : workFolder;
        places.installDir = fs::path(settings.main.installPath) / "share" / "zelmorand";
        publish::createHtmlAlbum(&window, settings.html, pictures, places);
    });
}

void openSlideShowFile(MainWindow& window, core::Settings& settings, const fs::path& file)
{
    showSlideShowEditor(window, settings, file);
}

} // namespace zel::browser
