/*
 * Runs a step on a pool thread while a local event loop keeps the calling thread painting and
 * timing. One watch, on the caller's stack, joins both sides: the step gets it to work with, the
 * event filter sets its stop flag, and the timer reads its progress. The call returns only after
 * the worker has ended.
 */
#include "viewer/BackgroundWork.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace zel::viewer {

namespace {

// Swallows the user's input while a step runs; Escape asks the step to stop.
class InputGuard : public QObject
{
public:
    explicit InputGuard(magick::Watch& watch)
        : watch_(watch)
    {
        QApplication::instance()->installEventFilter(this);
    }
    ~InputGuard() override { QApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                watch_.stop = true;
            // Returning true ends the event here, so no widget sees the key, Escape included.
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Close:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

private:
    magick::Watch& watch_;
};

} // namespace

bool runInBackground(QWidget*, const std::function<void(magick::Watch& watch)>& step,
    const std::function<void(const QString& line)>& progress)
{
    magick::Watch watch;
    InputGuard guard(watch);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QEventLoop loop;
    QFutureWatcher<void> finished;
    QObject::connect(&finished, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, [&] {
        // The timer fires inside the local loop, so progress runs on the calling thread. A
        // negative permille gives the line without a figure; 409 gives 40%, as the division drops
        // the remainder.
        if (!progress)
            return;
        const int permille = watch.permille;
        progress(permille < 0 ? QStringLiteral("正在处理...")
                              : QStringLiteral("正在处理... %1%").arg(permille / 10));
    });
    shown.start(250);
    // What the step throws is thrown on here, once the window is as it was before the step.
    std::exception_ptr thrown;
    finished.setFuture(QtConcurrent::run([&] {
        magick::Watching watching(watch);
        try {
            step(watch);
        } catch (...) {
            thrown = std::current_exception();
        }
    }));
    // A step that ends after this check still ends the loop, since the watcher's signal arrives as
    // an event.
    if (!finished.isFinished())
        loop.exec();
    // The worker uses locals by reference and writes `thrown`, so it must be over before they are
    // read or destroyed.
    finished.waitForFinished();
    QApplication::restoreOverrideCursor();
    if (progress)
        progress(watch.stop ? QStringLiteral("已停止。") : QString());
    if (thrown)
        std::rethrow_exception(thrown);
    return !watch.stop;
}

} // namespace zel::viewer
