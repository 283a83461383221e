// The line between the network door and the module Znet, which holds every call into libcurl.
// libcurl and the libraries it brings are slow to load, so the program does not link them: the
// module is opened the first time a transfer is asked for.
#pragma once

#include "net/Transfer.h"

#include <cstdio>

namespace zel::net {

class NetModule
{
public:
    virtual ~NetModule() = default;
    virtual Status uploadFtp(
        const FtpLogin& login, const fs::path& file, const TransferProgress& progress)
        = 0;
    // Writes the resource at `address` to `out`; error statuses, short bodies and dropped
    // connections fail with what libcurl says of them.
    virtual Status fetch(const std::string& address, FILE* out, const TransferProgress& progress)
        = 0;
};

// The module's one entry, found by name.
inline constexpr const char* netModuleEntry = "zelNetModule";

} // namespace zel::net
