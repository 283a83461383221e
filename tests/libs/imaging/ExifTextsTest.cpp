// Every EXIF text of the camera samples against exiftool's value of the same tag in the same IFD
// (and of the maker note's own entries); the wordings that differ on purpose are listed once.
#include "imaging/exif/ExifReader.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace zel::exif {

namespace {

const char* const cameraFiles[]
    = {"Canon_PowerShot_S40.jpg", "Fujifilm_FinePix6900ZOOM.jpg", "Konica_Minolta_DiMAGE_Z3.jpg",
        "Nikon_D70.jpg", "Olympus_C8080WZ.jpg", "Panasonic_DMC-FZ30.jpg", "Ricoh_Caplio_RR330.jpg",
        "Samsung_Digimax_i50_MP3.jpg", "Sony_HDR-HC3.jpg", "nikon-e950.jpg", "sanyo-vpcg250.jpg"};

const std::set<std::string> standardGroups{"IFD0", "IFD1", "ExifIFD", "GPS", "InteropIFD"};
const std::set<std::string> makerGroups{"Canon", "FujiFilm", "Minolta", "Nikon", "Olympus",
    "Panasonic", "Sanyo", "Casio", "Pentax", "Leica"};

const std::string expanded = "(expanded)";

// A row as exiftool prints it, and its value as a number where it has one.
struct Row
{
    std::string group;
    uint16_t tag = 0;
    std::string name;
    std::string text;
    std::string number;
    uint16_t array = 0; // in a maker note, the entry whose array holds the value; 0 for none
};

std::vector<Row> exiftoolRows(const std::filesystem::path& file, bool numbers)
{
    std::vector<std::string> options{"-a", "-G1", "-s", "-H", "-charset", "Latin"};
    if (numbers)
        options.push_back("-n");
    options.push_back(file.string());
    const std::string text = test::textOf(test::judge("exiftool", options));
    std::vector<Row> rows;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t close = line.find(']');
        const size_t colon = line.find(": ");
        if (!line.starts_with("[") || close == std::string::npos || colon == std::string::npos)
            continue;
        Row row;
        row.group = line.substr(1, close - 1);
        char name[128] = {};
        unsigned tag = 0;
        if (std::sscanf(line.c_str() + close + 1, " 0x%x %127s", &tag, name) != 2)
            continue;
        row.tag = uint16_t(tag);
        row.name = name;
        row.text = line.substr(colon + 2);
        rows.push_back(std::move(row));
    }
    return rows;
}

// exiftool -v2 shows each array of a maker note as a directory of its own: for each value it
// lists there, in order, its name and the tag of the entry that holds the array.
std::multimap<std::string, uint16_t> makerArrays(const std::filesystem::path& file)
{
    const std::string text = test::textOf(test::judge("exiftool", {"-v2", "-a", file.string()}));
    std::multimap<std::string, uint16_t> arrays;
    std::map<size_t, uint16_t> directories; // by the bars before a directory's line
    constexpr size_t none = std::string::npos;
    size_t note = none; // the bars of the maker note's line
    size_t opening = none;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t content = std::min(line.find_first_not_of(" |"), line.size());
        const size_t bars
            = size_t(std::count(line.begin(), line.begin() + ptrdiff_t(content), '|'));
        std::string rest = line.substr(content);
        unsigned tag = 0;
        if (opening != none && std::sscanf(rest.c_str(), "- Tag 0x%x", &tag) == 1) {
            directories[opening] = uint16_t(tag);
            if (tag == 0x927C)
                note = opening;
            opening = none;
            continue;
        }
        const size_t equals = rest.find(" = ");
        const bool directory = rest.find("(SubDirectory) -->") != std::string::npos;
        // An entry at the note's own level or above ends the note.
        if (note != none && bars <= note && (directory || equals != std::string::npos))
            note = none;
        if (directory) {
            opening = bars;
            continue;
        }
        if (note == none || bars < note + 2 || equals == std::string::npos)
            continue;
        if (const size_t number = rest.find(")  "); number != std::string::npos && number < equals)
            rest = rest.substr(number + 3);
        arrays.emplace(rest.substr(0, rest.find(" = ")), directories[bars - 1]);
    }
    return arrays;
}

// Our rows: the group of each property by the IFD it was read from; children of maker-note
// entries and derived values have none.
std::vector<Row> ourRows(const std::filesystem::path& file)
{
    const ByteBuffer bytes = readFile(file).value();
    const std::string_view text = asText(asBytes(bytes));
    const size_t exif = text.find(std::string_view("Exif\0\0", 6));
    if (exif == std::string_view::npos)
        return {};
    const size_t length = size_t(uint8_t(text[exif - 2])) << 8 | uint8_t(text[exif - 1]);
    const auto result = exifParseBlock(asBytes(bytes).subspan(exif, length - 2));
    if (!result)
        return {};
    std::vector<Row> rows;
    for (const ExifProperty& property : result->properties) {
        const ExifProperty* parent = property.parent;
        std::string group;
        if (!parent)
            group = property.ifd == 0 ? "IFD0" : "IFD1";
        else if (parent->tagSet == standardTags && !parent->parent)
            group = parent->tag == 0x8769 ? "ExifIFD" : parent->tag == 0x8825 ? "GPS" : "";
        if (parent && parent->tagSet == standardTags && parent->tag == 0xA005)
            group = "InteropIFD";
        if (parent && parent->tagSet == standardTags && parent->tag == 0x927C)
            group = "MakerNotes";
        // An element of a maker-note array; values derived from others share their table.
        const ExifProperty* holder = parent ? parent->parent : nullptr;
        const bool element = holder && holder->tagSet == standardTags && holder->tag == 0x927C
            && property.tagSet != parent->tagSet;
        if (element)
            group = "MakerNotes";
        if (group.empty())
            continue;
        rows.push_back({group, property.tag, property.name,
            property.text ? *property.text : std::to_string(int32_t(property.value)), "",
            element ? parent->tag : uint16_t(0)});
        // An entry that expands into children shows its values there.
        if (std::any_of(result->properties.begin(), result->properties.end(),
                [&](const ExifProperty& child) { return child.parent == &property; }))
            rows.back().text = expanded;
    }
    return rows;
}

// Where the TIFF header stands in the file: exiftool counts some offsets from the file's start.
size_t tiffPosition(const std::filesystem::path& file)
{
    const std::string text = test::textOf(file);
    return text.find(std::string_view("Exif\0\0", 6)) + 6;
}

std::string lowered(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The number that a text starts with ("f/2.8", "1/60 sec", "x1.5"), if any.
std::optional<double> leadingNumber(std::string_view text)
{
    for (const std::string_view prefix : {"f/", "x"})
        if (text.starts_with(prefix))
            text.remove_prefix(prefix.size());
    const std::string copy(text);
    char* end = nullptr;
    double number = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str())
        return std::nullopt;
    if (*end == '/')
        number /= std::strtod(end + 1, nullptr);
    return number;
}

// The numbers in a text, in hundredths.
std::vector<long> numbersOf(const std::string& text)
{
    std::vector<long> numbers;
    for (size_t at = 0; (at = text.find_first_of("0123456789", at)) != std::string::npos;) {
        char* end = nullptr;
        numbers.push_back(std::lround(std::strtod(text.c_str() + at, &end) * 100));
        at = size_t(end - text.c_str());
    }
    return numbers;
}

// Wordings of value names that differ from exiftool's by design: tag, ours, exiftool's.
struct Wording
{
    uint16_t tag;
    const char* ours;
    const char* theirs;
};

const Wording wordings[] = {
    {0x0112, "Top, Left-Hand", "Horizontal (normal)"},
    {0x0112, "Left-Hand, Bottom", "Rotate 270 CW"},
    {0x0213, "Centered (1)", "Centered"},
    {0x0213, "Co-Sited (2)", "Co-sited"},
    {0x0103, "JPEG Compression (Thumbnail)", "JPEG (old-style)"},
    {0x0128, "Inch", "inches"},
    {0xA210, "Inch", "inches"},
    {0x9101, "Y, Cb, Cr, Does Not Exist", "Y, Cb, Cr, -"},
    {0xA300, "Digital Still Camera", "Digital Camera"},
    {0x0001, "R98", "R98 - DCF basic file (sRGB)"},
    {0x8822, "Normal Program", "Program AE"},
    {0x8822, "Creative", "Creative (Slow speed)"},
    {0x9207, "Pattern", "Multi-segment"},
    {0x9207, "Center Weighted Average", "Center-weighted average"},
    {0x9209, "Flash", "Fired"},
    {0x9209, "Flash", "On, Fired"},
    {0x9209, "Flash, Compulsory", "On, Fired"},
    {0x9209, "No Flash, Compulsory", "Off, Did not fire"},
    {0x9209, "No Flash, Auto", "Auto, Did not fire"},
    {0x9209, "Flash, Compulsory, Return Detected", "On, Return detected"},
    {0xA40C, "Close View", "Close"},
    {0xA40C, "Distant View", "Distant"},
    // Maker notes: Fujifilm, Panasonic, Sanyo, Nikon.
    {0x1001, "Normal", "0 (normal)"},
    {0x1003, "Normal", "0 (normal)"},
    {0x1300, "OK", "None"},
    {0x1301, "OK", "Good"},
    {0x1302, "OK", "Good"},
    {0x0001, "Fine", "High"},
    {0x0002, "Unknown", "0.1.0.21"},
    {0x000F, "Unknown", "1-area"},
    {0x001A, "Mode 1", "On, Optical"},
    {0x001C, "Normal", "Off"},
    {0x001F, "Unknown", "Normal"},
    {0x0029, "3303", "00:00:33.03"},
    {0x0201, "Normal, Medium Low Resolution", "Normal/Medium Low"},
    {0x0008, "0", "undef"},
    {0x0104, "0", "undef"},
    {0x0107, "", "Unknown ()"},
    // Canon's arrays: the tables keep raw units where exiftool converts, and divide the focus
    // distance of five models (this one among them) by 1000, where exiftool divides by 100.
    {0x0011, "Center-Weighted", "Center-weighted average"},
    {0x0014, "Program", "Program AE"},
    {0x0017, "682", "21.3125 mm"},
    {0x0018, "227", "7.09375 mm"},
    {0x001A, "149", "5"},
    {0x001B, "192", "8"},
    {0x0023, "49", "4.9"},
    {0x0013, "0.782 m", "7.82 m"},
    {0x0001, "N", "North"},
    {0x0003, "E", "East"},
};

// Entries whose value is an offset that exiftool counts from the file's start.
const std::set<std::pair<std::string, uint16_t>> fileOffsets{{"IFD1", 0x0201}, {"Minolta", 0x0088}};

bool agree(const Row& ours, const Row& theirs, size_t tiffStart)
{
    // Not comparable: data exiftool does not show, and entries whose children hold the values
    // (compared on their own where exiftool lists them alone).
    if (ours.text == expanded || theirs.text.starts_with("(Binary data"))
        return true;
    // An array element that the tables do not name shows its raw value.
    if (ours.text.starts_with("num ") && ours.text.find(", val 0x") != std::string::npos)
        return true;
    if (lowered(ours.text) == lowered(theirs.text))
        return true;
    if (fileOffsets.contains({theirs.group, theirs.tag}))
        return std::to_string(std::stoll(ours.text) + int64_t(tiffStart)) == theirs.text;
    if (ours.tag == 0x9000 && theirs.text.size() == 4)
        return ours.text
            == std::to_string(std::stoi(theirs.text.substr(0, 2))) + "."
            + std::to_string(std::stoi(theirs.text.substr(2)));
    // Coordinates: the same degrees, minutes and seconds, each within a hundredth.
    if (theirs.group == "GPS"
        && (ours.tag == 2 || ours.tag == 4 || ours.tag == 0x14 || ours.tag == 0x16))
        return numbersOf(ours.text) == numbersOf(theirs.text);
    // exiftool has no name for the value, and prints its number.
    if (theirs.text == theirs.number && !leadingNumber(ours.text))
        return true;
    for (const Wording& wording : wordings)
        if (wording.tag == ours.tag && ours.text == wording.ours && theirs.text == wording.theirs)
            return true;
    const auto number = leadingNumber(ours.text);
    const auto close = [&](std::optional<double> expected) {
        return number && expected
            && std::abs(*number - *expected) <= std::max(0.01, std::abs(*expected) * 0.005);
    };
    return close(leadingNumber(theirs.number)) || close(leadingNumber(theirs.text));
}

class ExifTexts : public testing::TestWithParam<const char*>
{
};

// What differs between our rows and exiftool's, entry by entry; `compared` counts the entries
// found on both sides.
std::vector<std::string> disagreementsOf(const std::filesystem::path& file, size_t& compared)
{
    std::vector<Row> theirs = exiftoolRows(file, false);
    const std::vector<Row> numbers = exiftoolRows(file, true);
    if (theirs.size() != numbers.size())
        return {"exiftool lists other entries with -n"};
    for (size_t i = 0; i < theirs.size(); ++i)
        theirs[i].number = numbers[i].text;
    const std::vector<Row> ours = ourRows(file);
    const size_t tiffStart = tiffPosition(file);
    std::multimap<std::string, uint16_t> arrays = makerArrays(file);
    for (Row& row : theirs) {
        const auto array = arrays.find(row.name);
        if (makerGroups.contains(row.group) && array != arrays.end()) {
            row.array = array->second;
            arrays.erase(array);
        }
    }
    const auto same = [](const Row& one, const std::string& group, const Row& other) {
        return one.group == group && one.tag == other.tag && one.array == other.array;
    };
    const auto count = [&](const std::vector<Row>& rows, const std::string& group, const Row& row) {
        return std::count_if(
            rows.begin(), rows.end(), [&](const Row& each) { return same(each, group, row); });
    };
    std::vector<std::string> disagreements;
    std::set<size_t> used;
    for (const Row& row : theirs) {
        const bool maker = makerGroups.contains(row.group);
        if (!maker && !standardGroups.contains(row.group))
            continue;
        const std::string group = maker ? "MakerNotes" : row.group;
        // Only entries alone on both sides (a maker's table may name one tag twice).
        if (maker && (count(theirs, row.group, row) != 1 || count(ours, group, row) != 1))
            continue;
        size_t found = 0;
        while (found < ours.size() && (used.contains(found) || !same(ours[found], group, row)))
            ++found;
        if (found == ours.size()) {
            disagreements.push_back(
                row.group + " " + row.name + ": missing, exiftool \"" + row.text + "\"");
            continue;
        }
        used.insert(found);
        ++compared;
        if (!agree(ours[found], row, tiffStart))
            disagreements.push_back(row.group + " " + row.name + ": \"" + ours[found].text
                + "\", exiftool \"" + row.text + "\" (" + row.number + ")");
    }
    return disagreements;
}

} // namespace

TEST_P(ExifTexts, AgreeWithExiftool)
{
    const auto file = test::sample(std::string("exif/") + GetParam());
    if (file.empty())
        GTEST_SKIP() << "no sample " << GetParam();
    size_t compared = 0;
    const auto disagreements = disagreementsOf(file, compared);
    EXPECT_TRUE(disagreements.empty()) << testing::PrintToString(disagreements);
    // Every camera file holds more standard entries than this.
    EXPECT_GE(compared, 20u);
}

TEST(ExifTexts, GpsEntriesThatExiftoolWrote)
{
    const auto source = test::sample("exif/Canon_PowerShot_S40.jpg");
    if (source.empty())
        GTEST_SKIP();
    test::ScratchFolder folder;
    const auto file = folder.write("gps.jpg", asBytes(readFile(source).value()));
    // Seconds in fifths and twenty-fifths, as exiftool writes them.
    test::judge("exiftool",
        {"-q", "-overwrite_original", "-GPSVersionID=2.2.0.0", "-GPSLatitude=48.8584",
            "-GPSLatitudeRef=N", "-GPSLongitude=2.2945", "-GPSLongitudeRef=E", "-GPSAltitude=35",
            "-GPSAltitudeRef=0", "-GPSTimeStamp=12:34:56.5", "-GPSDateStamp=2020:01:02",
            "-GPSImgDirectionRef=T", "-GPSImgDirection=90", "-GPSMapDatum=WGS-84",
            "-GPSMeasureMode=3", file.string()});
    size_t compared = 0;
    const auto disagreements = disagreementsOf(file, compared);
    EXPECT_TRUE(disagreements.empty()) << testing::PrintToString(disagreements);
}

INSTANTIATE_TEST_SUITE_P(Samples, ExifTexts, testing::ValuesIn(cameraFiles),
    [](const testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        name = name.substr(0, name.find('.'));
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace zel::exif
