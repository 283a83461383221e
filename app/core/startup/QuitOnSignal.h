// QuitOnSignal: SIGTERM, SIGINT and SIGHUP end the program through its one exit path (settings
// saved, work folder removed), as closing the main window does, instead of killing it where it
// stands.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace zel::startup {

class QuitOnSignal : public QObject
{
    Q_OBJECT

public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

signals:
    void quitRequested();

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zel::startup
