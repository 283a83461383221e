/*
 * Gives the table of the server and login values. Saving writes each member as it stands, empty
 * texts included; loading cuts the server to 511 letters and the other texts to 79.
 */
#include "core/settings/FtpOptions.h"

namespace zel::core {

std::span<const Field<FtpOptions>> FtpOptions::fields()
{
    using G = FtpOptions;
    static const Field<G> table[]{
        {"port", &G::port},
        {"server", &G::server, std::string_view{}, Storage::Stored, 511},
        {"user", &G::user, std::string_view{}, Storage::Stored, 79},
        {"password", &G::password, std::string_view{}, Storage::Stored, 79},
        {"account", &G::account, std::string_view{}, Storage::Stored, 79},
    };
    return table;
}

} // namespace zel::core
