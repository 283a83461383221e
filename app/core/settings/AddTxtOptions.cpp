/*
 * Pairs the names of the text options with their struct members in one table, which is static
 * because the returned span does not own its rows.
 */
#include "core/settings/AddTxtOptions.h"

namespace zel::core {

std::span<const Field<AddTxtOptions>> AddTxtOptions::fields()
{
    using G = AddTxtOptions;
    static const Field<G> table[]{
        {"cadre", &G::cadre},
        {"pointsize", &G::pointsize},
        {"background_color", &G::background_color},
        {"text_color", &G::text_color},
        {"bold", &G::bold},
        {"underlined", &G::underlined},
        {"texte", &G::texte, std::string_view{}, Storage::Stored, 255},
        {"fonte", &G::fonte, std::string_view{}, Storage::Stored, 259},
    };
    return table;
}

} // namespace zel::core
