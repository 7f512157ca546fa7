/*
 * Tests how the inputs of a company search become an SQL condition. Most cases insert companies,
 * build the condition, run it through a ResultPager and compare the ids found, so they check what
 * the condition selects and not its wording. The rest check that unsupported fields are refused
 * and that day texts are parsed strictly.
 */
#include "results/QueryCondition.h"
#include "CompanyFolder.h"
#include "results/ResultPager.h"
#include "results/ResultsError.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::results {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

class QueryConditionTest : public ::testing::Test {
protected:
    std::vector<std::int64_t> Found(const QueryInputs& inputs) {
        // Only page 1 is read, so a test must keep its matches within the page size of 200.
        ResultPager pager(folder_.Cominfo(), ResultSource::Query(BuildQueryCondition(inputs)), 200);
        std::vector<std::int64_t> ids;
        for (const ResultListRow& row : pager.Page(1).rows) {
            ids.push_back(row.id);
        }
        return ids;
    }

    // Conditions are compared with stored GBK bytes, so the search text has to be converted first.
    static QueryTerm Term(std::string column, const std::string& utf8) {
        return {std::move(column), Utf8ToGbk(utf8)};
    }

    test::CompanyFolder folder_;
};

// Terms are joined with AND: abc alone finds two companies, and adding -2 for tel leaves only the
// second. Leading blanks count, so two blanks and abc match only the first name. A term of nothing
// but blanks is ignored, Latin case does not matter in a@b, and the column name may be in
// capitals.
TEST_F(QueryConditionTest, TermsSearchTheirTextAsTyped) {
    const std::int64_t blanks = folder_.Add({{"name", "x  abc"}, {"tel", "0755-1"}});
    const std::int64_t plain = folder_.Add({{"name", "abc"}, {"tel", "0755-2"}});
    const std::int64_t quote = folder_.Add({{"name", "O'Brien 贸易"}, {"email", "A@B.cn"}});
    const std::int64_t percent = folder_.Add({{"name", "甲"}, {"address", "深圳"}});

    struct Case {
        QueryInputs inputs;
        std::vector<std::int64_t> ids;
    };
    const auto terms = [](std::vector<QueryTerm> list) {
        return QueryInputs{list, std::nullopt};
    };
    const std::vector<Case> cases = {
        {terms({}), {blanks, plain, quote, percent}},
        {terms({Term("name", "  abc")}), {blanks}},
        {terms({Term("name", "abc")}), {blanks, plain}},
        {terms({Term("name", "'Brien")}), {quote}},
        {terms({Term("name", "贸易"), Term("email", "a@b")}), {quote}},
        {terms({Term("name", "abc"), Term("tel", "-2")}), {plain}},
        {terms({Term("name", "   "), Term("ADDRESS", "深圳")}), {percent}},
        {terms({Term("name", "nothing")}), {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Found(cases[i].inputs), cases[i].ids) << "case " << i;
    }
}

// Both ends of the range are included as whole days. For June 1 alone, 00:00 and 23:59 match but
// June 2 at 00:00 does not.
TEST_F(QueryConditionTest, DayRangeTakesWholeDays) {
    const std::int64_t may31 = folder_.Add({{"loaddate", "2024-05-31 23:59"}});
    const std::int64_t june1 = folder_.Add({{"loaddate", "2024-06-01 00:00"}});
    const std::int64_t june1late = folder_.Add({{"loaddate", "2024-06-01 23:59"}});
    folder_.Add({{"loaddate", "2024-06-02 00:00"}});
    const year_month_day may{year(2024), month(5), day(31)};
    const year_month_day june{year(2024), month(6), day(1)};

    EXPECT_EQ(Found({{}, DayRange{june, june}}), (std::vector<std::int64_t>{june1, june1late}));
    EXPECT_EQ(Found({{}, DayRange{may, june}}),
              (std::vector<std::int64_t>{may31, june1, june1late}));
    // The last day of a month rolls over into the next.
    EXPECT_EQ(Found({{}, DayRange{may, may}}), std::vector<std::int64_t>{may31});
}

// favid and id are real columns of the table, yet they are refused like unknown names, because
// only the fields offered for searching are accepted.
TEST_F(QueryConditionTest, FieldsOutsideThePaneAreRefused) {
    for (const std::string column : {"favid", "id", "name;drop", "nosuch", ""}) {
        EXPECT_THROW(BuildQueryCondition({{{column, "x"}}, std::nullopt}), ResultsError) << column;
    }
}

// 2024 is a leap year and 2023 is not, so February 29 parses only for the former. Month and day
// need two digits, and FormatDay pads them the same way.
TEST(DayTextTest, ParsesOnlyRealDays) {
    EXPECT_EQ(ParseDay("2024-02-29"), (year_month_day{year(2024), month(2), day(29)}));
    EXPECT_EQ(FormatDay(year_month_day{year(2024), month(2), day(9)}), "2024-02-09");
    for (const char* text : {"2023-02-29", "2024-13-01", "2024-1-01", "2024/01/01", "x", ""}) {
        EXPECT_FALSE(ParseDay(text).has_value()) << text;
    }
}

} // namespace
} // namespace corvane::results
