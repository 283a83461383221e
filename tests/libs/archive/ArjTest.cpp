#include "archive/arj/Arj.h"
#include "ArchiveTestSupport.h"
#include "support/TestSupport.h"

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

INSTANTIATE_TEST_SUITE_P(
    Methods, ArjSample, testing::Values("stored.arj", "method1.arj", "method4.arj"));

} // namespace
} // namespace zel::archive
