// The keyring door as the program sees it: the passwords are read and written by the module
// Zkeyring, opened the first time one is asked for.
#include "desktop/Keyring.h"

#include "base/OptionalModule.h"
#include "desktop/KeyringModule.h"

namespace zel::desktop {

namespace {

Result<KeyringModule*> module()
{
    static const Result<KeyringModule*> loaded = OptionalModule::loadInterface<KeyringModule>(
        "libZkeyring.so", "Zkeyring", keyringModuleEntry);
    return loaded;
}

} // namespace

Result<QString> readPassword(const QString& service, const QString& key)
{
    return module().and_then(
        [&](KeyringModule* keyring) { return keyring->readPassword(service, key); });
}

Status writePassword(const QString& service, const QString& key, const QString& password)
{
    return module().and_then(
        [&](KeyringModule* keyring) { return keyring->writePassword(service, key, password); });
}

} // namespace zel::desktop
