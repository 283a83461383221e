#include "archive/arj/Arj.h"
#include "ArchiveFixtures.h"
#include "ArchiveTestSupport.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::archive {
namespace {

using test::ScratchFolder;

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
    EXPECT_TRUE(extraction->problems.empty()) << extraction->problems.front();
    const auto ours = test::filesBelow(extraction->folder);
    EXPECT_FALSE(ours.empty());
    EXPECT_EQ(ours, test::judgeExtracts("7zz", archive));
}

INSTANTIATE_TEST_SUITE_P(Methods, ArjSample,
    testing::Values("stored.arj", "method1.arj", "method4.arj"),
    [](const auto& info) { return test::caseName(info.param); });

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
    EXPECT_EQ(asText(files.at("text.txt")), "AA");
    EXPECT_EQ(asText(files.at("bad.bin")), "payload");
    EXPECT_EQ(asText(files.at("照片.jpg")), "last");
    EXPECT_FALSE(files.contains("later.bin"));
    ASSERT_EQ(extraction->problems.size(), 2u);
    EXPECT_NE(extraction->problems[0].find("bad.bin"), std::string::npos);
    EXPECT_NE(extraction->problems[1].find("later.bin"), std::string::npos);
}

} // namespace
} // namespace zel::archive
