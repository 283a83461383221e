#include "options/preferences/FtpPassword.h"

#include "desktop/Keyring.h"

#include <map>
#include <string>

namespace zel::options {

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

} // namespace

QString ftpPassword(const core::FtpOptions& ftp)
{
    const QString account = accountOf(ftp);
    if (const auto kept = runPasswords().find(account); kept != runPasswords().end())
        return kept->second;
    if (auto kept = desktop::readPassword(service, account))
        return *kept;
    return QString::fromStdString(ftp.password);
}

void keepFtpPassword(core::FtpOptions& ftp, const QString& password)
{
    const QString account = accountOf(ftp);
    runPasswords()[account] = password;
    if (password.isEmpty() || desktop::writePassword(service, account, password)) {
        ftp.password.clear();
        return;
    }
    // Without a keyring the settings file keeps it, as it kept it before.
    ftp.password = password.toStdString();
}

bool ftpPasswordInTheClear(const core::FtpOptions& ftp)
{
    return !ftp.password.empty();
}

QString inTheClearNotice()
{
    return QStringLiteral("没有可用的密钥环，FTP 密码以明文保存在设置文件中。");
}

} // namespace zel::options
