/*
 * Covers engine id lists kept as comma-separated text: appending keeps repeats, removing takes out
 * each copy of one id, and parsing passes over what is not a number.
 */
#include "shell/EngineIdList.h"

#include <gtest/gtest.h>

namespace corvane::shell {
namespace {

TEST(EngineIdListTest, AppendKeepsACommaSeparatedListWithRepeats) {
    EXPECT_EQ(AppendIdList("", "3,5"), "3,5");
    EXPECT_EQ(AppendIdList("3,5", "7"), "3,5,7");
    EXPECT_EQ(AppendIdList("3,5", "5"), "3,5,5");
    EXPECT_EQ(AppendIdList("3,5", ""), "3,5");
}

TEST(EngineIdListTest, RemoveTakesOutEveryCopyOfThatIdOnly) {
    // The ids 1, 12 and 21 share digits, so a removal that searched the text for "1" or "2" would
    // damage its neighbours.
    const std::tuple<const char*, std::int64_t, const char*> cases[] = {
        {"1,12,21", 1, "12,21"},   // first
        {"1,12,21", 12, "1,21"},   // middle
        {"1,12,21", 21, "1,12"},   // last
        {"5", 5, ""},              // the only one
        {"5,7,5", 5, "7"},         // a repeat would come back in the list
        {"1,12,21", 2, "1,12,21"}, // not there
    };
    for (const auto& [list, id, expected] : cases) {
        EXPECT_EQ(RemoveIdFromList(list, id), expected) << list << " - " << id;
    }
}

TEST(EngineIdListTest, ParseSkipsWhatIsNoId) {
    // A blank before a number is accepted; the empty items and the x are dropped without an error.
    EXPECT_EQ(ParseIdList("3, 5,,x,7,"), (std::vector<std::int64_t>{3, 5, 7}));
    EXPECT_TRUE(ParseIdList("").empty());
}

} // namespace
} // namespace corvane::shell
