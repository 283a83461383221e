/*
 * Converts the line ends of a text file. convertTXT reads the options and the source,
 * convertLineEnds rewrites the bytes, and the result is written under the same name in the
 * destination folder. classifyText first judges from the start of the text which line ends it
 * uses, and that one verdict decides how every CR and LF in the whole text is treated.
 */
#include "documents/text/LineEnds.h"

#include "base/SafeFile.h"

#include <algorithm>

namespace zel::text {

namespace {

constexpr std::byte carriageReturn{13};
constexpr std::byte lineFeed{10};
constexpr std::byte endOfFile{26};

// True when the high bytes of `head` form UTF-8 or GB18030 characters; a character cut by the end
// of the head still counts.
bool highBytesAreText(Bytes head)
{
    auto byte = [&](size_t index) { return std::to_integer<unsigned>(head[index]); };
    bool utf8 = true;
    for (size_t index = 0; index < head.size() && utf8;) {
        const unsigned lead = byte(index);
        const size_t length = lead < 0x80 ? 1
            : lead >= 0xF0 && lead < 0xF5 ? 4
            : lead >= 0xE0                ? 3
            : lead >= 0xC2                ? 2
                                          : 0;
        // Bytes 80 to C1 cannot start a UTF-8 character and get length 0. Leads from F5 up fall
        // into the three-byte case above, so they need the second test.
        if (length == 0 || lead >= 0xF5) {
            utf8 = false;
            break;
        }
        // The bound lets a character that the end of the head cuts off pass on the bytes that are
        // there.
        for (size_t next = 1; next < length && index + next < head.size(); ++next)
            if ((byte(index + next) & 0xC0) != 0x80)
                utf8 = false;
        index += length;
    }
    if (utf8)
        return true;
    for (size_t index = 0; index < head.size();) {
        const unsigned lead = byte(index);
        if (lead < 0x80) {
            ++index;
            continue;
        }
        // What follows tests for GB18030, where these two values never begin a character of
        // several bytes.
        if (lead == 0x80 || lead == 0xFF)
            return false;
        if (index + 1 >= head.size())
            return true;
        const unsigned trail = byte(index + 1);
        if (trail >= 0x30 && trail <= 0x39) { // a four-byte sequence
            index += 4;
            continue;
        }
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
            return false;
        index += 2;
    }
    return true;
}

// The views point at string literals, which last as long as the program. Going through string_view
// leaves out the closing zero of the literal.
Bytes lineBreak(LineEnd end)
{
    switch (end) {
    case LineEnd::Dos:
        return asBytes(std::string_view("\r\n"));
    case LineEnd::Macintosh:
        return asBytes(std::string_view("\r"));
    case LineEnd::Unix:
        return asBytes(std::string_view("\n"));
    case LineEnd::Vax:
        return asBytes(std::string_view("\r\r\n"));
    }
    return {};
}

} // namespace

// Reads option words up to the first one that does not start with "-" or "/". Letters can be
// joined and the last target wins: "-du8" gives Unix with eightBit set. Unknown letters are
// ignored, and without a target letter the target stays unset.
LineEndOptions parseLineEndOptions(const std::vector<std::string>& arguments)
{
    LineEndOptions options;
    for (const std::string& word : arguments) {
        if (word.empty() || (word.front() != '-' && word.front() != '/'))
            break;
        for (const char letter : word.substr(1)) {
            switch (letter) {
            case 'd':
            case 'D':
                options.target = LineEnd::Dos;
                break;
            case 'm':
            case 'M':
                options.target = LineEnd::Macintosh;
                break;
            case 'u':
            case 'U':
                options.target = LineEnd::Unix;
                break;
            case 'v':
            case 'V':
                options.target = LineEnd::Vax;
                break;
            case '8':
                options.eightBit = true;
                break;
            default:
                break;
            }
        }
    }
    return options;
}

// Looks at no more than the first 1024 bytes. Empty text counts as binary, and so does a control
// code other than tab, LF, vertical tab, form feed, CR or 26. eightBit accepts high bytes without
// testing their encoding.
InputKind classifyText(Bytes text, bool eightBit)
{
    const Bytes head = text.first(std::min<size_t>(text.size(), 1024));
    if (head.empty())
        return InputKind::Binary;
    size_t returns = 0;
    size_t feeds = 0;
    bool high = false;
    for (const std::byte value : head) {
        const unsigned code = std::to_integer<unsigned>(value);
        if (code == 10)
            ++feeds;
        else if (code == 13)
            ++returns;
        else if (code < 32 && code != 9 && code != 11 && code != 12 && code != 26)
            return InputKind::Binary;
        else if (code > 127)
            high = true;
    }
    if (high && !eightBit && !highBytesAreText(head))
        return InputKind::Binary;
    if (returns > 0 && feeds == 0)
        return InputKind::CarriageReturnOnly;
    if (feeds > 0 && returns == 0)
        return InputKind::LineFeedOnly;
    // The margin of one allows for a CR LF pair split by the end of the head: ten whole pairs and
    // a last CR give 11 returns against 10 feeds, which is still ordinary CR LF text.
    if (returns > feeds + 1)
        return InputKind::MostlyCarriageReturn;
    return InputKind::CrLfOrOther;
}

ByteBuffer convertLineEnds(Bytes text, const LineEndOptions& options)
{
    const InputKind kind = classifyText(text, options.eightBit);
    if (kind == InputKind::Binary)
        return {};
    // Without a target the text is copied unchanged, but only after the binary test, which returns
    // an empty buffer.
    if (!options.target)
        return {text.begin(), text.end()};
    const Bytes newLine = lineBreak(*options.target);
    ByteBuffer out;
    // Leaves room for some growth, as when LF becomes CR LF; a larger result still fits by
    // reallocating.
    out.reserve(text.size() + text.size() / 16);
    for (size_t index = 0; index < text.size(); ++index) {
        const std::byte value = text[index];
        const bool followedByFeed = index + 1 < text.size() && text[index + 1] == lineFeed;
        // In each case continue goes on to the next byte of the text, while break leads to the
        // push_back below, which copies the byte as it is.
        switch (kind) {
        case InputKind::CarriageReturnOnly:
            if (value == carriageReturn) {
                append(out, newLine);
                continue;
            }
            break;
        case InputKind::LineFeedOnly:
            if (value == lineFeed) {
                append(out, newLine);
                continue;
            }
            break;
        case InputKind::MostlyCarriageReturn:
            // Runs of CR before a LF belong to the line end; a lone CR is noise.
            if (value == carriageReturn)
                continue;
            if (value == lineFeed) {
                append(out, newLine);
                continue;
            }
            break;
        case InputKind::CrLfOrOther:
            // Only a CR directly before a LF counts as part of a line end here, and the extra step
            // skips that LF. A lone CR is copied.
            if (value == carriageReturn && followedByFeed) {
                append(out, newLine);
                ++index;
                continue;
            }
            if (value == lineFeed) {
                append(out, newLine);
                continue;
            }
            // The DOS end-of-file mark means nothing to the other systems.
            if (value == endOfFile && *options.target != LineEnd::Dos)
                continue;
            break;
        case InputKind::Binary:
            break;
        }
        out.push_back(value);
    }
    return out;
}

Result<std::filesystem::path> convertTXT(const std::vector<std::string>& arguments,
    const std::filesystem::path& source, const std::filesystem::path& destinationFolder)
{
    const LineEndOptions options = parseLineEndOptions(arguments);
    auto text = readFile(source);
    if (!text)
        return fail(text.error());
    const std::filesystem::path target = destinationFolder / source.filename();
    // The converted buffer is a temporary that lives until the call returns, so the view passed to
    // it stays valid. The source has been read by then, so the target may be the same path.
    if (auto written
        = writeFileAtomically(target, asBytes(convertLineEnds(asBytes(*text), options)));
        !written)
        return fail(written.error());
    return target;
}

} // namespace zel::text
