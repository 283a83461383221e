#include "archive/cab/Cab.h"
#include "ArchiveTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::archive {
namespace {

using test::ScratchFolder;

const auto everything = [](const std::string&) { return true; };

class CabSample : public testing::TestWithParam<const char*>
{
};

TEST_P(CabSample, ExtractsWhatBsdtarAnd7zzExtract)
{
    const auto archive = test::sample(std::string("cab/") + GetParam());
    if (archive.empty())
        GTEST_SKIP() << "no samples";
    ScratchFolder scratch;
    auto extraction = extractCab(archive, scratch.path(), everything);
    ASSERT_TRUE(extraction) << extraction.message();
    EXPECT_TRUE(extraction->problems.empty());
    const auto ours = test::filesBelow(scratch.path());
    EXPECT_FALSE(ours.empty());
    EXPECT_EQ(ours, test::judgeExtracts("bsdtar", archive));
    EXPECT_EQ(ours, test::judgeExtracts("7zz", archive));
}

INSTANTIATE_TEST_SUITE_P(Methods, CabSample, testing::Values("mszip.cab", "lzx.cab"));

} // namespace
} // namespace zel::archive
