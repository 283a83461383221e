// The FTP password is kept in the desktop's keyring. Without a keyring it stays in the settings
// file, in the clear, as an older file kept it: it is never dropped, and the FTP page says so.
#pragma once

#include "core/settings/FtpOptions.h"

#include <QString>

namespace zel::options {

// The password of the stored server and user: this run's, else the keyring's, else one that an
// older settings file still holds.
QString ftpPassword(const core::FtpOptions& ftp);

// Keeps the password for the server and user of `ftp`: in the keyring, clearing the copy in the
// settings, or, where no keyring takes it, in the settings file.
void keepFtpPassword(core::FtpOptions& ftp, const QString& password);

// Whether the settings file holds the password in the clear, and the words that say so and why.
bool ftpPasswordInTheClear(const core::FtpOptions& ftp);
QString inTheClearNotice();

} // namespace zel::options
