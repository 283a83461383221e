/*
 * Checks the EXIF reader and editor against exiftool, run as a separate program, and against small
 * blocks built here byte by byte. Tests on camera samples read the file with readEXIF, which gives
 * lines of tag, label and value, and compare picked values with exiftool's answer; most of them
 * skip when their sample is absent. Built blocks come from exifBlock and go straight to
 * exifParseBlock, or are wrapped by jpegOf where a file is needed. Edits are made on copies in a
 * scratch folder, which are listed before and after so that a side effect shows up as an extra
 * changed line.
 */
#include "imaging/exif/Exif.h"
#include "imaging/exif/ExifReader.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace zel::exif {

namespace {

// Runs exiftool with the options first and the file last. Newlines and spaces at the end are cut
// from its answer, so a value of ours that may end in spaces has to go through trimmedRight before
// the two are compared.
std::string exiftool(const std::filesystem::path& file, const std::vector<std::string>& options)
{
    std::vector<std::string> arguments = options;
    arguments.push_back(file.string());
    std::string text(asText(asBytes(test::judge("exiftool", arguments))));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The callers take an empty path to mean that the sample is not there.
std::filesystem::path cameraSample(const std::string& name)
{
    return test::sample("exif/" + name);
}

// The value of the first line "TAG|LABEL|value".
std::optional<std::string> valueOf(
    const std::vector<std::string>& lines, const std::string& tag, const std::string& label)
{
    // The label is part of the search because maker notes use tag numbers again: 0001 or 0010
    // alone could hit a line of another table. The closing bar keeps a label from matching a
    // longer one that starts the same way.
    const std::string prefix = tag + "|" + label + "|";
    for (const std::string& line : lines)
        if (line.starts_with(prefix))
            return line.substr(prefix.size());
    // No value is different from an empty one: a line that ends right after the second bar gives
    // an empty string.
    return std::nullopt;
}

// The counterpart for our values of the trimming in exiftool(), for spaces alone.
std::string trimmedRight(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Makes a number of a display text so that it can be compared with exiftool -n: "f/2.8" gives 2.8,
// "1/250 sec" gives 0.004, and a unit behind the number is ignored.
double leadingNumber(std::string text)
{
    if (text.starts_with("f/"))
        text = text.substr(2);
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // strtod leaves end at the first character it could not use, so a slash there means that a
    // denominator follows. At the end of the text it is the terminating zero, which is no slash.
    if (*end == '/')
        return number / std::strtod(end + 1, nullptr);
    return number;
}

// The EXIF segment (from its marker through its payload) of a JPEG file.
Bytes exifSegment(const ByteBuffer& file)
{
    // The walk starts behind the two bytes of the start marker. A segment is a two-byte marker and
    // a big-endian length that counts itself but not the marker, hence the step of length + 2.
    for (size_t i = 2; i + 10 < file.size();) {
        const size_t length = size_t(uint8_t(file[i + 2])) << 8 | uint8_t(file[i + 3]);
        // XMP is stored under the same marker E1, so the signature has to be checked too. The
        // result is a view into the file's buffer and is valid no longer than that buffer.
        if (uint8_t(file[i + 1]) == 0xE1 && asText(Bytes(file).subspan(i + 4, 4)) == "Exif")
            return Bytes(file).subspan(i, length + 2);
        i += length + 2;
    }
    return {};
}

// Gives the file from its start-of-scan marker to the end, the compressed picture itself, as a
// view into the buffer. An edit of the tags must leave these bytes as they were.
Bytes scanBytes(const ByteBuffer& file)
{
    for (size_t i = 2; i + 4 < file.size();) {
        if (uint8_t(file[i + 1]) == 0xDA)
            return Bytes(file).subspan(i);
        i += (size_t(uint8_t(file[i + 2])) << 8 | uint8_t(file[i + 3])) + 2;
    }
    return {};
}

// A big-endian EXIF block built from entries: IFD0, then the Exif IFD that IFD0 points to, then
// the data that does not fit in a value field.
struct Entry
{
    // The number in the directory, unique within one table only; exifBlock treats 0x8769
    // specially.
    uint16_t tag;
    // The TIFF type code: 1 byte, 2 ASCII, 3 short, 4 long, 5 rational, 7 undefined, 10 signed
    // rational.
    uint16_t type;
    // Counts values, not bytes: one rational is count 1 with 8 bytes of data. exifBlock writes it
    // as given and does not compare it with data, so the two must be kept in step by hand.
    uint32_t count;
    ByteBuffer data; // in file order
};

// The conversion to std::byte keeps the low eight bits, so higher bits of the value are dropped
// without a mask.
void put16(ByteBuffer& out, uint32_t value)
{
    out.push_back(std::byte(value >> 8));
    out.push_back(std::byte(value));
}

void put32(ByteBuffer& out, uint32_t value)
{
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

// Writes each value in 2 bytes when size is 2 and in 4 otherwise. A rational is two values of size
// 4: {1, 250} gives 00 00 00 01 00 00 00 FA.
ByteBuffer bigEndian(std::initializer_list<uint32_t> values, int size)
{
    ByteBuffer out;
    for (const uint32_t value : values)
        size == 2 ? put16(out, value) : put32(out, value);
    return out;
}

// Sizes both directories first, because offsets to the data are written before the data is. The
// offsets count from the TIFF header, not from the Exif signature that is put in front at the end.
ByteBuffer exifBlock(std::vector<Entry> image, const std::vector<Entry>& exif)
{
    // The pointer to the Exif IFD. Its data stays empty here, as the place is filled in by
    // writeIfd; image is a copy, so the caller's list is not changed.
    image.push_back({0x8769, 4, 1, {}});
    // A directory is a two-byte count, 12 bytes an entry and a four-byte offset of the next
    // directory. One entry and the pointer make 2 + 24 + 4 = 30 bytes.
    const size_t imageSize = 2 + image.size() * 12 + 4;
    const size_t exifSize = 2 + exif.size() * 12 + 4;
    // With 30 bytes of IFD0 and an Exif IFD of ten entries (126 bytes), the data starts at 8 + 30
    // + 126 = 164.
    size_t dataAt = 8 + imageSize + exifSize;
    // MM marks big-endian order, then come the number 42 and the offset 8 of IFD0. The length is
    // given because the literal holds zeros.
    ByteBuffer tiff = toBuffer(std::string_view("MM\0*\0\0\0\x08", 8));
    ByteBuffer data;
    auto writeIfd = [&](const std::vector<Entry>& entries) {
        put16(tiff, uint32_t(entries.size()));
        for (const Entry& entry : entries) {
            put16(tiff, entry.tag);
            put16(tiff, entry.type);
            put32(tiff, entry.count);
            ByteBuffer field = entry.data;
            // The Exif IFD follows IFD0 directly, so it starts behind the 8 bytes of header and
            // IFD0's own size.
            if (entry.tag == 0x8769)
                field = bigEndian({uint32_t(8 + imageSize)}, 4);
            // A value field holds four bytes. Longer data goes to the common area and the field
            // gets its offset, which counts what earlier entries have put there already.
            if (field.size() > 4) {
                put32(tiff, uint32_t(dataAt + data.size()));
                append(data, field);
            } else {
                // Short data stands first in the field with zeros behind it: the single byte 2
                // becomes 02 00 00 00.
                field.resize(4);
                append(tiff, field);
            }
        }
        // An offset of zero says that no further directory is chained on.
        put32(tiff, 0);
    };
    // The order must be IFD0, Exif IFD, data, since the offsets above were worked out for it.
    writeIfd(image);
    writeIfd(exif);
    append(tiff, data);
    ByteBuffer block = toBuffer(std::string_view("Exif\0\0", 6));
    append(block, tiff);
    return block;
}

// The closing zero belongs to the value, so entries count it: "Maker" has a count of 6.
ByteBuffer ascii(std::string_view text)
{
    ByteBuffer out = toBuffer(text);
    out.push_back(std::byte(0));
    return out;
}

// A JPEG of nothing but the EXIF block, which exiftool reads.
ByteBuffer jpegOf(const ByteBuffer& block)
{
    ByteBuffer jpeg = toBuffer("\xFF\xD8\xFF\xE1");
    // The segment length includes its own two bytes but not the marker, so a block must stay
    // within 65533 bytes.
    put16(jpeg, uint32_t(block.size() + 2));
    append(jpeg, asBytes(block));
    append(jpeg, asBytes(toBuffer("\xFF\xD9")));
    return jpeg;
}

// Takes the tag table along with the number, since maker notes use numbers of their own. The tests
// check for a null result before they use it.
const ExifProperty* propertyOf(const ExifParseResult& result, const TagRow* tagSet, uint16_t tag)
{
    return findProperty(result, tagSet, tag);
}

} // namespace

// One value that readEXIF and exiftool must agree on: where it stands in our lines, and what
// exiftool calls it.
struct Agreement
{
    const char* file;
    const char* tag;
    const char* label;
    // May carry a group, as in Fujifilm:Version, where the bare name would be ambiguous.
    const char* exiftoolTag;
    // True compares numbers, with exiftool's own formatting switched off by -n; false compares the
    // texts as they are shown.
    bool numeric;
};

// Holds no state; it exists so that the suite can take an Agreement as its parameter.
class ExifAgreesWithExiftool : public testing::TestWithParam<Agreement>
{
};

TEST_P(ExifAgreesWithExiftool, OnTheCameraSamples)
{
    const Agreement& row = GetParam();
    const auto file = cameraSample(row.file);
    if (file.empty())
        GTEST_SKIP() << "no sample " << row.file;
    const auto lines = readEXIF(file);
    ASSERT_TRUE(lines) << lines.message();
    const auto ours = valueOf(*lines, row.tag, row.label);
    ASSERT_TRUE(ours) << row.tag << " " << row.label;
    // With -s3 exiftool prints the bare value without the tag's name, ready to be compared.
    const std::string theirs
        = exiftool(file, {row.numeric ? "-n" : "-S", "-s3", std::string("-") + row.exiftoolTag});
    // Our text may be a rounded decimal or a fraction while exiftool gives more digits, so numbers
    // may differ by 0.01.
    if (row.numeric)
        EXPECT_NEAR(leadingNumber(*ours), std::strtod(theirs.c_str(), nullptr), 0.01);
    else
        EXPECT_EQ(trimmedRight(*ours), theirs);
}

// Rows with maker-note tags such as 0006 and standard tags such as 010F are mixed on purpose of
// coverage: both kinds end up as the same sort of line.
INSTANTIATE_TEST_SUITE_P(Exif, ExifAgreesWithExiftool,
    testing::Values(Agreement{"Canon_PowerShot_S40.jpg", "010F", "Equipment Make", "Make", false},
        Agreement{"Canon_PowerShot_S40.jpg", "0110", "Camera Model", "Model", false},
        Agreement{"Canon_PowerShot_S40.jpg", "0132", "Image Created", "ModifyDate", false},
        Agreement{"Canon_PowerShot_S40.jpg", "829D", "F-Number", "FNumber", true},
        Agreement{"Canon_PowerShot_S40.jpg", "920A", "Focal Length", "FocalLength", true},
        Agreement{"Canon_PowerShot_S40.jpg", "0006", "Image Type", "CanonImageType", false},
        Agreement{
            "Canon_PowerShot_S40.jpg", "0007", "Firmware Version", "CanonFirmwareVersion", false},
        Agreement{"Canon_PowerShot_S40.jpg", "0009", "Owner Name", "OwnerName", false},
        Agreement{"Canon_PowerShot_S40.jpg", "0019", "Focal Units/mm", "FocalUnits", true},
        Agreement{"Canon_PowerShot_S40.jpg", "0010", "ISO Speed Rating", "ISO", true},
        Agreement{"Canon_PowerShot_S40.jpg", "0002", "Self-Timer Length", "SelfTimer", true},
        Agreement{"Fujifilm_FinePix6900ZOOM.jpg", "0000", "Maker Note Version", "Fujifilm:Version",
            false},
        Agreement{"Fujifilm_FinePix6900ZOOM.jpg", "1000", "Quality Setting", "Quality", false},
        Agreement{"Fujifilm_FinePix6900ZOOM.jpg", "8827", "ISO Speed Rating", "ISO", true},
        Agreement{
            "Panasonic_DMC-FZ30.jpg", "0023", "White Balance Adjust", "WhiteBalanceBias", true},
        Agreement{"Panasonic_DMC-FZ30.jpg", "0110", "Camera Model", "Model", false},
        Agreement{"Nikon_D70.jpg", "8827", "ISO Speed Rating", "ISO", true},
        Agreement{
            "Nikon_D70.jpg", "A405", "Focal Length (35mm Equiv)", "FocalLengthIn35mmFormat", true},
        Agreement{"nikon-e950.jpg", "0110", "Camera Model", "Model", false},
        Agreement{"sanyo-vpcg250.jpg", "010F", "Equipment Make", "Make", false},
        Agreement{"Olympus_C8080WZ.jpg", "829A", "Exposure Time", "ExposureTime", true}),
    [](const auto& info) {
        // The name is the file's up to its first dot and the exiftool tag. The pair must be unique
        // in the list, because GoogleTest refuses two cases with one name.
        return test::caseName(
            std::string(info.param.file).substr(0, std::string(info.param.file).find(".")) + " "
            + info.param.exiftoolTag);
    });

TEST(Exif, StandardTagsReadByTheirRules)
{
    // Some values need arithmetic. The shutter speed in 0x9201 is a power of two: -3/1 means 2 to
    // the 3rd, 8 seconds. The aperture in 0x9202 is 4.97, and 2 to the power 4.97 / 2 is about
    // 5.6. The flash value 0x19 has bit 0 (fired) and bits 3 and 4 (auto mode) set.
    const ByteBuffer block = exifBlock({{0x010F, 2, 6, ascii("Maker")}},
        {{0x829A, 5, 1, bigEndian({1, 250}, 4)}, {0x829D, 5, 1, bigEndian({28, 10}, 4)},
            {0x83BB, 4, 1, bigEndian({7}, 4)}, {0x9000, 7, 4, toBuffer("0220")},
            {0x9201, 10, 1, bigEndian({uint32_t(-3), 1}, 4)},
            {0x9202, 5, 1, bigEndian({4970, 1000}, 4)}, {0x9209, 3, 1, bigEndian({0x19}, 2)},
            {0xA300, 7, 1, {std::byte(3)}}, {0xA301, 7, 1, {std::byte(1)}},
            {0xA404, 5, 1, bigEndian({0, 100}, 4)}});
    const auto result = exifParseBlock(asBytes(block));
    // Stops the test here, since the loop below dereferences the result.
    ASSERT_TRUE(result);
    struct Case
    {
        uint16_t tag;
        const char* text;
    };
    // Big-endian one-byte values, and an exposure of eight seconds.
    for (const Case& c :
        {Case{0x829A, "1/250 sec"}, Case{0x829D, "f/2.8"}, Case{0x9201, "8"}, Case{0x9202, "f/5.6"},
            Case{0x9209, "Flash, Auto"}, Case{0xA300, "Digital Still Camera"},
            Case{0xA301, "Directly Photographed"}, Case{0xA404, "Unused"}}) {
        const ExifProperty* property = propertyOf(*result, standardTags, c.tag);
        ASSERT_TRUE(property && property->text) << std::hex << c.tag;
        EXPECT_EQ(*property->text, c.text) << std::hex << c.tag;
    }
    // The exposure time names the shutter speed's tag as its overrideTag.
    EXPECT_EQ(propertyOf(*result, standardTags, 0x829A)->overrideTag, 0x9201);

    // Element names that are not XML names are made into ones.
    test::ScratchFolder folder;
    const auto xml = folder / "out.xml";
    ASSERT_TRUE(readEXIFtoXML(folder.write("made.jpg", asBytes(jpegOf(block))), xml));
    // xmllint parses the file and, with --noout, prints nothing but its complaints.
    test::judge("xmllint", {"--noout", xml.string()});
    EXPECT_NE(
        std::string(asText(asBytes(readFile(xml).value()))).find("<IPTC_NAA>7"), std::string::npos);
}

TEST(Exif, ValuesReadByTheirTypeInEitherByteOrder)
{
    struct Case
    {
        Entry entry;
        // The tag whose text is checked. It may differ from the entry's: the unit in 0x0128 is
        // seen in the text of the resolution, 0x011A.
        uint16_t tag;
        const char* text;
    };
    // Unit 2 is inches. It is given as type 1 and as type 7 below, neither of them the usual
    // short, and must be understood both times.
    const ByteBuffer inch = {std::byte(2)};
    // Big-endian blocks: a one-byte value stands first in its field.
    for (const Case& c :
        {Case{{0x0128, 1, 1, inch}, 0x011A, "72 dpInch"},
            Case{{0x0128, 7, 1, inch}, 0x0128, "Inch"},
            Case{{0x0128, 3, 1, bigEndian({1}, 2)}, 0x011A, "72"},
            Case{{0x9101, 7, 4, bigEndian({0x01020300}, 4)}, 0x9101, "Y, Cb, Cr, Does Not Exist"},
            Case{{0xA000, 7, 4, toBuffer("0100")}, 0xA000, "0100"},
            Case{{0x9286, 7, 10, toBuffer(std::string_view("\0\0\0\0\0\0\0\0  ", 10))}, 0x9286, ""},
            Case{{0xA420, 7, 0, {}}, 0xA420, ""}}) {
        // A resolution of 72/1 is in each block, so the entry under test can change how it reads:
        // unit 2 gives "72 dpInch", unit 1 just "72". The entry is put in IFD0 whatever its tag.
        const ByteBuffer block = exifBlock({{0x011A, 5, 1, bigEndian({72, 1}, 4)}, c.entry}, {});
        const auto result = exifParseBlock(asBytes(block));
        ASSERT_TRUE(result);
        const ExifProperty* property = propertyOf(*result, standardTags, c.tag);
        // An empty value still has to have a text: the blank comment and the entry with count 0
        // give "" and not a missing property.
        ASSERT_TRUE(property && property->text) << std::hex << c.entry.tag;
        EXPECT_EQ(*property->text, c.text) << std::hex << c.entry.tag;
    }
}

TEST(Exif, FujifilmNotesCountTheirOffsetsFromTheirStart)
{
    // The note: signature, the offset of its IFD, one ASCII entry whose text lies behind it.
    ByteBuffer note = toBuffer(std::string_view("FUJIFILM\x0C\0\0\0", 12));
    // The directory is little-endian although the block around it is big-endian: one entry, tag
    // 0x1000, type 2, count 5, offset 30, no next directory. It takes 18 bytes behind the 12 of
    // the signature, so the text starts at 30 from the note's start.
    note.insert(note.end(),
        {std::byte(1), std::byte(0), std::byte(0x00), std::byte(0x10), std::byte(2), std::byte(0),
            std::byte(5), std::byte(0), std::byte(0), std::byte(0), std::byte(30), std::byte(0),
            std::byte(0), std::byte(0), std::byte(0), std::byte(0), std::byte(0), std::byte(0)});
    append(note, asBytes(ascii("FINE")));
    const ByteBuffer block = exifBlock(
        {{0x010F, 2, 9, ascii("FUJIFILM")}}, {{0x927C, 7, uint32_t(note.size()), note}});
    const auto result = exifParseBlock(asBytes(block));
    ASSERT_TRUE(result);
    // The lookup goes through Fujifilm's own table, because 0x1000 is a number of the maker note.
    const ExifProperty* quality = propertyOf(*result, fujifilmTags, 0x1000);
    ASSERT_TRUE(quality && quality->text);
    EXPECT_EQ(*quality->text, "FINE");
    EXPECT_EQ(quality->level, level::makerNote);
}

TEST(Exif, OlympusNotesOfTheNewerLayoutCountFromTheirStart)
{
    // "OLYMPUS\0", "II", version 3, then a little-endian IFD at 12 whose data lies behind it, in
    // a big-endian file.
    ByteBuffer note = toBuffer(std::string_view("OLYMPUS\0II\x03\0", 12));
    // The first 3 is the entry count and takes two bytes; the size check tells it from the later
    // 3, a value count of four bytes. Tag and type are packed in one number, low half first:
    // 0x00040200 is tag 0x0200 of type 4. With ten numbers of four bytes the directory ends at 12
    // + 2 + 40 = 54.
    for (const uint32_t value :
        {3u, 0x00040200u, 3u, 54u, 0x00030201u, 1u, 2u, 0x00020207u, 8u, 66u, 0u})
        value == 3 && note.size() == 12 ? appendU16le(note, 3) : appendU32le(note, value);
    // The three numbers of tag 0x0200 lie at 54 to 65, and the text of 0x0207 follows at 66, as
    // the offsets above say.
    for (const uint32_t value : {0u, 7u, 0u})
        appendU32le(note, value);
    append(note, asBytes(ascii("TESTCAM")));
    // Guards the offsets: 66 and the eight bytes of "TESTCAM" with its zero make 74. A change to
    // the note that moves its parts fails here first.
    ASSERT_EQ(note.size(), 74u);
    const ByteBuffer block = exifBlock({{0x010F, 2, 22, ascii("OLYMPUS IMAGING CORP.")}},
        {{0x927C, 7, uint32_t(note.size()), note}});
    test::ScratchFolder folder;
    const auto file = folder.write("olympus.jpg", asBytes(jpegOf(block)));
    const auto lines = readEXIF(file).value();
    // exiftool adds a gloss to the quality's name and names no camera "TESTCAM".
    const auto quality = valueOf(lines, "0201", "Compression Setting");
    ASSERT_TRUE(quality);
    // Tag 0x0201 has the value 2 and lies in its field, as one short needs no offset.
    EXPECT_EQ(exiftool(file, {"-s3", "-Olympus:Quality"}), *quality + " (Normal)");
    EXPECT_EQ(valueOf(lines, "0207", "Firmware Version"),
        exiftool(file, {"-n", "-s3", "-Olympus:CameraType"}));
    // The second of the three numbers is the one shown.
    EXPECT_EQ(valueOf(lines, "0200", "Sequence Number"), "7");
}

TEST(Exif, NikonNotesWithATiffHeaderNameTheTagsOfBothTables)
{
    // A note of version 2.10 holds a TIFF world of its own; its digital zoom and image adjustment
    // are named by the table of the notes without a header.
    const ByteBuffer inner
        = exifBlock({{0x0001, 7, 4, toBuffer("0210")}, {0x0004, 2, 6, ascii("FINE ")},
                        {0x0080, 2, 6, ascii("AUTO ")}, {0x0086, 5, 1, bigEndian({15, 10}, 4)}},
            {});
    ByteBuffer note = toBuffer(std::string_view("Nikon\0\x02\x10\0\0", 10));
    // The first six bytes of the inner block, its Exif signature, are left out. The note then goes
    // on with a TIFF header, and the inner offsets count from there and not from the outer header.
    append(note, asBytes(inner).subspan(6));
    const ByteBuffer block = exifBlock(
        {{0x010F, 2, 18, ascii("NIKON CORPORATION")}}, {{0x927C, 7, uint32_t(note.size()), note}});
    test::ScratchFolder folder;
    const auto file = folder.write("nikon.jpg", asBytes(jpegOf(block)));
    const auto lines = readEXIF(file).value();
    // The stored texts end in a space, which exiftool() has cut already. A missing line becomes an
    // empty text and fails the comparison instead of throwing.
    EXPECT_EQ(trimmedRight(valueOf(lines, "0004", "Image Quality").value_or("")),
        exiftool(file, {"-n", "-s3", "-Nikon:Quality"}));
    EXPECT_EQ(trimmedRight(valueOf(lines, "0080", "Image Adjustment").value_or("")),
        exiftool(file, {"-n", "-s3", "-Nikon:ImageAdjustment"}));
    // 15/10 is written by us with an x in front, which is added to exiftool's number here.
    EXPECT_EQ(valueOf(lines, "0086", "Digital Zoom"),
        "x" + exiftool(file, {"-s3", "-Nikon:DigitalZoom"}));
}

TEST(Exif, RationalsReadAsFractionsOrDecimals)
{
    struct Case
    {
        uint32_t numerator;
        uint32_t denominator;
        // Says how the same 32 bits are read: uint32_t(-2) is 4294967294 when unsigned and -2 when
        // signed.
        bool isSigned;
        const char* text;
    };
    // Small fractions such as 1/60 and 3/500 are kept, while 2/3 is rounded to one decimal. A
    // whole result loses its decimals (10/10 gives 1), and a denominator of zero gives a word, so
    // nothing is divided by it.
    for (const Case& c :
        {Case{1, 60, false, "1/60"}, Case{2, 3, false, "0.7"}, Case{3, 500, false, "3/500"},
            Case{5, 2, false, "2.5"}, Case{0, 9, false, "0"}, Case{4, 0, false, "Infinite"},
            Case{10, 10, false, "1"}, Case{uint32_t(-2), 3, true, "-0.7"}})
        EXPECT_EQ(rationalText(c.numerator, c.denominator, c.isSigned), c.text)
            << c.numerator << "/" << c.denominator;
}

TEST(Exif, EachExifSegmentGivesFiveSectionsAndOtherFilesNone)
{
    const auto file = cameraSample("Canon_PowerShot_S40.jpg");
    if (file.empty())
        GTEST_SKIP();
    test::ScratchFolder folder;
    const ByteBuffer original = readFile(file).value();
    // Builds a file with two EXIF segments: the start marker, a copy of the segment, then the rest
    // of the file with the segment in its old place.
    ByteBuffer twice(original.begin(), original.begin() + 2);
    append(twice, exifSegment(original));
    append(twice, Bytes(original).subspan(2));
    // Headings start with a bar, property lines with their tag.
    const auto headings = [](const std::vector<std::string>& lines) {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (line.starts_with("|"))
                found.push_back(line);
        return found;
    };
    const auto one = readEXIF(file).value();
    EXPECT_EQ(headings(one),
        (std::vector<std::string>{"|Camera Properties|", "|Image Properties|", "|Other Properties|",
            "|Unsupported Properties|", "|Maker Notes|"}));
    EXPECT_EQ(headings(readEXIF(folder.write("twice.jpg", asBytes(twice))).value()).size(), 10u);
    // A file that is no picture is a success with no lines; a file that cannot be read is a
    // failure.
    EXPECT_TRUE(readEXIF(folder.write("text.jpg", "not a picture")).value().empty());
    EXPECT_FALSE(readEXIF(folder / "missing.jpg"));
    // A property without a text shows its number.
    EXPECT_TRUE(valueOf(one, "8769", "Exif IFD Pointer").has_value());

    // Rows say where they were read; maker-note rows cannot be edited.
    const auto rows = readEXIFRows(file).value();
    // The section is needed as well as the tag, since a maker note can use the same number as
    // another section.
    const auto rowOf = [&](uint16_t tag, const std::string& section) {
        return std::find_if(rows.begin(), rows.end(),
            [&](const ExifRow& row) { return row.tag == tag && row.section == section; });
    };
    EXPECT_EQ(rowOf(0x010F, "Camera Properties")->ifd, ExifIfd::Image);
    EXPECT_EQ(rowOf(0x829A, "Image Properties")->ifd, ExifIfd::Exif);
    EXPECT_EQ(rowOf(0x0006, "Maker Notes")->ifd, std::nullopt);
    // The rows are the same properties as the lines, without the five headings.
    EXPECT_EQ(rows.size() + 5, one.size());
}

TEST(Exif, XmlIsWellFormedForEverySampleAndAwkwardPaths)
{
    test::ScratchFolder folder;
    const auto canon = cameraSample("Canon_PowerShot_S40.jpg");
    if (canon.empty())
        GTEST_SKIP();
    std::vector<std::filesystem::path> sources;
    // Takes in whatever lies in the samples' folder, not just the files named in this test.
    for (const auto& entry : std::filesystem::directory_iterator(canon.parent_path()))
        sources.push_back(entry.path());
    // An accented letter is kept as its Latin-1 byte, a Chinese one as a character reference.
    const auto awkward = folder / "R&D \"Caf\xc3\xa9\" <1> \xe7\x85\xa7.jpg";
    std::filesystem::copy_file(canon, awkward);
    // The awkward path must come last: each source overwrites the same out.xml, and the checks
    // behind the loop read what the last one left.
    sources.push_back(awkward);
    for (const auto& source : sources) {
        const auto xml = folder / "out.xml";
        ASSERT_TRUE(readEXIFtoXML(source, xml)) << source;
        test::judge("xmllint", {"--noout", xml.string()});
    }
    const std::string text(asText(asBytes(readFile(folder / "out.xml").value())));
    // The é is two bytes in UTF-8, C3 A9, and one in Latin-1, E9. The bytes E7 85 A7 are U+7167,
    // 29031 in decimal, which Latin-1 cannot hold.
    EXPECT_NE(text.find("R&amp;D &quot;Caf\xe9&quot; &lt;1&gt; &#29031;.jpg"), std::string::npos);
    EXPECT_NE(text.find("<MakerNotes>"), std::string::npos);
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"));
    EXPECT_FALSE(readEXIFtoXML(folder / "missing.jpg", folder / "x.xml"));
}

// One edit of one tag, and how exiftool must see it afterwards. The tag must already be in the
// sample with another value, because the test expects an old and a new line.
struct EditCase
{
    const char* file;
    uint16_t tag;
    ExifIfd ifd;
    // Written as a user would type it: a backslash escapes the space in the Canon case, and a
    // fraction may have spaces around it.
    const char* value;
    const char* exiftoolTag;
    const char* shown; // what exiftool -n then shows
};

class ExifEditing : public testing::TestWithParam<EditCase>
{
};

// What exiftool lists of a file, sorted, without the file system's fields, the thumbnail's place
// and the values it derives from others.
std::vector<std::string> listing(const std::filesystem::path& file)
{
    // -a keeps tags that occur twice and -G1 puts the group in front, so the same name in two
    // directories gives two different lines.
    std::vector<std::string> lines;
    const std::string text = exiftool(file, {"-a", "-G1", "-s", "-n"});
    size_t start = 0;
    while (start < text.size()) {
        // The last line has no newline, since exiftool() cuts it. find then gives npos, the
        // minimum makes that the text's size, and the step past it ends the loop.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        if (!line.starts_with("[System]") && !line.starts_with("[Composite]")
            && line.find("ThumbnailOffset") == std::string::npos)
            lines.push_back(line);
        start = end + 1;
    }
    // set_symmetric_difference needs both of its lists sorted.
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_P(ExifEditing, ChangesExactlyTheEditedTag)
{
    const EditCase& row = GetParam();
    const auto source = cameraSample(row.file);
    if (source.empty())
        GTEST_SKIP();
    test::ScratchFolder folder;
    const auto file = folder / "edit.jpg";
    std::filesystem::copy_file(source, file);
    // copy_file also copies the permissions, so the copy of a read-only sample could not be edited
    // without this.
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    // The listing, our lines and the bytes have to be taken now, before the edit changes the file
    // in place.
    const auto before = listing(file);
    const auto makerBefore = readEXIF(file).value();
    const ByteBuffer original = readFile(file).value();

    ASSERT_TRUE(modifyEXIF({ExifEdit{row.tag, row.ifd, "", row.value}}, file));

    const auto after = listing(file);
    std::vector<std::string> changed;
    std::set_symmetric_difference(
        before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(changed));
    // One changed tag gives two lines, the old one and the new one. A further change, a lost tag
    // or an added one makes the count differ.
    ASSERT_EQ(changed.size(), 2u) << testing::PrintToString(changed);
    EXPECT_EQ(exiftool(file, {"-n", "-s3", std::string("-") + row.exiftoolTag}), row.shown);
    const ByteBuffer edited = readFile(file).value();
    // Copies the view into a buffer so that the bytes can be compared with ==.
    const auto scanOf = [](const ByteBuffer& bytes) {
        const Bytes scan = scanBytes(bytes);
        return ByteBuffer(scan.begin(), scan.end());
    };
    EXPECT_EQ(scanOf(edited), scanOf(original));
    EXPECT_EQ(exiftool(file, {"-b", "-XMP"}), exiftool(source, {"-b", "-XMP"}));
    // The maker note still reads, line for line; only the offsets of its parts, shown as bare
    // numbers, may move.
    const auto makerAfter = readEXIF(file).value();
    // Collects from the maker-note heading to the end and drops lines whose value is digits alone.
    // Empty values, and the heading itself, go too, because nothing is found in an empty text.
    const auto makerSection = [](const std::vector<std::string>& lines) {
        std::vector<std::string> section;
        for (auto line = std::find(lines.begin(), lines.end(), "|Maker Notes|");
             line != lines.end(); ++line)
            if (line->substr(line->rfind('|') + 1).find_first_not_of("0123456789")
                != std::string::npos)
                section.push_back(*line);
        return section;
    };
    EXPECT_EQ(makerSection(makerAfter), makerSection(makerBefore));
}

INSTANTIATE_TEST_SUITE_P(Exif, ExifEditing,
    testing::Values(EditCase{"BlueSquare.jpg", 0x0112, ExifIfd::Image, "6", "Orientation", "6"},
        EditCase{
            "Canon_PowerShot_S40.jpg", 0x010F, ExifIfd::Image, "Canon\\ Inc", "Make", "Canon Inc"},
        EditCase{
            "Canon_PowerShot_S40.jpg", 0xA002, ExifIfd::Exif, "1000", "ExifImageWidth", "1000"},
        EditCase{"Fujifilm_FinePix6900ZOOM.jpg", 0x0132, ExifIfd::Image, "2001:02:03 04:05:06",
            "ModifyDate", "2001:02:03 04:05:06"},
        EditCase{"Olympus_C8080WZ.jpg", 0x8827, ExifIfd::Exif, "400", "ISO", "400"},
        EditCase{"Nikon_D70.jpg", 0x829D, ExifIfd::Exif, "2.8", "FNumber", "2.8"},
        EditCase{"Nikon_D70.jpg", 0x9204, ExifIfd::Exif, " -3/6 ", "ExposureCompensation", "-0.5"}),
    [](const auto& info) {
        return test::caseName(
            std::string(info.param.file).substr(0, std::string(info.param.file).find(".")) + " "
            + info.param.exiftoolTag);
    });

// How an editor that does not mend a maker note's offsets left the Canon sample: the note moved
// behind the EXIF block (its old bytes cleared), the same with a footer that records where it
// stood, or moved towards the start (its offsets count from a place further on).
enum class CanonMove
{
    // The entry in the Exif IFD points to the new place, but the offsets inside the note are left
    // as they were.
    Behind,
    BehindWithFooter,
    // Nothing is really moved for this one: raising the offsets in the note has the same effect.
    Earlier,
};

// Works on a copy of the segment's payload and returns a new file. The file must hold a
// little-endian EXIF segment with a Canon note, as the sample does; this is not checked.
ByteBuffer movedCanonNote(const ByteBuffer& file, CanonMove move)
{
    const Bytes segment = exifSegment(file);
    // Works because the segment is a view into the file and not a copy.
    const size_t start = size_t(segment.data() - file.data());
    ByteBuffer payload(segment.begin() + 4, segment.end());
    // The offsets count from the TIFF header, which stands behind the six bytes of the Exif
    // signature.
    const size_t tiff = 6;
    // Reads low byte first. at32 is made of two such reads, and put writes four bytes in the same
    // order.
    const auto at16 = [&](size_t offset) {
        return uint32_t(uint8_t(payload[tiff + offset]))
            | uint32_t(uint8_t(payload[tiff + offset + 1])) << 8;
    };
    const auto at32 = [&](size_t offset) { return at16(offset) | at16(offset + 2) << 16; };
    const auto put = [&](size_t offset, uint32_t value) {
        for (size_t i = 0; i < 4; ++i)
            payload[tiff + offset + i] = std::byte(value >> (8 * i));
    };
    // Gives the offset of the entry itself: its type is at +2, its count at +4 and its value at
    // +8. The tag must be present, for the walk stops at nothing else.
    const auto entryOf = [&](size_t ifd, uint16_t tag) {
        size_t entry = ifd + 2;
        while (at16(entry) != tag)
            entry += 12;
        return entry;
    };
    // From the header's offset field at 4 to IFD0, through its pointer 0x8769 to the Exif IFD, and
    // there to the maker note's entry.
    const size_t note = entryOf(at32(entryOf(at32(4), 0x8769) + 8), 0x927C);
    const uint32_t size = at32(note + 4);
    const uint32_t from = at32(note + 8);
    if (move == CanonMove::Earlier) {
        // Bytes per value, with the TIFF type code as the index: a short (3) takes 2, a rational
        // (5) takes 8. Entries with a higher type code are left alone.
        constexpr std::array<uint32_t, 8> sizes{0, 1, 1, 2, 4, 8, 1, 1};
        // Raises the offset of values longer than four bytes. Three shorts take 6 bytes and are
        // stored by offset; two shorts fit in the field, and adding 5000 would spoil the value
        // itself.
        for (size_t entry = from + 2; entry < from + 2 + at16(from) * 12; entry += 12)
            if (at16(entry + 2) < sizes.size() && sizes[at16(entry + 2)] * at32(entry + 4) > 4)
                put(entry + 8, at32(entry + 8) + 5000);
        // The payload has kept its length, so it can be written over the old one and the segment's
        // length still holds.
        ByteBuffer moved = file;
        std::copy(payload.begin(), payload.end(), moved.begin() + ptrdiff_t(start + 4));
        return moved;
    }
    // Must be copied before the old place is cleared below.
    ByteBuffer bytes(
        payload.begin() + ptrdiff_t(tiff + from), payload.begin() + ptrdiff_t(tiff + from + size));
    // The footer is a little TIFF header, II and 42, with the note's old offset. Two bytes are
    // enough for it, as a JPEG segment cannot exceed 65535 bytes.
    if (move == CanonMove::BehindWithFooter)
        append(bytes,
            asBytes(ByteBuffer{std::byte('I'), std::byte('I'), std::byte('*'), std::byte(0),
                std::byte(from), std::byte(from >> 8), std::byte(0), std::byte(0)}));
    std::fill_n(payload.begin() + ptrdiff_t(tiff + from), size, std::byte(0));
    // Rounds up to a multiple of four and adds a gap of 16 bytes, so 10 would become 12 + 16 = 28.
    payload.resize((payload.size() + 3) / 4 * 4 + 16);
    // The footer counts as part of the note, so the size is taken after it was added.
    put(note + 4, uint32_t(bytes.size()));
    // The payload now ends where the note will start, so this has to come before the append.
    put(note + 8, uint32_t(payload.size() - tiff));
    append(payload, asBytes(bytes));
    ByteBuffer moved(file.begin(), file.begin() + ptrdiff_t(start));
    // The segment has grown and needs a new length, high byte first, with its own two bytes
    // counted in.
    append(moved,
        asBytes(ByteBuffer{std::byte(0xFF), std::byte(0xE1), std::byte((payload.size() + 2) >> 8),
            std::byte((payload.size() + 2) & 0xFF)}));
    append(moved, asBytes(payload));
    append(moved, Bytes(file).subspan(start + segment.size()));
    return moved;
}

TEST(Exif, CanonNotesMovedByAnEditorReadFromTheirOwnBase)
{
    const auto source = cameraSample("Canon_PowerShot_S40.jpg");
    if (source.empty())
        GTEST_SKIP();
    test::ScratchFolder folder;
    const ByteBuffer original = readFile(source).value();
    // Offsets, shown as bare numbers, are where the notes differ.
    const auto withoutOffsets = [](std::vector<std::string> lines) {
        // Removes lines whose value is bare digits or empty, which takes the headings out as well.
        std::erase_if(lines, [](const std::string& line) {
            return line.substr(line.rfind('|') + 1).find_first_not_of("0123456789")
                == std::string::npos;
        });
        return lines;
    };
    const auto expected = withoutOffsets(readEXIF(source).value());
    for (const CanonMove move :
        {CanonMove::Behind, CanonMove::BehindWithFooter, CanonMove::Earlier}) {
        const auto moved = folder.write("moved.jpg", asBytes(movedCanonNote(original, move)));
        EXPECT_EQ(withoutOffsets(readEXIF(moved).value()), expected) << int(move);
        // exiftool follows the footer, and sees the note out of its place without one.
        if (move == CanonMove::BehindWithFooter)
            EXPECT_EQ(exiftool(moved, {"-Canon:all"}), exiftool(source, {"-Canon:all"}));
        else
            EXPECT_NE(exiftool(moved, {"-Warning"}).find("maker notes offsets"), std::string::npos)
                << int(move);
    }
}

TEST(Exif, RefusedEditsLeaveTheFileAlone)
{
    const auto source = cameraSample("Canon_PowerShot_S40.jpg");
    if (source.empty())
        GTEST_SKIP();
    test::ScratchFolder folder;
    const auto file = folder / "edit.jpg";
    std::filesystem::copy_file(source, file);
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    const ByteBuffer original = readFile(file).value();
    // Orientation is a short: words are no number, and 70000 is above 65535. A backslash before an
    // s is refused, although one before a space is accepted in the editing cases.
    for (const ExifEdit& edit : {ExifEdit{0x0112, ExifIfd::Image, "", "upside down"},
             ExifEdit{0x0112, ExifIfd::Image, "", "70000"},
             ExifEdit{0x010F, ExifIfd::Image, "", "back\\slash"}}) {
        EXPECT_FALSE(modifyEXIF({edit}, file)) << edit.value;
        // Compares the whole file, so a refusal after a partial write would be noticed.
        EXPECT_EQ(readFile(file).value(), original);
    }
    // An empty list of edits is a failure too, not a success that changes nothing.
    EXPECT_FALSE(modifyEXIF({}, file));
    EXPECT_FALSE(modifyEXIF({ExifEdit{0x0112, ExifIfd::Image, "", "1"}}, folder / "none.jpg"));
}

TEST(Exif, DamagedBlocksAreReadAsFarAsTheyGo)
{
    const auto source = cameraSample("Canon_PowerShot_S40.jpg");
    if (source.empty())
        GTEST_SKIP();
    const ByteBuffer file = readFile(source).value();
    const Bytes segment = exifSegment(file);
    const ByteBuffer payload(segment.begin() + 4, segment.end());
    // A fixed seed gives the same damaged blocks on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 3000; ++round) {
        // Starts again from the undamaged payload, so damage does not add up over the rounds.
        ByteBuffer mutated = payload;
        // Writes 1 to 8 bytes, depending on the round. The first six are spared, because a block
        // without its signature might be turned away before its directories are read.
        for (int flips = 0; flips < 1 + round % 8; ++flips)
            mutated[6 + next() % (mutated.size() - 6)] = std::byte(next() >> 16);
        // Each third round also cuts the end off. The remainder is less than the size, so at least
        // one byte is left.
        mutated.resize(mutated.size() - (round % 3 == 0 ? next() % mutated.size() : 0));
        (void)exifParseBlock(asBytes(mutated));
    }
    // IFD0 chained to itself is read once.
    const std::string looped(
        "Exif\0\0II*\0\x08\0\0\0\x01\0\x0F\x01\x02\0\x02\0\0\0A\0\0\0\x08\0\0\0", 32);
    // The block has a single entry, and its next-directory offset is 8, where IFD0 itself starts.
    // A reader that followed it blindly would not end, and one that read it twice would give two
    // properties.
    const auto result = exifParseBlock(asBytes(looped));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->properties.size(), 1u);
}

} // namespace zel::exif

namespace zel::exif {

// An editor wrote this block big-endian, kept the Canon note's little-endian bytes and moved it
// 62 bytes on ("Adjusted MakerNotes base by 62", says exiftool): the note is read in its own byte
// order from the place its footer names, and its entries say what exiftool's say.
TEST(Exif, ACanonNoteKeptInItsOwnByteOrderAndMovedIsReadAsExiftoolReadsIt)
{
    const auto source = cameraSample("28-hex_value.jpg");
    if (source.empty())
        GTEST_SKIP();
    const auto lines = readEXIF(source).value();
    // Gives what follows the last bar of the first line with this start. A missing line gives a
    // text that shows up plainly when the comparison fails.
    const auto ours = [&](const std::string& start) {
        for (const std::string& line : lines)
            if (line.starts_with(start))
                return line.substr(line.rfind('|') + 1);
        return std::string("(missing)");
    };
    // The starts include tag, label and closing bar, so 0001 or 0006 cannot match a line from
    // another table.
    const std::vector<std::pair<std::string, std::string>> rows{
        {"0006|Image Type|", "-CanonImageType"},
        {"0007|Firmware Version|", "-CanonFirmwareVersion"},
        {"0008|Image Number|", "-FileNumber"},
        {"0001|Macro Mode|", "-MacroMode"},
    };
    // Compares display texts, without -n, so the wording has to agree and not just the stored
    // numbers.
    for (const auto& [line, tag] : rows)
        EXPECT_EQ(ours(line), exiftool(source, {"-s3", tag})) << line;
}

} // namespace zel::exif
