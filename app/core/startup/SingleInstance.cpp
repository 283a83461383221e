#include "core/startup/SingleInstance.h"

#include "core/PathText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace zel::startup {

namespace {

// A path is sent as its bytes; a larger message is no path of ours.
constexpr qsizetype messageLimit = 1 << 20;

std::string systemError()
{
    return std::strerror(errno);
}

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

QString pathOfMessage(const QByteArray& message)
{
    return core::pathText(std::filesystem::path(message.toStdString()));
}

QString socketIn(const QString& folder)
{
    return folder + QStringLiteral("/instance.socket");
}

// The address of the socket file at `path`, which must fit the system's limit.
Result<sockaddr_un> addressOf(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= qsizetype(sizeof(address.sun_path)))
        return fail("the socket path " + path.toStdString() + " is too long");
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return address;
}

const sockaddr* asSocketAddress(const sockaddr_un& address)
{
    return reinterpret_cast<const sockaddr*>(&address);
}

// One later start's connection: the bytes it sends until it closes are the path. It deletes
// itself when the connection ends.
class Handover : public QObject
{
public:
    Handover(int socket, QObject* parent, std::function<void(const QByteArray&)> received)
        : QObject(parent)
        , socket_(socket)
        , readable_(socket, QSocketNotifier::Read)
        , received_(std::move(received))
    {
        connect(&readable_, &QSocketNotifier::activated, this, &Handover::read);
    }

    ~Handover() override
    {
        readable_.setEnabled(false);
        ::close(socket_);
    }

private:
    void read()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(socket_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && errno == EAGAIN)
                return;
            if (got > 0 && message_.size() + got <= messageLimit) {
                message_.append(buffer, got);
                continue;
            }
            // The end of the message, a broken connection, or more than a path.
            readable_.setEnabled(false);
            if (got == 0 && !message_.isEmpty())
                received_(message_);
            deleteLater();
            return;
        }
    }

    int socket_;
    QSocketNotifier readable_;
    std::function<void(const QByteArray&)> received_;
    QByteArray message_;
};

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
}

SingleInstance::~SingleInstance()
{
    closeListener();
    if (lock_ >= 0)
        ::close(lock_);
}

QString SingleInstance::socketPath() const
{
    return socketIn(folder_);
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
    const auto address = addressOf(socketPath());
    if (!address)
        return fail(address.error());
    // A socket left behind by a killed process is ours to replace: we hold the lock.
    closeListener();
    const QByteArray socketName = QFile::encodeName(socketPath());
    ::unlink(socketName.constData());
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0 || ::bind(listener_, asSocketAddress(*address), sizeof *address) != 0
        || ::chmod(socketName.constData(), 0600) != 0 || ::listen(listener_, SOMAXCONN) != 0) {
        const std::string why = systemError();
        closeListener();
        return fail("cannot listen on " + socketPath().toStdString() + ": " + why);
    }
    waiting_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(waiting_, &QSocketNotifier::activated, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::closeListener()
{
    if (listener_ < 0)
        return;
    delete waiting_;
    waiting_ = nullptr;
    ::close(listener_);
    listener_ = -1;
    ::unlink(QFile::encodeName(socketPath()).constData());
}

void SingleInstance::accept()
{
    for (;;) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0)
            return;
        new Handover(connection, this,
            [this](const QByteArray& message) { emit fileHandedOver(pathOfMessage(message)); });
    }
}

Status SingleInstance::handOver(const QString& folder, const QString& path)
{
    const auto address = addressOf(socketIn(folder));
    if (!address)
        return fail(address.error());
    // The running instance may have taken its lock a moment before it listens.
    int socket = -1;
    std::string why;
    for (int attempt = 0; attempt < 10 && socket < 0; ++attempt) {
        socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0)
            return fail("cannot make a socket: " + systemError());
        if (::connect(socket, asSocketAddress(*address), sizeof *address) != 0) {
            why = systemError();
            ::close(socket);
            socket = -1;
            QThread::msleep(100);
        }
    }
    if (socket < 0)
        return fail("the running Zelmorand does not answer: " + why);
    const timeval limit{5, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    // The path's own bytes: a name that is no UTF-8 arrives as the same file.
    const std::string bytes = core::textPath(path).native();
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t wrote
            = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            why = systemError();
            ::close(socket);
            return fail("the path could not be sent: " + why);
        }
        sent += size_t(wrote);
    }
    ::close(socket);
    return ok();
}

} // namespace zel::startup
