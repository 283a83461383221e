// Passwords kept in the desktop's keyring, by service and key. The calls into the keyring library
// lie in the module Zkeyring, which the door opens the first time a password is asked for, so that
// the program starts without loading it.
#pragma once

#include "base/Result.h"

#include <QString>

namespace zel::desktop {

// The password kept under `service` and `key`; fails when there is none, or no keyring answers.
Result<QString> readPassword(const QString& service, const QString& key);

// Keeps `password` under `service` and `key`, replacing what was kept there.
Status writePassword(const QString& service, const QString& key, const QString& password);

} // namespace zel::desktop
