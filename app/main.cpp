// Zelmorand: the program's entry.
#include "core/settings/SettingsStore.h"
#include "widgets/Language.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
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
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zelmorand"));
    window.resize(900, 640);
    window.show();
    const int result = application.exec();
    if (auto saved = store.save(*settings); !saved)
        QMessageBox::warning(
            nullptr, QStringLiteral("Zelmorand"), QString::fromStdString(saved.message()));
    return result;
}
