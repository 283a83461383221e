// Zshell: the file managers' context menu for pictures. Started with the selected files, it shows
// the menu at the pointer and carries out the chosen command.
#include "base/SafeFile.h"
#include "base/Version.h"
#include "core/settings/SettingsStore.h"
#include "shell/ShellMenu.h"
#include "widgets/ErrorText.h"
#include "widgets/Language.h"
#include "widgets/Style.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char* argv[])
{
    using namespace zel;
    // Every argument is a file: they are taken before Qt could read a name such as "-style" as
    // one of its own options.
    std::vector<std::filesystem::path> files;
    for (int index = 1; index < argc; ++index)
        files.push_back(std::filesystem::absolute(argv[index]));
    int qtArguments = 1;
    QApplication application(qtArguments, argv);
    QApplication::setApplicationName(QStringLiteral("Zelmorand"));
    widgets::installChineseTranslations(application);
    widgets::installStyle(application);
    const core::SettingsStore store(core::SettingsStore::userFile(), programFolder().parent_path());
    auto settings = store.load();
    if (!settings) {
        QMessageBox::critical(nullptr, QStringLiteral("Zelmorand"),
            widgets::failureText(QStringLiteral("无法读取设置。"), settings.error()));
        return 1;
    }
    useMakerAddress(settings->main.makerAddress);
    shell::ShellContextMenu menu(store, std::move(*settings), std::move(files));
    if (!menu.accepted()) {
        std::fputs("Zshell: the selection holds a file that is not a picture\n", stderr);
        return 0;
    }
    const auto popup = menu.buildMenu();
    const QAction* chosen = popup->exec(QCursor::pos());
    if (chosen == nullptr || !chosen->data().isValid())
        return 0;
    if (menu.run(shell::ShellCommand(chosen->data().toInt())))
        return application.exec();
    return 0;
}
