#include "core/settings/SheetOptions.h"

#include <utility>

namespace zel::core {

std::span<const Field<SheetOptions>> SheetOptions::fields()
{
    using G = SheetOptions;
    static const Field<G> table[]{
        {"columns", &G::columns},
        {"describe", &G::describe},
        {"format", &G::format},
        {"image_height", &G::image_height},
        {"image_width", &G::image_width},
        {"page_height", &G::page_height},
        {"page_width", &G::page_width},
        {"rows", &G::rows},
        {"shadow", &G::shadow},
        {"space_beetween", &G::space_beetween, 2},
        {"title_color", &G::title_color},
        {"fname", &G::fname, std::string_view{}, Storage::Stored, 0},
        {"font", &G::font, std::string_view{}, Storage::Stored, 259},
        {"title", &G::title, std::string_view{}, Storage::Stored, 259},
        {"texture", &G::texture, std::string_view{}, Storage::Stored, 0},
    };
    return table;
}

void SheetOptions::repair()
{
    // Each count and size below one takes the value that a new sheet starts with.
    const std::pair<int*, int> starts[] = {
        {&columns, 5},
        {&image_height, 80},
        {&image_width, 80},
        {&page_height, 512},
        {&page_width, 512},
        {&rows, 5},
    };
    for (const auto& [value, start] : starts)
        if (*value < 1)
            *value = start;
    // No gap at all is a choice of the dialog's; a gap below it is not.
    if (space_beetween < 0)
        space_beetween = 0;
}

} // namespace zel::core
