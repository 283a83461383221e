// Runs the long part of a publishing tool off the window's thread, behind a progress window that
// names the current step and stops the work on Escape or Cancel.
#pragma once

#include "base/Result.h"

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

class QWidget;

namespace zel::publish {

// What the work reports and asks, from its own thread.
class WorkProgress
{
public:
    // Step `done` of `count`, with a line that names it.
    void step(int done, int count, const QString& line);
    // Progress in bytes or any other unit, without a new line.
    void amount(long long done, long long total);
    bool stopped() const { return stop_.load(); }
    void requestStop() { stop_ = true; }

    struct Shown
    {
        int done = 0;
        int count = 0;
        QString line;
    };
    Shown shown() const;

private:
    mutable std::mutex lock_;
    Shown shown_;
    std::atomic<bool> stop_ = false;
};

// Runs `work` on another thread while a modal progress window titled `title` shows its steps;
// returns what the work returned. Stopping is the work's own business (it asks stopped()).
Status runLongWork(
    QWidget* owner, const QString& title, const std::function<Status(WorkProgress&)>& work);

} // namespace zel::publish
