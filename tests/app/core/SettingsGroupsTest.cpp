/*
 * Checks the parts of the settings one by one, without a settings file on disk. Profile text is
 * parsed in memory by profileOf, loaded into a group such as Favorites, TargetFolders or
 * DisplaySwitches, and compared with the values the program should hold. The save tests write back
 * into the same profile, because what has to disappear from older rows matters as much as what is
 * written. The last tests cover text cutting, colour order and the defaults of a Settings object
 * built in code.
 */
#include "base/Text.h"
#include "core/settings/DisplaySwitches.h"
#include "core/settings/Favorites.h"
#include "core/settings/Field.h"
#include "core/settings/MainSettings.h"
#include "core/settings/Settings.h"
#include "core/settings/TargetFolders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::core {

namespace {

// Parses with escaped line breaks, the same mode in which the settings store tests read and write
// their files.
ProfileFile profileOf(std::string_view text)
{
    return ProfileFile::parse(text, ProfileFile::LineBreaks::Escaped);
}

} // namespace

// A profile as text and the entries that loading its Favorites section has to give.
struct FavoritesCase
{
    std::string_view stored;
    std::vector<FavoriteEntry> expected;
};

class StoredFavorites : public testing::TestWithParam<FavoritesCase>
{
};

// Rows count up from 0 and loading ends at the first number without a row: with 0, 1 and 3 stored,
// row 3 is dropped. A row splits at its first bar, so "假日|/照片/a|b" keeps the second bar in its
// path. A row without a bar still takes its place as an empty entry, which keeps the rows after it
// at their positions.
TEST_P(StoredFavorites, LoadUpToTheFirstMissingRow)
{
    Favorites favorites;
    favorites.load(profileOf(GetParam().stored), "Favorites");
    EXPECT_EQ(favorites.entries, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Favorites, StoredFavorites,
    testing::Values(
        FavoritesCase{"[Favorites]\n0=a|/a\n1=b|/b\n3=d|/d\n", {{"a", "/a"}, {"b", "/b"}}},
        FavoritesCase{"[Favorites]\n0=假日|/照片/a|b\n", {{"假日", "/照片/a|b"}}},
        FavoritesCase{"[Favorites]\n0=no bar\n1=x|/x\n", {{"", ""}, {"x", "/x"}}},
        FavoritesCase{"[Other]\n0=a|/a\n", {}}),
    [](const auto& info) { return test::caseName(info.param.stored); });

TEST(Favorites, ANameWithABarIsRefusedAndTheListStaysWithinItsRoom)
{
    // The bar separates name and path in a stored row, so a name holding one would be split in the
    // wrong place on the next load. Both add and rename have to refuse it, and a refused rename
    // leaves the old name.
    Favorites favorites;
    EXPECT_FALSE(favorites.add("a|b", "/x"));
    EXPECT_FALSE(favorites.add("", "/x"));
    EXPECT_TRUE(favorites.add("a", "/x"));
    EXPECT_FALSE(favorites.rename(0, "c|d"));
    EXPECT_EQ(favorites.entries.front().name, "a");
    // Repeated names are accepted, so the same entry can fill the list up to its capacity; the
    // next add has to fail.
    while (favorites.entries.size() < Favorites::capacity)
        ASSERT_TRUE(favorites.add("n", "/n"));
    EXPECT_FALSE(favorites.add("one more", "/m"));
}

TEST(Favorites, ASaveAfterShrinkingLeavesExactlyTheRows)
{
    ProfileFile profile = profileOf("[Favorites]\n0=a|/a\n1=b|/b\n2=c|/c\n3=d|/d\n4=e|/e\n");
    Favorites favorites;
    favorites.load(profile, "Favorites");
    // The higher index goes first, since removing entry 0 moves the others down by one. What
    // remains is b, c and d, saved as rows 0 to 2, and the old rows 3 and 4 have to leave the
    // section or a later load would bring them back.
    favorites.remove(4);
    favorites.remove(0);
    favorites.save(profile, "Favorites");
    EXPECT_EQ(profile.names("Favorites"), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(profile.text("Favorites", "0"), "b|/b");
}

TEST(TargetFolders, ListsEndAtAGapAndAChosenIndexStaysInside)
{
    // Target folders are numbered from 1, and so is the chosen index, with 0 for no choice. The
    // audio list ends at the missing 3, leaving two folders, so a stored 9 is brought down to 2;
    // the image index of -1 becomes 0.
    TargetFolders folders;
    folders.load(profileOf("[TARGET_AUDIO_PATHS]\n1=/m/a\n2=/m/b\n4=/m/d\n"
                           "[TARGET_AUDIO_CURRENT]\ncurrent=9\n"
                           "[TARGET_IMAGE_PATHS]\n1=/p/a\n[TARGET_IMAGE_CURRENT]\ncurrent=-1\n"
                           "[TARGET_VIDEO_CURRENT]\ncurrent=0\n"));
    EXPECT_EQ(folders.audio.folders, (std::vector<std::string>{"/m/a", "/m/b"}));
    EXPECT_EQ(folders.audio.current, 2);
    EXPECT_EQ(folders.images.current, 0) << "nothing chosen reads as the source file's folder";
    EXPECT_EQ(folders.images.chosenFolder(), "");
    EXPECT_TRUE(folders.video.folders.empty());
    // Text has no folder list of its own, so callers of of() have to be ready for a null pointer.
    EXPECT_EQ(folders.of(Category::Text), nullptr);
}

TEST(TargetFolders, ASaveRewritesTheCategoryWholeAndLeavesTheOthers)
{
    // Row 60 lies far behind the gap after row 3, so loading never sees it, yet saving has to
    // remove it along with row 3. The video list is emptied in memory but not saved, which shows
    // that a save touches just the category it is given.
    ProfileFile profile = profileOf("[TARGET_IMAGE_PATHS]\n1=/a\n2=/b\n3=/c\n60=/old\n"
                                    "[TARGET_VIDEO_PATHS]\n1=/v\n");
    TargetFolders folders;
    folders.load(profile);
    folders.images.folders = {"/新 文件夹", "/b"};
    folders.images.current = 1;
    folders.video.folders.clear();
    folders.save(profile, Category::Images);
    EXPECT_EQ(profile.names("TARGET_IMAGE_PATHS"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(profile.text("TARGET_IMAGE_PATHS", "1"), "/新 文件夹");
    EXPECT_EQ(profile.integer("TARGET_IMAGE_CURRENT", "current"), 1);
    EXPECT_EQ(profile.text("TARGET_VIDEO_PATHS", "1"), "/v");
}

TEST(DisplaySwitches, NineFormatsStartShownAndABlankInANameCounts)
{
    DisplaySwitches first;
    for (const std::string_view name : DisplaySwitches::shownAtFirst())
        EXPECT_EQ(first.flag(name), 1) << name;
    EXPECT_EQ(first.flag("PNG"), 0);

    DisplaySwitches stored;
    // The name PS%20 decodes to "PS " with a trailing blank, a different switch from "PS". Letter
    // case does not count, so the stored jpg answers for "JPG". A format absent from the stored
    // section, as BMP is here, reads as off.
    stored.load(profileOf("[Display]\nPS%20=1\nPS=0\njpg=0\nGIF=on\nPCX=longer\n"), "Display");
    EXPECT_EQ(stored.flag("PS "), 1);
    EXPECT_EQ(stored.flag("PS"), 0);
    EXPECT_EQ(stored.flag("JPG"), 0) << "a section that exists replaces the first switches";
    EXPECT_EQ(stored.flag("BMP"), 0);
    EXPECT_EQ(stored.flag("GIF"), 1) << "a short text counts as on";
    EXPECT_EQ(stored.flag("PCX"), 0) << "a value longer than a switch is none";
}

TEST(Field, ACommentOf400ChineseLettersFitsItsField)
{
    // The letter takes three bytes in UTF-8, so the comment is 1200 bytes long and still fits a
    // limit of 511: the limit does not count bytes, and a cut to 2 leaves two whole letters.
    std::string comment;
    for (int letter = 0; letter < 400; ++letter)
        comment += "图";
    std::string kept = comment;
    cutText(kept, 511);
    EXPECT_EQ(kept, comment);
    cutText(kept, 2);
    EXPECT_EQ(kept, "图图");
}

TEST(MainSettings, AStoredColourReadsRedFirst)
{
    // Red sits in the lowest byte of the number and comes first in the text: 0xFAF0BC has the low
    // byte BC, then F0, then FA, giving #bcf0fa. Bits above the three colour bytes are dropped.
    EXPECT_EQ(hexColour(0x0000FF), "#ff0000");
    EXPECT_EQ(hexColour(0x808080), "#808080");
    EXPECT_EQ(hexColour(0xFAF0BC), "#bcf0fa");
    EXPECT_EQ(hexColour(0xFFFFFFFF), "#ffffff");
}

// A group built in code holds the fallback of each field of its table, so that no 0 of a struct
// is taken for a default.
TEST(Settings, AGroupBuiltInCodeHoldsTheDefaultsOfItsTable)
{
    const Settings settings{};
    forEachGroup(settings, [](const auto& group) {
        using Group = std::remove_cvref_t<decltype(group)>;
        for (const Field<Group>& field : Group::fields()) {
            // A field's member pointer leads either to an int or to a string. The pointer's type
            // picks the matching fallback, so a new field is covered as soon as it stands in its
            // group's table.
            if (auto number = std::get_if<int Group::*>(&field.member))
                EXPECT_EQ(group.*(*number), integerFallback(field))
                    << Group::key << "/" << field.name;
            else
                EXPECT_EQ(group.*std::get<std::string Group::*>(field.member), textFallback(field))
                    << Group::key << "/" << field.name;
        }
    });
}

} // namespace zel::core
