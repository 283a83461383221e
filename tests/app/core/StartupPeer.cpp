// A small program for the start-up tests: "listen FOLDER" becomes the running instance and prints
// what it is handed; "send FOLDER ARGUMENT..." starts as a later instance does and hands over.
#include "core/startup/SingleInstance.h"
#include "core/startup/StartArgument.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

using namespace zel::startup;

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    SingleInstance instance(arguments[2]);
    const auto first = instance.claim();
    if (!first) {
        std::fprintf(stderr, "%s\n", first.message().c_str());
        return 2;
    }
    if (arguments[1] == QStringLiteral("listen")) {
        if (!*first)
            return 3;
        QObject::connect(&instance, &SingleInstance::fileHandedOver, [](const QString& path) {
            std::printf("%s\n", path.toUtf8().constData());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        std::printf("listening\n");
        std::fflush(stdout);
        QTimer::singleShot(20000, [] { QCoreApplication::exit(4); });
        return application.exec();
    }
    if (*first)
        return 3;
    const auto argument = StartArgument::fromCommandLine(arguments.mid(3), QDir::currentPath());
    if (argument.kind != StartKind::Viewer)
        return 0;
    return SingleInstance::handOver(instance.folder(), argument.path) ? 0 : 1;
}
