/*
 * Runs the duplicate filter on a company folder filled by each test and checks which records
 * survive. The fixture's Run hands over both databases of the folder: cominfo holds the records,
 * engine holds a stored record count. The tests look at the returned outcome, the ids left and the
 * stored counts. Between them they cover scopes, the grouping of values, stopped or refused runs
 * and the list of fields on offer.
 */
#include "tools/DuplicateFilter.h"
#include "CompanyFolder.h"
#include "templates/GbkCodec.h"
#include "tools/ToolsError.h"

#include <gtest/gtest.h>

namespace corvane::tools {
namespace {

using results::RecordScope;

class DuplicateFilterTest : public ::testing::Test {
protected:
    // Records with these ids, names and engines.
    void Add(std::int64_t id, const std::string& name, std::int64_t engine) {
        // The id is set by hand because the filter keeps the lowest id of a value, so the tests
        // must know the order.
        folder_.Add(
            {{"id", std::to_string(id)}, {"name", name}, {"engineid", std::to_string(engine)}});
    }

    DuplicateFilterOutcome Run(const std::string& column, const RecordScope& scope,
                               const results::ProgressFn& progress = {}) {
        return RunDuplicateFilter(folder_.Main(), folder_.Cominfo(), column, scope, progress);
    }

    // Reads the stored count, not the number of records. The engine must have a row, since the
    // result is dereferenced unchecked.
    std::int64_t ResultCount(std::int64_t engine) {
        return folder_.Main()
            .QueryOne("SELECT resultcount FROM engine WHERE id = ?", {engine})
            ->Int("resultcount");
    }

    results::test::CompanyFolder folder_;
};

TEST_F(DuplicateFilterTest, KeepsTheOldestOfEachValueWithinTheScope) {
    struct Case {
        RecordScope scope;
        std::vector<std::int64_t> left;
        std::int64_t deleted;
    };
    // Over all records "A" has ids 5, 9 and 12 and "B" has 7 and 8, so 5 and 7 stay and three go.
    // With engines 1 and 3 only, the "A" records of engine 2 are out of sight and just 8 goes.
    const std::vector<Case> cases = {
        {RecordScope::All(), {5, 7}, 3},
        {RecordScope::Engine(2), {5, 7, 8, 9}, 1},  // "A" of engine 2 starts at 9
        {RecordScope::Region(30), {5, 7, 8, 9}, 1}, // engine 2 is the region's only one
        {RecordScope::Engines({1, 3}), {5, 7, 9, 12}, 1},
    };
    for (const Case& c : cases) {
        // The cases share one folder, so both tables are emptied first; otherwise the fixed ids
        // would meet those of the case before.
        folder_.Cominfo().Exec("DELETE FROM cominfo");
        folder_.Main().Exec("DELETE FROM engine");
        folder_.AddEngine(1, 0, 0);
        folder_.AddEngine(2, 30, 0);
        folder_.AddEngine(3, 0, 0);
        Add(5, "A", 1);
        Add(7, "B", 1);
        Add(8, "B", 3);
        Add(9, "A", 2);
        Add(12, "A", 2);
        const DuplicateFilterOutcome outcome = Run("name", c.scope);
        EXPECT_EQ(outcome.deleted, c.deleted);
        EXPECT_EQ(folder_.Ids(), c.left);
    }
    // The last run recounted the engines it touched.
    EXPECT_EQ(ResultCount(1), 2);
    EXPECT_EQ(ResultCount(3), 0); // lost its only record
    EXPECT_EQ(ResultCount(2), 0); // outside the scope: not counted
    EXPECT_EQ(DuplicateFilterResultText(3), "共删除[3]条重复记录");
}

TEST_F(DuplicateFilterTest, ValuesGroupAsTheUserSeesThem) {
    folder_.AddEngine(1, 0, 0);
    const std::int64_t quoted = folder_.Add({{"name", "O'Brien 公司"}, {"tel", "1"}});
    folder_.Add({{"name", "o'brien 公司"}, {"tel", "2"}});
    const std::int64_t empty = folder_.Add({{"name", ""}, {"tel", "3"}});
    folder_.Add({{"name", results::test::CompanyFolder::kNull}, {"tel", "4"}});
    folder_.Add({{"name", ""}, {"tel", "5"}});
    const std::int64_t wide = folder_.Add({{"name", "ＡＢ"}, {"tel", "6"}});
    const std::int64_t wideLower = folder_.Add({{"name", "ａｂ"}, {"tel", "7"}});

    // The column name is accepted in upper case. One group is the two O'Brien spellings (one
    // deleted), the other is empty, NULL and empty (two deleted), which makes three deletions in
    // two groups.
    const DuplicateFilterOutcome outcome = Run("NAME", RecordScope::All());
    EXPECT_EQ(outcome.deleted, 3);
    EXPECT_EQ(outcome.groups, 2);
    // Full-width letters are not Latin letters: they stay apart.
    EXPECT_EQ(folder_.Ids(), (std::vector<std::int64_t>{quoted, empty, wide, wideLower}));
    // A second run finds nothing, so the filter's result is stable.
    EXPECT_EQ(Run("name", RecordScope::All()).deleted, 0);
}

TEST_F(DuplicateFilterTest, StoppedOrRefusedRunsChangeNothing) {
    folder_.AddEngine(1, 0, 0);
    // 99 is a deliberately wrong count: if it is still there after the stopped run, no recount was
    // kept.
    folder_.Main().Exec("UPDATE engine SET resultcount = 99");
    folder_.AddMany(1, 50000, "same");
    folder_.Cominfo().Exec("UPDATE cominfo SET name = 'x' WHERE id % 2 = 0");
    int calls = 0;
    // The callback returns false on its third call, which ends the run with OperationStopped after
    // work has begun.
    EXPECT_THROW(Run("name", RecordScope::All(),
                     [&](std::string_view, std::int64_t, std::int64_t) { return ++calls < 3; }),
                 OperationStopped);
    EXPECT_EQ(folder_.Ids().size(), 50000u);
    EXPECT_EQ(ResultCount(1), 99);
    EXPECT_THROW(Run("nosuch", RecordScope::All()), ToolsError);
    EXPECT_THROW(Run("name);DROP", RecordScope::All()), ToolsError);

    std::vector<std::string> texts;
    const DuplicateFilterOutcome outcome =
        Run("name", RecordScope::All(), [&](std::string_view text, std::int64_t, std::int64_t) {
            texts.emplace_back(text);
            return true;
        });
    // The 25000 even ids share the name "x", so 24999 of them go. The 25000 odd ones have
    // differing names and stay, which with the one "x" left gives 25001.
    EXPECT_EQ(outcome.deleted, 24999);
    EXPECT_EQ(ResultCount(1), 25001);
    EXPECT_EQ(texts.front(), "正在查询重复记录");
    EXPECT_EQ(texts.back(), "正在统计名录数量：1/1");
}

TEST_F(DuplicateFilterTest, FieldListComesFromTheCaptions) {
    const std::vector<DuplicateField> fields = DuplicateFilterFields(folder_.Main());
    ASSERT_GE(fields.size(), 12u);
    // Captions arrive in GBK and are converted before the comparison, while column names are
    // compared as they are.
    EXPECT_EQ(GbkToUtf8(fields[0].caption), "公司名称");
    EXPECT_EQ(fields[0].column, "name");
    for (const DuplicateField& field : fields) {
        EXPECT_NE(field.column, "urlkey"); // word lists of the wizard are no fields
    }
}

} // namespace
} // namespace corvane::tools
