// Editing: the edited rows are written into the file's EXIF segment through libexif, which keeps
// every tag it does not know and adds none; the rest of the file is copied byte for byte.
#include "imaging/exif/Exif.h"

#include "base/SafeFile.h"

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

namespace zel::exif {

namespace {

struct ExifDataRelease
{
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifDataPointer = std::unique_ptr<ExifData, ExifDataRelease>;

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

ExifEntry* findEntry(ExifData* data, const ExifEdit& edit, uint16_t tag, bool anyIfd)
{
    if (!anyIfd) {
        const int ifd = static_cast<int>(edit.ifd);
        if (ifd < 0 || ifd >= EXIF_IFD_COUNT)
            return nullptr;
        return exif_content_get_entry(data->ifd[ifd], ExifTag(tag));
    }
    for (int ifd = 0; ifd < EXIF_IFD_COUNT; ++ifd)
        if (ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], ExifTag(tag)))
            return entry;
    return nullptr;
}

Status store(ExifData* data, ExifEntry* entry, const std::string& text)
{
    const ExifByteOrder order = exif_data_get_byte_order(data);
    const char* name = exif_tag_get_name(entry->tag);
    name = name ? name : "the tag";
    const size_t size = exif_format_get_size(entry->format);
    switch (entry->format) {
    case EXIF_FORMAT_ASCII: {
        ExifMem* memory = exif_mem_new_default();
        auto* copy = static_cast<unsigned char*>(exif_mem_alloc(memory, text.size() + 1));
        if (!copy) {
            exif_mem_unref(memory);
            return fail("out of memory");
        }
        std::memcpy(copy, text.c_str(), text.size() + 1);
        exif_mem_free(memory, entry->data);
        exif_mem_unref(memory);
        entry->data = copy;
        entry->size = static_cast<unsigned int>(text.size() + 1);
        entry->components = text.size() + 1;
        return ok();
    }
    case EXIF_FORMAT_SHORT: {
        const auto value = numberOf(text, 0, 0xFFFF, name);
        if (!value)
            return fail(value.error());
        for (unsigned long i = 0; i < entry->components && (i + 1) * size <= entry->size; ++i)
            exif_set_short(entry->data + i * size, order, ExifShort(*value));
        return ok();
    }
    case EXIF_FORMAT_LONG: {
        const auto value = numberOf(text, 0, std::numeric_limits<uint32_t>::max(), name);
        if (!value)
            return fail(value.error());
        for (unsigned long i = 0; i < entry->components && (i + 1) * size <= entry->size; ++i)
            exif_set_long(entry->data + i * size, order, ExifLong(*value));
        return ok();
    }
    case EXIF_FORMAT_SLONG: {
        const auto value = numberOf(
            text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), name);
        if (!value)
            return fail(value.error());
        for (unsigned long i = 0; i < entry->components && (i + 1) * size <= entry->size; ++i)
            exif_set_slong(entry->data + i * size, order, ExifSLong(*value));
        return ok();
    }
    default:
        // Fractions, bytes and undefined data are not edited from a text.
        return ok();
    }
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
    ExifDataPointer data(exif_data_new());
    if (!data)
        return fail("out of memory");
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    const Bytes payload = bytes.subspan(segment->payload, segment->end - segment->payload);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(payload.data()),
        static_cast<unsigned int>(payload.size()));
    for (const ExifEdit& edit : edits) {
        const uint16_t tag = edit.tag ? edit.tag : tagFromText(edit.label);
        if (tag == 0)
            continue;
        ExifEntry* entry = findEntry(data.get(), edit, tag, edit.tag == 0);
        if (!entry)
            continue;
        auto text = unescaped(edit.value);
        if (!text)
            return fail(text.error());
        if (Status stored = store(data.get(), entry, *text); !stored)
            return stored;
    }
    unsigned char* saved = nullptr;
    unsigned int savedSize = 0;
    exif_data_save_data(data.get(), &saved, &savedSize);
    std::unique_ptr<unsigned char, decltype(&std::free)> block(saved, &std::free);
    if (!saved || savedSize == 0)
        return fail("the EXIF data could not be written");
    if (savedSize > 65533)
        return fail("the EXIF data is too large for one JPEG segment");
    ByteBuffer output(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(segment->start));
    const size_t length = savedSize + 2;
    for (const int byte : {0xFF, 0xE1, int(length >> 8), int(length & 0xFF)})
        output.push_back(std::byte(byte));
    append(output, Bytes(reinterpret_cast<const std::byte*>(saved), savedSize));
    append(output, bytes.subspan(segment->end));
    return writeFileAtomically(path, asBytes(output));
}

} // namespace zel::exif
