/*
 * Runs work on a pool thread while a modal progress window keeps the event loop going, and returns
 * once work has ended. Three atomics link the two threads: progress goes out, the wish to stop
 * comes back with the next report.
 */
#include "publish/album/OffThread.h"

#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace zel::publish {

void runOffThread(
    QWidget* owner, const QString& title, const std::function<void(const StepReport& report)>& work)
{
    std::atomic<int> done = 0;
    std::atomic<int> count = 0;
    std::atomic<bool> stop = false;
    QProgressDialog window(title, QStringLiteral("取消"), 0, 0, owner);
    window.setWindowTitle(QStringLiteral("Zelmorand"));
    window.setWindowModality(Qt::WindowModal);
    window.setMinimumDuration(300);
    // Otherwise the window could close or reset at its maximum while work is still running.
    window.setAutoClose(false);
    window.setAutoReset(false);
    QFutureWatcher<void> watcher;
    // Connected before setFuture(), so a quick finish is not missed.
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &window, &QProgressDialog::accept);
    QObject::connect(&window, &QProgressDialog::canceled, [&stop] { stop = true; });
    QTimer updates;
    QObject::connect(&updates, &QTimer::timeout, &window, [&] {
        window.setMaximum(count);
        window.setValue(done);
    });
    updates.start(100);
    watcher.setFuture(QtConcurrent::run([&] {
        work([&](int reached, int total) {
            done = reached;
            count = total;
            return !stop.load();
        });
    }));
    if (!watcher.isFinished())
        window.exec();
    // After a cancel work may still be running, and it uses the locals above by reference.
    watcher.waitForFinished();
}

} // namespace zel::publish
