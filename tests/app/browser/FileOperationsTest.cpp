/*
 * Checks the functions that move, copy, rename and delete files, and then the favourites dialog
 * and the search for files by criteria. The rule behind most of these tests is that no content may
 * be lost: after each operation they look at both source and target, not just at the report.
 * transferFiles() asks a callback what to do about a name already taken and returns a report of
 * what was done, what failed and whether it was stopped. copyFoundFiles() reports in the same way
 * but is given no callback.
 */
#include "browser/FileOperations.h"

#include "base/SafeFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zel::browser {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a check for lost content has to compare
// with text that is not empty.
std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FileOperations, MovingAFileOntoItselfKeepsIt)
{
    test::ScratchFolder folder;
    const auto photo = folder.write("photo.jpg", std::string("only copy"));
    // The third argument chooses moving, and the callback answers a clash. Replace would be fatal
    // if it were followed here, since removing the target removes the source; the move must notice
    // that both are one file and report a failure.
    const auto report = transferFiles(
        {photo}, folder.path(), true, [](const fs::path&) { return ClashChoice::Replace; });
    EXPECT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(contentOf(photo), "only copy");
}

TEST(FileOperations, ClashesFollowTheChoice)
{
    struct Case
    {
        ClashChoice choice;
        const char* target;
        bool sourceStays;
    };
    // Skip and Stop leave the same files behind, the old target and the source. Only the stopped
    // flag tells them apart: Skip would go on to the next file, Stop ends the whole transfer.
    // Replace takes the source away because this is a move.
    const Case cases[] = {
        {ClashChoice::Skip, "old", true},
        {ClashChoice::Replace, "new", false},
        {ClashChoice::Stop, "old", true},
    };
    for (const Case& sample : cases) {
        test::ScratchFolder from;
        test::ScratchFolder to;
        const auto source = from.write("a.jpg", std::string("new"));
        to.write("a.jpg", std::string("old"));
        const auto report = transferFiles(
            {source}, to.path(), true, [&](const fs::path&) { return sample.choice; });
        EXPECT_EQ(contentOf(to / "a.jpg"), sample.target);
        EXPECT_EQ(fs::exists(source), sample.sourceStays);
        EXPECT_EQ(report.stopped, sample.choice == ClashChoice::Stop);
    }
}

TEST(FileOperations, AnUnwritableTargetLosesNothing)
{
    test::ScratchFolder from;
    const auto source = from.write("a.jpg", std::string("data"));
    // The first target does not exist and the second cannot be written. The source is used for
    // both, so it has to survive the first failure for the second round to mean anything.
    for (const fs::path& target : {from / "missing", from / "locked"}) {
        if (target.filename() == "locked") {
            fs::create_directory(target);
            // Reading and entering stay allowed, so the folder looks usable and the failure comes
            // only when a file is made in it.
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_exec);
        }
        const auto report = transferFiles(
            {source}, target, true, [](const fs::path&) { return ClashChoice::Replace; });
        EXPECT_FALSE(report.failures.empty()) << target;
        EXPECT_EQ(contentOf(source), "data");
    }
    // Gives the folder its write permission back before the scratch folder is cleared away.
    fs::permissions(from / "locked", fs::perms::owner_all);
}

TEST(FileOperations, CopyLeavesTheSourceAndCanMakeTheCopyReadOnly)
{
    test::ScratchFolder from;
    test::ScratchFolder to;
    const auto source = from.write("a.jpg", std::string("data"));
    const auto report = transferFiles(
        {source}, to.path(), false, [](const fs::path&) { return ClashChoice::Skip; }, true);
    ASSERT_EQ(report.done.size(), 1u);
    EXPECT_EQ(contentOf(to / "a.jpg"), "data");
    EXPECT_TRUE(fs::exists(source));
    EXPECT_EQ(fs::status(to / "a.jpg").permissions() & fs::perms::owner_write, fs::perms::none);
    // On Linux deleting depends on the rights of the folder, not of the file, so a plain unlink
    // would succeed here. removeFile() therefore has to look at the file's own write permission.
    EXPECT_FALSE(removeFile(to / "a.jpg")) << "a read-only file stays";
    EXPECT_TRUE(fs::exists(to / "a.jpg"));
    EXPECT_TRUE(removeFile(source));
    EXPECT_FALSE(fs::exists(source));
}

TEST(FileOperations, RenameKeepsTheExtensionAndNeverReplaces)
{
    test::ScratchFolder folder;
    const auto picture = folder.write("a.png", std::string("a"));
    folder.write("taken.png", std::string("taken"));
    auto renamed = renameWithin(picture, "b");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(*renamed, folder / "b.png");
    // A new name with an extension of its own is taken whole, so b.png becomes c.jpg. Only a name
    // without one, such as "b" above, gets the old extension.
    renamed = renameWithin(folder / "b.png", "c.jpg");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(*renamed, folder / "c.jpg");
    EXPECT_FALSE(renameWithin(folder / "c.jpg", "taken.png"));
    EXPECT_EQ(contentOf(folder / "taken.png"), "taken");
    EXPECT_EQ(contentOf(folder / "c.jpg"), "a");
    // The new name must stay a name within the folder; one with a path in it is refused.
    EXPECT_FALSE(renameWithin(folder / "c.jpg", "../escape.jpg"));
}

TEST(FileOperations, NewFolderStaysInsideItsParent)
{
    test::ScratchFolder folder;
    // Making the folder succeeds only when it is new, so the caller can tell a fresh folder from
    // one that was already there.
    const auto made = makeFolder(folder.path(), "holiday");
    ASSERT_TRUE(made);
    EXPECT_TRUE(fs::is_directory(folder / "holiday"));
    EXPECT_FALSE(makeFolder(folder.path(), "holiday")) << "an existing folder is reported";
    EXPECT_FALSE(makeFolder(folder.path(), "../outside"));
}

} // namespace zel::browser

#include "browser/FavouritesDialogs.h"

#include <QTreeWidget>

namespace zel::browser {

TEST(Favourites, DeletingStoresTheShownOrder)
{
    core::Favorites favorites;
    ASSERT_TRUE(favorites.add("zoo", "/photos/zoo"));
    ASSERT_TRUE(favorites.add("Alps", "/photos/alps"));
    ASSERT_TRUE(favorites.add("beach", "/photos/beach"));
    FavouritesDialog dialog(favorites);
    QTreeWidget* list = dialog.list();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Alps"));
    // The rows are sorted by name without regard to case, as Alps, beach, zoo, while the entries
    // were added as zoo, Alps, beach. Row 1 must therefore delete the third entry added.
    list->topLevelItem(1)->setSelected(true); // beach
    dialog.removeSelected();
    ASSERT_EQ(favorites.entries.size(), 2u);
    // The dialog works on the caller's own list and writes it back in the order shown, so Alps is
    // now ahead of zoo although zoo was added first.
    EXPECT_EQ(favorites.entries[0].name, "Alps");
    EXPECT_EQ(favorites.entries[1].folder, "/photos/zoo");
    list->selectAll();
    dialog.removeSelected();
    EXPECT_TRUE(favorites.entries.empty());
}

} // namespace zel::browser

#include "browser/FindFiles.h"

#include <QDateTime>
#include <QFile>

namespace zel::browser {

TEST(FindFiles, CriteriaOfTypeNameSizeAndDate)
{
    test::ScratchFolder folder;
    folder.write("exact.jpg", std::string(102400, 'x')); // exactly 100 kilobytes
    folder.write("larger.jpeg", std::string(103424, 'x'));
    folder.write("empty.jpg", std::string());
    folder.write("photo.png", std::string(200000, 'x'));
    fs::create_directory(folder / "below");
    folder.write("below/deep.jpg", std::string(200000, 'x'));

    FindCriteria criteria;
    // The extension is matched by its beginning, so "jp" covers both jpg and jpeg but not png.
    criteria.extension = QStringLiteral("jp");
    // The size has to be above the limit: 102400 bytes are exactly 100 kilobytes and do not count,
    // while 103424 are 101 and do.
    criteria.kilobytes = 100;
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& path : findFiles(folder.path(), criteria))
            found.push_back(path.filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"larger.jpeg"}));
    criteria.subfolders = true;
    EXPECT_EQ(names(), (std::vector<std::string>{"deep.jpg", "larger.jpeg"}));
    // The part of the name matches without regard to case, so DEE finds deep.jpg. It is cleared
    // again afterwards, since the criteria add up and the date checks expect both files.
    criteria.namePart = QStringLiteral("DEE");
    EXPECT_EQ(names(), (std::vector<std::string>{"deep.jpg"}));
    criteria.namePart.clear();
    // Written today: a range that ends yesterday finds nothing, one that ends today finds it.
    criteria.from = QDate::currentDate().addDays(-3);
    criteria.to = QDate::currentDate().addDays(-1);
    EXPECT_TRUE(names().empty());
    criteria.to = QDate::currentDate();
    // The last day of the range counts in full, so files written moments ago are found. Both large
    // jpg files match.
    EXPECT_EQ(names().size(), 2u);
}

TEST(FindFiles, SameNamedResultsNeverOverwriteEachOther)
{
    test::ScratchFolder one;
    test::ScratchFolder two;
    test::ScratchFolder target;
    const auto first = one.write("same.jpg", std::string("first"));
    const auto second = two.write("same.jpg", std::string("second"));
    // Both files are to be moved to the same name. The first takes it, and the second is reported
    // as a failure and stays where it was, since there is no one to ask.
    const auto report = copyFoundFiles({first, second}, target.path(), true);
    EXPECT_EQ(report.done.size(), 1u);
    EXPECT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(contentOf(target / "same.jpg"), "first");
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(contentOf(second), "second") << "the second keeps its source";
}

} // namespace zel::browser
