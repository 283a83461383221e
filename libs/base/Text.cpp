/*
 * Checks, decodes and converts text byte by byte, with no use of the locale for letter case. The
 * strict check in isValidUtf8 is the base: utf8SequenceAt applies it to one sequence, and the
 * replacement and UTF-16 functions walk a text with that, taking a single byte wherever no
 * sequence begins. The legacy conversions go through iconv, which is opened and closed within each
 * call, so no state is shared.
 */
#include "base/Text.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace zel {

bool isValidUtf8(std::string_view text)
{
    size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        int continuation = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++index;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            continuation = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            continuation = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            continuation = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // The last continuation byte must lie inside the text: E2 82 alone gives 0 + 2 >= 2 and is
        // refused.
        if (index + size_t(continuation) >= text.size())
            return false;
        for (int step = 1; step <= continuation; ++step) {
            const auto next = static_cast<unsigned char>(text[index + size_t(step)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by the number of continuation bytes, this refuses overlong forms: C0 80 decodes
        // to 0, below the 0x80 that two bytes must reach. Surrogates and codes past U+10FFFF fail
        // here too.
        static constexpr uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[continuation] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        index += size_t(continuation) + 1;
    }
    return true;
}

size_t utf8SequenceAt(std::string_view text, size_t at)
{
    if (at >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    // A continuation byte (80 to BF) cannot lead, hence 0. Leads of F8 and above get 4 here and
    // are refused by the check that follows.
    const size_t length = lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length == 0 || at + length > text.size() || !isValidUtf8(text.substr(at, length)))
        return 0;
    return length;
}

std::string withReplacementMarks(std::string_view text)
{
    if (isValidUtf8(text))
        return std::string(text);
    std::string out;
    for (size_t index = 0; index < text.size();) {
        if (const size_t length = utf8SequenceAt(text, index); length > 0) {
            out += text.substr(index, length);
            index += length;
        } else {
            out += "\xEF\xBF\xBD";
            // Only one byte is passed over, so that a good character after a broken sequence
            // survives: E2 82 41 gives two marks and then "A".
            ++index;
        }
    }
    return out;
}

namespace {

constexpr char16_t keptByte = 0xDC00; // plus a byte of 0x80 or more

// Expects exactly one sequence already accepted by utf8SequenceAt and checks nothing itself. C3 A9
// gives 3, then 3 << 6 | 0x29 = 0xE9.
uint32_t decodeUtf8(std::string_view sequence)
{
    const auto lead = static_cast<unsigned char>(sequence[0]);
    static constexpr unsigned char leadBits[] = {0x7F, 0x1F, 0x0F, 0x07};
    uint32_t code = lead & leadBits[sequence.size() - 1];
    for (const char next : sequence.substr(1))
        code = (code << 6) | (static_cast<unsigned char>(next) & 0x3F);
    return code;
}

} // namespace

std::u16string nameToUtf16(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (size_t index = 0; index < bytes.size();) {
        const size_t length = utf8SequenceAt(bytes, index);
        if (length == 0) {
            // Bytes below 0x80 are sequences of their own, so only 0x80 to 0xFF come here and the
            // unit stays within DC80 to DCFF.
            text += char16_t(keptByte + static_cast<unsigned char>(bytes[index]));
            ++index;
            continue;
        }
        const uint32_t code = decodeUtf8(bytes.substr(index, length));
        if (code >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give D83D, its lower ten bits
            // 0x200 give DE00.
            text += char16_t(0xD800 + ((code - 0x10000) >> 10));
            text += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else
            text += char16_t(code);
        index += length;
    }
    return text;
}

std::string nameFromUtf16(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index];
        const bool high = unit >= 0xD800 && unit < 0xDC00;
        // The pair is tested before the kept byte because their low units overlap. Names from
        // nameToUtf16 stay unambiguous: it never writes a high surrogate without its low one, as
        // encoded surrogates are not valid UTF-8.
        if (high && index + 1 < text.size() && text[index + 1] >= 0xDC00
            && text[index + 1] < 0xE000) {
            appendUtf8(
                bytes, 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (text[++index] - 0xDC00));
        } else if (unit >= keptByte + 0x80 && unit <= keptByte + 0xFF)
            bytes += char(unit - keptByte);
        else if (unit >= 0xD800 && unit < 0xE000)
            appendUtf8(bytes, 0xFFFD); // a lone surrogate of no byte
        else
            appendUtf8(bytes, unit);
    }
    return bytes;
}

// Gives the text back unchanged when iconv does not know the pair of encodings.
static std::string convert(std::string_view text, const char* from, const char* to)
{
    iconv_t converter = ::iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::string(text);
    std::string result;
    std::string input(text);
    char* in = input.data();
    size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = ::iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(buffer, size_t(out - buffer));
        if (done == size_t(-1)) {
            // A full buffer is no fault: iconv has already moved the input on, so the next round
            // resumes there with an empty buffer. Any other error leaves the input at the
            // offending byte, including a sequence cut off at the end of the text.
            if (errno == E2BIG)
                continue;
            // An undecodable byte: mark it and go on after it.
            result += std::string_view(to).starts_with("UTF-8") ? "\xEF\xBF\xBD" : "?";
            ++in;
            --inLeft;
        }
    }
    ::iconv_close(converter);
    return result;
}

std::string gb18030ToUtf8(std::string_view text)
{
    return convert(text, "GB18030", "UTF-8");
}

std::string utf8ToGb18030(std::string_view text)
{
    return convert(text, "UTF-8", "GB18030");
}

// Takes the code as it is, without a check for surrogates; nameFromUtf16 sorts those out before it
// calls. 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& text, uint32_t code)
{
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xC0 | (code >> 6));
        text += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += char(0xE0 | (code >> 12));
        text += char(0x80 | ((code >> 6) & 0x3F));
        text += char(0x80 | (code & 0x3F));
    } else {
        text += char(0xF0 | (code >> 18));
        text += char(0x80 | ((code >> 12) & 0x3F));
        text += char(0x80 | ((code >> 6) & 0x3F));
        text += char(0x80 | (code & 0x3F));
    }
}

std::string latin1ToUtf8(std::string_view text)
{
    std::string result;
    // Each Latin-1 byte equals its code point. The unsigned cast matters where char is signed: E9
    // must arrive as 0xE9, not as a huge number.
    for (const char letter : text)
        appendUtf8(result, static_cast<unsigned char>(letter));
    return result;
}

std::string decodeLegacyText(std::string_view text)
{
    // The order matters: the strict check comes first, so GB18030 bytes that happen to form valid
    // UTF-8 are kept undecoded.
    return isValidUtf8(text) ? std::string(text) : gb18030ToUtf8(text);
}

std::string asciiLower(std::string_view text)
{
    std::string result(text);
    for (char& letter : result)
        if (letter >= 'A' && letter <= 'Z')
            letter = char(letter - 'A' + 'a');
    return result;
}

std::string asciiUpper(std::string_view text)
{
    std::string result(text);
    for (char& letter : result)
        if (letter >= 'a' && letter <= 'z')
            letter = char(letter - 'a' + 'A');
    return result;
}

// Bytes of 0x80 and above pass unchanged, so parts of UTF-8 characters are never altered.
static char lowerLetter(char letter)
{
    return letter >= 'A' && letter <= 'Z' ? char(letter - 'A' + 'a') : letter;
}

bool equalsIgnoringCase(std::string_view first, std::string_view second)
{
    if (first.size() != second.size())
        return false;
    for (size_t index = 0; index < first.size(); ++index)
        if (lowerLetter(first[index]) != lowerLetter(second[index]))
            return false;
    return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string hexColour(uint32_t colour)
{
    // Room for "#", six digits and the closing zero. 0x00112233 has red 0x33 and gives "#332211".
    char text[8];
    std::snprintf(
        text, sizeof text, "#%02x%02x%02x", colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF);
    return text;
}

std::string trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Blank or empty text ends here; past this point a last character is certain to be found.
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string escapeXml(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    // One pass over the source, so the "&" of an entity just written is not escaped again.
    for (const char letter : text) {
        switch (letter) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        case '\'':
            result += "&#39;";
            break;
        default:
            result += letter;
        }
    }
    return result;
}

int hexDigit(char letter)
{
    if (letter >= '0' && letter <= '9')
        return letter - '0';
    if (letter >= 'a' && letter <= 'f')
        return letter - 'a' + 10;
    if (letter >= 'A' && letter <= 'F')
        return letter - 'A' + 10;
    return -1;
}

} // namespace zel
