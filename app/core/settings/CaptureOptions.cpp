/*
 * Pairs the names of the capture options with their struct members, six numbers and a folder, in
 * one static table whose rows stay valid after the call returns.
 */
#include "core/settings/CaptureOptions.h"

namespace zel::core {

std::span<const Field<CaptureOptions>> CaptureOptions::fields()
{
    using G = CaptureOptions;
    static const Field<G> table[]{
        {"type_capture", &G::type_capture},
        {"client", &G::client},
        {"include_cursor", &G::include_cursor},
        {"type_save", &G::type_save},
        {"format", &G::format},
        {"declenchement", &G::declenchement},
        {"target_folder", &G::target_folder, std::string_view{}, Storage::Stored, 0},
    };
    return table;
}

} // namespace zel::core
