#include "archive/lha/Lha.h"
#include "ArchiveTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::archive {
namespace {

using test::ScratchFolder;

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
    EXPECT_TRUE(extraction->problems.empty());
    const auto ours = test::filesBelow(scratch.path());
    EXPECT_FALSE(ours.empty());
    EXPECT_EQ(ours, test::judgeExtracts("bsdtar", archive));
}

INSTANTIATE_TEST_SUITE_P(Levels, LhaSample,
    testing::Values("level0-lh5.lzh", "level1-lh0.lzh", "level1-lh5.lzh", "level2-lh5.lzh"));

} // namespace
} // namespace zel::archive
