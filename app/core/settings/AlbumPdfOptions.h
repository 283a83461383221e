// Options of the PDF album: page, captions, frames and what each picture shows. The "Album\PDF"
// group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct AlbumPdfOptions
{
    static constexpr std::string_view key = "Album\\PDF";
    static std::span<const Field<AlbumPdfOptions>> fields();

    int add_a_comment = 0;
    int center_image = 0;
    int compress_JPEG = 0;
    int comment_font_size = 0;
    int comment_from_file = 0;
    int display_enhancements = 0;
    int display_image = 0;
    int display_name = 0;
    int display_size = 0;
    int display_kb = 0;
    int display_date = 0;
    int frame = 0;
    int launch = 0;
    int page = 0;
    int orientation = 0;
    int outline = 0;
    int title_font_size = 0;
    int title_font_type = 0;
    std::string album_target;
    std::string author;
    std::string comment;
    std::string comment_file;
    std::string title;
};

} // namespace zel::core
