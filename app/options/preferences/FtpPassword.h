// The FTP password is kept in the desktop's keyring, never in the settings file. Without a keyring
// it is kept for the run only.
#pragma once

#include "core/settings/FtpOptions.h"

#include <QString>

namespace zel::options {

// The password of the stored server and user: this run's, else the keyring's, else one that an
// older settings file still holds.
QString ftpPassword(const core::FtpOptions& ftp);

// Keeps the password for the server and user of `ftp`, and clears the copy in the settings so that
// it is not written to the settings file.
void keepFtpPassword(core::FtpOptions& ftp, const QString& password);

} // namespace zel::options
