/*
 * Reads resources out of Windows modules and holds the results against wrestool, icotool and
 * ImageMagick, so that the expected lists, bytes and pixels come from other programs. The
 * parameterised tests share a fixture that draws the pictures, builds a DLL around the script and
 * loads its bytes. From there a test lists the resources, finds one by type and id, cuts out its
 * bytes and turns them into a file that the tools can open. The segmented layout is covered by a
 * module put together byte by byte in memory, and input that is no module has to be refused.
 */
#include "resources/pe/ModuleResources.h"
#include "resources/pe/ResourcePictures.h"
#include "resources/pe/VersionInfo.h"

#include "base/SafeFile.h"
#include "support/TestSupport.h"
#include "support/WindowsModules.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using namespace zel;
using namespace zel::resources;

namespace {

// The file names here have to match those that makePictures writes. The ids, version numbers and
// texts are repeated as expected values in the tests below, so a change here needs one there too.
const char* script = R"(1 ICON "icon1.ico"
APPICON ICON "icon2.ico"
7 CURSOR "pointer.cur"
100 BITMAP "wide.bmp"
LOGO BITMAP "wide.bmp"
1 VERSIONINFO
FILEVERSION 1,2,3,4
PRODUCTVERSION 5,6,7,8
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904b0"
    BEGIN
      VALUE "CompanyName", "Zel Test"
      VALUE "FileDescription", "A fixture"
    END
  END
END
)";

// The pictures that the script names, made by ImageMagick and icotool.
void makePictures(const test::ScratchFolder& folder)
{
    // Order matters: red.png and ramp.png are inputs of icon1.ico, and mask.png is the input of
    // pointer.cur.
    const std::string convert = test::convertProgram();
    test::judge(convert, {"-size", "16x16", "xc:red", "PNG32:" + (folder / "red.png").string()});
    test::judge(convert,
        {"-size", "32x32", "gradient:blue-yellow", "PNG32:" + (folder / "ramp.png").string()});
    // Two inputs give one icon file with two images, 16 and 32 pixels wide, which is why the icon
    // test expects two group entries.
    test::judge(convert,
        {(folder / "red.png").string(), (folder / "ramp.png").string(),
            (folder / "icon1.ico").string()});
    test::judge(convert, {"-size", "24x24", "xc:green", (folder / "icon2.ico").string()});
    // Two colours in a palette let the cursor be stored with 1 bit per pixel, the depth that the
    // cursor test expects.
    test::judge(convert,
        {"-size", "32x32", "xc:black", "-fill", "white", "-draw", "rectangle 4,4 20,20", "-colors",
            "2", "-type", "palette", "PNG8:" + (folder / "mask.png").string()});
    test::judge("icotool",
        {"-c", "--cursor", "--hotspot-x=3", "--hotspot-y=5", "-o",
            (folder / "pointer.cur").string(), (folder / "mask.png").string()});
    test::judge(
        convert, {"-size", "20x10", "gradient:red-blue", "BMP3:" + (folder / "wide.bmp").string()});
}

// One row of a listing, in a form that both our reader and wrestool's output can be brought to.
// The defaulted comparison covers all four fields, so two lists are equal only if their order
// agrees as well.
struct Listed
{
    std::string type, name;
    int language = 0;
    size_t size = 0;
    bool operator==(const Listed&) const = default;
};

// Lets googletest print readable rows when two lists differ.
std::ostream& operator<<(std::ostream& out, const Listed& row)
{
    return out << row.type << "/" << row.name << "/" << row.language << " " << row.size;
}

// What wrestool lists: "--type=14 --name='APPICON' --language=1033 [... size=20]".
std::vector<Listed> wrestoolList(const std::filesystem::path& module)
{
    const ByteBuffer output = test::judge("wrestool", {"-l", module.string()});
    std::istringstream lines{std::string(asText(asBytes(output)))};
    // The quotes around a type or name are optional, and \1 and \3 demand the same closing quote
    // as the opening one, or none. For the line quoted above, groups 2, 4, 5 and 6 hold 14,
    // APPICON, 1033 and 20.
    const std::regex row(
        R"(--type=('?)([^' ]+)\1 --name=('?)([^' ]+)\3 (?:--language=(\d+) )?\[.*size=(\d+)\])");
    std::vector<Listed> rows;
    // Lines that don't fit the pattern are passed over. A row without a language gets 0.
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, row))
            rows.push_back({match[2], match[4], match[5].matched ? std::stoi(match[5]) : 0,
                size_t(std::stoul(match[6]))});
    }
    return rows;
}

std::vector<Listed> ourList(const ModuleResources& module)
{
    std::vector<Listed> rows;
    for (const Resource& resource : module.resources)
        rows.push_back(
            {resource.type.display(), resource.name.display(), resource.language, resource.size});
    return rows;
}

// Type, name and language together pick out a single resource. With --raw wrestool gives the
// stored bytes and doesn't build an icon or cursor file from them.
ByteBuffer wrestoolRaw(const std::filesystem::path& module, const Resource& resource)
{
    return test::judge("wrestool",
        {"-x", "--raw", "--type=" + resource.type.display(), "--name=" + resource.name.display(),
            "--language=" + std::to_string(resource.language), module.string()});
}

// A 16-bit library of the segmented layout with an icon group of one image, that image and a
// bitmap named by a text, laid out as the format's description gives it.
ByteBuffer segmentedModule(Bytes icon, Bytes bitmap)
{
    ByteBuffer file(0x40, std::byte(0));
    file[0] = std::byte('M');
    file[1] = std::byte('Z');
    // The 32-bit field at 0x3C of the DOS header holds the offset of the newer header, here 0x40,
    // directly behind the DOS header.
    file[0x3C] = std::byte(0x40);
    // Writes the low byte first and grows the buffer when needed, so passing the current size as
    // the position appends.
    auto put16 = [](ByteBuffer& out, size_t at, uint16_t value) {
        if (out.size() < at + 2)
            out.resize(at + 2);
        out[at] = std::byte(value & 0xFF);
        out[at + 1] = std::byte(value >> 8);
    };
    const size_t header = 0x40;
    file.resize(header + 0x40);
    file[header] = std::byte('N');
    file[header + 1] = std::byte('E');
    const size_t table = header + 0x40;
    // The icon group: a 6-byte header of reserved word, type 1 and count 1, then one 14-byte
    // entry, 20 bytes in all. The entry's last word is the id of the icon image, which must stay
    // equal to the 0x8001 given to that image below.
    ByteBuffer group;
    for (uint16_t value : {0, 1, 1})
        put16(group, group.size(), value);
    group.push_back(std::byte(16));
    group.push_back(std::byte(16));
    group.push_back(std::byte(0));
    group.push_back(std::byte(0));
    put16(group, group.size(), 1);
    put16(group, group.size(), 32);
    // The image size is a 32-bit field written as two words with a high word of 0, so the icon
    // must be smaller than 65536 bytes.
    put16(group, group.size(), uint16_t(icon.size()));
    put16(group, group.size(), 0);
    put16(group, group.size(), 1);
    // Table: shift, three types of one resource each, the end, then the names.
    const size_t tableSize = 2 + 3 * (8 + 12) + 2 + 5 + 1;
    // The first block starts at the next multiple of 16 after the table: the table starts at 128
    // and takes 70 bytes, so 198 is rounded up to 208.
    size_t data = (table + tableSize + 15) / 16 * 16;
    std::vector<std::pair<size_t, Bytes>> blocks;
    size_t at = table;
    // A shift of 4 means that offsets and lengths in the table count units of 16 bytes. Every
    // block must therefore start on a multiple of 16, or its offset would lose the low bits.
    put16(file, at, 4);
    at += 2;
    // Appends a type record of 8 bytes and its single resource record of 12, then moves the table
    // position and the data position on. The bytes are only noted here, as a view, so what is
    // passed must live until the copying at the end.
    auto addType = [&](uint16_t type, uint16_t name, Bytes bytes) {
        put16(file, at, type);
        put16(file, at + 2, 1);
        put16(file, at + 4, 0);
        put16(file, at + 6, 0);
        put16(file, at + 8, uint16_t(data >> 4));
        // The length is rounded up to whole units: the 20-byte group becomes 2 units, which a
        // reader sees as 32 bytes.
        put16(file, at + 10, uint16_t((bytes.size() + 15) >> 4));
        put16(file, at + 12, 0x30);
        put16(file, at + 14, name);
        put16(file, at + 16, 0);
        put16(file, at + 18, 0);
        at += 20;
        blocks.emplace_back(data, bytes);
        data = (data + bytes.size() + 15) / 16 * 16;
    };
    // A name given as text is stored as its offset from the start of the table: 2 for the shift,
    // 60 for the three types and 2 for the end mark make 64.
    const uint16_t logoName = uint16_t(2 + 3 * 20 + 2);
    // The high bit marks a number instead of a text offset: 0x800E is type 14, an icon group,
    // 0x8003 an icon and 0x8002 a bitmap, while 0x8001 is the id 1.
    addType(0x800E, 0x8001, asBytes(group));
    addType(0x8003, 0x8001, icon);
    addType(0x8002, logoName, bitmap);
    put16(file, at, 0);
    at += 2;
    // Room for the length byte, the four letters and a closing zero that ends the names. This
    // resize would cut off blocks already placed behind the table, so they are copied in
    // afterwards.
    file.resize(at + 6);
    file[at] = std::byte(4);
    for (int n = 0; n < 4; ++n)
        file[at + 1 + size_t(n)] = std::byte("LOGO"[n]);
    // Both offsets count from the NE header, not from the start of the file: the resource table at
    // 64 and the table that follows it at 134.
    put16(file, header + 0x24, uint16_t(table - header));
    put16(file, header + 0x26, uint16_t(table - header + tableSize));
    for (const auto& [offset, bytes] : blocks) {
        if (file.size() < offset + bytes.size())
            file.resize(offset + bytes.size());
        std::copy(bytes.begin(), bytes.end(), file.begin() + std::ptrdiff_t(offset));
    }
    // The last block's length was rounded up too, so the file is filled to a multiple of 16 to
    // keep that length inside it.
    file.resize((file.size() + 15) / 16 * 16);
    return file;
}

// Builds the module anew for each test and each width. The parameter is true for PE32+ and false
// for PE32.
class ModuleResourcesTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp, or a failed ASSERT there, keeps the test body from running, so the
        // tests can rely on bytes being filled.
        if (!test::haveWindowsTools())
            GTEST_SKIP() << "MinGW's binutils are not installed";
        makePictures(folder);
        module = test::buildWindowsModule(folder.path(), "fixture.dll", script, GetParam());
        ASSERT_FALSE(module.empty());
        auto read = readFile(module);
        ASSERT_TRUE(read);
        bytes = std::move(*read);
    }

    test::ScratchFolder folder;
    std::filesystem::path module;
    ByteBuffer bytes;
};

TEST_P(ModuleResourcesTest, ListsWhatWrestoolListsWithTheSameBytes)
{
    auto read = readModuleResources(asBytes(bytes));
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(ourList(*read), wrestoolList(module));
    for (const Resource& resource : read->resources) {
        const Bytes ours = resourceBytes(asBytes(bytes), resource);
        const ByteBuffer theirs = wrestoolRaw(module, resource);
        EXPECT_TRUE(std::equal(ours.begin(), ours.end(), theirs.begin(), theirs.end()))
            << resource.type.display() << "/" << resource.name.display();
    }
}

TEST_P(ModuleResourcesTest, IconFilesShowTheGroupsPixels)
{
    auto read = readModuleResources(asBytes(bytes));
    ASSERT_TRUE(read);
    const Resource* group = read->find(ResourceType::IconGroup, ResourceId(1));
    ASSERT_NE(group, nullptr);
    // The group holds only sizes and ids; the pixels lie in separate icon resources, reached
    // through entry.id.
    auto entries = readGroup(resourceBytes(asBytes(bytes), *group), false);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    // The group as wrestool writes it, split by icotool, is the judge of each one-image file.
    const auto groupFile = folder / "group.ico";
    test::judge(
        "wrestool", {"-x", "--type=14", "--name=1", "-o", groupFile.string(), module.string()});
    for (size_t index = 0; index < entries->size(); ++index) {
        const GroupEntry& entry = (*entries)[index];
        const Resource* image = read->find(ResourceType::Icon, ResourceId(entry.id));
        ASSERT_NE(image, nullptr);
        auto icon = iconFile(resourceBytes(asBytes(bytes), *image));
        ASSERT_TRUE(icon) << icon.message();
        const auto ours = folder.write("ours" + std::to_string(index) + ".ico", asBytes(*icon));
        const std::string listed
            = std::string(asText(asBytes(test::judge("icotool", {"-l", ours.string()}))));
        EXPECT_NE(listed.find("--width=" + std::to_string(entry.width)), std::string::npos)
            << listed;
        const auto ourPng = folder / ("ours" + std::to_string(index) + ".png");
        const auto theirPng = folder / ("theirs" + std::to_string(index) + ".png");
        test::judge("icotool", {"-x", "-o", ourPng.string(), ours.string()});
        // icotool counts images from 1 and our entries count from 0, so entry 0 is compared with
        // image 1. This needs the entries to keep the group's order.
        test::judge("icotool",
            {"-x", "-i", std::to_string(index + 1), "-o", theirPng.string(), groupFile.string()});
        EXPECT_EQ(test::decodeWithMagick(ourPng), test::decodeWithMagick(theirPng));
    }
}

TEST_P(ModuleResourcesTest, CursorsKeepTheirHotSpotAndBitmapsBecomeBmpFiles)
{
    auto read = readModuleResources(asBytes(bytes));
    ASSERT_TRUE(read);
    // The 7 in the script names the cursor group, while the image inside it is a resource of its
    // own with id 1.
    const Resource* cursor = read->find(ResourceType::Cursor, ResourceId(1));
    ASSERT_NE(cursor, nullptr);
    auto facts = cursorImageFacts(resourceBytes(asBytes(bytes), *cursor));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, 32);
    // An icon or cursor bitmap states twice its height in its header, to include the mask. The
    // expected 32 is the height of the picture alone.
    EXPECT_EQ(facts->height, 32);
    EXPECT_EQ(facts->bitsPerPixel, 1);
    auto file = cursorFile(resourceBytes(asBytes(bytes), *cursor));
    ASSERT_TRUE(file);
    const auto written = folder.write("ours.cur", asBytes(*file));
    const std::string listed
        = std::string(asText(asBytes(test::judge("icotool", {"-l", written.string()}))));
    EXPECT_NE(listed.find("--cursor"), std::string::npos) << listed;
    EXPECT_NE(listed.find("--hotspot-x=3 --hotspot-y=5"), std::string::npos) << listed;

    // The script says LOGO and the search says logo, so the lookup must not depend on case. Both
    // names lead to the same picture.
    for (const ResourceId& name : {ResourceId(100), ResourceId(std::string("logo"))}) {
        const Resource* bitmap = read->find(ResourceType::Bitmap, name);
        ASSERT_NE(bitmap, nullptr);
        auto bmp = bitmapFile(resourceBytes(asBytes(bytes), *bitmap));
        ASSERT_TRUE(bmp) << bmp.message();
        const auto saved = folder.write("ours.bmp", asBytes(*bmp));
        EXPECT_EQ(test::decodeWithMagick(saved), test::decodeWithMagick(folder / "wide.bmp"));
    }
}

TEST_P(ModuleResourcesTest, ReadsTheVersionTexts)
{
    auto read = readModuleResources(asBytes(bytes));
    ASSERT_TRUE(read);
    const Resource* version = read->find(ResourceType::Version, ResourceId(1));
    ASSERT_NE(version, nullptr);
    auto info = readVersionInfo(resourceBytes(asBytes(bytes), *version));
    ASSERT_TRUE(info) << info.message();
    EXPECT_EQ(info->fileVersion, (std::array<uint16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(info->productVersion, (std::array<uint16_t, 4>{5, 6, 7, 8}));
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(info->strings,
        (std::vector<Pair>{{"CompanyName", "Zel Test"}, {"FileDescription", "A fixture"}}));
}

TEST_P(ModuleResourcesTest, DamagedFilesStayInsideTheirBytes)
{
    // Cut short and overwritten at every 97th byte: an error or resources inside the file.
    for (size_t cut = 0; cut < bytes.size(); cut += 97) {
        const Bytes shortened = asBytes(bytes).first(cut);
        if (auto read = readModuleResources(shortened)) {
            for (const Resource& resource : read->resources)
                EXPECT_LE(resource.offset + resource.size, shortened.size());
        }
        // A fresh copy each time, so that damage doesn't add up. FF 7F reads as 32767 in a
        // little-endian word, a large value wherever it hits a count, size or offset.
        ByteBuffer changed = bytes;
        changed[cut] = std::byte(0xFF);
        if (cut + 1 < changed.size())
            changed[cut + 1] = std::byte(0x7F);
        if (auto read = readModuleResources(asBytes(changed))) {
            for (const Resource& resource : read->resources) {
                EXPECT_LE(resource.offset + resource.size, changed.size());
                // The results are ignored, because damaged data may be accepted or refused. The
                // calls only have to return.
                const Bytes data = resourceBytes(asBytes(changed), resource);
                (void)iconFile(data);
                (void)cursorFile(data);
                (void)bitmapFile(data);
                (void)readVersionInfo(data);
                (void)readGroup(data, false);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, ModuleResourcesTest, testing::Values(true, false),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "PE32plus" : "PE32"; });

TEST(SegmentedModules, ListWhatWrestoolLists)
{
    test::ScratchFolder folder;
    makePictures(folder);
    // The icon image of a one-image icon file, and a bitmap without its file header.
    auto iconBytes = readFile(folder / "icon2.ico");
    auto bmpBytes = readFile(folder / "wide.bmp");
    ASSERT_TRUE(iconBytes && bmpBytes);
    // An icon file with one image has a 6-byte header and one 16-byte entry, so the image starts
    // at 22. The bitmap's file header takes 14 bytes. Both are views into the buffers read above.
    const Bytes icon = asBytes(*iconBytes).subspan(22);
    const Bytes bitmap = asBytes(*bmpBytes).subspan(14);
    const ByteBuffer file = segmentedModule(icon, bitmap);
    const auto module = folder.write("library.icl", asBytes(file));
    auto read = readModuleResources(asBytes(file));
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(read->layout, ModuleLayout::Segmented);
    const std::vector<Listed> ours = ourList(*read);
    const std::vector<Listed> theirs = wrestoolList(module);
    ASSERT_EQ(ours.size(), theirs.size());
    // Only types and names are compared: this layout's table has no language field, and its
    // lengths are rounded up to units of 16.
    for (size_t n = 0; n < ours.size(); ++n) {
        EXPECT_EQ(ours[n].type, theirs[n].type);
        EXPECT_EQ(ours[n].name, theirs[n].name);
    }
    const Resource* image = read->find(ResourceType::Icon, ResourceId(1));
    ASSERT_NE(image, nullptr);
    auto facts = iconImageFacts(resourceBytes(asBytes(file), *image));
    ASSERT_TRUE(facts) << facts.message();
    // The 24 comes from the image's own header; the group entry says 16.
    EXPECT_EQ(facts->width, 24);
    const Resource* logo = read->find(ResourceType::Bitmap, ResourceId(std::string("LOGO")));
    ASSERT_NE(logo, nullptr);
    auto bmp = bitmapFile(resourceBytes(asBytes(file), *logo));
    ASSERT_TRUE(bmp) << bmp.message();
    EXPECT_EQ(test::decodeWithMagick(folder.write("logo.bmp", asBytes(*bmp))),
        test::decodeWithMagick(folder / "wide.bmp"));
}

TEST(ModuleResources, RefusesWhatIsNoWindowsModule)
{
    // Nothing at all, a bare signature with no header behind it, and a file of another format. The
    // last literal is split after \x7f because the E would otherwise be read as a further hex
    // digit.
    for (std::string_view text : {std::string_view(""), std::string_view("MZ"),
             std::string_view("\x7f"
                              "ELF and more bytes than sixty four, padded out to be long enough.")})
        EXPECT_FALSE(readModuleResources(asBytes(text)));
}

} // namespace
