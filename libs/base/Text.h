// Text helpers: UTF-8 checks, the legacy Chinese and Latin-1 encodings, and comparisons that
// ignore the case of ASCII letters (as the settings store and extensions do).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

bool isValidUtf8(std::string_view text);
// The length of the UTF-8 sequence that begins at `at`, or 0 when none does there.
size_t utf8SequenceAt(std::string_view text, size_t at);
// The text with U+FFFD for each byte that is no part of UTF-8: a file name in another encoding,
// made fit for a page or an archive whose names are UTF-8.
std::string withReplacementMarks(std::string_view text);

// A file name's bytes as UTF-16 that keeps every one of them: UTF-8 is decoded, and each byte that
// is no part of UTF-8 becomes U+DC80 plus its value, a lone low surrogate that no UTF-8 decodes
// to. `nameFromUtf16` gives back the same bytes; it encodes any other text as UTF-8.
std::u16string nameToUtf16(std::string_view bytes);
std::string nameFromUtf16(std::u16string_view text);

// GB18030 (a superset of GBK and GB2312) to UTF-8; bytes that do not decode become U+FFFD.
std::string gb18030ToUtf8(std::string_view text);
// UTF-8 to GB18030, for formats whose readers expect the Chinese code page.
std::string utf8ToGb18030(std::string_view text);
std::string latin1ToUtf8(std::string_view text);
// Appends one Unicode code point in UTF-8.
void appendUtf8(std::string& text, uint32_t code);

// A name or text of unknown encoding: kept when it is valid UTF-8, else read as GB18030.
std::string decodeLegacyText(std::string_view text);

std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);
bool equalsIgnoringCase(std::string_view first, std::string_view second);
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);

std::string trimmed(std::string_view text);

// "#rrggbb" of a colour stored with red in its low byte, then green, then blue (0x00BBGGRR), as
// web pages and ImageMagick take it.
std::string hexColour(uint32_t colour);
// The value of a hexadecimal digit of either case, or -1 for any other letter.
int hexDigit(char letter);

// Escapes &, <, >, " and ' for HTML and XML text and attributes.
std::string escapeXml(std::string_view text);

} // namespace zel
