// zelmorand-setup: installs Zelmorand for one user from the tree it stands in, or, with
// "--uninstall", removes what the installation in its own tree recorded.
#include "base/SafeFile.h"
#include "widgets/Language.h"
#include "widgets/Style.h"
#include "wizard/Installation.h"
#include "wizard/SetupWizard.h"

#include <QApplication>
#include <QMessageBox>

// Gives 0 when the user declines the removal or its report lists no problem, and 1 when it lists
// one; without the option, the result of the wizard's event loop.
int main(int argc, char* argv[])
{
    using namespace zel;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelmorand"));
    widgets::installChineseTranslations(application);
    widgets::installStyle(application);
    // With this program in /opt/zel/bin the tree is /opt/zel, the folder that holds bin, lib and
    // share.
    const std::filesystem::path tree = programFolder().parent_path();
    if (QApplication::arguments().contains(QStringLiteral("--uninstall"))) {
        const auto answer = QMessageBox::question(nullptr, QStringLiteral("Zelmorand"),
            QObject::tr("要从 %1 中删除 Zelmorand 吗?").arg(QString::fromStdString(tree.string())));
        if (answer != QMessageBox::Yes)
            return 0;
        // Source and target are the same tree, so the removal concerns the installation this
        // program stands in, and no folder has to be asked for.
        const setup::InstallReport report = setup::uninstall(setup::userPlaces(tree, tree));
        QStringList lines;
        for (const std::string& line : report.problems)
            lines << QString::fromStdString(line);
        if (lines.isEmpty())
            QMessageBox::information(
                nullptr, QStringLiteral("Zelmorand"), QObject::tr("Zelmorand 已被删除。"));
        else
            QMessageBox::warning(nullptr, QStringLiteral("Zelmorand"),
                QObject::tr("删除 Zelmorand 时以下文件或步骤失败：") + QStringLiteral("\n\n")
                    + lines.join(QLatin1Char('\n')));
        return lines.isEmpty() ? 0 : 1;
    }
    setup::SetupWizard wizard(tree);
    wizard.show();
    return application.exec();
}
