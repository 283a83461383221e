// Editing: the edited values are written into the file's EXIF segment where they lie, so that
// every other byte keeps its offset (maker notes depend on it); the rest of the file is copied
// byte for byte. Tags are named by their libexif names and titles.
#include "imaging/exif/Exif.h"

#include "base/SafeFile.h"

#include "imaging/exif/ExifReader.h"

#include <libexif/exif-tag.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>

namespace zel::exif {

namespace {

// Where the EXIF segment stands in the file: from its 0xFF through its payload.
struct ExifSegment
{
    size_t start = 0;
    size_t payload = 0;
    size_t end = 0;
};

// The first APP1 that holds EXIF, found before the scan; none without one.
std::optional<ExifSegment> findExifSegment(Bytes file)
{
    auto at = [&](size_t i) { return static_cast<uint8_t>(file[i]); };
    if (file.size() < 4 || at(0) != 0xFF || at(1) != 0xD8)
        return std::nullopt;
    size_t position = 2;
    while (position + 4 <= file.size()) {
        if (at(position) != 0xFF)
            return std::nullopt;
        const size_t start = position;
        while (position < file.size() && at(position) == 0xFF)
            ++position;
        if (position + 3 > file.size())
            return std::nullopt;
        const uint8_t marker = at(position);
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt;
        const size_t length = size_t(at(position + 1)) << 8 | at(position + 2);
        if (length < 2 || position + 1 + length > file.size())
            return std::nullopt;
        const size_t payload = position + 3;
        const size_t end = position + 1 + length;
        if (marker == 0xE1 && length >= 8
            && asText(file.subspan(payload, 6)) == std::string_view("Exif\0\0", 6))
            return ExifSegment{start, payload, end};
        position = end;
    }
    return std::nullopt;
}

Result<std::string> unescaped(std::string_view text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            result += text[i];
            continue;
        }
        if (i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == ' ')) {
            result += text[++i];
            continue;
        }
        return fail("the value \"" + std::string(text) + "\" holds an unknown escape");
    }
    return result;
}

// The tag of a libexif name or title, a decimal number, or the hexadecimal digits after an 'x'.
uint16_t tagFromText(const std::string& text)
{
    if (text.empty())
        return 0;
    for (int tag = 0xFFFF; tag >= 1; --tag) {
        const char* name = exif_tag_get_name(ExifTag(tag));
        if (name && text == name)
            return uint16_t(tag);
        const char* title = exif_tag_get_title(ExifTag(tag));
        if (title && text == title)
            return uint16_t(tag);
    }
    unsigned value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (text.find_first_not_of("0123456789") == std::string::npos) {
        std::from_chars(first, last, value);
        return value <= 0xFFFF ? uint16_t(value) : 0;
    }
    const size_t x = text.find('x');
    if (x == std::string::npos || x + 1 == text.size())
        return 0;
    const auto [end, error] = std::from_chars(first + x + 1, last, value, 16);
    return error == std::errc() && end == last && value <= 0xFFFF ? uint16_t(value) : 0;
}

Result<int64_t> numberOf(const std::string& text, int64_t low, int64_t high, const char* tagName)
{
    const size_t begin = text.find_first_not_of(' ');
    const size_t stop = text.find_last_not_of(' ');
    int64_t value = 0;
    if (begin != std::string::npos) {
        const char* first = text.data() + begin;
        const char* last = text.data() + stop + 1;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error == std::errc() && end == last && value >= low && value <= high)
            return value;
    }
    return fail(std::string(tagName) + " takes a whole number from " + std::to_string(low) + " to "
        + std::to_string(high) + ", not \"" + text + "\"");
}

// The TIFF structure of an EXIF payload (behind its "Exif\0\0"), edited where it lies: every byte
// keeps its offset from the TIFF header, so that a maker note, which counts its offsets from
// there or from its own start, reads as before. A value that outgrows its place goes behind the
// last byte.
struct TiffBlock
{
    ByteBuffer bytes;
    bool bigEndian = false;
};

bool inside(const TiffBlock& block, uint64_t offset, uint64_t size)
{
    return offset <= block.bytes.size() && size <= block.bytes.size() - offset;
}

uint32_t get16(const TiffBlock& block, size_t at)
{
    const auto byte = [&](size_t i) { return uint32_t(block.bytes[at + i]); };
    return block.bigEndian ? byte(0) << 8 | byte(1) : byte(1) << 8 | byte(0);
}

uint32_t get32(const TiffBlock& block, size_t at)
{
    return block.bigEndian ? get16(block, at) << 16 | get16(block, at + 2)
                           : get16(block, at + 2) << 16 | get16(block, at);
}

void put16(ByteBuffer& bytes, size_t at, uint32_t value, bool bigEndian)
{
    bytes[at + (bigEndian ? 0 : 1)] = std::byte(value >> 8 & 0xFF);
    bytes[at + (bigEndian ? 1 : 0)] = std::byte(value & 0xFF);
}

void put32(ByteBuffer& bytes, size_t at, uint32_t value, bool bigEndian)
{
    put16(bytes, at + (bigEndian ? 0 : 2), value >> 16, bigEndian);
    put16(bytes, at + (bigEndian ? 2 : 0), value & 0xFFFF, bigEndian);
}

std::optional<TiffBlock> tiffBlock(Bytes payload)
{
    if (payload.size() < 6 + 8)
        return std::nullopt;
    TiffBlock block{ByteBuffer(payload.begin() + 6, payload.end())};
    const std::string_view order = asText(asBytes(block.bytes).first(2));
    if (order != "II" && order != "MM")
        return std::nullopt;
    block.bigEndian = order == "MM";
    if (get16(block, 2) != 42)
        return std::nullopt;
    return block;
}

// The offsets of the IFDs from the TIFF header, by `ExifIfd`; none for an IFD the block does not
// hold whole.
using IfdPlaces = std::array<std::optional<size_t>, 5>;

std::optional<size_t> ifdAt(const TiffBlock& block, uint64_t offset)
{
    if (offset == 0 || !inside(block, offset, 2)
        || !inside(block, offset + 2, uint64_t(get16(block, offset)) * 12))
        return std::nullopt;
    return size_t(offset);
}

std::optional<size_t> entryOf(const TiffBlock& block, std::optional<size_t> ifd, uint16_t tag)
{
    if (!ifd)
        return std::nullopt;
    const size_t count = get16(block, *ifd);
    for (size_t i = 0; i < count; ++i)
        if (get16(block, *ifd + 2 + i * 12) == tag)
            return *ifd + 2 + i * 12;
    return std::nullopt;
}

std::optional<size_t> pointedIfd(const TiffBlock& block, std::optional<size_t> ifd, uint16_t tag)
{
    const auto entry = entryOf(block, ifd, tag);
    return entry ? ifdAt(block, get32(block, *entry + 8)) : std::nullopt;
}

IfdPlaces ifdPlaces(const TiffBlock& block)
{
    IfdPlaces places;
    const auto image = ifdAt(block, get32(block, 4));
    places[size_t(ExifIfd::Image)] = image;
    if (image) {
        const uint64_t next = *image + 2 + uint64_t(get16(block, *image)) * 12;
        if (inside(block, next, 4))
            places[size_t(ExifIfd::Thumbnail)] = ifdAt(block, get32(block, size_t(next)));
    }
    places[size_t(ExifIfd::Exif)] = pointedIfd(block, image, 0x8769);
    places[size_t(ExifIfd::Gps)] = pointedIfd(block, image, 0x8825);
    places[size_t(ExifIfd::Interoperability)]
        = pointedIfd(block, places[size_t(ExifIfd::Exif)], 0xA005);
    return places;
}

// The bytes of one value of each field type, by its number; 0 for an unknown type.
uint64_t typeSize(uint32_t type)
{
    constexpr std::array<uint8_t, 13> sizes{0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    return type < sizes.size() ? sizes[type] : 0;
}

// Where an entry's value lies: in its own value field, or at an offset.
struct ValuePlace
{
    uint64_t offset = 0;
    uint64_t size = 0;
    bool inField = true;
};

ValuePlace valuePlace(const TiffBlock& block, size_t entry)
{
    const uint64_t size = typeSize(get16(block, entry + 2)) * get32(block, entry + 4);
    if (size <= 4)
        return {entry + 8, size, true};
    return {get32(block, entry + 8), size, false};
}

// True when a value at `offset` of `size` bytes overlaps one that another entry of the IFDs
// names, or the thumbnail: such bytes are not ours to overwrite.
bool shared(
    const TiffBlock& block, const IfdPlaces& places, size_t edited, uint64_t offset, uint64_t size)
{
    const auto overlaps = [&](uint64_t start, uint64_t length) {
        return start < offset + size && offset < start + length;
    };
    for (const auto& ifd : places) {
        for (size_t i = 0; ifd && i < get16(block, *ifd); ++i) {
            const size_t entry = *ifd + 2 + i * 12;
            const ValuePlace place = valuePlace(block, entry);
            if (entry != edited && !place.inField && overlaps(place.offset, place.size))
                return true;
        }
    }
    const auto thumbnail = places[size_t(ExifIfd::Thumbnail)];
    const auto start = entryOf(block, thumbnail, 0x0201);
    const auto length = entryOf(block, thumbnail, 0x0202);
    return start && length && overlaps(get32(block, *start + 8), get32(block, *length + 8));
}

// Gives the entry `data` as its value of `count` components. The value stays where it was when
// it fits there and no other entry reads those bytes (the rest is cleared); otherwise it goes
// into the value field or behind the block, and the old bytes are cleared when they are its own.
void storeValue(
    TiffBlock& block, const IfdPlaces& places, size_t entry, uint32_t count, const ByteBuffer& data)
{
    const ValuePlace old = valuePlace(block, entry);
    const bool own = !old.inField && inside(block, old.offset, old.size)
        && !shared(block, places, entry, old.offset, old.size);
    const auto clear = [&](uint64_t from) {
        std::fill(block.bytes.begin() + ptrdiff_t(from),
            block.bytes.begin() + ptrdiff_t(old.offset + old.size), std::byte(0));
    };
    put32(block.bytes, entry + 4, count, block.bigEndian);
    if (data.size() <= 4) {
        if (own)
            clear(old.offset);
        ByteBuffer field = data;
        field.resize(4);
        std::copy(field.begin(), field.end(), block.bytes.begin() + ptrdiff_t(entry + 8));
        return;
    }
    if (own && data.size() <= old.size) {
        std::copy(data.begin(), data.end(), block.bytes.begin() + ptrdiff_t(old.offset));
        clear(old.offset + data.size());
        return;
    }
    if (own)
        clear(old.offset);
    if (block.bytes.size() % 2 != 0)
        block.bytes.push_back(std::byte(0));
    put32(block.bytes, entry + 8, uint32_t(block.bytes.size()), block.bigEndian);
    append(block.bytes, asBytes(data));
}

// A fraction "N/D" or a decimal number "2.8", as numerator and denominator within the range
// of the entry's type.
Result<std::pair<int64_t, int64_t>> fractionOf(
    const std::string& text, bool isSigned, const char* tagName)
{
    const int64_t low = isSigned ? std::numeric_limits<int32_t>::min() : 0;
    const int64_t high
        = isSigned ? std::numeric_limits<int32_t>::max() : std::numeric_limits<uint32_t>::max();
    const size_t begin = text.find_first_not_of(' ');
    const size_t stop = text.find_last_not_of(' ');
    const std::string number
        = begin == std::string::npos ? std::string() : text.substr(begin, stop - begin + 1);
    const auto whole = [](std::string_view digits, int64_t& value) {
        const auto [end, error]
            = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
    };
    int64_t numerator = 0;
    int64_t denominator = 1;
    bool read = false;
    if (const size_t slash = number.find('/'); slash != std::string::npos) {
        read = whole(std::string_view(number).substr(0, slash), numerator)
            && whole(std::string_view(number).substr(slash + 1), denominator) && denominator > 0;
    } else if (const size_t point = number.find('.'); point != std::string::npos) {
        const std::string digits = number.substr(0, point) + number.substr(point + 1);
        const size_t decimals = number.size() - point - 1;
        read = decimals > 0 && decimals <= 9 && digits.find_first_of("+-", 1) == std::string::npos
            && whole(digits, numerator);
        for (size_t i = 0; read && i < decimals; ++i)
            denominator *= 10;
    } else {
        read = whole(number, numerator);
    }
    const int64_t common = read ? std::gcd(numerator, denominator) : 1;
    if (read && common > 1) {
        numerator /= common;
        denominator /= common;
    }
    if (read && numerator >= low && numerator <= high && denominator <= high)
        return std::pair{numerator, denominator};
    return fail(std::string(tagName)
        + " takes a number such as 2.8 or a fraction such as 1/60, not \"" + text + "\"");
}

// `value` in every one of `count` components of `size` bytes.
ByteBuffer repeated(uint32_t count, uint64_t size, uint64_t value, bool bigEndian)
{
    ByteBuffer data(count * size);
    for (size_t at = 0; at < data.size(); at += size)
        size == 2       ? put16(data, at, uint32_t(value), bigEndian)
            : size == 4 ? put32(data, at, uint32_t(value), bigEndian)
                        : (put32(data, at, uint32_t(value >> 32), bigEndian),
                            put32(data, at + 4, uint32_t(value), bigEndian));
    return data;
}

// The new value of an entry from its text; none for a format that is not edited from a text
// (bytes, undefined data, floating point).
Result<std::optional<ByteBuffer>> encodedValue(
    const TiffBlock& block, size_t entry, const std::string& text)
{
    const uint32_t type = get16(block, entry + 2);
    const uint32_t count = get32(block, entry + 4);
    const char* name = exif_tag_get_name(ExifTag(get16(block, entry)));
    name = name ? name : "the tag";
    const auto numbers = [&](int64_t low, int64_t high) -> Result<std::optional<ByteBuffer>> {
        const auto value = numberOf(text, low, high, name);
        if (!value)
            return fail(value.error());
        return std::optional(repeated(count, typeSize(type), uint64_t(*value), block.bigEndian));
    };
    switch (FieldType(type)) {
    case FieldType::Ascii: {
        ByteBuffer data = toBuffer(text);
        data.push_back(std::byte(0));
        return std::optional(std::move(data));
    }
    case FieldType::Short:
        return numbers(0, 0xFFFF);
    case FieldType::Long:
        return numbers(0, std::numeric_limits<uint32_t>::max());
    case FieldType::SLong:
        return numbers(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    case FieldType::Rational:
    case FieldType::SRational: {
        const auto fraction = fractionOf(text, type == uint32_t(FieldType::SRational), name);
        if (!fraction)
            return fail(fraction.error());
        const uint64_t pair
            = uint64_t(uint32_t(fraction->first)) << 32 | uint32_t(fraction->second);
        return std::optional(repeated(count, 8, pair, block.bigEndian));
    }
    default:
        return std::optional<ByteBuffer>();
    }
}

// The entry that an edit names: by its tag in its IFD, or by its label in the first IFD that
// holds the tag.
std::optional<size_t> editedEntry(
    const TiffBlock& block, const IfdPlaces& places, const ExifEdit& edit)
{
    if (edit.tag != 0) {
        const auto ifd = size_t(edit.ifd);
        return ifd < places.size() ? entryOf(block, places[ifd], edit.tag) : std::nullopt;
    }
    const uint16_t tag = tagFromText(edit.label);
    for (const auto& ifd : places)
        if (const auto entry = tag ? entryOf(block, ifd, tag) : std::nullopt)
            return entry;
    return std::nullopt;
}
} // namespace

Status modifyEXIF(const std::vector<ExifEdit>& edits, const std::filesystem::path& path)
{
    if (edits.empty())
        return fail("nothing was edited");
    auto file = readFile(path);
    if (!file)
        return fail(file.error());
    const Bytes bytes = asBytes(*file);
    const auto segment = findExifSegment(bytes);
    if (!segment)
        return fail(path.string() + " holds no EXIF data");
    auto block = tiffBlock(bytes.subspan(segment->payload, segment->end - segment->payload));
    if (!block)
        return fail("the EXIF data of " + path.string() + " is damaged");
    const IfdPlaces places = ifdPlaces(*block);
    for (const ExifEdit& edit : edits) {
        const auto entry = editedEntry(*block, places, edit);
        if (!entry)
            continue;
        auto text = unescaped(edit.value);
        if (!text)
            return fail(text.error());
        const ValuePlace old = valuePlace(*block, *entry);
        const bool fixedSize = get16(*block, *entry + 2) != uint32_t(FieldType::Ascii);
        if (fixedSize && !old.inField && !inside(*block, old.offset, old.size))
            return fail("the value of tag " + formatText("0x%04X", get16(*block, *entry))
                + " lies outside the EXIF data");
        const auto value = encodedValue(*block, *entry, *text);
        if (!value)
            return fail(value.error());
        if (*value) {
            const uint32_t count
                = fixedSize ? get32(*block, *entry + 4) : uint32_t((*value)->size());
            storeValue(*block, places, *entry, count, **value);
        }
    }
    ByteBuffer payload = toBuffer(std::string_view("Exif\0\0", 6));
    append(payload, asBytes(block->bytes));
    if (payload.size() > 65533)
        return fail("the EXIF data is too large for one JPEG segment");
    ByteBuffer output(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(segment->start));
    const size_t length = payload.size() + 2;
    for (const int byte : {0xFF, 0xE1, int(length >> 8), int(length & 0xFF)})
        output.push_back(std::byte(byte));
    append(output, asBytes(payload));
    append(output, bytes.subspan(segment->end));
    return writeFileAtomically(path, asBytes(output));
}

} // namespace zel::exif
