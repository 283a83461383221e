#include "core/startup/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel::startup {

namespace {

// A path is sent as its bytes; a larger message is no path of ours.
constexpr qint64 messageLimit = 1 << 20;

// The folder must be ours and closed to others, for whoever may write into it may talk to us.
Status makePrivateFolder(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    QDir().mkpath(QFileInfo(folder).path());
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return fail("cannot make the folder " + folder.toStdString());
    struct stat status
    {
    };
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return fail(folder.toStdString() + " is not a folder");
    if (status.st_uid != ::getuid() || (status.st_mode & 077) != 0)
        return fail(folder.toStdString() + " is open to other users");
    return ok();
}

} // namespace

QString SingleInstance::defaultFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/'))
        return QFile::decodeName(runtime) + QStringLiteral("/zelmorand");
    return QDir::tempPath() + QStringLiteral("/zelmorand-%1").arg(::getuid());
}

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent)
    , folder_(std::move(folder))
{
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::~SingleInstance()
{
    server_.close();
    if (lock_ >= 0)
        ::close(lock_);
}

QString SingleInstance::socketPath() const
{
    return folder_ + QStringLiteral("/instance.socket");
}

Result<bool> SingleInstance::claim()
{
    if (auto made = makePrivateFolder(folder_); !made)
        return fail(made.error());
    // The lock is held while this process runs: nothing is written or synced to take it, and it
    // is never stale. The file stays, so that every start locks the same file.
    const QByteArray lockPath = QFile::encodeName(folder_ + QStringLiteral("/instance.lock"));
    if (lock_ < 0)
        lock_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_ < 0)
        return fail("cannot take the lock in " + folder_.toStdString());
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(lock_);
        lock_ = -1;
        if (held)
            return false;
        return fail("cannot take the lock in " + folder_.toStdString());
    }
    // A socket left behind by a killed process is ours to replace: we hold the lock.
    QLocalServer::removeServer(socketPath());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketPath()))
        return fail("cannot listen on " + socketPath().toStdString() + ": "
            + server_.errorString().toStdString());
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        auto message = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, message] {
            message->append(socket->readAll());
            if (message->size() > messageLimit)
                socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, message] {
            message->append(socket->readAll());
            socket->deleteLater();
            if (!message->isEmpty() && message->size() <= messageLimit)
                emit fileHandedOver(QFile::decodeName(*message));
        });
    }
}

Status SingleInstance::handOver(const QString& folder, const QString& path)
{
    const QString socketPath = folder + QStringLiteral("/instance.socket");
    QLocalSocket socket;
    // The running instance may have taken its lock a moment before it listens.
    for (int attempt = 0; attempt < 10; ++attempt) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(200))
            break;
        QThread::msleep(100);
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        return fail("the running Zelmorand does not answer: " + socket.errorString().toStdString());
    socket.write(QFile::encodeName(path));
    if (!socket.waitForBytesWritten(5000) && socket.bytesToWrite() > 0)
        return fail("the path could not be sent: " + socket.errorString().toStdString());
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return ok();
}

} // namespace zel::startup
