// The property reader: one APP1 payload becomes a flat, ordered list of named properties, each
// with a display level and, where it applies, a ready text. Every read is bounded by the payload.
#pragma once

#include "base/Bytes.h"
#include "imaging/exif/ExifTags.h"

#include <array>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <utility>

namespace zel::exif {

enum class FieldType : uint16_t
{
    Byte = 1,
    Ascii = 2,
    Short = 3,
    Long = 4,
    Rational = 5,
    SByte = 6,
    Undefined = 7,
    SShort = 8,
    SLong = 9,
    SRational = 10,
    Float = 11,
    Double = 12,
};

// Where offsets count from, in which byte order, and where the readable bytes end. A maker
// note may read with a context of its own.
struct IfdContext
{
    Bytes data; // the whole payload
    bool bigEndian = false;
    int64_t tiffStart = 0; // a payload offset; below 0 for a maker note moved towards the start
    size_t end = 0;
};

struct ExifProperty
{
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint32_t value = 0;
    std::array<uint8_t, 4> valueField{}; // the value field's bytes in file order
    const char* name = "";
    const char* description = nullptr;
    std::optional<std::string> text;
    uint16_t level = level::unsupported;
    int ifd = 0;
    uint16_t overrideTag = 0;
    const TagRow* tagSet = nullptr;
    ExifProperty* parent = nullptr;
    IfdContext context;

    const char* label() const { return description ? description : name; }
};

using PropertyList = std::list<ExifProperty>;

struct ExifParseResult
{
    Bytes payload;
    PropertyList properties;
    bool bigEndian = false;
    std::string model;
    int maker = -1; // index into the maker modules; -1 none
    int versionMajor = 0;
    int versionMinor = 0;
};

// An IFD waiting to be walked.
struct IfdNode
{
    size_t entries = 0; // payload offset of the first entry
    int count = 0;
    ExifProperty* parent = nullptr;
    const TagRow* tagSet = nullptr;
    IfdContext context;
    uint32_t next = 0; // offset of the IFD chained behind, 0 for none
};

// None when the payload is not an EXIF block.
std::optional<ExifParseResult> exifParseBlock(Bytes payload);

// Services of the reader for the maker modules.
// Reads one IFD at `offset` from the context's TIFF start; none when its entries do not fit.
std::optional<IfdNode> readIfd(uint32_t offset, const TagRow* tagSet, const IfdContext& context);
// Follows next-IFD offsets from `offset`, stopping at 0, an unreadable IFD or one already read.
std::vector<IfdNode> readIfdChain(uint32_t offset, const TagRow* tagSet, const IfdContext& context);

const ExifProperty* findProperty(const ExifParseResult& result, const TagRow* tagSet, uint16_t tag);
ExifProperty* findProperty(ExifParseResult& result, const TagRow* tagSet, uint16_t tag);
// A child directly behind `parent`, with its tag, names, level and IFD copied.
ExifProperty& insertChild(ExifParseResult& result, ExifProperty& parent);
// True when `size` bytes at `offset` (from the context's TIFF start) lie inside its end.
bool inside(const IfdContext& context, uint64_t offset, uint64_t size);
// Numbers at `offset` from the context's TIFF start, in its byte order; 0 outside.
uint16_t get16(const IfdContext& context, uint64_t offset);
uint32_t get32(const IfdContext& context, uint64_t offset);
// The property's first rational, when its data lies inside.
std::optional<std::pair<uint32_t, uint32_t>> firstRational(const ExifProperty& property);
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string rationalText(uint32_t numerator, uint32_t denominator, bool isSigned);

} // namespace zel::exif
