// StartArgument: what the program was started with. The whole command line is one path (a file
// manager passes one; a path typed with blanks and no quotes still works), made absolute against
// the folder the program was started in, so that another process can open it too.
#pragma once

#include <QString>
#include <QStringList>

namespace zel::startup {

enum class StartKind
{
    MainWindow, // no argument
    SlideShow, // a slide show (".dia ..."): the main window opens, then the editor over it
    Viewer // any other file: only the viewer opens
};

struct StartArgument
{
    QString path; // absolute; empty without an argument
    StartKind kind = StartKind::MainWindow;

    // `arguments` without the program's own name.
    static StartArgument fromCommandLine(const QStringList& arguments, const QString& startFolder);
};

// The program's arguments after its name, each keeping its bytes as `core::pathText` does (the
// application object has taken its own options out of argv). QCoreApplication::arguments()
// replaces the bytes of a name that is no UTF-8.
QStringList argumentsOf(int argc, char** argv);
// The folder the process was started in, its bytes kept.
QString currentFolder();

// True when the extension of the path's file name (from its last dot) begins with ".dia",
// letters in any case: "show.DIA", "show.diax".
bool isSlideShowPath(const QString& path);

} // namespace zel::startup
