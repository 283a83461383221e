/*
 * Runs the ACE extractor on sample archives and on volumes built in memory, and checks both the
 * files it leaves and the errors it reports. Tests that need a sample skip themselves when it is
 * absent. The failure cases also require an empty destination, so an extractor that reports an
 * error but leaves partial output does not pass.
 */
#include "archive/ace/Ace.h"
#include "ArchiveFixtures.h"
#include "ArchiveTestSupport.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::archive {
namespace {

using test::ScratchFolder;

// Each sample holds one entry, whose CRC the extractor checks itself: an LZ77 entry, and a packed
// entry of 4 MB over three volumes, whose codes hold every tie that the format's sort settles and
// whose last volume's header holds the whole entry's CRC.
TEST(AceSample, EachEntryDecodesToItsCrc)
{
    struct Case
    {
        const char* archive;
        const char* entry;
        // For the first sample 0x2C5D is 11357 bytes.
        size_t size; // as the entry's header gives it
    };
    for (const Case& one :
        {Case{"ace/lz77.ace", "LICENSE", 0x2C5D}, Case{"ace/volumes.ace", "UNARC", 4007168}}) {
        SCOPED_TRACE(one.archive);
        const auto archive = test::sample(one.archive);
        // Skipping returns from the whole test, so a missing first sample leaves the second
        // untried as well.
        if (archive.empty())
            GTEST_SKIP() << "no samples";
        ScratchFolder scratch;
        auto extraction = unACE_extract(archive, scratch.path());
        ASSERT_TRUE(extraction) << extraction.message();
        // The result names the folder it filled, and the listing is read from there instead of
        // from a path guessed by the test.
        const auto files = test::filesBelow(extraction->folder);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files.begin()->first, one.entry);
        EXPECT_EQ(files.begin()->second.size(), one.size);
    }
}

TEST(AceSample, LaterMethodIsRefusedAndLeavesNoFile)
{
    const auto archive = test::sample("ace/unknown-method.ace");
    if (archive.empty())
        GTEST_SKIP() << "no samples";
    ScratchFolder scratch;
    auto extraction = unACE_extract(archive, scratch.path());
    ASSERT_FALSE(extraction);
    EXPECT_NE(extraction.message().find("not supported"), std::string::npos)
        << extraction.message();
    EXPECT_TRUE(test::filesBelow(scratch.path()).empty());
}

TEST(AceSample, ABrokenHeaderIsAnError)
{
    const auto archive = test::sample("ace/lz77.ace");
    if (archive.empty())
        GTEST_SKIP() << "no samples";
    ByteBuffer damaged = readFile(archive).value();
    damaged[0x50] ^= std::byte{0x01}; // inside the file header, under its CRC
    ScratchFolder scratch;
    // The damaged archive itself lies in the first scratch folder, so the output needs a folder of
    // its own for the emptiness check to mean anything.
    ScratchFolder destination;
    auto extraction = unACE_extract(scratch.write("broken.ace", damaged), destination.path());
    ASSERT_FALSE(extraction);
    EXPECT_NE(extraction.message().find("CRC"), std::string::npos) << extraction.message();
    EXPECT_TRUE(test::filesBelow(destination.path()).empty());
}

TEST(AceVolumes, AnEntryIsJoinedFromItsVolumesFoundWithoutCase)
{
    ScratchFolder scratch;
    const std::string text(9000, 'v');
    const auto volumes = test::storedAceVolumes({"split.txt", text}, {"after.txt", "after"});
    scratch.write("multi.ace", volumes[0]);
    // The second volume differs from the first in the case of its name, so on a case-sensitive
    // file system it is found just by a search that ignores case.
    scratch.write("MULTI.C00", volumes[1]);
    ScratchFolder destination;
    auto extraction = unACE_extract(scratch / "multi.ace", destination.path());
    ASSERT_TRUE(extraction) << extraction.message();
    // The output goes into a subfolder named after the first volume, extension included.
    const auto files = test::filesBelow(destination / "multi.ace");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(asText(files.at("split.txt")), text);
    EXPECT_EQ(asText(files.at("after.txt")), "after");

    // With the second volume gone, the first still opens but split.txt cannot be completed. The
    // error must name the missing volume, and the part already read must not remain as a file.
    fs::remove(scratch / "MULTI.C00");
    // A new destination keeps the files of the successful run out of the final check.
    ScratchFolder again;
    auto missing = unACE_extract(scratch / "multi.ace", again.path());
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.message().find("next volume is missing"), std::string::npos)
        << missing.message();
    EXPECT_TRUE(test::filesBelow(again.path()).empty());
}

} // namespace
} // namespace zel::archive
