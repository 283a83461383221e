/*
 * Catches what event handlers throw at QApplication::notify, where Qt hands events to their
 * receivers, and turns it into a line on the error stream and, if asked for, a later message box.
 */
#include "widgets/GuardedApplication.h"

#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <new>

namespace zel::widgets {

GuardedApplication::GuardedApplication(int& argc, char** argv, Report report)
    : QApplication(argc, argv)
    , report_(report)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        reportFailure(QStringLiteral("there is not enough memory"), report_);
    } catch (const std::exception& error) {
        reportFailure(QString::fromUtf8(error.what()), report_);
    } catch (...) {
        reportFailure(QStringLiteral("a library failed"), report_);
    }
    // The event counts as not handled, and the event loop goes on.
    return false;
}

void GuardedApplication::reportFailure(const QString& what, Report report)
{
    std::fprintf(stderr, "Zelmorand: an action failed: %s\n", what.toUtf8().constData());
    if (report != Report::Box)
        return;
    // Shown once the failed handler has returned, from the main loop.
    QTimer::singleShot(0, qApp, [what] {
        // The box runs an event loop of its own. The lambda holds its own copy of the text, since
        // the caller's string may be gone by then.
        QMessageBox::critical(
            nullptr, QStringLiteral("Zelmorand"), QStringLiteral("操作未能完成。\n%1").arg(what));
    });
}

} // namespace zel::widgets
