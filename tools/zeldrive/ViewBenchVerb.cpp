// zeldrive viewbench: the viewer's costs for the benchmark script.
//   viewbench hex FILE            opens the hexadecimal view of FILE and paints it once
//   viewbench repaint FILE COUNT  paints a 1000 x 700 viewer COUNT times at 100 % and fitted,
//                                 and prints the seconds of one repaint of each
//   viewbench undo FILE STEPS [OUT.png]
//                                 makes STEPS edits of FILE in the viewer, undoes them all,
//                                 prints how many versions the history keeps and how many of
//                                 them were stored on disk, and writes the picture then shown
#include "Verbs.h"

#include "core/PathText.h"

#include "viewer/ViewerWindow.h"
#include "viewer/canvas/Canvas.h"
#include "viewer/hex/HexView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <cstdio>
#include <string>

namespace zel::drive {

namespace {

int openHex(const QString& path)
{
    viewer::HexViewWindow window(path);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    if (!window.pane()->open(path)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    window.show();
    window.grab();
    return 0;
}

double secondsPerRepaint(viewer::Canvas& canvas, int count)
{
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    for (int index = 0; index < count; ++index)
        canvas.viewport()->repaint();
    return double(timer.nsecsElapsed()) / 1e9 / std::max(1, count);
}

int repaint(const QString& path, int count, const core::Settings& settings)
{
    core::Settings copy = settings;
    viewer::ViewerOptions options;
    viewer::ViewerWindow window(copy, options);
    if (!window.open(path))
        return 1;
    window.resize(1000, 700);
    window.show();
    viewer::Canvas& canvas = *window.canvas();
    canvas.setScale(1.0);
    canvas.horizontalScrollBar()->setValue(canvas.horizontalScrollBar()->maximum() / 2);
    canvas.verticalScrollBar()->setValue(canvas.verticalScrollBar()->maximum() / 2);
    const double actual = secondsPerRepaint(canvas, count);
    canvas.setFitted(true);
    const double fitted = secondsPerRepaint(canvas, count);
    std::printf("%.6f %.6f\n", actual, fitted);
    return 0;
}

int undo(const QString& path, int steps, const std::string& out, const core::Settings& settings)
{
    core::Settings copy = settings;
    viewer::ViewerOptions options;
    viewer::ViewerWindow window(copy, options);
    if (!window.open(path))
        return 1;
    constexpr int negate = 449;
    constexpr int undoCommand = 420;
    size_t stored = 0;
    for (int step = 0; step < steps; ++step) {
        if (!window.command(negate))
            return 1;
        stored = std::max(stored, window.document()->history().storedCount());
    }
    for (int step = 0; step < steps; ++step)
        window.command(undoCommand);
    const viewer::History& history = window.document()->history();
    std::printf("%zu versions, at %zu, %zu stored\n", history.size(), history.position(), stored);
    if (!out.empty() && !history.current().save(QString::fromStdString(out), "PNG"))
        return 1;
    return 0;
}

} // namespace

int viewBenchVerb(const Arguments& arguments, const core::Settings& settings)
{
    const std::string& kind = arguments[0];
    const QString path = core::pathText(arguments[1]);
    const int count = arguments.size() > 2 ? std::stoi(arguments[2]) : 20;
    if (kind == "hex")
        return openHex(path);
    if (kind == "repaint")
        return repaint(path, count, settings);
    if (kind == "undo")
        return undo(path, count, arguments.size() > 3 ? arguments[3] : std::string(), settings);
    std::fprintf(stderr, "viewbench takes hex, repaint or undo\n");
    return 1;
}

} // namespace zel::drive
