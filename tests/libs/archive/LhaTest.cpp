/*
 * Unpacks LZH archives into scratch folders and compares the files found there with what bsdtar
 * extracts or with a fixed list of names and contents. The sample-based tests skip when the sample
 * is absent, while the others build their archives in memory with storedLha, so damage can be
 * planted at a chosen byte or entry. Each test makes its own scratch folders and then reads the
 * results back from disk, so the extractor is judged by what it wrote as well as by what it
 * returned.
 */
#include "archive/lha/Lha.h"
#include "ArchiveFixtures.h"
#include "ArchiveTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>

#include <map>

namespace zel::archive {
namespace {

using test::ScratchFolder;

// Each header level, and entries stored under folders, absolute ones among them, which land in the
// folder by their last name: each holds what bsdtar takes out under its whole name.
class LhaSample : public testing::TestWithParam<const char*>
{
};

TEST_P(LhaSample, ExtractsWhatBsdtarExtracts)
{
    const auto archive = test::sample(std::string("lha/") + GetParam());
    if (archive.empty())
        GTEST_SKIP() << "no samples";
    ScratchFolder scratch;
    auto extraction = extractLzh(archive, scratch.path(), [](const std::string&) { return true; });
    ASSERT_TRUE(extraction) << extraction.message();
    EXPECT_TRUE(extraction->problems.empty()) << extraction->problems.front();
    std::map<std::string, ByteBuffer> expected;
    // Reducing bsdtar's paths to their last name mirrors the flat folder our extractor fills. If
    // two paths share a last name, the later one in the list wins.
    for (const auto& [name, data] : test::judgeExtracts("bsdtar", archive))
        expected[fs::path(name).filename().string()] = data;
    std::map<std::string, ByteBuffer> ours;
    for (const auto& [name, data] : test::filesBelow(scratch.path()))
        ours[name] = data;
    // Two empty maps would compare equal, so an extraction that wrote nothing has to be caught
    // separately.
    EXPECT_FALSE(ours.empty());
    EXPECT_EQ(ours, expected);
}

INSTANTIATE_TEST_SUITE_P(Samples, LhaSample,
    testing::Values("level0-lh5.lzh", "level1-lh0.lzh", "level1-lh5.lzh", "level2-lh5.lzh",
        "absolute-path.lzh", "level1-subdir.lzh"),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so
        // "level0-lh5.lzh" becomes "level0_lh5_lzh".
        std::string name = info.param;
        for (char& letter : name)
            if (!std::isalnum(static_cast<unsigned char>(letter)))
                letter = '_';
        return name;
    });

// Names kept in UTF-16 extended headers are the entries' names, not the stand-ins beside them
// ("______.txt"), as bsdtar reads them.
TEST(LhaEntries, NamesStoredInUtf16AreTheNames)
{
    const auto archive = test::sample("lha/filename-utf16.lzh");
    if (archive.empty())
        GTEST_SKIP() << "no samples";
    ScratchFolder scratch;
    auto extraction = extractLzh(archive, scratch.path(), [](const std::string&) { return true; });
    ASSERT_TRUE(extraction) << extraction.message();
    const auto ours = test::filesBelow(scratch.path());
    std::map<std::string, ByteBuffer> judged;
    for (const auto& [name, data] : test::judgeExtracts("bsdtar", archive))
        judged[name] = data;
    // These must be assertions: at() below throws when the name is missing.
    ASSERT_TRUE(judged.contains("äöüÄÖÜ.txt"));
    ASSERT_TRUE(ours.contains("äöüÄÖÜ.txt"));
    EXPECT_EQ(ours.at("äöüÄÖÜ.txt"), judged.at("äöüÄÖÜ.txt"));
    EXPECT_EQ(ours.size(), 2u); // three entries, two of one name in other folders
    for (const auto& [name, data] : ours)
        EXPECT_EQ(name.find("__"), std::string::npos) << name;
}

TEST(LhaEntries, FoldersAreDroppedAndOnlyReadableMethodsWrite)
{
    ScratchFolder scratch;
    // Both d.bmp entries lose their folder and collide, and the later content, "two", is expected
    // to remain. The entry g.bmp comes after the damaged one to show that a bad entry doesn't stop
    // the rest.
    const fs::path archive = scratch.write("pics.lzh",
        test::storedLha({{.name = "pics\\a.jpg", .data = "first"}, {.name = "b.txt", .data = "bee"},
            {.name = "c.doc", .data = "skipped"}, {.name = "x\\d.bmp", .data = "one"},
            {.name = "y\\d.bmp", .data = "two"}, {.name = "e.bmp", .data = "lh1", .method = 1},
            {.name = "f.bmp", .data = "damaged", .badCrc = true},
            {.name = "g.bmp", .data = "after"}}));
    ScratchFolder destination;
    auto extraction = unLZH_extract(archive, destination.path());
    ASSERT_TRUE(extraction) << extraction.message();
    // unLZH_extract writes into a subfolder named after the archive, unlike extractLzh, which
    // fills the given folder itself.
    const auto files = test::filesBelow(destination / "pics.lzh");
    const std::map<std::string, std::string> expected{
        {"a.jpg", "first"}, {"b.txt", "bee"}, {"d.bmp", "two"}, {"g.bmp", "after"}};
    std::map<std::string, std::string> written;
    for (const auto& [name, data] : files)
        written[name] = std::string(asText(data));
    EXPECT_EQ(written, expected);
    // c.doc is left out without being counted here.
    EXPECT_EQ(extraction->problems.size(), 2u); // the lh1 entry and the damaged one
}

TEST(LhaEntries, HeaderDamageEndsTheCall)
{
    ByteBuffer archive = test::storedLha({{.name = "a.bmp", .data = "first"}});
    // Adding one changes the stored value whatever it was, since 255 wraps to 0. Unlike a wrong
    // data checksum, this must fail the whole call.
    archive[1] = std::byte(std::to_integer<int>(archive[1]) + 1); // the header checksum
    ScratchFolder scratch;
    ScratchFolder destination;
    auto extraction = unLZH_extract(scratch.write("bad.lzh", archive), destination.path());
    EXPECT_FALSE(extraction);
    ByteBuffer level3 = test::storedLha({{.name = "a.bmp", .data = "first"}});
    level3[22 - 2] = std::byte{3}; // the header level
    auto unread = unLZH_extract(scratch.write("level3.lzh", level3), destination.path());
    ASSERT_FALSE(unread);
    EXPECT_NE(unread.message().find("level 3"), std::string::npos) << unread.message();
}

} // namespace
} // namespace zel::archive
