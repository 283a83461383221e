#include "core/settings/PdfOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<PdfOptions>> PdfOptions::fields()
{
    using G = PdfOptions;
    static const std::array<Field<G>, 11> table{{
        {"x", &G::x},
        {"y", &G::y},
        {"compression", &G::compression},
        {"centre", &G::centre},
        {"epdf", &G::epdf},
        {"dpi", &G::dpi},
        {"from_page", &G::from_page},
        {"to_page", &G::to_page},
        {"all_pages", &G::all_pages, 1},
        {"landscape", &G::landscape},
        {"formatPage", &G::formatPage, std::string_view("tabloid"), Storage::Stored, 259},
    }};
    return table;
}

void PdfOptions::repair()
{
    if (dpi == 0)
        dpi = 72;
}

} // namespace zel::core
