#include "browser/DocumentCommands.h"

#include "browser/MainWindow.h"
#include "core/settings/Settings.h"
#include "publish/pdf/PdfAlbumSheet.h"
#include "publish/sheets/ContactSheetDialog.h"

#include <QDir>
#include <QMessageBox>

namespace zel::browser {

namespace {

const QString caption = QStringLiteral("Zelmorand");

// The pictures of the selection; an empty selection first takes the files chosen in the list.
std::vector<std::filesystem::path> selectedPictures(MainWindow& window)
{
    if (window.selection().count() == 0)
        window.commands().trigger(command::addSelected);
    return window.selection().paths();
}

bool inImages(MainWindow& window, const QString& refusal)
{
    if (window.category() == Category::Images)
        return true;
    QMessageBox::information(&window, caption, refusal);
    return false;
}

std::filesystem::path workFolder(const BrowserServices& services)
{
    if (!services.workFolder.empty())
        return services.workFolder;
    return QDir::tempPath().toStdString();
}

} // namespace

void connectDocumentCommands(
    MainWindow& window, core::Settings& settings, const BrowserServices& services)
{
    CommandTable& commands = window.commands();
    commands.handle(562, [&window, &settings, services] {
        if (!inImages(window, QStringLiteral("PDF 相册基于图像制作。")))
            return;
        const auto files = selectedPictures(window);
        if (files.empty()) {
            QMessageBox::warning(&window, caption,
                QStringLiteral("没有被选择的文件。\n\n请在创建 PDF 相册前先选择要包含的文件。"));
            return;
        }
        if (publish::createPdfAlbum(&window, settings.albumPdf, files, workFolder(services)))
            window.selection().clear();
    });
    commands.handle(490, [&window, &settings] {
        if (!inImages(window, QStringLiteral("联系字条页面基于图像创建。")))
            return;
        const auto files = selectedPictures(window);
        if (files.empty()) {
            QMessageBox::warning(&window, caption,
                QStringLiteral("没有被选择的文件。\n\n请在创建 HTML 页面前先选择要包含的图像。"));
            return;
        }
        publish::createContactSheet(&window, settings.sheet, files, window.chosenTargetFolder());
    });
}

} // namespace zel::browser
