#include "options/preferences/ShellEntries.h"
#include "support/TestSupport.h"

#include "base/ProfileFile.h"
#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::options {

namespace {

ShellFolders scratchPlaces(const test::ScratchFolder& folder)
{
    return {folder / "Desktop", folder / "applications", folder / "actions",
        folder / "config" / "mimeapps.list", folder / "config" / "Zelmorand" / "associations.ini",
        folder / "bin dir" / "Zelmorand",
        contextMenuPlaces(folder / "data", folder / "config", folder / "bin dir" / "Zshell")};
}

std::string defaultOf(const ShellFolders& places, const std::string& type)
{
    return ProfileFile::load(places.mimeApps).value().text("Default Applications", type);
}

} // namespace

// Associating keeps the first earlier program, whatever is ticked again later; giving the type
// back restores it, and a type that is not ours is left alone.
TEST(ShellEntries, AssociationsKeepAndRestoreTheEarlierProgram)
{
    const test::ScratchFolder folder;
    const ShellFolders places = scratchPlaces(folder);
    std::filesystem::create_directories(places.mimeApps.parent_path());
    ASSERT_TRUE(writeFileAtomically(places.mimeApps,
        asBytes(std::string("[Default Applications]\nimage/png=viewer.desktop\n"
                            "image/gif=other.desktop\n\n[Added Associations]\nimage/png=a;\n"))));
    ASSERT_TRUE(associate(places, "image/png"));
    ASSERT_TRUE(associate(places, "image/png"));
    ASSERT_TRUE(associate(places, "image/x-tga"));
    EXPECT_TRUE(isAssociated(places, "image/png"));
    EXPECT_EQ(defaultOf(places, "image/png"), launcherName);
    ASSERT_TRUE(restoreAssociation(places, "image/png"));
    EXPECT_EQ(defaultOf(places, "image/png"), "viewer.desktop");
    // A type without an earlier program has none again; one that is not ours keeps its own.
    ASSERT_TRUE(restoreAssociation(places, "image/x-tga"));
    EXPECT_FALSE(
        ProfileFile::load(places.mimeApps)->hasValue("Default Applications", "image/x-tga"));
    ASSERT_TRUE(restoreAssociation(places, "image/gif"));
    EXPECT_EQ(defaultOf(places, "image/gif"), "other.desktop");
    EXPECT_EQ(ProfileFile::load(places.mimeApps)->text("Added Associations", "image/png"), "a;");
}

// Rows of one type (.jpg and .jpeg, or an extension listed twice) never undo each other: a
// ticked one wins, wherever it stands.
TEST(ShellEntries, AnUntickedRowKeepsATickedRowOfTheSameType)
{
    const test::ScratchFolder folder;
    const ShellFolders places = scratchPlaces(folder);
    const std::vector<AssociationRow> rows{{"image/jpeg", true}, {"image/jpeg", false},
        {"image/png", false}, {"image/png", true}, {"image/gif", false}, {"", true}};
    EXPECT_TRUE(setAssociations(places, rows).empty());
    EXPECT_TRUE(isAssociated(places, "image/jpeg"));
    EXPECT_TRUE(isAssociated(places, "image/png"));
    EXPECT_FALSE(isAssociated(places, "image/gif"));
    EXPECT_TRUE(setAssociations(places, {{"image/jpeg", false}, {"image/png", false}}).empty());
    EXPECT_FALSE(isAssociated(places, "image/jpeg"));
    EXPECT_FALSE(isAssociated(places, "image/png"));
}

// A launcher names the program in quotes, so that a blank in its folder stays in the path; and
// unticking removes it.
TEST(ShellEntries, LaunchersAndTheContextMenuEntryComeAndGo)
{
    const test::ScratchFolder folder;
    const ShellFolders places = scratchPlaces(folder);
    ASSERT_TRUE(setLauncher(places.desktop, places, true));
    const auto launcher = places.desktop / launcherName;
    const std::string text(asText(asBytes(readFile(launcher).value())));
    EXPECT_NE(text.find("Exec=\"" + places.program.string() + "\" %f"), std::string::npos) << text;
    test::judge("desktop-file-validate", {launcher.string()});
    ASSERT_TRUE(setLauncher(places.desktop, places, false));
    EXPECT_FALSE(std::filesystem::exists(launcher));
    EXPECT_FALSE(hasContextMenuEntry(places));
    ASSERT_TRUE(setContextMenuEntry(places, true));
    EXPECT_TRUE(hasContextMenuEntry(places));
    ASSERT_TRUE(setContextMenuEntry(places, false));
    EXPECT_FALSE(hasContextMenuEntry(places));
}

} // namespace zel::options
