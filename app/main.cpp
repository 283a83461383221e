// Zelmorand: the program's entry. One instance runs for a user; a later start hands its file to
// it. The run ends in one place, whatever ends it: the settings are written and the run's work
// folder is removed.
#include "ProgramServices.h"
#include "base/Termination.h"
#include "base/Version.h"
#include "browser/MainWindow.h"
#include "browser/PublishingCommands.h"
#include "convert/OptionalReaders.h"
#include "core/PathText.h"
#include "core/settings/SettingsStore.h"
#include "core/startup/ProgramRun.h"
#include "core/startup/QuitAfterPaint.h"
#include "core/startup/QuitOnSignal.h"
#include "core/startup/SingleInstance.h"
#include "core/startup/StartArgument.h"
#include "viewer/ViewerWindow.h"
#include "widgets/ErrorText.h"
#include "widgets/GuardedApplication.h"
#include "widgets/Language.h"
#include "widgets/Style.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

using namespace zel;

std::filesystem::path installPath()
{
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString())
        .parent_path();
}

// A later start: its file goes to the running instance, which shows it in the viewer. Without a
// file, or with a slide show, nothing is handed over and the running instance is not touched.
int handOver(const startup::StartArgument& argument, const startup::SingleInstance& instance)
{
    if (argument.kind != startup::StartKind::Viewer)
        return 0;
    if (auto sent = startup::SingleInstance::handOver(instance.folder(), argument.path); !sent) {
        std::fprintf(stderr, "Zelmorand: %s\n", sent.message().c_str());
        return 1;
    }
    return 0;
}

// Opens what `open` opens; an exception that leaves it is said in a box, and the program goes
// on (false, as for a file that cannot be shown).
template <class Open> bool guarded(Open open)
{
    try {
        return open();
    } catch (const std::exception& error) {
        widgets::GuardedApplication::reportFailure(
            QString::fromUtf8(error.what()), widgets::GuardedApplication::Report::ErrorStream);
        QMessageBox::critical(nullptr, QStringLiteral("Zelmorand"),
            QStringLiteral("操作未能完成。\n%1").arg(QString::fromUtf8(error.what())));
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    widgets::GuardedApplication application(argc, argv, widgets::GuardedApplication::Report::Box);
    QApplication::setApplicationName(QStringLiteral("Zelmorand"));
    widgets::installChineseTranslations(application);
    widgets::installStyle(application);
    convert::registerOptionalReaders();

    const auto argument = startup::StartArgument::fromCommandLine(
        startup::argumentsOf(argc, argv), startup::currentFolder());
    startup::SingleInstance instance;
    const auto first = instance.claim();
    if (first && !*first)
        return handOver(argument, instance);
    if (!first)
        std::fprintf(stderr, "Zelmorand: runs without the single-instance check: %s\n",
            first.message().c_str());

    const core::SettingsStore store(core::SettingsStore::userFile(), installPath());
    if (!startup::ProgramRun::hasProgramData(store)) {
        QMessageBox::critical(nullptr, QStringLiteral("Zelmorand"),
            QStringLiteral("Zelmorand 没有被正确安装...\n请重新运行安装程序。"));
        return 0;
    }
    // From before the run's work folder is made, a termination request ends the run through its
    // one exit path, so that no request finds the folder made and the run unable to clear it. One
    // that comes while a window opens, in the loop that waits for its picture, is kept: quitting
    // does nothing before the main loop runs.
    startup::QuitOnSignal quitOnSignal;
    bool quitRequested = false;
    const auto quitEarly = QObject::connect(
        &quitOnSignal, &startup::QuitOnSignal::quitRequested, &application, [&quitRequested] {
            quitRequested = true;
            QApplication::closeAllWindows();
            QApplication::quit();
        });
    failWritesPastTheSizeLimit();

    auto run = startup::ProgramRun::begin(store);
    if (!run) {
        QMessageBox::critical(
            nullptr, QStringLiteral("Zelmorand"), widgets::reasonText(run.error()));
        return 0;
    }
    convert::useReadingSettings(run->settings());
    useMakerAddress(run->settings().main.makerAddress);

    viewer::ViewerOptions viewerOptions = viewer::viewerOptionsFrom(run->settings());
    const viewer::ViewerServices viewerServices
        = program::makeViewerServices(run->settings(), run->store());
    browser::MainWindow* shown = nullptr;
    browser::BrowserServices services = program::makeBrowserServices(
        run->settings(), run->store(), viewerOptions, [&shown]() -> QWidget* { return shown; });
    services.workFolder = run->workFolder(); // archives opened as folders are extracted there
    browser::MainWindow window(run->settings(), std::move(services));
    shown = &window;
    startup::QuitAfterPaint::watch(window);
    QObject::connect(
        &instance, &startup::SingleInstance::fileHandedOver, &window, [&](const QString& path) {
            if (!startup::isSlideShowPath(path))
                (void)guarded([&] {
                    return viewer::openViewerWindow(
                        path, run->settings(), viewerOptions, &window, viewerServices);
                });
        });
    bool viewerOnly = false;
    const auto storeAndEnd = [&] {
        viewer::storeViewerOptions(viewerOptions, run->settings());
        if (!viewerOnly)
            window.storeSettings(); // also at a log-out, which closes no window
        const auto ending = viewerOnly ? startup::ProgramRun::Ending::LeaveSettings
                                       : startup::ProgramRun::Ending::SaveSettings;
        return run->end(ending);
    };
    QObject::disconnect(quitEarly);
    QObject::connect(&quitOnSignal, &startup::QuitOnSignal::quitRequested, &application, [&] {
        quitRequested = true;
        // A batch's worker may be deep inside a library for many seconds, and the window waits
        // for it: the run ends at once instead, its settings written and its work folders gone.
        if (QThreadPool::globalInstance()->activeThreadCount() > 0) {
            (void)storeAndEnd();
            removeListedWorkFolders();
            std::_Exit(0);
        }
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    if (argument.kind == startup::StartKind::Viewer) {
        // A picture given on the command line shows in the viewer alone; closing it ends the run,
        // and leaves the settings as they were. One that cannot be read ends the run once its
        // error box is closed.
        viewerOnly = true;
        if (!guarded([&] {
                return viewer::openViewerWindow(
                    argument.path, run->settings(), viewerOptions, nullptr, viewerServices);
            })) {
            (void)run->end(startup::ProgramRun::Ending::LeaveSettings);
            return 0;
        }
    } else if (argument.kind == startup::StartKind::SlideShow) {
        // A slide show opens in its editor, over the main window.
        window.show();
        QTimer::singleShot(0, &window, [&window, &run, &argument] {
            browser::openSlideShowFile(window, run->settings(), core::textPath(argument.path));
        });
    } else {
        // The first start's welcome comes once the window stands painted behind it, after what
        // that paint set going.
        startup::AfterFirstPaint::run(window, [&window] {
            QTimer::singleShot(0, &window, [&window] { window.welcomeOnFirstStart(); });
        });
        window.show();
    }

    if (!quitRequested)
        application.exec();
    if (auto ended = storeAndEnd(); !ended)
        QMessageBox::critical(
            nullptr, QStringLiteral("Zelmorand"), widgets::reasonText(ended.error()));
    return 0;
}
