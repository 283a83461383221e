// Texts of a document outside ASCII: UTF-8 letters read from the script and written as UTF-16.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zel::pdf {

// Decodes one UTF-8 letter at `at`; nullopt (and `at` unmoved) when the bytes are no letter.
std::optional<char32_t> utf8Letter(std::string_view text, size_t& at);
// Appends a letter as the hexadecimal digits of its UTF-16 code units.
void appendUtf16Hex(std::string& out, char32_t letter);
// A text for a title or a note: a literal string when it is ASCII, else UTF-16 with its mark.
std::string pdfString(std::string_view escaped);

} // namespace zel::pdf
