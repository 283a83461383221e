// Runs the long part of the web album and the HTA page off the window's thread, behind a modal
// progress window whose Cancel and Escape ask the work to stop.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zel::publish {

// The work is told how far it is and returns false from that call once it must stop.
using StepReport = std::function<bool(int done, int count)>;

void runOffThread(QWidget* owner, const QString& title,
    const std::function<void(const StepReport& report)>& work);

} // namespace zel::publish
