/*
 * Checks that a list of engine ids is accepted only as a whole: blanks around a number are fine,
 * but one bad entry rejects everything.
 */
#include "results/RecordScope.h"

#include <gtest/gtest.h>

namespace corvane::results {
namespace {

TEST(RecordScopeTest, EngineIdListsAreWholeNumbersSeparatedByCommas) {
    EXPECT_EQ(ParseEngineIdList("3"), (std::vector<std::int64_t>{3}));
    EXPECT_EQ(ParseEngineIdList(" 3, 5 ,8 "), (std::vector<std::int64_t>{3, 5, 8}));
    // The last entry has twenty digits and exceeds a 64-bit integer, so it is refused and not cut
    // down.
    for (const char* bad : {"", " ", "3,", ",3", "3,,5", "3;5", "3 5", "3) OR (1=1", "0x10", "1.5",
                            "99999999999999999999"}) {
        EXPECT_FALSE(ParseEngineIdList(bad).has_value()) << bad;
    }
}

} // namespace
} // namespace corvane::results
