#include "core/settings/CaptureOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<CaptureOptions>> CaptureOptions::fields()
{
    using G = CaptureOptions;
    static const std::array<Field<G>, 7> table{{
        {"type_capture", &G::type_capture},
        {"client", &G::client},
        {"include_cursor", &G::include_cursor},
        {"type_save", &G::type_save},
        {"format", &G::format},
        {"declenchement", &G::declenchement},
        {"target_folder", &G::target_folder, std::string_view{}, Storage::Stored, 0},
    }};
    return table;
}

} // namespace zel::core
