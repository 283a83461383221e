// For measuring start-up: when ZEL_QUIT_AFTER_PAINT is set in the environment, the program quits
// as soon as the watched window has painted itself once, through its ordinary exit path. Kept in
// this header alone, so that the empty window that start-up is measured against needs nothing
// but Qt.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace zel::startup {

class QuitAfterPaint : public QObject
{
public:
    // Watches `window` when the variable is set; does nothing otherwise.
    static void watch(QObject& window)
    {
        if (!qEnvironmentVariableIsEmpty("ZEL_QUIT_AFTER_PAINT"))
            window.installEventFilter(new QuitAfterPaint(&window));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The paint itself finishes first.
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return false;
    }

private:
    using QObject::QObject;
};

} // namespace zel::startup
