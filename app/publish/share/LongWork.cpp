/*
 * Runs a piece of work on a pool thread while a nested event loop keeps the progress window alive.
 * The two threads share one WorkProgress: the worker writes the step under its mutex, a timer on
 * the window's side copies it out, and Cancel sets an atomic flag that the work has to poll.
 */
#include "publish/share/LongWork.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace zel::publish {

void WorkProgress::step(int done, int count, const QString& line)
{
    std::lock_guard guard(lock_);
    shown_ = {done, count, line};
}

void WorkProgress::amount(long long done, long long total)
{
    std::lock_guard guard(lock_);
    // Scaled so that large counts of bytes fit the bar's int.
    while (total > (1 << 30)) {
        // Both numbers shrink together, which keeps their ratio: a total of 5368709120 becomes
        // 5242880 after one pass.
        total >>= 10;
        done >>= 10;
    }
    shown_.done = int(done);
    shown_.count = int(total);
}

WorkProgress::Shown WorkProgress::shown() const
{
    std::lock_guard guard(lock_);
    return shown_;
}

Status runLongWork(
    QWidget* owner, const QString& title, const std::function<Status(WorkProgress&)>& work)
{
    WorkProgress progress;
    QProgressDialog window(title, QStringLiteral("取消"), 0, 0, owner);
    window.setWindowTitle(QStringLiteral("Zelmorand"));
    window.setWindowModality(Qt::WindowModal);
    window.setMinimumDuration(300);
    window.setAutoClose(false);
    window.setAutoReset(false);
    QObject::connect(&window, &QProgressDialog::canceled, [&progress] { progress.requestStop(); });

    Status outcome = ok();
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    QTimer ticker;
    // Widgets are touched here, on the window's thread, never by the worker. A count of 0 makes
    // the bar a busy indicator.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const auto shown = progress.shown();
        window.setMaximum(std::max(shown.count, 0));
        window.setValue(std::min(shown.done, std::max(shown.count, 0)));
        if (!shown.line.isEmpty())
            window.setLabelText(shown.line);
    });
    ticker.start(100);
    // The finished signal is connected before this, so even very short work ends the loop. The
    // captured locals stay valid because the loop runs until the work is done.
    watcher.setFuture(QtConcurrent::run([&] { outcome = work(progress); }));
    loop.exec();
    ticker.stop();
    window.close();
    return outcome;
}

} // namespace zel::publish
