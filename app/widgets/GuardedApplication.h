// GuardedApplication: the program's application object, through which every event handler, slot
// and timer runs. An exception that leaves one of them ends that action alone, with its reason
// said, and never the program with the user's work and settings.
#pragma once

#include <QApplication>

namespace zel::widgets {

class GuardedApplication : public QApplication
{
public:
    enum class Report
    {
        Box, // a message box over the windows, and the error stream
        ErrorStream // the error stream alone (no one may be there to close a box)
    };

    GuardedApplication(int& argc, char** argv, Report report);

    bool notify(QObject* receiver, QEvent* event) override;

    // Says that an action ended by `what`, as `report` asks.
    static void reportFailure(const QString& what, Report report);

private:
    Report report_;
};

} // namespace zel::widgets
