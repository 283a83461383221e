// zeldrive list FOLDER [TIMES]: the main window, shown, lists FOLDER in the details view as
// choosing it in the tree does, TIMES times (3 unless given), each drawn to the end. Prints the
// number of rows and the fastest time of one listing in milliseconds.
#include "Verbs.h"

#include "browser/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace zel::drive {

int listVerb(const Arguments& arguments, const core::Settings& settings)
{
    const std::filesystem::path folder = arguments[0];
    const int times = arguments.size() > 1 ? std::max(1, std::stoi(arguments[1])) : 3;
    core::Settings own = settings;
    browser::MainWindow window(own, browser::BrowserServices{});
    window.setViewMode(browser::MainWindow::ViewMode::DetailsWithGrid);
    window.show();
    QApplication::processEvents();

    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int time = 0; time < times; ++time) {
        // Away first, so that the folder is read anew.
        window.openFolder(std::filesystem::temp_directory_path());
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        window.openFolder(folder);
        QApplication::processEvents();
        window.repaint();
        fastest = std::min(fastest, clock.elapsed());
    }
    std::printf("%d rows, listed and drawn in %lld ms\n", window.files().rowCount(), fastest);
    return window.files().rowCount() > 0 ? 0 : 1;
}

} // namespace zel::drive
