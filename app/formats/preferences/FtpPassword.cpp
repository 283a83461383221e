#include "formats/preferences/FtpPassword.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

#include <map>
#include <string>

namespace zel::formats {

namespace {

const QString service = QStringLiteral("Zelmorand FTP");

QString accountOf(const core::FtpOptions& ftp)
{
    return QString::fromStdString(ftp.user + "@" + ftp.server);
}

// This run's passwords, by account: what the keyring could not take, or has not yet returned.
std::map<QString, QString>& runPasswords()
{
    static std::map<QString, QString> passwords;
    return passwords;
}

// Runs a keyring job to its end, at most a few seconds.
bool finish(QKeychain::Job& job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

} // namespace

QString ftpPassword(const core::FtpOptions& ftp)
{
    const QString account = accountOf(ftp);
    if (const auto kept = runPasswords().find(account); kept != runPasswords().end())
        return kept->second;
    QKeychain::ReadPasswordJob job(service);
    job.setKey(account);
    if (finish(job))
        return job.textData();
    return QString::fromStdString(ftp.password);
}

void keepFtpPassword(core::FtpOptions& ftp, const QString& password)
{
    const QString account = accountOf(ftp);
    runPasswords()[account] = password;
    ftp.password.clear();
    QKeychain::WritePasswordJob job(service);
    job.setKey(account);
    job.setTextData(password);
    finish(job);
}

} // namespace zel::formats
