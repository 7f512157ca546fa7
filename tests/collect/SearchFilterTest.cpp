/*
 * Checks which companies a filter keeps, by trying rule texts on two sample rows. A rule reads
 * operator^field^words and ends in ||; operator 1 joins it to the result so far with "or", 0 with
 * "and", and words split by semicolons are alternatives. Mode 0 keeps the rows that match, mode 1
 * those that do not.
 */
#include "collect/SearchFilter.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::collect {
namespace {

// Rows are converted to GBK like the rules, so that both sides of a comparison have the same
// encoding.
ResultRow Row(const char* name, const char* scope, const char* tel, const char* address) {
    ResultRow row;
    row.name = Utf8ToGbk(name);
    row.scope = Utf8ToGbk(scope);
    row.tel = Utf8ToGbk(tel);
    row.address = Utf8ToGbk(address);
    return row;
}

struct Case {
    const char* rules;
    int mode;
    bool keepsFirst;  // 杭州机械有限公司 / 阀门 / 0571-1 / 杭州
    bool keepsSecond; // 上海贸易公司 / 服装 / 021-2 / 上海
};

TEST(SearchFilterTest, ConditionsJoinLeftToRightAndWordsAreAlternatives) {
    const ResultRow first = Row("杭州机械有限公司", "阀门", "0571-1", "杭州");
    const ResultRow second = Row("上海贸易公司", "服装", "021-2", "上海");
    const Case cases[] = {
        {"1^name^机械||", 0, true, false},
        {"1^name^机械||", 1, false, true},
        {"1^name^机械;贸易||", 0, true, true},
        {"1^name^公司||0^jyfw^服装||", 0, false, true},
        {"1^name^机械||1^tel^021||", 0, true, true},
        {"1^name^机械||1^tel^021||0^add^上海||", 0, false, true}, // (a or b) and c
        {"1^tel^0571||", 1, false, true},
        {"0^add^;;||", 0, true, true}, // no words: no condition
        {"", 0, true, true},
        {"x^name^机械||", 0, true, true}, // unreadable operator ends the rules
    };
    for (const Case& c : cases) {
        const SearchFilter filter(true, c.mode, Utf8ToGbk(c.rules));
        EXPECT_EQ(filter.Keep(first), c.keepsFirst) << c.rules << " mode " << c.mode;
        EXPECT_EQ(filter.Keep(second), c.keepsSecond) << c.rules << " mode " << c.mode;
    }
}

TEST(SearchFilterTest, FilterOffKeepsEverything) {
    const SearchFilter filter(false, 0, Utf8ToGbk("1^name^机械||"));
    // The name lacks the rule's word, so with the filter on this row would be dropped.
    EXPECT_TRUE(filter.Keep(Row("上海贸易公司", "", "", "")));
}

} // namespace
} // namespace corvane::collect
