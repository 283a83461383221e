// The tag tables that name EXIF entries: the standard, GPS and maker-note tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zel::exif {

// A value and its name; the row with value -1 ends a table and names every other value.
struct ValueName
{
    int32_t value;
    const char* text;
};

// One row of a tag table; a table ends with the row of tag 0xFFFF, which serves every tag it
// does not list. Type and count 0 mean any.
struct TagRow
{
    uint16_t tag;
    uint16_t type;
    uint16_t count;
    uint16_t level;
    const char* name;
    const char* description; // nullptr: the name is shown
    const ValueName* values;
};

// Display levels, bits of a property's level.
namespace level {
constexpr uint16_t unsupported = 0x01;
constexpr uint16_t camera = 0x02;
constexpr uint16_t image = 0x04;
constexpr uint16_t other = 0x08;
constexpr uint16_t pointAndShoot = 0x10;
constexpr uint16_t overridden = 0x20;
constexpr uint16_t notApplicable = 0x40;
constexpr uint16_t makerNote = 0x41;
} // namespace level

const TagRow& findRow(const TagRow* table, uint16_t tag);
// The name of `value`, compared on its low 16 bits.
std::string valueName(const ValueName* table, uint32_t value);

extern const TagRow* const standardTags;
extern const TagRow* const gpsTags;
extern const ValueName* const fileSourceNames;
extern const ValueName* const flashNames;

extern const TagRow* const asahiTags;
extern const TagRow* const canonTags;
extern const TagRow* const canonCameraSettingsTags;
extern const TagRow* const canonShotInfoTags;
extern const TagRow* const canonProcessingTags;
extern const TagRow* const canonFileInfoTags;
extern const TagRow* const canonD30CustomTags;
extern const TagRow* const canon1DCustomTags;
extern const TagRow* const canon10DCustomTags;
extern const TagRow* const casioTags;
extern const TagRow* const casioQvcTags;
extern const TagRow* const fujifilmTags;
extern const TagRow* const leicaTags;
extern const TagRow* const minoltaTags;
extern const TagRow* const minoltaCameraSettingsTags;
extern const TagRow* const minoltaOtherLayoutTags;
extern const TagRow* const nikonNewerTags;
extern const TagRow* const nikonOlderTags;
extern const TagRow* const nikonTiffTags;
extern const TagRow* const olympusTags;
extern const TagRow* const panasonicTags;
extern const TagRow* const sanyoTags;
extern const TagRow* const sanyoSpecialModeTags;

} // namespace zel::exif
