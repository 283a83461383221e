// The line between the keyring door and the module Zkeyring, which holds every call into the
// keyring library. That library and the ones it brings are slow to load, so the program does not
// link them.
#pragma once

#include "desktop/Keyring.h"

namespace zel::desktop {

class KeyringModule
{
public:
    virtual ~KeyringModule() = default;
    virtual Result<QString> readPassword(const QString& service, const QString& key) = 0;
    virtual Status writePassword(
        const QString& service, const QString& key, const QString& password)
        = 0;
};

// The module's one entry, found by name.
inline constexpr const char* keyringModuleEntry = "zelKeyringModule";

} // namespace zel::desktop
