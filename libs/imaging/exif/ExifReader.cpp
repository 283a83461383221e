/*
 * Turns the payload of an Exif block into a list of properties with display texts and levels.
 * exifParseBlock checks the headers, then a Walk reads the IFDs, appending one property per
 * accepted entry and queueing any further IFDs that an entry points to. A second pass over the
 * finished list completes the texts that depend on other properties, such as a unit, a reference
 * or the Exif version, and then adjusts levels. Properties refer to their parents by address, so
 * an element of the list must stay where it is once added. Data is reached through an IfdContext,
 * whose start and end turn the offsets of a block into checked payload positions.
 */
#include "imaging/exif/ExifReader.h"

#include "imaging/exif/MakerNotes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <numeric>
#include <set>
#include <span>

namespace zel::exif {

namespace {

// A damaged block may chain IFDs in a circle or point everywhere: the walk reads each IFD once,
// at most this many, and stops taking entries at a bound no camera comes near.
constexpr size_t maximumIfds = 256;
constexpr size_t maximumProperties = 16384;

constexpr uint16_t tagExifOffset = 0x8769;
constexpr uint16_t tagGpsInfo = 0x8825;
constexpr uint16_t tagInteroperability = 0xA005;
constexpr uint16_t tagMakerNote = 0x927C;

bool isStandard(const ExifProperty& property)
{
    return property.tagSet == standardTags;
}

// Offsets in a block count from tiffStart, while data is indexed from the start of the payload:
// with tiffStart 6, offset 8 is byte 14. The start is signed and the sum can fall below zero, so
// call inside() first; nothing is checked here.
uint64_t absolute(const IfdContext& context, uint64_t offset)
{
    return uint64_t(context.tiffStart + int64_t(offset));
}

bool hasLevel(uint16_t level, uint16_t bits)
{
    return (level & bits) != 0;
}

// The levels that fixLevels may lower to other or overridden; a property at none of these keeps
// its level in those two rules.
constexpr uint16_t shownLevels = level::camera | level::image | level::pointAndShoot;

std::string trimmedRight(std::string text)
{
    // The cast is needed because isspace is undefined for a negative char, which bytes from 0x80
    // up become where char is signed.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// A text that was never set counts as blank, just like an empty one or one of spaces only.
bool isBlank(const std::optional<std::string>& text)
{
    if (!text)
        return true;
    for (const char c : *text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// A zero denominator gives 0 instead of a division by zero. The pair holds raw bits, so isSigned
// must follow the field type: 0xFFFFFFFE over 1 is -2 when signed and 4294967294 when not.
double quotient(std::pair<uint32_t, uint32_t> r, bool isSigned)
{
    if (r.second == 0)
        return 0;
    if (isSigned)
        return static_cast<double>(static_cast<int32_t>(r.first)) / static_cast<int32_t>(r.second);
    return static_cast<double>(r.first) / r.second;
}

// A positive quantity rounded to a whole number, at most the largest int.
int roundedCount(double value)
{
    // The limit is applied while the value is still a double, since casting one too large for int
    // is undefined. Infinity, as from 1 / speed with a speed of 0, ends at the largest int too.
    return static_cast<int>(
        std::min(std::floor(value + 0.5), static_cast<double>(std::numeric_limits<int>::max())));
}

// A work queue over IFDs: nodes_ grows while run() goes through it, because formatting a pointer
// entry adds the IFDs it leads to. seen_ holds the positions of the entries already queued, which
// ends circles between IFDs.
class Walk
{
public:
    explicit Walk(ExifParseResult& result)
        : result_(result)
    {
    }

    // IFDs are told apart by the payload position of their first entry, so the same one reached
    // through two pointers is read only for the first. The size test comes first, so a node
    // refused for lack of room is not recorded as seen.
    void add(std::vector<IfdNode> nodes)
    {
        for (IfdNode& node : nodes) {
            if (nodes_.size() >= maximumIfds || !seen_.insert(node.entries).second)
                continue;
            nodes_.push_back(node);
        }
    }

    void run()
    {
        // The size is read anew on each round, as readEntry may append nodes. First come, first
        // read: the main chain is finished before the IFDs its entries point to.
        for (size_t index = 0; index < nodes_.size(); ++index) {
            // A copy, not a reference: add() may reallocate nodes_ while the entries of this node
            // are being read.
            const IfdNode node = nodes_[index];
            for (int entry = 0; entry < node.count && result_.properties.size() < maximumProperties;
                 ++entry)
                readEntry(node, node.entries + size_t(entry) * 12, static_cast<int>(index));
        }
    }

private:
    // An entry takes 12 bytes: tag at 0, type at 2, count at 4 and the value field at 8. `at` is a
    // payload position, and `sequence` is the node's place in the queue, which later tells
    // properties of different IFDs apart.
    void readEntry(const IfdNode& node, size_t at, int sequence)
    {
        IfdContext raw = node.context;
        // `at` already counts from the start of the payload, so the start is set to zero here or
        // it would be added twice. The property itself keeps the node's own context, which its
        // value offset needs.
        raw.tiffStart = 0;
        ExifProperty property;
        property.tag = get16(raw, at);
        property.type = get16(raw, at + 2);
        property.count = get32(raw, at + 4);
        // Types outside 1 to 12 are dropped before the cast to FieldType, and the entry leaves no
        // property behind.
        if (property.type < 1 || property.type > 12)
            return;
        const auto type = FieldType(property.type);
        // A single short fills only the first two bytes of the field. In big-endian order the
        // bytes 00 01 00 00 are the short 1, but would read as 65536 if taken as 32 bits.
        property.value
            = (type == FieldType::Short || type == FieldType::SShort) && property.count <= 1
            ? get16(raw, at + 8)
            : get32(raw, at + 8);
        // The four bytes are kept in file order beside the decoded value, for the rules that read
        // them as characters, single bytes or two shorts.
        for (size_t i = 0; i < 4; ++i)
            property.valueField[i] = static_cast<uint8_t>(node.context.data[at + 8 + i]);
        const TagRow& row = findRow(node.tagSet, property.tag);
        property.name = row.name;
        property.description = row.description;
        property.level = row.level;
        property.tagSet = node.tagSet;
        property.parent = node.parent;
        property.ifd = sequence;
        property.context = node.context;
        // The property enters the list before it is formatted, because formatStandard stores its
        // address as the parent of the IFDs it finds. Formatting a local one would leave those
        // pointers dangling.
        result_.properties.push_back(property);
        format(result_.properties.back(), row);
    }

    // The first rule that applies wins: a table of value names, then the rules of the standard
    // set, then the GPS comments, and last the plain form for the field type.
    void format(ExifProperty& property, const TagRow& row)
    {
        // An entry of no values has none to show: its value field is not a number.
        if (property.count == 0) {
            property.text = "";
            return;
        }
        if (row.values) {
            property.text = namedValue(property, row.values);
            return;
        }
        if (isStandard(property) && formatStandard(property))
            return;
        if (property.tagSet == gpsTags && (property.tag == 0x1B || property.tag == 0x1C)
            && formatComment(property))
            return;
        formatByType(property);
    }

    // True when a rule of the standard set gave the property its final first form.
    bool formatStandard(ExifProperty& property)
    {
        const uint16_t tag = property.tag;
        if (tag == 0x9000) {
            const auto& v = property.valueField;
            // A character that is no digit counts as 0. The bytes "0230" give major 2 and minor
            // 30, which postStandard compares when it reads the flash value.
            auto digit = [](uint8_t c) { return std::isdigit(c) ? c - '0' : 0; };
            result_.versionMajor = digit(v[0]) * 10 + digit(v[1]);
            result_.versionMinor = digit(v[2]) * 10 + digit(v[3]);
            property.text = formatText("%d.%d", result_.versionMajor, result_.versionMinor);
            return true;
        }
        // A pointer found inside an IFD that the same tag led to is not followed, so a block
        // cannot nest such IFDs in themselves.
        if ((tag == tagExifOffset || tag == tagGpsInfo || tag == tagInteroperability)
            && !(property.parent && property.parent->tag == tag)) {
            const TagRow* set = tag == tagGpsInfo ? gpsTags : standardTags;
            std::vector<IfdNode> nodes;
            // This pointer leads to a single IFD, whose next link is ignored; the other two follow
            // the whole chain.
            if (tag == tagExifOffset) {
                if (auto node = readIfd(property.value, set, property.context))
                    nodes.push_back(*node);
            } else {
                nodes = readIfdChain(property.value, set, property.context);
            }
            // The parent must be set before add(), which stores copies of the nodes. The second
            // pass picks the GPS rules by this pointer.
            for (IfdNode& node : nodes)
                node.parent = &property;
            if (!nodes.empty()) {
                add(std::move(nodes));
                return true;
            }
            return false;
        }
        if (tag == tagMakerNote) {
            // The reader is given result_.maker, which the 0x010F entry sets. That entry has to be
            // read before this one; when it stands in the main chain it is, as the walk finishes
            // that chain before the IFDs below it.
            std::vector<IfdNode> nodes
                = readMakerNote(result_.maker, property.value, property.count, property.context);
            if (nodes.empty())
                return false;
            nodes.front().parent = &property;
            add(std::move(nodes));
            return true;
        }
        if (tag == 0x9286 && formatComment(property))
            return true;
        if (tag == 0x010F) {
            if (auto make = asciiText(property, 32))
                result_.maker = makerIndex(*make);
            formatByType(property);
            return true;
        }
        if (tag == 0xA300) {
            property.text = valueName(fileSourceNames, property.valueField[0]);
            return true;
        }
        return false;
    }

    // Handles a text behind an 8-byte character code. False leaves the property untouched, so the
    // caller goes on to the plain form for its type.
    bool formatComment(ExifProperty& property)
    {
        if (property.count < 8 || property.type != uint16_t(FieldType::Undefined)
            || !inside(property.context, property.value, property.count))
            return false;
        const uint64_t at = absolute(property.context, property.value);
        // The view starts at the payload position and has exactly the length that inside() has
        // just checked; subspan itself checks nothing.
        const std::string_view data = asText(property.context.data.subspan(at, property.count));
        // Text coded as ASCII, or with no code at all (often only zero bytes or blanks).
        if (data.substr(0, 8) != std::string_view("ASCII\0\0\0", 8)
            && data.substr(0, 8) != std::string_view("\0\0\0\0\0\0\0\0", 8))
            return false;
        std::string_view body = data.substr(8);
        // The text ends at its first zero byte; without one, find gives npos and substr keeps the
        // whole body.
        body = body.substr(0, body.find('\0'));
        property.text = trimmedRight(std::string(body));
        // A comment of blanks alone is trimmed to nothing and moves to level other, so only one
        // with content is raised to the image level.
        property.level = property.text->empty() ? level::other : level::image;
        return true;
    }

    // The fallback by field type. Types without a case, and data that fails its checks, leave the
    // text unset, and postStandard then skips most of its rules for the property.
    void formatByType(ExifProperty& property)
    {
        switch (FieldType(property.type)) {
        case FieldType::Ascii:
            property.text = asciiText(property, property.count);
            break;
        case FieldType::Rational:
        case FieldType::SRational:
            // The whole array must lie in the payload, though only its first rational is shown.
            // The count is widened first, as count * 8 can overflow 32 bits.
            if (inside(property.context, property.value, uint64_t(property.count) * 8))
                if (auto r = firstRational(property))
                    property.text = rationalText(
                        r->first, r->second, property.type == uint16_t(FieldType::SRational));
            break;
        case FieldType::Short:
        case FieldType::SShort:
            property.text = shortList(property);
            break;
        case FieldType::Byte:
        case FieldType::SByte:
        case FieldType::Undefined:
            property.text = byteText(property);
            break;
        default:
            break;
        }
    }

    // Bytes that fit the value field: their characters when all are printable (versions such
    // as "0100"), else their numbers.
    static std::optional<std::string> byteText(const ExifProperty& property)
    {
        // Above four bytes the value field holds an offset rather than the data, so the bytes must
        // be looked up in the payload.
        if (property.count > 4)
            return undefinedText(property);
        if (property.count == 0)
            return std::nullopt;
        const auto bytes = std::span(property.valueField).first(property.count);
        const bool printable = property.type == uint16_t(FieldType::Undefined)
            && std::all_of(
                bytes.begin(), bytes.end(), [](uint8_t c) { return c >= 0x20 && c < 0x7F; });
        std::string text;
        for (const uint8_t byte : bytes) {
            if (printable)
                text += char(byte);
            else
                text += (text.empty() ? "" : ", ")
                    + std::to_string(property.type == uint16_t(FieldType::SByte) ? int(int8_t(byte))
                                                                                 : int(byte));
        }
        return text;
    }

    // Undefined data that holds a text (a serial number) between zero bytes; none else.
    static std::optional<std::string> undefinedText(const ExifProperty& property)
    {
        constexpr uint32_t longestText = 128;
        if (property.type != uint16_t(FieldType::Undefined) || property.count > longestText
            || !inside(property.context, property.value, property.count))
            return std::nullopt;
        std::string_view data = asText(property.context.data.subspan(
            absolute(property.context, property.value), property.count));
        const size_t first = data.find_first_not_of('\0');
        if (first == std::string_view::npos)
            return std::nullopt;
        // Cuts from the first to the last byte that is not zero. A zero byte left in between fails
        // the printable test below, so two texts with a gap give none.
        data = data.substr(first, data.find_last_not_of('\0') + 1 - first);
        if (data.empty()
            || !std::all_of(data.begin(), data.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
            return std::nullopt;
        return std::string(data);
    }

    // The name of a value by its type: a one-byte value is the first byte of the value field
    // whatever the byte order, and up to four bytes are named one by one.
    static std::string namedValue(const ExifProperty& property, const ValueName* names)
    {
        const auto type = FieldType(property.type);
        const bool oneByte
            = type == FieldType::Byte || type == FieldType::SByte || type == FieldType::Undefined;
        // Shorts are read again from the value field because `value` holds the first one alone
        // only for a count of at most 1; with two, it holds both in 32 bits.
        if (!oneByte)
            return valueName(names,
                type == FieldType::Short || type == FieldType::SShort ? readField16(property, 0)
                                                                      : property.value);
        if (property.count <= 1)
            return valueName(names, property.valueField[0]);
        // Each byte its own name, as in a components configuration, when each has one.
        const auto bytes
            = std::span(property.valueField).first(std::min<uint32_t>(property.count, 4));
        const auto named = [&](uint8_t byte) {
            // A table of names ends with a row whose value is -1; without it this loop would run
            // past the table.
            for (const ValueName* row = names; row->value != -1; ++row)
                if (row->value == byte)
                    return true;
            return false;
        };
        if (!std::all_of(bytes.begin(), bytes.end(), named))
            return valueName(names, property.value);
        std::string text;
        for (const uint8_t byte : bytes)
            text += (text.empty() ? "" : ", ") + valueName(names, byte);
        return text;
    }

    // Up to four bytes stand in the value field itself, longer texts at an offset in the payload.
    // The result ends at the first zero byte or after `limit` characters; none is returned when
    // the data reaches outside the payload.
    std::optional<std::string> asciiText(const ExifProperty& property, size_t limit)
    {
        const size_t count = property.count;
        std::string text;
        if (count <= 4) {
            text.assign(reinterpret_cast<const char*>(property.valueField.data()), count);
        } else {
            if (!inside(property.context, property.value, count))
                return std::nullopt;
            text = std::string(asText(
                property.context.data.subspan(absolute(property.context, property.value), count)));
        }
        text = text.substr(0, text.find('\0'));
        return text.substr(0, limit);
    }

    // Lists of 2 to 8 shorts become a text such as "8, 8, 8". A single short gets none here and
    // remains available as property.value.
    std::optional<std::string> shortList(const ExifProperty& property)
    {
        const uint32_t count = property.count;
        if (count < 2 || count > 8)
            return std::nullopt;
        IfdContext context = property.context;
        uint64_t at = property.value;
        if (count == 2) {
            // The two values stand in the value field itself.
            std::string text = std::to_string(readField16(property, 0)) + ", "
                + std::to_string(readField16(property, 2));
            return text;
        }
        if (!inside(context, at, uint64_t(count) * 2))
            return std::nullopt;
        std::string text;
        for (uint32_t i = 0; i < count; ++i) {
            if (i)
                text += ", ";
            text += std::to_string(get16(context, at + i * 2));
        }
        return text;
    }

    // Reads a short from the raw value field in the byte order of the block; `at` is 0 or 2, so
    // that both bytes lie in the field.
    static uint16_t readField16(const ExifProperty& property, int at)
    {
        const auto& v = property.valueField;
        return property.context.bigEndian ? uint16_t(v[at] << 8 | v[at + 1])
                                          : uint16_t(v[at + 1] << 8 | v[at]);
    }

    ExifParseResult& result_;
    std::vector<IfdNode> nodes_;
    std::set<size_t> seen_;
};

// Rules of the standard set, after the whole block was read.
void postStandard(ExifParseResult& result, ExifProperty& property)
{
    const uint16_t tag = property.tag;
    const auto rational = firstRational(property);
    const bool isSigned = property.type == uint16_t(FieldType::SRational);
    // The unit stands in the same IFD (a thumbnail may have its own).
    auto unitOf = [&](uint16_t unitTag) -> const ExifProperty* {
        for (const ExifProperty& other : result.properties)
            if (isStandard(other) && other.tag == unitTag && other.ifd == property.ifd)
                return &other;
        // Without a unit in the same IFD, the first one anywhere in the list is used.
        return findProperty(result, standardTags, unitTag);
    };
    if (tag == 0x9209) {
        // Only the low three bits count for versions such as 2.10, and seven bits from 2.20 on, so
        // bits an older writer left set do not spoil the look-up by name.
        const bool older = result.versionMajor <= 2 && result.versionMinor < 20;
        property.text = valueName(flashNames, property.value & (older ? 0x07 : 0x7F));
        return;
    }
    if (tag == 0xA405) {
        property.text = formatText("%d mm", static_cast<int>(property.value));
        return;
    }
    if (!property.text)
        return;
    std::string& text = *property.text;
    switch (tag) {
    case 0x0110:
        result.model = text;
        break;
    case 0x011A:
    case 0x011B:
    case 0xA20E:
    case 0xA20F: {
        // A unit without a name (none) leaves the number alone: "72", not "72 dp".
        const ExifProperty* unit = unitOf(tag < 0xA000 ? 0x0128 : 0xA210);
        if (unit && unit->text && !unit->text->empty() && rational && rational->second != 0)
            text = formatText("%d dp%s", static_cast<int>(rational->first / rational->second),
                unit->text->c_str());
        break;
    }
    case 0x829A:
        if (text.size() <= 27)
            text += " sec";
        // Names the property this one replaces. fixLevels acts on it right after this call and
        // lowers 0x9201, so the exposure is not shown twice.
        property.overrideTag = 0x9201;
        break;
    case 0x829D:
        text = formatText("f/%.1f", rational ? quotient(*rational, false) : 0.0);
        break;
    case 0x9201:
        if (rational) {
            // The stored value is a power of two: 7/1 gives a speed of 128 and the text "1/128",
            // while -2/1 gives 0.25 and, turned over, "4".
            const double speed = std::pow(2.0, quotient(*rational, isSigned));
            // Exposures of a second and longer are shown as their length.
            text = speed >= 1 ? formatText("1/%d", roundedCount(speed))
                              : formatText("%d", roundedCount(1 / speed));
        }
        break;
    case 0x9202:
    case 0x9205:
        if (rational)
            text = formatText("f/%.1f", std::pow(1.4142, quotient(*rational, false)));
        break;
    case 0x9203:
        if (rational && rational->first == 0xFFFFFFFF)
            text = "Unknown";
        else
            text += " EV";
        break;
    case 0x9204:
        if (text.size() <= 28)
            text += " EV";
        break;
    case 0x9206:
        if (rational) {
            if (rational->first == 0xFFFFFFFF)
                text = "Infinity";
            else if (rational->second == 0)
                text = "Unknown";
            else
                text = formatText("%.2f m", quotient(*rational, false));
        }
        break;
    case 0x920A:
        if (rational)
            text = formatText("%.2f mm", quotient(*rational, false));
        break;
    case 0xA404:
        // A numerator of 0, or a ratio of exactly 1, means there is nothing worth showing, so the
        // property moves to level other.
        if (rational && (rational->first == 0 || rational->first == rational->second)) {
            if (rational->first == 0)
                text = "Unused";
            property.level = level::other;
        }
        break;
    default:
        break;
    }
}

// The decimals that show a part over `denominator`: its decimal logarithm rounded up, so that
// fifths and twenty-fifths (as some writers store seconds) show whole, and tenths one place.
int decimalsOf(uint32_t denominator)
{
    return denominator > 1
        ? static_cast<int>(std::ceil(std::log10(static_cast<double>(denominator))))
        : 0;
}

// Formats one part of a coordinate in two steps: `withDecimals` is itself a format that yields the
// final one. For 515/10 and "%%.%df'" the layout becomes "%.1f'" and the result "51.5'". Zero
// parts, zero denominators and whole numbers use `plain`.
std::string gpsPart(const char* plain, const char* withDecimals, uint32_t n, uint32_t d)
{
    if (n == 0 || d == 0)
        return formatText(plain, 0.0);
    if (d == 1)
        return formatText(plain, static_cast<double>(n));
    const std::string layout = formatText(withDecimals, decimalsOf(d));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, layout.c_str(), static_cast<double>(n) / d);
    return buffer;
}

void postGps(ExifParseResult& result, ExifProperty& property)
{
    const uint16_t tag = property.tag;
    const IfdContext& context = property.context;
    // Tags above this keep the text from the walk, among them the comments that formatComment has
    // read.
    if (tag > 0x19)
        return;
    auto rationalAt = [&](int index) {
        const uint64_t at = uint64_t(property.value) + index * 8;
        return std::pair{get32(context, at), get32(context, at + 4)};
    };
    if (tag == 0) {
        const auto& v = property.valueField;
        property.text = formatText("%c.%c.%c.%c", '0' + v[0], '0' + v[1], '0' + v[2], '0' + v[3]);
    } else if (tag == 2 || tag == 4 || tag == 0x14 || tag == 0x16) {
        if (property.count != 3 || !inside(context, property.value, 24))
            return;
        // The reference letter stands in the tag just below the coordinate. Without one the text
        // starts with a blank.
        const ExifProperty* reference = findProperty(result, gpsTags, uint16_t(tag - 1));
        const std::string ref = reference && reference->text ? *reference->text : "";
        const auto [dn, dd] = rationalAt(0);
        const auto [mn, md] = rationalAt(1);
        const auto [sn, sd] = rationalAt(2);
        // The degree sign is the single byte 0xB0, so this text is not UTF-8. For N, 48/1, 515/10
        // and 0/1 the result is N 48, the sign, and 51.5'; seconds of zero are left out.
        std::string text = ref + " " + gpsPart("%.f", "%%.%df", dn, dd) + "\xB0 ";
        text += gpsPart("%.f'", "%%.%df'", mn, md);
        if (sn != 0 && sd != 0)
            text += gpsPart(" %.f", " %%.%df", sn, sd);
        property.text = text;
    } else if (tag == 6) {
        if (!inside(context, property.value, 8))
            return;
        const auto [n, d] = rationalAt(0);
        double metres = n == 0 || d == 0 ? 0.0 : static_cast<double>(n) / d;
        const ExifProperty* reference = findProperty(result, gpsTags, 5);
        // The reference is a number in the first byte of the value field, not a letter; anything
        // but 0 makes the height negative.
        if (reference && reference->valueField[0] != 0)
            metres = -metres;
        property.text = formatText("%.2f m", metres);
    } else if (tag == 7) {
        std::string text;
        for (uint32_t i = 0; i < property.count && i < 3; ++i) {
            if (!inside(context, uint64_t(property.value) + i * 8, 8))
                break;
            const auto [n, d] = rationalAt(static_cast<int>(i));
            if (d == 0)
                break;
            // Each part has at least two digits: 9/1, 5/1 and 30/1 give "09:05:30". The cut to 7
            // characters below includes the colon, so ":30.500" just fits.
            const std::string layout = formatText(i == 0 ? "%%02.%df" : ":%%02.%df", decimalsOf(d));
            char part[64];
            std::snprintf(part, sizeof part, layout.c_str(), static_cast<double>(n) / d);
            text += std::string(part).substr(0, 7);
        }
        property.text = text;
    } else if (tag == 5 || tag == 8 || tag == 0x0B || tag == 0x0D || tag == 0x0F || tag == 0x11
        || tag == 0x12 || tag == 0x18) {
        return;
    } else {
        const uint8_t first = property.valueField[0];
        const TagRow& row = findRow(gpsTags, tag);
        property.text = row.values ? valueName(row.values, first) : std::string(1, char(first));
    }
}

// Must follow the text rules for the same property, as it looks at the finished text and at the
// overrideTag that postStandard may set.
void fixLevels(ExifParseResult& result, ExifProperty& property)
{
    if (property.type == uint16_t(FieldType::Ascii) && hasLevel(property.level, shownLevels)
        && isBlank(property.text))
        property.level = level::other;
    // The main chain is queued first, so index 1 without a parent is its second IFD. A main chain
    // of one IFD can leave index 1 to an IFD below a pointer, which the parent test spares.
    if (property.ifd == 1 && !property.parent && property.level != level::unsupported)
        property.level = level::other;
    if (property.overrideTag) {
        ExifProperty* standard = findProperty(result, standardTags, property.overrideTag);
        if (standard && hasLevel(standard->level, shownLevels))
            standard->level = level::overridden;
    }
}

} // namespace

// True when `size` bytes at `offset` lie between the start of the payload and context.end.
// Comparing size with end first keeps end - size from wrapping below zero. Every read through an
// offset from the block relies on this check.
bool inside(const IfdContext& context, uint64_t offset, uint64_t size)
{
    // `end` is a payload offset, never past the payload.
    if (offset > std::numeric_limits<uint32_t>::max() || size > context.end)
        return false;
    const int64_t start = context.tiffStart + int64_t(offset);
    return context.end <= context.data.size() && start >= 0
        && uint64_t(start) <= context.end - size;
}

// Gives 0 when the two bytes are not inside, so a caller that must tell a missing value from a
// zero has to ask inside() itself.
uint16_t get16(const IfdContext& context, uint64_t offset)
{
    if (!inside(context, offset, 2))
        return 0;
    const auto* p
        = reinterpret_cast<const uint8_t*>(context.data.data()) + absolute(context, offset);
    return context.bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}

uint32_t get32(const IfdContext& context, uint64_t offset)
{
    if (!inside(context, offset, 4))
        return 0;
    const auto* p
        = reinterpret_cast<const uint8_t*>(context.data.data()) + absolute(context, offset);
    // Each byte is widened before the shift; as a plain int, a first byte of 0x80 or more would be
    // shifted into the sign bit.
    return context.bigEndian
        ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
        : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// Returns the raw bits even for signed rationals; callers pass the sign on to quotient or
// rationalText. None means another field type or data outside the payload, while a zero
// denominator is returned as it stands.
std::optional<std::pair<uint32_t, uint32_t>> firstRational(const ExifProperty& property)
{
    if (property.type != uint16_t(FieldType::Rational)
        && property.type != uint16_t(FieldType::SRational))
        return std::nullopt;
    if (!inside(property.context, property.value, 8))
        return std::nullopt;
    return std::pair{
        get32(property.context, property.value), get32(property.context, property.value + 4)};
}

// Texts are cut at 1023 characters. The arguments must match the format in type and number, as
// nothing checks them here.
std::string formatText(const char* format, ...)
{
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

// Shortens the fraction, then picks the clearest form: 50/10 gives "5", 28/10 gives "2.8", 2/5
// gives "0.4" and 10/1250 gives "1/125". A zero numerator gives "0" even over zero; any other
// number over zero gives "Infinite".
std::string rationalText(uint32_t numerator, uint32_t denominator, bool isSigned)
{
    // Widened to 64 bits so that the smallest 32-bit number can be negated below without overflow.
    int64_t n = isSigned ? int64_t(static_cast<int32_t>(numerator)) : int64_t(numerator);
    int64_t d = isSigned ? int64_t(static_cast<int32_t>(denominator)) : int64_t(denominator);
    const int64_t divisor = std::gcd(n, d);
    if (divisor != 0) {
        n /= divisor;
        d /= divisor;
    }
    const int64_t an = n < 0 ? -n : n;
    const int64_t ad = d < 0 ? -d : d;
    if (n == 0)
        return "0";
    if (d == 0)
        return "Infinite";
    const double q = static_cast<double>(n) / static_cast<double>(d);
    if (an == ad || ad == 1)
        return formatText("%lld", static_cast<long long>(n / d));
    if (ad >= an) {
        if (ad >= 3 && an >= 2 && std::fabs(q) >= 0.1)
            return formatText("%.1f", q);
        return formatText("%lld/%lld", static_cast<long long>(n), static_cast<long long>(d));
    }
    return formatText("%.1f", q);
}

// An IFD is a 16-bit count, that many 12-byte entries and a 32-bit offset to the next one. All
// entries must fit or the IFD is refused, so the walk can index them directly; a missing next
// offset only ends the chain.
std::optional<IfdNode> readIfd(uint32_t offset, const TagRow* tagSet, const IfdContext& context)
{
    if (offset == 0 || !inside(context, offset, 2))
        return std::nullopt;
    const uint16_t count = get16(context, offset);
    if (!inside(context, uint64_t(offset) + 2, uint64_t(count) * 12))
        return std::nullopt;
    IfdNode node;
    // A payload position, unlike `offset`: with tiffStart 6 and offset 8 the entries start at byte
    // 16.
    node.entries = absolute(context, offset) + 2;
    node.count = count;
    node.tagSet = tagSet;
    node.context = context;
    const uint64_t next = uint64_t(offset) + 2 + uint64_t(count) * 12;
    node.next = inside(context, next, 4) ? get32(context, next) : 0;
    return node;
}

std::vector<IfdNode> readIfdChain(uint32_t offset, const TagRow* tagSet, const IfdContext& context)
{
    std::vector<IfdNode> chain;
    std::set<uint32_t> seen;
    // Stops at a zero offset, a full chain or an offset already visited. An unreadable IFD ends
    // the chain too, but those read before it are kept.
    while (offset != 0 && chain.size() < maximumIfds && seen.insert(offset).second) {
        auto node = readIfd(offset, tagSet, context);
        if (!node)
            break;
        chain.push_back(*node);
        offset = node->next;
    }
    return chain;
}

// Returns the first match in list order, or null. When a tag occurs in several IFDs, the one the
// walk read first is found.
const ExifProperty* findProperty(const ExifParseResult& result, const TagRow* tagSet, uint16_t tag)
{
    for (const ExifProperty& property : result.properties)
        if (property.tagSet == tagSet && property.tag == tag)
            return &property;
    return nullptr;
}

ExifProperty* findProperty(ExifParseResult& result, const TagRow* tagSet, uint16_t tag)
{
    for (ExifProperty& property : result.properties)
        if (property.tagSet == tagSet && property.tag == tag)
            return &property;
    return nullptr;
}

// Adds a property without text behind its parent, with the parent's tag, names, level and context.
// A later child of the same parent lands before the earlier ones, and findProperty still meets the
// parent first.
ExifProperty& insertChild(ExifParseResult& result, ExifProperty& parent)
{
    auto position = result.properties.begin();
    // Compares addresses, so `parent` must be the element in this list and not a copy; with a copy
    // the search would run past the end.
    while (&*position != &parent)
        ++position;
    ExifProperty child;
    child.tag = parent.tag;
    child.name = parent.name;
    child.description = parent.description;
    child.level = parent.level;
    child.ifd = parent.ifd;
    child.tagSet = parent.tagSet;
    child.context = parent.context;
    child.parent = &parent;
    return *result.properties.insert(std::next(position), child);
}

std::optional<ExifParseResult> exifParseBlock(Bytes payload)
{
    // The 14 bytes are the 6 of the signature and the 8 of the header: byte order, the number 42
    // and the offset of the first IFD.
    if (payload.size() < 14 || asText(payload.subspan(0, 6)) != std::string_view("Exif\0\0", 6))
        return std::nullopt;
    const std::string_view order = asText(payload.subspan(6, 2));
    if (order != "II" && order != "MM")
        return std::nullopt;
    ExifParseResult result;
    result.payload = payload;
    result.bigEndian = order == "MM";
    // Offsets count from the byte order mark, 6 bytes into the payload, so the 42 at offset 2 is
    // read from byte 8.
    IfdContext context{payload, result.bigEndian, 6, payload.size()};
    if (get16(context, 2) != 42)
        return std::nullopt;
    std::vector<IfdNode> chain = readIfdChain(get32(context, 4), standardTags, context);
    if (chain.empty())
        return std::nullopt;
    Walk walk(result);
    walk.add(std::move(chain));
    walk.run();
    // This pass starts only after the walk, when every property it may look up is in the list. A
    // child inserted behind the current property is visited in its turn, so the loop needs
    // iterators that survive an insertion.
    for (auto it = result.properties.begin(); it != result.properties.end(); ++it) {
        ExifProperty& property = *it;
        const ExifProperty* parent = property.parent;
        if (parent && isStandard(*parent) && parent->tag == tagGpsInfo)
            postGps(result, property);
        else if (parent && isStandard(*parent) && parent->tag == tagMakerNote)
            formatMakerProperty(result, property);
        else if (isStandard(property))
            postStandard(result, property);
        fixLevels(result, property);
    }
    return result;
}

} // namespace zel::exif
