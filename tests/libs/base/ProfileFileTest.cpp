/*
 * Exercises ProfileFile in memory, through set, remove and parse, and on disk, through save and
 * load. Most tests change or write a profile and then look values up by name, often in another
 * case than the one stored, so lookup, order and the written text are checked against each other.
 */
#include "base/ProfileFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zel {

TEST(ProfileFile, NamesCompareWithoutCaseAndKeepTheirBlanks)
{
    ProfileFile profile;
    profile.set("PS ", "all_pages", "1");
    profile.set("Exe", "title", "x");
    EXPECT_EQ(profile.integer("ps ", "ALL_PAGES"), 1);
    // The blank at the end belongs to the name, so "PS" is another section than "PS ". The reread
    // below shows that the blank also survives being written and parsed.
    EXPECT_FALSE(profile.hasSection("PS"));
    EXPECT_EQ(profile.text("EXE", "Title"), "x");
    const ProfileFile reread = ProfileFile::parse(profile.text());
    EXPECT_EQ(reread.integer("PS ", "all_pages"), 1);
}

// A save that changes nothing leaves the file itself in place; a change replaces it whole.
TEST(ProfileFile, RewritesAFileOnlyWhenItsLinesChange)
{
    const test::ScratchFolder folder;
    const auto path = folder / "registry.ini";
    ProfileFile profile;
    profile.set("Main", "first_time", "1");
    ASSERT_TRUE(profile.save(path));
    // The inode number tells whether the path still holds the same file, which comparing contents
    // could not show. 0 stands for a failed stat.
    const auto inode = [&] {
        struct stat info
        {
        };
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto first = inode();
    ASSERT_TRUE(profile.save(path));
    EXPECT_EQ(inode(), first);
    profile.set("Main", "first_time", "0");
    ASSERT_TRUE(profile.save(path));
    EXPECT_NE(inode(), first);
    EXPECT_EQ(ProfileFile::load(path).value().integer("Main", "first_time"), 0);
}

// Removing values and sections moves those after them: each is still found by name, in order.
TEST(ProfileFile, FindsWhatFollowsARemovedValueOrSection)
{
    ProfileFile profile = ProfileFile::parse("[A]\nx=1\ny=2\nz=3\n[B]\nw=4\n[C]\nv=5\n");
    profile.remove("a", "X");
    profile.removeSection("b");
    // A value that exists keeps its place and its first spelling: "Y" changes the line to y=20. A
    // new name such as "u" goes to the end of its section, and a new section to the end of the
    // text.
    profile.set("A", "Y", "20");
    profile.set("a", "u", "6");
    profile.set("c", "v", "50");
    profile.set("D", "t", "7");
    EXPECT_EQ(profile.text(), "[A]\ny=20\nz=3\nu=6\n\n[C]\nv=50\n\n[D]\nt=7\n");
    EXPECT_FALSE(profile.hasValue("A", "x"));
    EXPECT_FALSE(profile.hasSection("B"));
    EXPECT_EQ(profile.integer("A", "z"), 3);
}

TEST(ProfileFile, KeepsAnyTextAndLineBreaksWhenEscaped)
{
    test::ScratchFolder folder;
    ProfileFile profile(ProfileFile::LineBreaks::Escaped);
    // The line break is the hard part: written as it stands, it would split the value over two
    // lines. Saving and loading must therefore both use Escaped.
    const std::string awkward = "C:\\a\\b | 50% \"quoted\", 中文\nsecond line";
    profile.set("EXE", "about1", awkward);
    // A folder named in another encoding, and a text that looks like an escape.
    const std::string latin = "/home/caf\xe9 \\x41\xff";
    // The backslash followed by x41 must not come back as "A". The bytes E9 and FF are not valid
    // UTF-8 here, yet must return unchanged instead of being converted as legacy Chinese text is.
    profile.set("Zelmorand", "pathLaunchImages", latin);
    profile.setInteger("BMP", "nbcolors", -1);
    ASSERT_TRUE(profile.save(folder / "registry.ini"));
    const auto loaded
        = ProfileFile::load(folder / "registry.ini", ProfileFile::LineBreaks::Escaped);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->text("EXE", "about1"), awkward);
    EXPECT_EQ(loaded->text("Zelmorand", "pathLaunchImages"), latin);
    EXPECT_EQ(loaded->integer("BMP", "nbcolors"), -1);
}

TEST(ProfileFile, ReadsLegacyChineseFilesAsGb18030)
{
    // "照片" in GB18030, which is not valid UTF-8.
    const ProfileFile profile = ProfileFile::parse("[Favorites]\n0=\xD5\xD5\xC6\xAC|/home\n");
    // Lookup gives UTF-8 whatever the file held; ASCII parts such as the bar and the path stay as
    // they are.
    EXPECT_EQ(profile.text("Favorites", "0"), "照片|/home");
}

TEST(ProfileFile, NumbersAcceptHexadecimalAndRejectJunk)
{
    const ProfileFile profile = ProfileFile::parse("[a]\nx=0xFFFFFFFF\ny=12abc\nz= 42 \n");
    // All 32 bits set read as a signed number give -1.
    EXPECT_EQ(profile.integer("a", "x"), -1);
    // Letters after the digits spoil the whole value: the result is the caller's default 7, not
    // 12. Blanks around a number, as in z, do no harm.
    EXPECT_EQ(profile.integer("a", "y", 7), 7);
    EXPECT_EQ(profile.integer("a", "z"), 42);
    EXPECT_EQ(profile.integer("a", "missing", 5), 5);
}

} // namespace zel
