// The reading exports: the JPEG marker scan, and the property list as lines or as XML.
#include "imaging/exif/Exif.h"

#include "base/SafeFile.h"
#include "base/Text.h"
#include "base/Version.h"
#include "imaging/exif/ExifReader.h"

#include <array>
#include <fstream>

namespace zel::exif {

namespace {

struct Section
{
    uint16_t level;
    const char* heading;
    const char* element;
};

constexpr std::array<Section, 5> sections{{
    {level::camera, "Camera Properties", "CameraProperties"},
    {level::image, "Image Properties", "ImageProperties"},
    {level::other, "Other Properties", "OtherProperties"},
    {level::unsupported, "Unsupported Properties", "UnsupportedProperties"},
    {level::makerNote, "Maker Notes", "MakerNotes"},
}};

// Point-and-shoot properties are shown with the camera; overridden and not applicable ones
// with the others.
void foldLevels(PropertyList& properties)
{
    for (ExifProperty& property : properties) {
        if (property.level == level::pointAndShoot)
            property.level = level::camera;
        else if (property.level == level::overridden || property.level == level::notApplicable)
            property.level = level::other;
    }
}

std::string asUtf8(std::string_view text)
{
    return isValidUtf8(text) ? std::string(text) : latin1ToUtf8(text);
}

std::string valueText(const ExifProperty& property)
{
    if (property.text)
        return asUtf8(*property.text);
    return std::to_string(static_cast<int32_t>(property.value));
}

// Where a property was read, for editing; none for maker notes and derived values.
std::optional<ExifIfd> ifdOf(const ExifProperty& property)
{
    const ExifProperty* parent = property.parent;
    if (property.tagSet == gpsTags)
        return parent && parent->tag == 0x8825 ? std::optional(ExifIfd::Gps) : std::nullopt;
    if (property.tagSet != standardTags)
        return std::nullopt;
    if (!parent) {
        if (property.ifd == 0)
            return ExifIfd::Image;
        if (property.ifd == 1)
            return ExifIfd::Thumbnail;
        return std::nullopt;
    }
    if (parent->tagSet != standardTags)
        return std::nullopt;
    if (parent->tag == 0x8769)
        return ExifIfd::Exif;
    if (parent->tag == 0xA005)
        return ExifIfd::Interoperability;
    return std::nullopt;
}

// Walks the markers of a JPEG up to its scan and hands every EXIF payload to `use`.
class MarkerScan
{
public:
    explicit MarkerScan(std::ifstream& in)
        : in_(in)
    {
    }

    template <class Use> void eachExif(Use use)
    {
        if (byte() != 0xFF || byte() != 0xD8)
            return;
        for (;;) {
            const int marker = nextMarker();
            if (marker < 0 || marker == 0xD9 || marker == 0xDA)
                return;
            if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
                continue;
            const int high = byte();
            const int low = byte();
            if (low < 0)
                return;
            const int length = high << 8 | low;
            const size_t payload = length >= 2 ? size_t(length - 2) : 0;
            if (marker != 0xE1) {
                in_.seekg(static_cast<std::streamoff>(payload), std::ios::cur);
                if (!in_)
                    return;
                continue;
            }
            ByteBuffer data(payload);
            in_.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(payload));
            if (static_cast<size_t>(in_.gcount()) != payload)
                return;
            if (auto result = exifParseBlock(asBytes(data))) {
                foldLevels(result->properties);
                use(*result);
            }
        }
    }

private:
    int byte()
    {
        const int c = in_.get();
        return c == std::char_traits<char>::eof() ? -1 : c;
    }

    // A byte that is not 0xFF gives marker 0; fill bytes are skipped.
    int nextMarker()
    {
        int c = byte();
        if (c < 0)
            return -1;
        if (c != 0xFF)
            return 0;
        while ((c = byte()) == 0xFF) { }
        return c;
    }

    std::ifstream& in_;
};

// A property name as an XML element name: letters, digits, '_', '-' and '.', never starting
// with a digit, '-' or '.'.
std::string elementName(std::string_view name)
{
    std::string result;
    for (const char c : name) {
        const bool plain
            = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
        result += plain && static_cast<unsigned char>(c) < 0x80 ? c : '_';
    }
    if (result.empty()
        || !(std::isalpha(static_cast<unsigned char>(result[0])) || result[0] == '_'))
        result.insert(result.begin(), '_');
    return result;
}

// The file declares ISO-8859-1: Latin-1 letters are written as their bytes, other letters as
// character references, so no name or value loses a letter. Control bytes other than tab, line
// feed and carriage return are left out.
std::string escaped(std::string_view text)
{
    const std::string utf8 = asUtf8(text);
    std::string latin1;
    for (size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t next = 1; next < length && at + next < utf8.size(); ++next)
            code = code << 6 | (static_cast<unsigned char>(utf8[at + next]) & 0x3F);
        at += length;
        if (code < 0x20 && code != '\t' && code != '\n' && code != '\r')
            continue;
        if (code < 0x80)
            latin1 += escapeXml(std::string(1, char(code)));
        else if (code < 0x100)
            latin1 += char(code);
        else
            latin1 += formatText("&#%u;", unsigned(code));
    }
    return latin1;
}

} // namespace

Result<std::vector<ExifRow>> readEXIFRows(const std::filesystem::path& path)
{
    // A folder opens as an empty stream and a FIFO waits for a writer: only a file is read.
    if (!isRegularFile(path))
        return fail(path.string() + ": the file does not exist or is not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot read " + path.string());
    std::vector<ExifRow> rows;
    MarkerScan(in).eachExif([&](const ExifParseResult& result) {
        for (const Section& section : sections)
            for (const ExifProperty& property : result.properties)
                if (property.level == section.level)
                    rows.push_back({section.heading, property.tag, ifdOf(property),
                        property.label(), valueText(property)});
    });
    return rows;
}

Result<std::vector<std::string>> readEXIF(const std::filesystem::path& path)
{
    // A folder opens as an empty stream and a FIFO waits for a writer: only a file is read.
    if (!isRegularFile(path))
        return fail(path.string() + ": the file does not exist or is not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot read " + path.string());
    std::vector<std::string> lines;
    MarkerScan(in).eachExif([&](const ExifParseResult& result) {
        for (const Section& section : sections) {
            lines.push_back(std::string("|") + section.heading + "|");
            for (const ExifProperty& property : result.properties)
                if (property.level == section.level)
                    lines.push_back(formatText("%04X|", property.tag) + property.label() + "|"
                        + valueText(property));
        }
    });
    return lines;
}

Status readEXIFtoXML(const std::filesystem::path& path, const std::filesystem::path& xmlPath)
{
    // A folder opens as an empty stream and a FIFO waits for a writer: only a file is read.
    if (!isRegularFile(path))
        return fail(path.string() + ": the file does not exist or is not a file");
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return fail("cannot read " + path.string());
    const auto size = static_cast<long long>(in.tellg());
    in.seekg(0);
    const std::string name = escaped(path.string());
    std::string xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n";
    const std::string& address = makerAddress();
    xml += "<!-- This XML file was generated by Zelmorand" + (address.empty() ? "" : "-" + address)
        + " -->\n";
    xml += "<ImageList>\n";
    xml += "  <ImageInfo fname=\"" + name + "\">\n";
    xml += "    <FileName>" + name + "</FileName>\n";
    xml += formatText("    <FileSize units=\"bytes\">%lld</FileSize>\n", size);
    MarkerScan(in).eachExif([&](const ExifParseResult& result) {
        for (const Section& section : sections) {
            xml += std::string("  <") + section.element + ">\n";
            for (const ExifProperty& property : result.properties) {
                if (property.level != section.level)
                    continue;
                const std::string element = elementName(property.name);
                xml += "    <" + element + ">" + escaped(valueText(property)) + "\n";
                xml += "    </" + element + ">\n";
            }
            xml += std::string("  </") + section.element + ">\n";
        }
    });
    xml += "</ImageInfo>\n</ImageList>\n";
    return writeFileAtomically(xmlPath, asBytes(xml));
}

} // namespace zel::exif
