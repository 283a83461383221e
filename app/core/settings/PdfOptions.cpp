#include "core/settings/PdfOptions.h"

namespace zel::core {

std::span<const Field<PdfOptions>> PdfOptions::fields()
{
    using G = PdfOptions;
    static const Field<G> table[]{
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
    };
    return table;
}

void PdfOptions::repair()
{
    if (dpi == 0)
        dpi = 72;
}

} // namespace zel::core
