// Options of PDF targets and of reading PDF documents. The "PDF" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct PdfOptions
{
    static constexpr std::string_view key = "PDF";
    static std::span<const Field<PdfOptions>> fields();
    // A page at 0 dots per inch has no size.
    void repair();

    int x = 0;
    int y = 0;
    int compression = 0;
    int centre = 0;
    int epdf = 0;
    int dpi = 0;
    int from_page = 0;
    int to_page = 0;
    int all_pages = 1;
    int landscape = 0;
    std::string formatPage = "tabloid";
};

} // namespace zel::core
