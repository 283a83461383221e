// Zexif: EXIF properties of JPEG files as list lines or an XML file, and editing of EXIF values.
// No Qt; the browser's properties sheet calls these three functions.
#pragma once

#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zel::exif {

// The lines of every EXIF segment of a JPEG file, five sections per segment (Camera, Image,
// Other, Unsupported, Maker Notes), each a heading "|Heading|" followed by its properties as
// "TTTT|Label|Value" (tag in four upper-case hexadecimal digits). A reader takes the part
// before the first '|' as the tag (empty for a heading), the part between the first and second
// '|' as the label, and the part after the last '|' as the value. Texts are UTF-8: a value that
// is not valid UTF-8 is read as Latin-1. Fails only when the file cannot be read; a file
// without EXIF gives no lines.
Result<std::vector<std::string>> readEXIF(const std::filesystem::path& path);

// The IFD that an edited value belongs to.
enum class ExifIfd
{
    Image = 0, // IFD0
    Thumbnail = 1, // IFD1
    Exif = 2,
    Gps = 3,
    Interoperability = 4,
};

// One row of the list that readEXIF renders: the section heading it stands under, its tag and
// the IFD it was read from. Maker-note and derived rows have no IFD and cannot be edited.
struct ExifRow
{
    std::string section;
    uint16_t tag = 0;
    std::optional<ExifIfd> ifd;
    std::string label;
    std::string value;
};

// The property rows of readEXIF, without the headings, for a sheet that edits them.
Result<std::vector<ExifRow>> readEXIFRows(const std::filesystem::path& path);

// Writes the same properties as an XML file (ISO-8859-1, other letters as character
// references), written beside the target and put in place
// whole. Fails when the source cannot be read or the target cannot be written.
Status readEXIFtoXML(const std::filesystem::path& path, const std::filesystem::path& xmlPath);

// One edited row of the properties sheet: the tag and IFD it came from (see ExifRow) and the
// new text.
// `label` is the row's label, used to find the tag when `tag` is 0. The text may escape a
// backslash as "\\" and a blank as "\ "; any other escape is refused.
struct ExifEdit
{
    uint16_t tag = 0;
    ExifIfd ifd = ExifIfd::Image;
    std::string label;
    std::string value;
};

// Writes the edited rows into the file's EXIF block and nothing else: every other byte of the
// block keeps its offset (so the maker note reads as before), and other APP1 segments (XMP) and
// the scan bytes stay as they were. ASCII entries take the text; SHORT, LONG and SLONG entries
// take a whole number, RATIONAL and SRATIONAL entries a decimal number or a fraction "N/D"
// (every component the same value); a text that is not such a number for a numeric tag is
// refused. Entries of other formats, and tags that the file does not hold, are left alone. The file
// is replaced atomically, only when all succeeded; on failure it is untouched and the error says
// why.
Status modifyEXIF(const std::vector<ExifEdit>& edits, const std::filesystem::path& path);

} // namespace zel::exif
