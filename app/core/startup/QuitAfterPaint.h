// What waits for a window's first paint: the first-start questions, and, for measuring start-up
// when ZEL_QUIT_AFTER_PAINT is set in the environment, quitting through the ordinary exit path.
// Kept in this header alone, so that the empty window that start-up is measured against needs
// nothing but Qt.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <functional>

namespace zel::startup {

// Runs `then` once, on the window's thread, as soon as `window` has painted itself the first
// time (the paint itself finishes first).
class AfterFirstPaint : public QObject
{
public:
    static void run(QObject& window, std::function<void()> then)
    {
        window.installEventFilter(new AfterFirstPaint(&window, std::move(then)));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                then_();
                deleteLater();
            });
        }
        return false;
    }

private:
    AfterFirstPaint(QObject* window, std::function<void()> then)
        : QObject(window)
        , then_(std::move(then))
    {
    }

    std::function<void()> then_;
};

class QuitAfterPaint
{
public:
    // Quits after the window's first paint when the variable is set; does nothing otherwise.
    static void watch(QObject& window)
    {
        if (!qEnvironmentVariableIsEmpty("ZEL_QUIT_AFTER_PAINT"))
            AfterFirstPaint::run(window, [] { QCoreApplication::quit(); });
    }
};

} // namespace zel::startup
