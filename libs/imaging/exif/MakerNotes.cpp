/*
 * Finds the private IFDs that cameras keep in the maker-note entry and turns their raw values into
 * display texts. makerIndex maps the make string to a row of makerRows, readMakerNote uses that
 * row to settle where the note's IFD starts, its byte order and the base of its offsets, and
 * formatMakerProperty later rewords a property or expands an array into children. The tag table
 * chosen while reading stays on the property as tagSet and steers the formatting. Some routines
 * look up standard or other maker properties in the shared result, so those must already be in its
 * list when the asking property is formatted.
 */
#include "imaging/exif/MakerNotes.h"

#include "base/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace zel::exif {

namespace {

// Selects the code path for a note. It is separate from the int index that the public functions
// exchange: that index counts rows of makerRows, and two rows may lead to the same Maker.
enum class Maker
{
    Unknown,
    Canon,
    Olympus,
    Fujifilm,
    Nikon,
    Casio,
    Minolta,
    Sanyo,
    Asahi,
    Pentax,
    Leica,
    Panasonic,
};

// Ties the start of a make string to a Maker.
struct MakerRow
{
    // Has to be written in lower case, because makerIndex compares it with the lowered make
    // string.
    const char* prefix;
    Maker maker;
};

// The position of a row is the maker index stored in ExifParseResult, so the rows need not follow
// the order of the enum. "konica minolta", for instance, is index 12 and still leads to
// Maker::Minolta.
const MakerRow makerRows[] = {
    {"unknown", Maker::Unknown},
    {"canon", Maker::Canon},
    {"olympus", Maker::Olympus},
    {"fujifilm", Maker::Fujifilm},
    {"nikon", Maker::Nikon},
    {"casio", Maker::Casio},
    {"minolta", Maker::Minolta},
    {"sanyo", Maker::Sanyo},
    {"asahi", Maker::Asahi},
    {"pentax", Maker::Pentax},
    {"leica", Maker::Leica},
    {"panasonic", Maker::Panasonic},
    // Minolta's cameras after the merger name both makers.
    {"konica minolta", Maker::Minolta},
};

// Standard EXIF tags that a maker property can name in overrideTag. tagExposureMode is used just
// to look up the standard property, and tagSubjectDistance serves both purposes.
constexpr uint16_t tagIsoSpeed = 0x8827;
constexpr uint16_t tagMeteringMode = 0x9207;
constexpr uint16_t tagSubjectDistance = 0x9206;
constexpr uint16_t tagWhiteBalance = 0xA403;
constexpr uint16_t tagExposureProgram = 0x8822;
constexpr uint16_t tagExposureMode = 0xA402;
constexpr uint16_t tagSaturation = 0xA409;
constexpr uint16_t tagContrast = 0xA408;
constexpr uint16_t tagSharpness = 0xA40A;
constexpr uint16_t tagSceneCaptureType = 0xA406;

// Compares the bytes at `note` with a signature and answers false when they would run past the
// readable end.
bool startsWith(const IfdContext& context, uint32_t note, std::string_view signature)
{
    // Has to come before the subspan below. tiffStart may be negative, in which case the unsigned
    // sum wraps back to the right place: a start of -20 and a note at 100 give payload offset 80.
    if (!inside(context, note, signature.size()))
        return false;
    return asText(context.data.subspan(uint64_t(context.tiffStart) + note, signature.size()))
        == signature;
}

// Turns an optional IFD into the list that the readers return, without following its next offset.
// An unreadable IFD becomes an empty list.
std::vector<IfdNode> single(std::optional<IfdNode> node)
{
    if (!node)
        return {};
    return {*node};
}

// Handles a note with its own base as well as a plain IFD without the signature, which is read in
// the block's order and offsets. The Leica path uses it too.
std::vector<IfdNode> fujifilmNote(uint32_t note, const IfdContext& context, const TagRow* table)
{
    if (!startsWith(context, note, "FUJIFILM")) {
        return single(readIfd(note, table, context));
    }
    // The note is a little-endian world of its own: its offsets count from its first byte.
    IfdContext own = context;
    own.bigEndian = false;
    own.tiffStart = context.tiffStart + note;
    // The two bytes behind the eight-character signature hold the offset of the IFD, counted from
    // the note. With the note at 100 and a stored 12, the IFD is read at 112 of the block.
    return single(readIfd(get16(own, 8), table, own));
}

// Picks one of three tag tables by the note's header. nikonProperty and nameFromSiblingTable later
// branch on that table, so the choice here also decides how values are worded.
std::vector<IfdNode> nikonNote(uint32_t note, const IfdContext& context)
{
    // The length is given explicitly because a plain literal would end at its zero byte and the
    // terminator would go unchecked.
    if (!startsWith(context, note, std::string_view("Nikon\0", 6)))
        return single(readIfd(note, nikonNewerTags, context));
    // The version is two bytes, major first: 1.x has a plain IFD, 2.x an embedded TIFF header.
    IfdContext bytes = context;
    // Fixes the order for the version bytes whatever the block uses: bytes 02 10 read as 0x0210,
    // and the shift by 8 below leaves major version 2.
    bytes.bigEndian = true;
    const uint16_t version = get16(bytes, uint64_t(note) + 6);
    if (version >> 8 == 1)
        return single(readIfd(note + 8, nikonOlderTags, context));
    if (version >> 8 == 2) {
        IfdContext own = context;
        // The embedded header starts ten bytes into the note, behind the signature, the version
        // and two more bytes. Offsets inside this kind of note count from there.
        own.tiffStart = context.tiffStart + note + 10;
        if (startsWith(context, note + 10, "MM"))
            own.bigEndian = true;
        else if (startsWith(context, note + 10, "II"))
            own.bigEndian = false;
        else
            return {};
        // 42 is the magic number of a TIFF header. It can be checked only after the byte order is
        // set, since the same two bytes read the other way give 10752.
        if (get16(own, 2) != 42)
            return {};
        return single(readIfd(get32(own, 4), nikonTiffTags, own));
    }
    // A signature with another major version is treated like a note without one: a plain IFD at
    // the note's first byte.
    return single(readIfd(note, nikonNewerTags, context));
}

// The two bytes behind "AOC\0" decide the byte order: two spaces force big-endian and two zeros
// keep the block's order. Another pair yields no IFDs.
std::vector<IfdNode> asahiNote(uint32_t note, const IfdContext& context)
{
    IfdContext big = context;
    big.bigEndian = true;
    if (startsWith(context, note, std::string_view("AOC\0", 4))) {
        if (startsWith(context, note + 4, "  "))
            return readIfdChain(note + 6, asahiTags, big);
        if (startsWith(context, note + 4, std::string_view("\0\0", 2)))
            return readIfdChain(note + 6, asahiTags, context);
        return {};
    }
    // Without a signature the entry count is the one hint that an IFD stands here, so a count
    // below 10 is rejected. The chain itself is then read big-endian.
    if (get16(context, note) >= 10)
        return readIfdChain(note, asahiTags, big);
    return {};
}

std::vector<IfdNode> minoltaNote(uint32_t note, const IfdContext& context)
{
    if (startsWith(context, note, std::string_view("+M\0", 3)))
        return {};
    // A plain IFD has no signature to test, so a count from 2 to 255 serves as the plausibility
    // check. A count outside that range gives no IFDs.
    const uint16_t count = get16(context, note);
    if (count > 1 && count < 256)
        return readIfdChain(note, minoltaTags, context);
    return {};
}

// The bytes of the data of each IFD entry at `entry`, by its type; 0 for an unknown type.
uint64_t dataSize(const IfdContext& context, uint64_t entry)
{
    // Indexed by FieldType, with slot 0 for the undefined type 0. A Rational (5) with count 3
    // gives 8 * 3 = 24 bytes; the product is formed in 64 bits so that a huge count cannot wrap to
    // a small size.
    constexpr std::array<uint8_t, 13> sizes{0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    const uint16_t type = get16(context, entry + 2);
    return type < sizes.size() ? uint64_t(sizes[type]) * get32(context, entry + 4) : 0;
}

// True when the data of every entry of the IFD at `note`, its offsets moved by `shift`, lies
// inside the note's `size` bytes.
bool dataInside(uint32_t note, uint32_t size, const IfdContext& context, int64_t shift)
{
    const uint16_t count = get16(context, note);
    for (uint16_t i = 0; i < count; ++i) {
        const uint64_t entry = uint64_t(note) + 2 + i * 12u;
        const uint64_t bytes = dataSize(context, entry);
        const int64_t at = int64_t(get32(context, entry + 8)) + shift;
        // Data of up to four bytes sits in the entry itself, so its value field is no offset and
        // is not checked. Three Shorts take 6 bytes and are checked. The signed comparison comes
        // first, because a negative position would turn into a huge number when cast.
        if (bytes > 4 && (at < int64_t(note) || uint64_t(at) + bytes > uint64_t(note) + size))
            return false;
    }
    return true;
}

// An editor that rewrote the block in the other byte order may have kept a note's bytes as they
// were: a count of entries that cannot fit the note, read the other way round, tells.
IfdContext inItsOwnOrder(uint32_t note, uint32_t size, const IfdContext& block)
{
    const auto fits = [&](const IfdContext& context) {
        const uint16_t count = get16(context, note);
        // An IFD needs two bytes for its count and twelve for each entry. A count of 16 needs 194
        // bytes; read the other way round it is 4096 and needs 49154, which a note of 1000 bytes
        // cannot hold.
        return count > 0 && 2 + uint64_t(count) * 12 <= size;
    };
    IfdContext swapped = block;
    swapped.bigEndian = !block.bigEndian;
    // The order changes only if the block's order fails and the swapped one fits. When both or
    // neither fit, the block's order stays.
    return !fits(block) && fits(swapped) ? swapped : block;
}

// A Canon note counts its offsets from the TIFF header. An editor that moved the note without
// mending them leaves them pointing at its old place: the note's own base is then found from
// the footer that records where it stood ("II*\0" or "MM\0*" and that offset), or else from
// its first data, which stands right behind the IFD.
std::vector<IfdNode> canonNote(uint32_t note, uint32_t size, const IfdContext& block)
{
    const IfdContext context = inItsOwnOrder(note, size, block);
    // A first read to learn the entry count, which the search for the first data below needs. The
    // list returned at the end is read again, with whatever base has been settled by then.
    const auto ifd = readIfd(note, canonTags, context);
    if (!ifd)
        return readIfdChain(note, canonTags, context);
    std::optional<int64_t> shift;
    // For a size below 8 this sum is meaningless, so the size test has to stay first in the
    // condition that uses it.
    const uint64_t footer = uint64_t(note) + size - 8;
    if (size >= 8
        && (startsWith(context, footer, std::string_view("II*\0", 4))
            || startsWith(context, footer, std::string_view("MM\0*", 4)))) {
        // The footer says where the note stood even when a short move leaves its data inside.
        IfdContext order = context;
        // The footer's own mark gives the order of its offset, which can differ from the order of
        // the note. With the note now at 1000 and a recorded place of 700, the shift is 300.
        order.bigEndian = startsWith(context, footer, "MM");
        shift = int64_t(note) - int64_t(get32(order, footer + 4));
    } else if (dataInside(note, size, context, 0)) {
        // No footer and data that already lies within the note: the offsets are good as they
        // stand.
        return readIfdChain(note, canonTags, context);
    } else {
        // Looks for the lowest data offset among the entries whose data lies outside the entry.
        // The starting maximum gives way to the first such offset.
        uint64_t first = std::numeric_limits<uint64_t>::max();
        for (int i = 0; i < ifd->count; ++i) {
            const uint64_t entry = uint64_t(note) + 2 + uint64_t(i) * 12;
            if (dataSize(context, entry) > 4)
                first = std::min<uint64_t>(first, get32(context, entry + 8));
        }
        // The data is taken to begin behind the count, the entries and the four-byte next offset.
        // For a note at 1000 with 10 entries that is 1126; if the lowest stored offset is 826, the
        // shift is 300.
        shift = int64_t(note) + 2 + ifd->count * 12 + 4 - int64_t(first);
    }
    // A shift is trusted only if it brings the data of every entry inside the note. Otherwise the
    // note is read with its offsets unchanged.
    if (*shift == 0 || !dataInside(note, size, context, *shift))
        return readIfdChain(note, canonTags, context);
    IfdContext own = context;
    own.tiffStart = context.tiffStart + *shift;
    // Moving the base forward by the shift means that the note's own offset has to drop by the
    // same amount to reach the same bytes. With a shift of 300, a note at 1000 is read at 700 from
    // the new base, and data stored as 826 is found at 1126 from the old one.
    return readIfdChain(uint32_t(int64_t(note) - *shift), canonTags, own);
}

// The older notes, "OLYMP\0", count from the TIFF header; the newer ones, "OLYMPUS\0" and a
// byte order, are a TIFF world of their own whose offsets count from the note's first byte.
std::vector<IfdNode> olympusNote(uint32_t note, const IfdContext& context)
{
    // Must be told apart from the older "OLYMP\0": the sixth byte is a zero there and a U here, so
    // a note matches one signature at most.
    if (startsWith(context, note, std::string_view("OLYMPUS\0", 8))) {
        IfdContext own = context;
        own.tiffStart = context.tiffStart + note;
        if (startsWith(context, note + 8, "II"))
            own.bigEndian = false;
        else if (startsWith(context, note + 8, "MM"))
            own.bigEndian = true;
        else
            return {};
        // The IFD starts behind the eight signature bytes, the two order bytes and two more, which
        // makes 12 from the note's first byte.
        return single(readIfd(12, olympusTags, own));
    }
    if (startsWith(context, note, std::string_view("OLYMP\0", 6)))
        return single(readIfd(note + 8, olympusTags, context));
    return single(readIfd(note, olympusTags, context));
}

// Chooses signature, table and start of the IFD per maker. Makers read through readIfdChain may
// yield several IFDs, those read through single at most one.
std::vector<IfdNode> readNote(Maker maker, uint32_t note, uint32_t size, const IfdContext& context)
{
    switch (maker) {
    case Maker::Canon:
        return canonNote(note, size, context);
    case Maker::Olympus:
        return olympusNote(note, context);
    case Maker::Fujifilm:
        return fujifilmNote(note, context, fujifilmTags);
    case Maker::Nikon:
        return nikonNote(note, context);
    case Maker::Casio:
        // The signature changes the tag table as well as the start, because the same tag number
        // may have another name in the other table.
        if (startsWith(context, note, std::string_view("QVC\0\0\0", 6)))
            return single(readIfd(note + 6, casioQvcTags, context));
        return single(readIfd(note, casioTags, context));
    case Maker::Minolta:
        return minoltaNote(note, context);
    case Maker::Sanyo:
        return single(
            readIfd(startsWith(context, note, std::string_view("SANYO\0", 6)) ? note + 8 : note,
                sanyoTags, context));
    case Maker::Asahi:
    case Maker::Pentax:
        return asahiNote(note, context);
    case Maker::Leica:
        // Such a note keeps fujifilmTags as its table. formatMakerProperty recognises it by that
        // and does not apply the Leica tag numbers to it.
        if (startsWith(context, note, "FUJIFILM"))
            return fujifilmNote(note, context, fujifilmTags);
        return readIfdChain(
            startsWith(context, note, "LEICA") ? note + 8 : note, leicaTags, context);
    case Maker::Panasonic:
        if (startsWith(context, note, std::string_view("Panasonic\0\0\0", 12)))
            return readIfdChain(note + 12, panasonicTags, context);
        return {};
    case Maker::Unknown:
        break;
    }
    return {};
}

// ---- helpers of the property routines ----

void hide(ExifProperty& property)
{
    property.text = "n/a";
    property.level = level::notApplicable;
}

// Gives 0.0 for a rational that cannot be read or has denominator 0, so callers can format the
// result without dividing by zero.
double rationalQuotient(const ExifProperty& property)
{
    const auto r = firstRational(property);
    return r && r->second ? static_cast<double>(r->first) / r->second : 0.0;
}

// The whole part of a positive quantity, at most the largest int.
int wholePart(double value)
{
    // Clamps before the cast, because converting a double beyond the range of int is undefined.
    // The powers in minoltaElement can reach infinity for large raw values.
    return static_cast<int>(std::min(value, static_cast<double>(std::numeric_limits<int>::max())));
}

// Uses the bytes in file order, not the decoded number, so four characters read the same in either
// byte order.
std::string fourBytes(const ExifProperty& property)
{
    return std::string(reinterpret_cast<const char*>(property.valueField.data()), 4);
}

// The 16-bit elements of an array property, when they lie inside.
std::optional<std::vector<uint16_t>> shortArray(const ExifProperty& property)
{
    // Checked before the vector is allocated, so a bogus count cannot ask for more memory than the
    // payload could fill.
    if (!inside(property.context, property.value, uint64_t(property.count) * 2))
        return std::nullopt;
    std::vector<uint16_t> elements(property.count);
    for (uint32_t i = 0; i < property.count; ++i)
        elements[i] = get16(property.context, uint64_t(property.value) + i * 2);
    return elements;
}

// Adds a child that stands for one element of the parent's array. The element index becomes its
// tag and `table` its tagSet, which is the pair findProperty needs to find it later. The reference
// stays valid while more children are added, as the properties live in a std::list.
ExifProperty& makeChild(ExifParseResult& result, ExifProperty& parent, const TagRow* table,
    uint16_t index, uint32_t value)
{
    ExifProperty& child = insertChild(result, parent);
    const TagRow& row = findRow(table, index);
    child.tag = index;
    child.value = value;
    child.count = 1;
    child.tagSet = table;
    child.name = row.name;
    child.description = row.description;
    child.level = row.level;
    // A row without value names leaves the text to the caller.
    if (row.values)
        child.text = valueName(row.values, value);
    return child;
}

using ElementRoutine = std::function<bool(ExifProperty&, const std::vector<uint16_t>&)>;

// Expands an array of 16-bit values into children; with a routine, element 0 must hold the
// array's length in bytes.
std::optional<std::vector<uint16_t>> canonArray(ExifParseResult& result, ExifProperty& parent,
    const TagRow* table, const ElementRoutine& routine)
{
    auto elements = shortArray(parent);
    if (!elements || elements->empty())
        return std::nullopt;
    // For 46 elements the first one has to be 92. An array that fails this has another layout and
    // gets no children.
    if (routine && (*elements)[0] != parent.count * 2)
        return std::nullopt;
    for (uint16_t i = 0; i < elements->size(); ++i) {
        ExifProperty& child = makeChild(result, parent, table, i, (*elements)[i]);
        // The routine runs after the table's name, level and text are set and may replace them.
        // Returning true keeps its result; on false, a child whose level is exactly `unsupported`
        // gets the raw dump below.
        const bool handled = routine && routine(child, *elements);
        if (!handled && child.level == level::unsupported)
            child.text = formatText("num %02d, val 0x%04X", i, (*elements)[i]);
    }
    return elements;
}

// Adjusts single elements of the camera settings. It gets the whole array because the meaning of
// some elements depends on others.
bool canonCameraSetting(ExifProperty& child, const std::vector<uint16_t>& elements)
{
    const uint32_t v = child.value;
    switch (child.tag) {
    case 2:
        child.level = v ? level::image : level::other;
        // The raw value counts tenths and the fraction is dropped: 100 gives "10 sec" and 25 gives
        // "2 sec".
        child.text = formatText("%d sec", static_cast<int>(v / 10));
        return true;
    case 5:
        // Element 0 alone cannot tell this case; a nonzero element 2 turns it into "Timed". Other
        // values keep the name from the table.
        if (v == 0 && elements.size() > 2 && elements[2] != 0)
            child.text = "Timed";
        return true;
    case 12:
        child.level = v ? level::image : level::other;
        // With value 3 the factor comes from two later elements: twice element 37 divided by
        // element 36, so 2048 and 1024 give "x4.0". An array that is too short or a zero divisor
        // falls through to "Unknown".
        if (v == 3 && elements.size() > 37 && elements[36] != 0)
            child.text = formatText("x%.1f", elements[37] * 2.0 / elements[36]);
        else
            child.text = v == 0 ? "None" : v == 1 ? "x2" : v == 2 ? "x4" : "Unknown";
        return true;
    case 16:
    case 17:
        // A value without a name must not take the place of a standard property, so it is moved to
        // the `other` level and gets no overrideTag.
        if (child.text == "Unknown")
            child.level = level::other;
        else
            child.overrideTag = child.tag == 16 ? tagIsoSpeed : tagMeteringMode;
        return true;
    default:
        return false;
    }
}

// Expands an array whose elements pack a function number in the high byte and its setting in the
// low byte: 0x0103 is function 1 with setting 3. The child is tagged with the function number, not
// with its position.
void canonCustomFunctions(ExifParseResult& result, ExifProperty& parent, const TagRow* table)
{
    const auto elements = shortArray(parent);
    const uint32_t count = parent.count;
    // Two lengths are accepted in element 0: the whole array in bytes, or that without element 0
    // itself. For 21 elements these are 42 and 40.
    if (!elements || count < 2 || ((*elements)[0] != count * 2 && (*elements)[0] != count * 2 - 2))
        return;
    for (uint32_t i = 1; i < count; ++i) {
        const uint16_t function = (*elements)[i] >> 8;
        const uint16_t setting = (*elements)[i] & 0xFF;
        ExifProperty& child = insertChild(result, parent);
        const TagRow& row = findRow(table, function);
        child.tag = function;
        child.value = setting;
        child.count = 1;
        child.tagSet = table;
        child.name = row.name;
        // The child shows the parent's description as its label, so the function's own label goes
        // into the text in front of the setting.
        child.description = parent.description;
        child.level = row.level;
        const char* label = row.description ? row.description : row.name;
        if (row.values) {
            child.text = formatText("%s - %s", label, valueName(row.values, setting).c_str());
        } else {
            child.text = formatText("%s %d - %d", label, function, setting);
            child.level = level::unsupported;
        }
    }
}

void canonProperty(ExifParseResult& result, ExifProperty& property)
{
    switch (property.tag) {
    case 1: {
        const auto elements
            = canonArray(result, property, canonCameraSettingsTags, canonCameraSetting);
        if (elements && property.count > 24) {
            const int maximum = (*elements)[23];
            const int minimum = (*elements)[24];
            const int units = property.count > 25 ? (*elements)[25] : 0;
            // Elements 23 and 24 are the ends of the range in steps of 1/units mm. With 1760, 576
            // and 32 the text is "18.00 - 55.00 mm". A zero divisor or two zero ends add no child.
            if (units != 0 && (maximum || minimum)) {
                ExifProperty& lens = insertChild(result, property);
                lens.name = "CanonLensSz";
                lens.description = "Lens Size";
                if (maximum == minimum) {
                    lens.text = formatText("%.2f mm", double(maximum) / units);
                    lens.level = level::other;
                } else {
                    lens.text = formatText(
                        "%.2f - %.2f mm", double(minimum) / units, double(maximum) / units);
                    lens.level = level::pointAndShoot;
                }
            }
        }
        break;
    }
    case 4:
        canonArray(result, property, canonShotInfoTags,
            [&result](ExifProperty& child, const std::vector<uint16_t>&) {
                const uint32_t v = child.value;
                if (child.tag == 7) {
                    // Leaves the text found in the table and only names the standard property to
                    // be replaced.
                    child.overrideTag = tagWhiteBalance;
                    return true;
                }
                if (child.tag == 9) {
                    child.level = v ? level::image : level::other;
                    return true;
                }
                if (child.tag != 19)
                    return false;
                if (v == 0) {
                    child.text = "Unknown";
                    child.level = level::other;
                    return true;
                }
                const std::string& model = result.model;
                const bool thousandths = model == "Canon PowerShot A10"
                    || model == "Canon PowerShot S110" || model == "Canon PowerShot S30"
                    || model == "Canon PowerShot S40" || model == "Canon EOS 10D";
                // The unit depends on the model, which has to match one of the names above
                // exactly. A raw 250 becomes "2.500 m" in hundredths and "0.250 m" in thousandths.
                child.text = v == 0xFFFF
                    ? std::string("Infinity")
                    : formatText("%.3f m", double(v) / (thousandths ? 1000 : 100));
                if (const ExifProperty* standard
                    = findProperty(result, standardTags, tagSubjectDistance)) {
                    // The standard distance wins unless its text is "Unknown"; a standard property
                    // that has no text wins as well. If the block holds no such property, the
                    // child keeps the level from its table.
                    if (standard->text != "Unknown")
                        child.level = level::other;
                    else
                        child.overrideTag = tagSubjectDistance;
                }
                return true;
            });
        break;
    case 8:
        // Splits the number into folder and file: 1234567 becomes "123-4567".
        property.text = formatText("%03d-%04d", static_cast<int>(property.value / 10000),
            static_cast<int>(property.value % 10000));
        break;
    case 0x0C:
        property.text = formatText("%010d", static_cast<int>(property.value));
        break;
    case 0x0F: {
        // The layout of the functions depends on the model, so a model that matches none of the
        // names gets no children here.
        const TagRow* table = nullptr;
        if (result.model.find("10D") != std::string::npos)
            table = canon10DCustomTags;
        else if (result.model.find("D30") != std::string::npos
            || result.model.find("D60") != std::string::npos)
            table = canonD30CustomTags;
        if (table)
            canonCustomFunctions(result, property, table);
        break;
    }
    case 0x90:
        canonCustomFunctions(result, property, canon1DCustomTags);
        break;
    case 0x93: {
        const auto elements = canonArray(result, property, canonFileInfoTags, nullptr);
        if (elements && elements->size() > 2) {
            // Two 16-bit elements form one number, high half first: 1 and 2 give 65538. Widening
            // before the multiplication keeps the largest pair, 0xFFFFFFFF, within range.
            const uint32_t actuations = uint32_t((*elements)[1]) * 65536 + (*elements)[2];
            if (actuations != 0) {
                ExifProperty& child = insertChild(result, property);
                child.name = "CanonActuations";
                child.description = "Camera Actuations";
                child.value = actuations;
                child.level = level::image;
            }
        }
        break;
    }
    case 0xA0: {
        canonArray(result, property, canonProcessingTags,
            [](ExifProperty& child, const std::vector<uint16_t>&) {
                if (child.tag != 9)
                    return false;
                child.text = formatText("%d K", static_cast<int>(child.value));
                return true;
            });
        // Finds children made by the shot-info and processing arrays by table and element index.
        // If no shot-info child exists yet, the temperature keeps its level.
        const ExifProperty* balance = findProperty(result, canonShotInfoTags, 7);
        ExifProperty* temperature = findProperty(result, canonProcessingTags, 9);
        if (balance && balance->value != 9 && temperature)
            temperature->level = level::notApplicable;
        break;
    }
    default:
        break;
    }
}

void olympusProperty(ExifParseResult& result, ExifProperty& property)
{
    if (property.tag == 8) {
        property.text = formatText("%03d-%04d", static_cast<int>(property.value / 10000),
            static_cast<int>(property.value % 10000));
    } else if (property.tag == 0x200) {
        // Three 32-bit values of four bytes each are read below, so all 12 bytes must lie inside
        // before the first child is added.
        if (!inside(property.context, property.value, 12))
            return;
        const char* names[3][2] = {{"OlympusPicMode", "Picture Mode"},
            {"OlympusSeqNum", "Sequence Number"}, {"OlympusPanDir", "Panoramic Direction"}};
        for (int i = 0; i < 3; ++i) {
            ExifProperty& child = insertChild(result, property);
            child.name = names[i][0];
            child.description = names[i][1];
            child.value = get32(property.context, uint64_t(property.value) + i * 4);
            child.level = level::makerNote;
        }
    } else if (property.tag == 0x204 && property.text) {
        const auto r = firstRational(property);
        // Equal halves mean a factor of one and are shown as "None", while 15/10 gives "x1.5".
        if (r)
            property.text = r->first == r->second ? std::string("None")
                                                  : formatText("x%.1f", rationalQuotient(property));
    }
}

void fujifilmProperty(ExifProperty& property)
{
    if (property.tag == 0 && property.count == 4)
        property.text = fourBytes(property);
}

// The notes with and without a TIFF header name tags of one family from two tables: a tag that
// its own table lacks takes the name the other gives it.
void nameFromSiblingTable(ExifProperty& property)
{
    // Properties from the older table have no sibling and keep their names.
    const TagRow* sibling = property.tagSet == nikonTiffTags ? nikonNewerTags
        : property.tagSet == nikonNewerTags                  ? nikonTiffTags
                                                             : nullptr;
    // findRow answers an unlisted tag with the closing 0xFFFF row, so that tag number is the sign
    // of a missing row, both here and for the sibling below.
    if (!sibling || findRow(property.tagSet, property.tag).tag != 0xFFFF)
        return;
    const TagRow& row = findRow(sibling, property.tag);
    if (row.tag == 0xFFFF)
        return;
    property.name = row.name;
    property.description = row.description;
    property.level = row.level;
}

// Completes the names first, because this has to happen for properties without a rational too. The
// rest handles rationals that already have a text.
void nikonProperty(ExifProperty& property)
{
    nameFromSiblingTable(property);
    const auto r = firstRational(property);
    if (!property.text || !r)
        return;
    // The same tag number can mean something else in the older table, so its one special tag is
    // handled apart and the newer rules are not reached.
    if (property.tagSet == nikonOlderTags) {
        if (property.tag != 0x0A)
            return;
        if (r->first == 0) {
            property.text = "None";
            property.level = level::other;
        } else {
            property.text = formatText("x%.1f", rationalQuotient(property));
        }
        return;
    }
    if (property.tag != 0x85 && property.tag != 0x86)
        return;
    if (r->first != r->second) {
        property.text
            = formatText(property.tag == 0x85 ? "x%.1f m" : "x%.1f", rationalQuotient(property));
    } else {
        property.text = property.tag == 0x85 ? "N/A" : "None";
        property.level = level::other;
    }
}

void sanyoProperty(ExifParseResult& result, ExifProperty& property)
{
    switch (property.tag) {
    case 0x200: {
        if (!inside(property.context, property.value, uint64_t(property.count) * 4))
            return;
        // At most 64 children are made, however large the stored count is.
        for (uint32_t i = 0; i < property.count && i < 64; ++i) {
            const uint32_t v = get32(property.context, uint64_t(property.value) + i * 4);
            ExifProperty& child = makeChild(result, property, sanyoSpecialModeTags, uint16_t(i), v);
            child.type = property.type;
            if (i == 1) {
                if (v == 0)
                    child.level = level::other;
                // Only the number moves up by one; the text was already chosen from the raw value
                // in makeChild.
                child.value = v + 1;
            }
        }
        break;
    }
    case 0x201: {
        static const char* qualities[] = {"Normal", "Fine", "Superfine"};
        static const char* resolutions[] = {"Very Low Resolution", "Low Resolution",
            "Medium Low Resolution", "Medium Resolution", "Medium High Resolution",
            "High Resolution", "Very High Resolution", "Super High Resolution"};
        // The high byte picks the quality and the low byte the resolution: 0x0103 gives "Fine,
        // Medium Resolution". Both are checked against the array sizes before use.
        const unsigned high = (property.value >> 8) & 0xFF;
        const unsigned low = property.value & 0xFF;
        property.text = formatText("%s, %s", high < 3 ? qualities[high] : "Unknown",
            low < 8 ? resolutions[low] : "Unknown Resolution");
        break;
    }
    case 0x204:
        if (const auto r = firstRational(property); r && property.text)
            property.text = r->first && r->second && r->first != r->second
                ? formatText("x%.1f", rationalQuotient(property))
                : std::string("None");
        break;
    case 0x210:
        property.text = property.value == 0 ? "Off" : "On";
        break;
    default:
        break;
    }
}

void minoltaCameraSettings(ExifParseResult& result, ExifProperty& parent, const TagRow* table);

// Tag 0 holds four characters in its value field, while tags 1 and 3 hold arrays of 32-bit
// settings.
void minoltaProperty(ExifParseResult& result, ExifProperty& property)
{
    if (property.tag == 0 && property.count > 3) {
        property.text = fourBytes(property);
    } else if (property.tag == 1 || property.tag == 3) {
        // The size in bytes tells the layout: 156, 224 and 228 bytes are 39, 56 and 57 elements.
        // Another size is expanded with the table for other layouts, and minoltaElement is not
        // applied to it.
        const bool known = (property.tag == 1 && property.count == 156)
            || (property.tag == 3 && (property.count == 224 || property.count == 228));
        minoltaCameraSettings(
            result, property, known ? minoltaCameraSettingsTags : minoltaOtherLayoutTags);
    }
}

// Words one setting by its index in the table, which can be one less than its position in the
// array. `v` is the raw element; changes to child.value leave it untouched.
void minoltaElement(ExifProperty& child, int index, uint32_t v)
{
    switch (index) {
    case 1:
        child.overrideTag = tagExposureProgram;
        break;
    case 3:
        child.overrideTag = tagWhiteBalance;
        break;
    case 7:
        child.overrideTag = tagMeteringMode;
        break;
    case 8:
        // An exponential scale with eight steps per doubling: 48 gives 2^5 * 3.125 = 100 and 56
        // gives 200.
        child.text = formatText("%d", wholePart(std::pow(2.0, v / 8.0 - 1) * 3.125));
        break;
    case 9: {
        // Eight steps double or halve the time around 48: 40 gives "2.0" and 104 gives "1/128".
        // The signed 64-bit difference matters, since an unsigned one would wrap for values above
        // 48.
        const double t = std::pow(2.0, std::abs(48 - int64_t{v}) / 8.0);
        child.text = v > 55 ? formatText("1/%d", wholePart(t)) : formatText("%0.1f", t);
        break;
    }
    case 10:
    case 23:
        // Sixteen steps double the number: 40 gives 2^(2.5 - 0.5) = "4.0" and 56 gives "8.0".
        child.text = formatText("%0.1f", std::pow(2.0, v / 16.0 - 0.5));
        break;
    case 13:
    case 35:
        // Thirds of a step around 6: 8 gives "+0.7 EV" and 4 gives "-0.7 EV".
        child.text = v == 6 ? std::string("Normal")
                            : formatText("%+0.1f EV", double(int64_t{v} - 6) / 3.0);
        break;
    case 16:
    case 27:
        child.value = v + 1;
        break;
    case 18:
        child.text = formatText("%02f", v / 256.0);
        break;
    case 19:
        // The text divides the raw number by 1000, while the value keeps it divided by 100: 2500
        // becomes "2.5" and 25.
        child.text = v == 0 ? std::string("Infinite") : formatText("%.1f", v * 0.001);
        child.value = v / 100;
        break;
    case 21:
        // The low byte comes first, the next byte second, and the upper 16 bits form the
        // four-digit part.
        child.text = formatText("%02d/%02d/%04d", static_cast<int>(v & 0xFF),
            static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v >> 16));
        break;
    case 22:
        // One byte for each part, with the hour highest: 0x000E1E05 becomes "14:30:05".
        child.text = formatText("%02d:%02d:%02d", static_cast<int>((v >> 16) & 0xFF),
            static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF));
        break;
    case 28:
    case 29:
    case 30:
        // A fixed-point number with eight fraction bits: 384 becomes "1.500000".
        child.text = formatText("%0.6f", v / 256.0);
        break;
    case 31:
    case 32:
    case 41:
        if (index == 31)
            child.overrideTag = tagSaturation;
        if (index == 32)
            child.overrideTag = tagContrast;
        // 3 is the neutral setting. The difference is taken in signed 64 bits, so 1 is shown as
        // "-2" and 5 as "+2".
        child.text = v == 3 ? std::string("Normal")
                            : formatText("%+lld", static_cast<long long>(int64_t{v} - 3));
        child.value = v - 3;
        break;
    case 33:
        child.overrideTag = tagSharpness;
        break;
    case 34:
        child.overrideTag = tagSceneCaptureType;
        break;
    default:
        break;
    }
}

// Expands the settings array into children, then hides those that other settings make meaningless.
// The second step has to wait until the children exist.
void minoltaCameraSettings(ExifParseResult& result, ExifProperty& parent, const TagRow* table)
{
    // The property counts bytes, so four make one element and a remainder is ignored.
    const uint32_t count = parent.count / 4;
    if (!inside(parent.context, parent.value, uint64_t(count) * 4))
        return;
    IfdContext big = parent.context;
    // The array is big-endian even if the block around it is not.
    big.bigEndian = true;
    std::vector<uint32_t> elements(count);
    for (uint32_t i = 0; i < count; ++i)
        elements[i] = get32(big, uint64_t(parent.value) + i * 4);
    const bool named = table == minoltaCameraSettingsTags;
    // When element 37 is 5, position 51 has no row in the table and later positions use the row
    // before theirs: position 52 is named by row 51.
    const bool shifted = named && count > 37 && elements[37] == 5;
    // Kept by position so that hideAll can reach the children. The pointers stay good because
    // std::list does not move its elements; a skipped position stays null.
    std::vector<ExifProperty*> children(count, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        if (shifted && i == 51)
            continue;
        const int index = shifted && i > 51 ? int(i) - 1 : int(i);
        ExifProperty& child = makeChild(result, parent, table, uint16_t(index), elements[i]);
        // makeChild used the table index as the tag; this puts the array position back, which
        // differs from the index after a skipped element.
        child.tag = uint16_t(i);
        if (named)
            minoltaElement(child, index, elements[i]);
        children[i] = &child;
    }
    if (!named)
        return;
    // Reads the raw elements instead of the children, whose value minoltaElement may have changed.
    // A position beyond the end gives none, so a rule about it does not apply: an array of 39
    // elements has no element 48.
    auto element = [&](uint32_t i) -> std::optional<uint32_t> {
        if (i < count)
            return elements[i];
        return std::nullopt;
    };
    // Positions beyond the array or without a child are passed over. The lists below stay under
    // 51, so the shift of later rows does not affect them.
    auto hideAll = [&](std::initializer_list<uint32_t> indices) {
        for (const uint32_t i : indices)
            if (i < count && children[i])
                hide(*children[i]);
    };
    if (element(6) && *element(6) != 4)
        hideAll({14, 50});
    if (element(48) && *element(48) == 1)
        hideAll({45, 46, 47, 49});
    if (element(20) && *element(20) != 1)
        hideAll({2, 35, 43});
    // This rule depends on a standard property instead of an element of the array; without that
    // property nothing is hidden.
    if (const ExifProperty* mode = findProperty(result, standardTags, tagExposureMode);
        mode && mode->value == 1)
        hideAll({7, 13});
    if (element(1) && *element(1) != 0)
        hideAll({34});
    if (element(38) && *element(38) != 1)
        hideAll({16, 17});
}

// Compares the tag number alone. A caller whose properties may come from several tables has to
// look at tagSet first, as the Leica case does.
void overrideBy(ExifProperty& property, uint16_t tag, uint16_t standardTag)
{
    if (property.tag == tag)
        property.overrideTag = standardTag;
}

} // namespace

// Returns the first row whose prefix starts the make string, ignoring case, so trailing words do
// not matter. -1 means that no row fits; the "unknown" row is a valid index that leads to no note.
int makerIndex(std::string_view make)
{
    const std::string lower = asciiLower(make);
    for (size_t i = 0; i < std::size(makerRows); ++i)
        if (lower.starts_with(makerRows[i].prefix))
            return static_cast<int>(i);
    return -1;
}

// `value` is the note's offset from the context's TIFF start and `size` its length in bytes. An
// index outside the table, such as the -1 for no maker, gives an empty list.
std::vector<IfdNode> readMakerNote(
    int maker, uint32_t value, uint32_t size, const IfdContext& context)
{
    if (maker < 0 || maker >= static_cast<int>(std::size(makerRows)))
        return {};
    return readNote(makerRows[maker].maker, value, size, context);
}

// Rewrites the text, level or overrideTag of one property and may insert children behind it. A
// nonnegative result.maker is used as an index directly, so it has to be a value that makerIndex
// returned.
void formatMakerProperty(ExifParseResult& result, ExifProperty& property)
{
    if (result.maker < 0)
        return;
    switch (makerRows[result.maker].maker) {
    case Maker::Canon:
        canonProperty(result, property);
        break;
    case Maker::Olympus:
        olympusProperty(result, property);
        break;
    case Maker::Fujifilm:
        fujifilmProperty(property);
        break;
    case Maker::Nikon:
        nikonProperty(property);
        break;
    case Maker::Minolta:
        minoltaProperty(result, property);
        break;
    case Maker::Sanyo:
        sanyoProperty(result, property);
        break;
    case Maker::Asahi:
    case Maker::Pentax:
        overrideBy(property, 0x19, tagWhiteBalance);
        overrideBy(property, 0x1F, tagSaturation);
        overrideBy(property, 0x20, tagContrast);
        overrideBy(property, 0x21, tagSharpness);
        break;
    case Maker::Leica:
        // Tells the two kinds of Leica note apart by the table that readNote chose. Otherwise tag
        // 3 of the other kind would be taken for the white balance.
        if (property.tagSet != leicaTags) {
            fujifilmProperty(property);
            break;
        }
        overrideBy(property, 3, tagWhiteBalance);
        overrideBy(property, 0x2C, tagContrast);
        break;
    case Maker::Panasonic:
        overrideBy(property, 3, tagWhiteBalance);
        break;
    case Maker::Casio:
    case Maker::Unknown:
        break;
    }
}

} // namespace zel::exif
