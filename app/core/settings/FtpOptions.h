// The FTP server that publishing uploads to. The "FTP" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct FtpOptions
{
    static constexpr std::string_view key = "FTP";
    static std::span<const Field<FtpOptions>> fields();

    int port = 0;
    std::string server;
    std::string user;
    // Empty once the desktop's keyring keeps the password. Where no keyring takes it, it stays
    // in the settings file, in the clear, where an older file or the user put it.
    std::string password;
    std::string account;
};

} // namespace zel::core
