// zeldrive: a developers' program for benchmarks and checks. It calls what the windows call,
// uses the default settings changed by leading --set options, stores nothing and needs no display.
#include "Verbs.h"

#include "base/SafeFile.h"
#include "base/Termination.h"
#include "convert/OptionalReaders.h"
#include "widgets/GuardedApplication.h"
#include "widgets/Language.h"
#include "widgets/Style.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    // Windows are drawn offscreen unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zel::widgets::GuardedApplication application(
        argc, argv, zel::widgets::GuardedApplication::Report::ErrorStream);
    QApplication::setApplicationName(QStringLiteral("Zelmorand"));
    zel::widgets::installChineseTranslations(application);
    zel::widgets::installStyle(application);
    zel::convert::registerOptionalReaders();

    std::vector<std::string> words(argv + 1, argv + argc);
    auto settings = zel::drive::defaultSettings();
    while (!words.empty() && words.front() == "--set") {
        if (words.size() < 2) {
            std::fprintf(stderr, "--set needs KEY/NAME=VALUE\n");
            return 1;
        }
        if (auto changed = zel::drive::applySetting(settings, words[1]); !changed) {
            std::fprintf(stderr, "%s\n", changed.message().c_str());
            return 1;
        }
        words.erase(words.begin(), words.begin() + 2);
    }
    zel::convert::useReadingSettings(settings);
    // As the program does at its start: what killed runs left in the temporary folder goes.
    zel::clearAbandonedWorkFolders(std::filesystem::temp_directory_path());
    if (!settings.main.pathTemp.empty())
        zel::clearAbandonedWorkFolders(settings.main.pathTemp);
    // A termination takes the work folders with it, even while a worker is inside a library.
    zel::removeWorkFoldersOnTermination();
    zel::failWritesPastTheSizeLimit();
    if (words.empty()) {
        zel::drive::printUsage();
        return 1;
    }
    return zel::drive::run(words.front(), {words.begin() + 1, words.end()}, settings);
}
