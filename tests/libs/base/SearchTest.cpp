/*
 * Runs findBytes and findTextNoCase on the same bytes, pattern and limit, and compares the offset
 * or empty optional that comes back. One test body serves the whole table, so a new case is one
 * more SearchCase row.
 */
#include "base/Search.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel {

struct SearchCase
{
    std::string_view bytes;
    std::string_view pattern;
    // Exclusive limit on the start offset: with PNG at offset 2, a limit of 2 finds nothing and 3
    // finds it.
    size_t startsWithin;
    std::optional<size_t> exact;
    std::optional<size_t> noCase;
};

class Search : public testing::TestWithParam<SearchCase>
{
};

TEST_P(Search, FindsThePatternOnlyWhereItStartsInTime)
{
    const SearchCase& c = GetParam();
    EXPECT_EQ(findBytes(asBytes(c.bytes), c.pattern, c.startsWithin), c.exact);
    EXPECT_EQ(findTextNoCase(asBytes(c.bytes), c.pattern, c.startsWithin), c.noCase);
}

INSTANTIATE_TEST_SUITE_P(Search, Search,
    testing::Values(SearchCase{"\x4E\x59PNG", "PNG", 0, std::nullopt, std::nullopt},
        SearchCase{"\x4E\x59PNG", "PNG", 2, std::nullopt, std::nullopt},
        SearchCase{"\x4E\x59PNG", "PNG", 3, 2, 2}, SearchCase{"abc", "", 1, 0, 0},
        SearchCase{"ABC", "", 0, std::nullopt, std::nullopt},
        SearchCase{"xx%PDF-1.4", "%pdf", 100, std::nullopt, 2},
        SearchCase{"SIMPLE  =", "simple", 1, std::nullopt, 0},
        SearchCase{"ab", "abc", 5, std::nullopt, std::nullopt},
        SearchCase{std::string_view("a\0bc", 4), "bc", 4, 2, 2},
        SearchCase{std::string_view("a\0c", 3), "a c", 4, std::nullopt, std::nullopt}),
    [](const auto& info) {
        // Three cases share bytes and pattern, so the limit must be in the name: googletest wants
        // unique names.
        return test::caseName(std::string(info.param.pattern) + " in "
            + std::string(info.param.bytes) + " within " + std::to_string(info.param.startsWithin));
    });

} // namespace zel
