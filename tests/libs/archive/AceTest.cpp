#include "archive/ace/Ace.h"
#include "ArchiveTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::archive {
namespace {

using test::ScratchFolder;

TEST(AceSample, Lz77EntryDecodesToItsCrc)
{
    const auto archive = test::sample("ace/lz77.ace");
    if (archive.empty())
        GTEST_SKIP() << "no samples";
    ScratchFolder scratch;
    auto extraction = unACE_extract(archive, scratch.path());
    ASSERT_TRUE(extraction) << extraction.message();
    const auto files = test::filesBelow(extraction->folder);
    ASSERT_EQ(files.size(), 1u);
    // The entry's size as its header gives it; the CRC is checked by the extractor itself.
    EXPECT_EQ(files.begin()->first, "LICENSE");
    EXPECT_EQ(files.begin()->second.size(), 0x2C5Du);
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

} // namespace
} // namespace zel::archive
