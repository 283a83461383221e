/*
 * Checks `unARJ_extract` in two ways: sample archives are compared with what 7zz extracts, and
 * archives built by `storedArj` cover damage, host times, odd names and volumes. Each test writes
 * its archive into one scratch folder and extracts into another, where the files land in a folder
 * named after the archive. The tests then look at both the extracted files and `problems`, because
 * a damaged entry is expected to be reported there while the extraction as a whole succeeds.
 */
#include "archive/arj/Arj.h"
#include "ArchiveFixtures.h"
#include "ArchiveTestSupport.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>

namespace zel::archive {
namespace {

using test::ScratchFolder;

// The parameter is a file name in the "arj" samples; without the sample the test is skipped, not
// failed.
class ArjSample : public testing::TestWithParam<const char*>
{
};

TEST_P(ArjSample, ExtractsWhat7zzExtracts)
{
    const auto archive = test::sample(std::string("arj/") + GetParam());
    if (archive.empty())
        GTEST_SKIP() << "no samples";
    ScratchFolder scratch;
    auto extraction = unARJ_extract(archive, scratch.path());
    ASSERT_TRUE(extraction) << extraction.message();
    // `front()` is evaluated only when the expectation fails, and then the list has at least one
    // element.
    EXPECT_TRUE(extraction->problems.empty()) << extraction->problems.front();
    const auto ours = test::filesBelow(extraction->folder);
    // Without this, two empty maps would compare equal and the test would pass on nothing.
    EXPECT_FALSE(ours.empty());
    EXPECT_EQ(ours, test::judgeExtracts("7zz", archive));
}

INSTANTIATE_TEST_SUITE_P(Methods, ArjSample,
    testing::Values("stored.arj", "method1.arj", "method4.arj"),
    [](const auto& info) { return test::caseName(info.param); });

// The damaged entries stand in the middle, so the last one also shows that the walk goes on behind
// them.
TEST(ArjEntries, TextIsMaskedBadCrcIsKeptAndCountedUnknownMethodWritesNothing)
{
    ScratchFolder scratch;
    const fs::path archive = scratch.write("mixed.arj",
        test::storedArj({{.name = "docs/img/a.gif", .data = "GIF89a"},
            {.name = "text.txt", .data = "A\xC1", .fileType = 1},
            {.name = "bad.bin", .data = "payload", .badCrc = true},
            {.name = "later.bin", .data = "xyz", .method = 7},
            {.name = "照片.jpg", .data = "last"}}));
    ScratchFolder destination;
    auto extraction = unARJ_extract(archive, destination.path());
    ASSERT_TRUE(extraction) << extraction.message();
    const fs::path folder = destination / "mixed.arj";
    const auto files = test::filesBelow(folder);
    EXPECT_EQ(asText(files.at("docs/img/a.gif")), "GIF89a");
    // 7-bit text loses the top bit of each byte: 0xC1 & 0x7F is 0x41, an "A".
    EXPECT_EQ(asText(files.at("text.txt")), "AA");
    EXPECT_EQ(asText(files.at("bad.bin")), "payload");
    EXPECT_EQ(asText(files.at("照片.jpg")), "last");
    EXPECT_FALSE(files.contains("later.bin"));
    // Asserted, not just expected, because the next lines index the list. Problems come in the
    // order of the entries.
    ASSERT_EQ(extraction->problems.size(), 2u);
    EXPECT_NE(extraction->problems[0].find("bad.bin"), std::string::npos);
    EXPECT_NE(extraction->problems[1].find("later.bin"), std::string::npos);
}

// Gives -1 when the file can't be read, which matches none of the expected times, so a missing
// file fails the comparison.
int64_t modified(const fs::path& file)
{
    struct stat info
    {
    };
    return ::stat(file.c_str(), &info) == 0 ? int64_t(info.st_mtime) : -1;
}

// An archive made on Unix keeps its time as seconds since 1970, one made on MS-DOS as a DOS date;
// a colon is a letter of a Linux name, and only a leading drive is dropped.
TEST(ArjEntries, TimesFollowTheHostAndOnlyADriveIsDropped)
{
    ScratchFolder scratch;
    // Midnight of 2026-01-01 in UTC.
    constexpr uint32_t newYear2026 = 1767225600;
    const fs::path archive = scratch.write("times.arj",
        test::storedArj({{.name = "unix.txt", .data = "u", .host = 2, .time = newYear2026},
            {.name = "dos.txt", .data = "d", .host = 0, .time = 0x5C210000},
            {.name = "a:b.txt", .data = "colon"}, {.name = "C:\\x.txt", .data = "drive"}}));
    ScratchFolder destination;
    auto extraction = unARJ_extract(archive, destination.path());
    ASSERT_TRUE(extraction) << extraction.message();
    EXPECT_TRUE(extraction->problems.empty()) << extraction->problems.front();
    const fs::path folder = destination / "times.arj";
    EXPECT_EQ(modified(folder / "unix.txt"), newYear2026);
    // A DOS date has no time zone and is read as local time, so the expected value comes from
    // `mktime` and holds in whichever zone the test runs. The -1 lets `mktime` find out about
    // summer time itself.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 1;
    local.tm_isdst = -1;
    EXPECT_EQ(modified(folder / "dos.txt"), int64_t(std::mktime(&local)));
    const auto files = test::filesBelow(folder);
    // Both names begin with a letter and a colon; only the one with a backslash behind them loses
    // that start.
    EXPECT_EQ(asText(files.at("a:b.txt")), "colon");
    EXPECT_EQ(asText(files.at("x.txt")), "drive");
}

// A file that goes on across volumes is taken whole from vol.arj, vol.a01 and vol.a02, and the
// walk goes on behind its last piece; where a volume is missing nothing of it is kept, and a
// volume read alone keeps nothing of an entry that began before it.
TEST(ArjVolumes, AnEntryGoesOnIntoTheNextVolumesOrNothingOfItIsKept)
{
    // The pieces are 12, 13 and 5 bytes long, which gives the positions 12 and 25 used below.
    const std::string whole = "first piece|second piece|third";
    ScratchFolder scratch;
    scratch.write("vol.arj",
        test::storedArj({{.name = "before.txt", .data = "before"},
            {.name = "photo.jpg", .data = whole.substr(0, 12), .flags = 0x04}}));
    // The upper-case name beside "vol.arj" makes the search for the next volume ignore case. The
    // flags 0x0C join 0x08 and 0x04: this piece began earlier and goes on.
    scratch.write("VOL.A01",
        test::storedArj({{.name = "photo.jpg",
            .data = whole.substr(12, 13),
            .flags = 0x0C,
            .piecePosition = 12}}));
    scratch.write("vol.a02",
        test::storedArj(
            {{.name = "photo.jpg", .data = whole.substr(25), .flags = 0x08, .piecePosition = 25},
                {.name = "after.txt", .data = "after"}}));
    {
        // Each extraction gets a fresh destination, so files of an earlier run can't satisfy or
        // spoil a later check.
        ScratchFolder destination;
        auto extraction = unARJ_extract(scratch / "vol.arj", destination.path());
        ASSERT_TRUE(extraction) << extraction.message();
        EXPECT_TRUE(extraction->problems.empty()) << extraction->problems.front();
        const auto files = test::filesBelow(destination / "vol.arj");
        EXPECT_EQ(asText(files.at("photo.jpg")), whole);
        EXPECT_EQ(asText(files.at("before.txt")), "before");
        EXPECT_EQ(asText(files.at("after.txt")), "after");
    }
    // A next volume that holds another entry does not continue this one.
    scratch.write("vol.a02",
        test::storedArj(
            {{.name = "other.jpg", .data = whole.substr(25), .flags = 0x08, .piecePosition = 25}}));
    {
        ScratchFolder destination;
        auto extraction = unARJ_extract(scratch / "vol.arj", destination.path());
        ASSERT_TRUE(extraction) << extraction.message();
        // The flags and the position of the false third piece fit; only its name differs. The two
        // pieces already read must still not be left behind as a file.
        EXPECT_FALSE(test::filesBelow(destination / "vol.arj").contains("photo.jpg"));
        ASSERT_EQ(extraction->problems.size(), 1u);
        EXPECT_NE(extraction->problems[0].find("does not continue the entry"), std::string::npos)
            << extraction->problems[0];
    }
    fs::remove(scratch / "vol.a02");
    {
        ScratchFolder destination;
        auto extraction = unARJ_extract(scratch / "vol.arj", destination.path());
        ASSERT_TRUE(extraction) << extraction.message();
        const auto files = test::filesBelow(destination / "vol.arj");
        EXPECT_FALSE(files.contains("photo.jpg"));
        // The entry before the broken one is complete in the first volume and stays.
        EXPECT_EQ(asText(files.at("before.txt")), "before");
        ASSERT_EQ(extraction->problems.size(), 1u);
        EXPECT_NE(extraction->problems[0].find("a02, which is missing"), std::string::npos)
            << extraction->problems[0];
    }
    {
        // Started from the middle volume, the only entry has no beginning: the folder stays empty
        // and the entry is reported once.
        ScratchFolder destination;
        auto extraction = unARJ_extract(scratch / "VOL.A01", destination.path());
        ASSERT_TRUE(extraction) << extraction.message();
        EXPECT_TRUE(test::filesBelow(destination / "VOL.A01").empty());
        ASSERT_EQ(extraction->problems.size(), 1u);
        EXPECT_NE(extraction->problems[0].find("begins in an earlier volume"), std::string::npos)
            << extraction->problems[0];
    }
}

} // namespace
} // namespace zel::archive
