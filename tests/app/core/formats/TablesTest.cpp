// The format tables agree with one another and with ImageMagick.
#include "core/formats/Catalogue.h"
#include "core/formats/ExtensionTable.h"
#include "core/formats/SourceFilters.h"
#include "core/formats/SupportedFormats.h"
#include "core/formats/TargetTables.h"
#include "core/settings/OptionalModules.h"
#include "magick/Image.h"

#include "base/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace zel::core {

namespace {

// Text without a blank comes back whole, because find then gives npos and substr runs to the end.
// "PNG - Portable Network Graphic" gives "PNG".
std::string firstWord(std::string_view text)
{
    return std::string(text.substr(0, text.find(' ')));
}

// The tests that loop over this array check only the categories named in it, so a new category has
// to be added here to be covered.
const Category allCategories[]
    = {Category::Audio, Category::Video, Category::Images, Category::Text, Category::Resources};

} // namespace

// The order of the rows, which the settings store as indices, is the reviewed listing of
// `zeldrive targets` (tests/tools/targets.txt).
TEST(TargetTables, ARowIsFoundByItsIndexAndNoneOutsideTheList)
{
    // Comparing data() compares addresses: Resources must hand out the very rows of Images, not an
    // equal copy, so an index means the same row in both categories.
    EXPECT_EQ(targetRows(Category::Resources).data(), targetRows(Category::Images).data());
    for (const Category category : allCategories) {
        const auto rows = targetRows(category);
        // An empty list would let the loop below pass without checking a single row.
        ASSERT_FALSE(rows.empty());
        // The addresses are compared, so targetRow must point into the list itself; a copy with
        // equal fields would fail.
        for (size_t index = 0; index < rows.size(); ++index)
            EXPECT_EQ(targetRow(category, int(index)), &rows[index]);
        // Index size() and index -1 are the nearest ones outside the list on either side. Both
        // must give null rather than a clamped row.
        EXPECT_EQ(targetRow(category, int(rows.size())), nullptr);
        EXPECT_EQ(targetRow(category, -1), nullptr);
    }
}

TEST(TargetTables, AnImageRowWritesTheExtensionOfItsFirstWord)
{
    // Rows that begin with one of these words are exempt, as their extension need not be that word
    // in lower case.
    const std::set<std::string> named{"IIMG", "PS2", "PS3", "PTIFF"};
    for (const TargetRow& row : targetRows(Category::Images)) {
        const std::string word = firstWord(row.text);
        if (!named.contains(word)) {
            // The extension is stored with its dot and in lower case, so the row "PNG - Portable
            // Network Graphic" must hold ".png".
            EXPECT_EQ(row.extension, "." + lowerAscii(word)) << row.text;
        }
    }
}

TEST(TargetTables, EveryRowHasAWriterOrSaysWhyNot)
{
    // ImageMagick has to be started before it is asked which formats it can write.
    magick::start();
    for (const Category category : allCategories) {
        for (const TargetRow& row : targetRows(category)) {
            // A name is required of every kind of writer. For kinds other than Magick and Program
            // it is the only thing checked here.
            EXPECT_FALSE(row.writer.name.empty()) << row.text;
            if (row.writer.kind == WriterKind::Magick) {
                EXPECT_TRUE(magick::canWrite(row.writer.name))
                    << row.text << " " << row.writer.name;
            }
            // The program is looked up on the machine that runs the test, so a missing
            // installation fails here just as a misspelt name does.
            if (row.writer.kind == WriterKind::Program) {
                EXPECT_FALSE(findProgram(std::string(row.writer.name)).empty()) << row.writer.name;
            }
        }
    }
}

TEST(TargetTables, OnlyFormatsThatHoldFramesOfferOneFileForTheSelection)
{
    magick::start();
    for (const Category category : {Category::Images, Category::Video}) {
        for (const TargetRow& row : targetRows(category)) {
            // The check runs one way only: a row marked multiFrame needs a coder that can write
            // frames, but a coder with that ability does not oblige its row to offer it.
            if (row.writer.kind == WriterKind::Magick && row.multiFrame) {
                EXPECT_TRUE(magick::canWriteFrames(row.writer.name)) << row.text;
            }
        }
    }
    // The extension must be in the Images list, since the result of the search is dereferenced at
    // once. Where several rows share an extension, the first one is returned.
    const auto imageRow = [](std::string_view extension) {
        const auto rows = targetRows(Category::Images);
        return *std::ranges::find(rows, extension, &TargetRow::extension);
    };
    EXPECT_TRUE(imageRow(".dcx").multiFrame) << "DCX joins its pages";
    EXPECT_FALSE(imageRow(".dat").multiFrame) << "a Messenger tile is one picture";
}

TEST(ExtensionTable, ExtensionsAreUniqueLowerCaseAndDotted)
{
    std::set<std::string_view> seen;
    for (const ExtensionRow& row : extensionTable()) {
        // insert reports false in its second member when the extension is already in the set,
        // which is how a duplicate row shows up.
        EXPECT_TRUE(seen.insert(row.extension).second) << row.extension;
        EXPECT_EQ(row.extension, lowerAscii(row.extension));
        EXPECT_EQ(row.extension.front(), '.');
    }
    // Lookup ignores case, so the one lower-case row serves both spellings. An extension that is
    // not in the table gives null.
    EXPECT_EQ(findExtension(".JPG"), findExtension(".jpg"));
    EXPECT_EQ(findExtension(".nosuch"), nullptr);
}

TEST(ExtensionTable, ListedFilesHaveARouteAndANumber)
{
    for (const ExtensionRow& row : extensionTable()) {
        // A row counts as listed when its flags name at least one of these four lists; Resources
        // is not asked about.
        const bool listed = has(row.in, In::Images) || has(row.in, In::Audio)
            || has(row.in, In::Video) || has(row.in, In::Text);
        // ByRule means that the table itself holds no fixed answer. One such field is enough to
        // excuse the row from both checks below.
        if (!listed || row.route == Route::ByRule || row.number == FormatNumber::ByRule)
            continue;
        // These few are listed without a reader; the list shows nothing for them.
        static const std::set<std::string_view> unread{".fsh", ".lim", ".qfs", ".sxd", ".vap"};
        if (unread.contains(row.extension))
            continue;
        EXPECT_NE(row.route, Route::NotConvertible) << row.extension;
        EXPECT_NE(row.number, FormatNumber::Unknown) << row.extension;
    }
}

TEST(Catalogue, RowsAreInTheirStoredOrderWithUniqueNames)
{
    const auto rows = formatCatalogue();
    ASSERT_EQ(rows.size(), catalogueSize) << "one thumbnail switch a row";
    std::set<std::string_view> names;
    for (const CatalogueRow& row : rows) {
        EXPECT_TRUE(names.insert(row.valueName).second) << row.valueName;
        // The description has to open with the extension, whatever the case of either: for a
        // three-letter extension its first three characters are compared.
        EXPECT_EQ(
            lowerAscii(row.description.substr(0, row.extension.size())), lowerAscii(row.extension))
            << row.description;
        // The single character after the extension must be a blank, so that the extension is a
        // whole word there. The TIF and VIF rows are excused.
        EXPECT_EQ(row.description.substr(row.extension.size(), 1) == " " || row.extension == "TIF"
                || row.extension == "VIF",
            true)
            << row.description;
    }
    // Looking up a row's stored name must lead back to its own index. This relies on the names
    // being unique, as two rows of one name could not both be found.
    for (size_t row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(catalogueRowOf(rows[row].valueName), row) << rows[row].valueName;
    }
    ASSERT_TRUE(catalogueRowOf("PS "));
    EXPECT_EQ(catalogueRowOf("PS"), std::nullopt) << "the stored name keeps its blank";
    // Ascending by extension, apart from rows that stand where they always stood.
    const std::set<std::string_view> placed{
        "73I", "xAF", "CLP", "ESCP", "FTU", "FTZ", "JPG", "SSI", "V", "VIX"};
    // Each row is compared with the one before it, so a placed row drops out of two comparisons.
    // The order is by character code and case counts: digits come before capitals, and capitals
    // before small letters.
    for (size_t row = 1; row < rows.size(); ++row) {
        if (placed.contains(rows[row].extension) || placed.contains(rows[row - 1].extension))
            continue;
        EXPECT_LE(rows[row - 1].extension, rows[row].extension) << row;
    }
}

TEST(Catalogue, ThumbnailSwitchesFollowTheirRows)
{
    // In a fresh set .HGL and .pspimage are enabled already while .jpg is not, so not every
    // extension waits for a switch.
    ThumbnailSwitches switches;
    EXPECT_TRUE(isThumbnailEnabled(".HGL", switches));
    EXPECT_TRUE(isThumbnailEnabled(".pspimage", switches));
    EXPECT_FALSE(isThumbnailEnabled(".jpg", switches));
    // A switch is addressed by its row's index in the catalogue, so moving a row would make a
    // stored switch act on another format.
    switches.set(*catalogueRowOf("TIF"));
    EXPECT_TRUE(isThumbnailEnabled(".TIFF", switches));
    EXPECT_TRUE(isThumbnailEnabled(".tifx", switches)) << "follows the TIF row";
    // Clearing the set between the groups makes each result depend on the one row switched on
    // after it.
    switches.reset();
    switches.set(*catalogueRowOf("GRO"));
    EXPECT_TRUE(isThumbnailEnabled(".grob", switches));
    EXPECT_TRUE(isThumbnailEnabled(".48", switches));
    switches.reset();
    switches.set(*catalogueRowOf("BFL"));
    EXPECT_TRUE(isThumbnailEnabled(".bfli", switches));
    switches.reset();
    // The x of this row stands for a limited range of digits: .3af belongs to it, .8af does not.
    switches.set(*catalogueRowOf("xAF"));
    EXPECT_TRUE(isThumbnailEnabled(".3af", switches));
    EXPECT_FALSE(isThumbnailEnabled(".8af", switches));
    switches.reset();
    switches.set(*catalogueRowOf("001_COMPLETE"));
    EXPECT_TRUE(isThumbnailEnabled(".001", switches)) << "any row of a shared extension";
}

TEST(SourceFilters, ListsHaveTheirRowsAndFilterByTheirWord)
{
    // Each list begins with the row of all its formats and goes on ascending by the first word,
    // apart from rows that stand where they always stood: the settings store the chosen index.
    const std::set<std::string_view> placed{"xAF", "CLP", "IMx", "LVP", "SSI", "M75"};
    for (const Category category : allCategories) {
        const auto rows = sourceFilterRows(category);
        ASSERT_GT(rows.size(), 1u);
        // Row 0 stands for all formats and row 1 has no format before it, so the first comparison
        // is between rows 1 and 2.
        for (size_t row = 2; row < rows.size(); ++row) {
            const std::string before = firstWord(rows[row - 1]), word = firstWord(rows[row]);
            if (placed.contains(before) || placed.contains(word))
                continue;
            // Case is ignored here, unlike in the order of the catalogue.
            EXPECT_LE(lowerAscii(before), lowerAscii(word)) << rows[row];
        }
    }
    struct Case
    {
        Category category;
        std::string_view row;
        std::string_view extension;
        bool passes;
    };
    // The first word decides, not the extensions listed in brackets: the MPG row passes .MPG but
    // not .mpeg, and the 8BF row refuses .8ba. In xAF and IMx the x is a pattern, so .im32 passes
    // while a literal .imx does not.
    const Case cases[] = {
        {Category::Video, "MPG - MPEG Motion Picture Group (*.mpg, *.mpeg)", ".MPG", true},
        {Category::Video, "MPG - MPEG Motion Picture Group (*.mpg, *.mpeg)", ".mpeg", false},
        {Category::Images, "ZX  - KGB snapshot", ".zx", true},
        {Category::Images, "xAF - Aircraft texture (.0af ... .7af)", ".5af", true},
        {Category::Images, "IMx - Sun raster (*.im1, *.im4, *.im24, *.im32)", ".im32", true},
        {Category::Images, "IMx - Sun raster (*.im1, *.im4, *.im24, *.im32)", ".imx", false},
        {Category::Resources, "8BF - Photoshop Plug-ins (8ba, 8bf, 8bi, 8bx)", ".8bf", true},
        {Category::Resources, "8BF - Photoshop Plug-ins (8ba, 8bf, 8bi, 8bx)", ".8ba", false},
        {Category::Resources, "DRX - ", ".drx", true},
    };
    for (const Case& c : cases) {
        const auto rows = sourceFilterRows(c.category);
        int index = -1;
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row] == c.row)
                index = int(row);
        // Index -1 means that the text is not in the list, and index 0 would pass any extension
        // and prove nothing, so both stop the test.
        ASSERT_GT(index, 0) << c.row;
        EXPECT_EQ(passesSourceFilter(c.category, index, c.extension), c.passes)
            << c.row << " " << c.extension;
    }
    EXPECT_TRUE(passesSourceFilter(Category::Images, 0, ".anything"));
}

TEST(SupportedFormats, ListsEveryKnownFormatWithItsAbilities)
{
    // Names are not unique in this list and a format may come without extensions, so entries are
    // counted by a condition rather than looked up by name.
    const auto rows = supportedFormats();
    const auto count = [&](auto pick) { return std::ranges::count_if(rows, pick); };
    EXPECT_EQ(count([](const SupportedFormat& f) { return f.name == "MGR bitmap"; }), 2);
    EXPECT_EQ(count([](const SupportedFormat& f) {
        return f.name == "Amstrad CPC screen" && f.extensions.empty();
    }),
        1);
}

} // namespace zel::core
