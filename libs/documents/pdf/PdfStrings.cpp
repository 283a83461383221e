#include "documents/pdf/PdfStrings.h"

#include <cstdint>
#include <cstdio>

namespace zel::pdf {

// Decodes one UTF-8 letter at `at`; nullopt (and `at` unmoved) when the bytes are no letter.
std::optional<char32_t> utf8Letter(std::string_view text, size_t& at)
{
    const auto lead = uint8_t(text[at]);
    const int extra = (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0 || at + size_t(extra) >= text.size())
        return std::nullopt;
    char32_t value = lead & (0x3f >> extra);
    for (int index = 1; index <= extra; ++index) {
        const auto next = uint8_t(text[at + size_t(index)]);
        if ((next & 0xc0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (next & 0x3f);
    }
    at += size_t(extra) + 1;
    return value;
}

void appendUtf16Hex(std::string& out, char32_t letter)
{
    char digits[16];
    if (letter > 0xffff) {
        const unsigned v = unsigned(letter) - 0x10000;
        std::snprintf(digits, sizeof digits, "%04X%04X", 0xd800 + (v >> 10), 0xdc00 + (v & 0x3ff));
    } else {
        std::snprintf(digits, sizeof digits, "%04X", unsigned(letter));
    }
    out += digits;
}

// A text for a title or a note: a literal string when it is ASCII, else UTF-16 with its mark.
std::string pdfString(std::string_view escaped)
{
    bool ascii = true;
    for (char c : escaped)
        ascii = ascii && uint8_t(c) < 0x80;
    if (ascii)
        return "(" + std::string(escaped) + ")";
    std::string out = "<FEFF";
    for (size_t at = 0; at < escaped.size();) {
        if (escaped[at] == '\\' && at + 1 < escaped.size()) {
            ++at; // the pool's escapes of ( ) and backslash
        }
        if (auto letter = utf8Letter(escaped, at))
            appendUtf16Hex(out, *letter);
        else
            appendUtf16Hex(out, uint8_t(escaped[at++]));
    }
    return out + ">";
}

} // namespace zel::pdf
