// Zelmorand: the program's entry.
#include "browser/MainWindow.h"
#include "core/settings/SettingsStore.h"
#include "widgets/Language.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

namespace {

std::filesystem::path installPath()
{
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString())
        .parent_path();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelmorand"));
    zel::widgets::installChineseTranslations(application);

    const zel::core::SettingsStore store(zel::core::SettingsStore::userFile(), installPath());
    auto settings = store.load();
    if (!settings) {
        QMessageBox::critical(
            nullptr, QStringLiteral("Zelmorand"), QString::fromStdString(settings.message()));
        return 0;
    }
    zel::browser::MainWindow window(*settings, zel::browser::BrowserServices{});
    window.show();
    const int result = application.exec();
    if (auto saved = store.save(*settings); !saved)
        QMessageBox::warning(
            nullptr, QStringLiteral("Zelmorand"), QString::fromStdString(saved.message()));
    return result;
}
