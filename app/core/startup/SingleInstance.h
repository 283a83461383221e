// SingleInstance: only one Zelmorand runs for a user. The first process holds a lock file and
// listens on a local socket, both in the user's runtime folder; a later start hands its file to
// it over the socket and ends. The lock notices a first process that was killed, so a restart
// after a crash works. The sender does not wait for the receiver to open the file.
#pragma once

#include "base/Result.h"

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace zel::startup {

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // $XDG_RUNTIME_DIR/zelmorand, or a private folder of the user's below the temporary folder.
    static QString defaultFolder();

    explicit SingleInstance(QString folder = defaultFolder(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the running instance, false when another one is.
    Result<bool> claim();

    // Gives the running instance a path to open; returns once the path is sent.
    static Status handOver(const QString& folder, const QString& path);

    const QString& folder() const { return folder_; }
    QString socketPath() const;

signals:
    void fileHandedOver(QString path);

private:
    void accept();
    void closeListener();

    QString folder_;
    // The open lock file, whose advisory lock the system lets go when the process ends, however
    // it ends; -1 before claim().
    int lock_ = -1;
    // The listening socket and what tells of a connection waiting on it; -1 and null before
    // claim().
    int listener_ = -1;
    QSocketNotifier* waiting_ = nullptr;
};

} // namespace zel::startup
