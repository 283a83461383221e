// emptywindow: an empty Qt window and nothing else, the yardstick of the program's start-up in
// scripts/bench. With ZEL_QUIT_AFTER_PAINT set it quits once it has painted, as Zelmorand does.
#include "core/startup/QuitAfterPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(800, 600);
    zel::startup::QuitAfterPaint::watch(window);
    window.show();
    return application.exec();
}
