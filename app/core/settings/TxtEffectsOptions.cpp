/*
 * Ties the stored names of the styled text's options to their members; the table is static, so the
 * span handed out stays valid after the call, and the names must stay as they are for stored
 * settings to be found.
 */
#include "core/settings/TxtEffectsOptions.h"

namespace zel::core {

std::span<const Field<TxtEffectsOptions>> TxtEffectsOptions::fields()
{
    using G = TxtEffectsOptions;
    static const Field<G> table[]{
        {"bold", &G::bold},
        {"text_color", &G::text_color},
        {"pointsize", &G::pointsize},
        {"underlined", &G::underlined},
        {"italic", &G::italic},
        {"onTextWithEffectsWithStaightLines", &G::onTextWithEffectsWithStaightLines},
        {"bOutlineOnly", &G::bOutlineOnly},
        {"szTextWithEffects", &G::szTextWithEffects, std::string_view{}, Storage::Stored, 79},
        {"fontFace", &G::fontFace, std::string_view{}, Storage::Stored, 259},
    };
    return table;
}

} // namespace zel::core
