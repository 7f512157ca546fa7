/*
 * Exports a small company folder to the supported file formats and reads the results back. The
 * fixture's Export follows the path a caller takes: a selection becomes an SQL condition,
 * PlanExport counts the records and names the files, and RunExport writes them and returns the
 * number written. A completed export also marks its records in LastExport, which later exports of
 * new data depend on. Other tests cover scopes, failures, stopped runs and the splitting of large
 * spreadsheets.
 */
#include "tools/Export.h"
#include "CompanyFolder.h"
#include "TableReader.h"
#include "results/QueryCondition.h"
#include "store/Database.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"
#include "tools/ExportFields.h"
#include "tools/ToolsError.h"

#include <gtest/gtest.h>

namespace corvane::tools {
namespace {

using results::RecordScope;

class ExportTest : public ::testing::Test {
protected:
    // The three engines differ in kind so that each scope can be told apart: engine 1 has region
    // 7, engine 2 has industry 9 and engine 3 is a keyword engine. Each has exactly one record.
    ExportTest() {
        folder_.AddEngine(1, 7, 0);
        folder_.AddEngine(2, 0, 9);
        folder_.AddEngine(3, 0, 0, true);
        first_ = folder_.Add({{"name", "甲公司"},
                              {"tel", "010-8888"},
                              {"email", "a@x.cn"},
                              {"jj", "第一行\n\"引号\",逗号"},
                              {"engineid", "1"},
                              {"loaddate", "2024-06-01 10:00"}});
        second_ = folder_.Add({{"name", "O'Brien Ltd"},
                               {"tel", results::test::CompanyFolder::kNull},
                               {"engineid", "2"},
                               {"loaddate", "2024-06-02 10:00"}});
        third_ = folder_.Add({{"name", "关键字"}, {"engineid", "3"}});
    }

    // The plan must come from the same request that is run, because RunExport takes both.
    // ExportColumns throws on unknown captions before anything is planned or written.
    std::int64_t Export(const std::filesystem::path& file, const std::string& fields,
                        const ExportSelection& selection = {}) {
        const ExportRequest request{file, ExportColumns(fields),
                                    ExportCondition(folder_.Main(), selection)};
        const ExportPlan plan = PlanExport(folder_.Cominfo(), request);
        return RunExport(folder_.Cominfo(), request, plan, {});
    }

    results::test::CompanyFolder folder_;
    corvane::test::TempDir out_;
    std::int64_t first_ = 0;
    std::int64_t second_ = 0;
    std::int64_t third_ = 0;
};

TEST_F(ExportTest, RealReadersSeeTheSameCells) {
    // The first row holds the captions in the order asked for. Every cell is compared as text, so
    // ids are written as strings and a NULL telephone reads as an empty cell.
    const test::Sheet expected = {
        {"公司名称", "联系电话", "公司简介", "id"},
        {"甲公司", "010-8888", "第一行\n\"引号\",逗号", std::to_string(first_)},
        {"O'Brien Ltd", "", "", std::to_string(second_)},
        {"关键字", "", "", std::to_string(third_)},
    };
    for (const char* name : {"out.xls", "out.xlsx", "out.csv"}) {
        ASSERT_EQ(Export(out_ / name, "公司名称,联系电话,公司简介,id"), 3) << name;
        const test::ReadTable table = test::ReadWithRealReader(out_ / name);
        ASSERT_EQ(table.sheets.size(), 1u) << name;
        EXPECT_EQ(table.sheets[0], expected) << name;
    }
}

TEST_F(ExportTest, XlsxColumnsAreFittedToTheirText) {
    folder_.Add({{"name", std::string(100, 'n')}, {"address", "深圳市南山区科技园"}});
    ASSERT_EQ(Export(out_ / "w.xlsx", "公司名称,地址,邮编"), 4);
    std::vector<int> widths;
    // Stored widths carry the format's padding of a fraction of a character.
    for (const std::string& width : test::ReadWithRealReader(out_ / "w.xlsx").widths) {
        // The cast cuts off the fraction, which leaves whole widths to compare.
        widths.push_back(static_cast<int>(std::stod(width)));
    }
    // The long name is capped, the Chinese address counts two per character,
    // the empty postcode column keeps the least width.
    EXPECT_EQ(widths, (std::vector<int>{60, 20, 6}));
}

TEST_F(ExportTest, TextAndDatabaseFiles) {
    ASSERT_EQ(Export(out_ / "out.txt", "公司名称,联系电话"), 3);
    // Text files are GBK without a caption row. Every value is followed by a tab, the last one
    // too, and rows end in CR LF, so an empty telephone shows as two tabs in a row.
    EXPECT_EQ(GbkToUtf8(corvane::test::ReadFileBytes(out_ / "out.txt")),
              "甲公司\t010-8888\t\r\nO'Brien Ltd\t\t\r\n关键字\t\t\r\n");

    ASSERT_EQ(Export(out_ / "out.db", std::string(kAllFields)), 3);
    // No write-ahead log may remain beside the export, since the user takes away the one file.
    EXPECT_FALSE(std::filesystem::exists(out_ / "out.db-wal"));
    const auto db = store::Database::Open(out_ / "out.db", store::Database::OpenMode::ReadOnly);
    // The table name is Chinese and stored in GBK, so it is converted here and in the schema query
    // below.
    const auto rows = db->Query("SELECT id, name, tel, engineid, loaddate FROM " +
                                Utf8ToGbk("公司信息") + " ORDER BY id");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Int("id"), 1); // counted afresh
    EXPECT_EQ(rows[2].Int("id"), 3);
    EXPECT_EQ(GbkToUtf8(rows[0].Text("name")), "甲公司");
    // The database keeps NULL as NULL, unlike the other formats, where it becomes an empty text.
    EXPECT_TRUE(rows[1].IsNull("tel"));
    EXPECT_EQ(rows[1].Int("engineid"), 2);
    EXPECT_EQ(rows[1].Text("loaddate"), "2024-06-02 10:00");
    const auto schema =
        db->QueryOne("SELECT sql FROM sqlite_master WHERE name = ?", {Utf8ToGbk("公司信息")});
    // The column types are checked in the stored CREATE statement because the rows alone would not
    // show them.
    EXPECT_NE(schema->Text("sql").find("name VARCHAR(30)"), std::string::npos);
    EXPECT_NE(schema->Text("sql").find("id INTEGER PRIMARY KEY AUTOINCREMENT"), std::string::npos);
}

TEST_F(ExportTest, ScopesAndRanges) {
    using Range = ExportSelection::Range;
    struct Case {
        ExportSelection selection;
        std::vector<std::int64_t> ids;
    };
    const std::vector<Case> cases = {
        {{RecordScope::All(), Range::All}, {first_, second_, third_}},
        {{RecordScope::Engine(2), Range::All}, {second_}},
        {{RecordScope::Region(7), Range::All}, {first_}},
        {{RecordScope::Industry(9), Range::All}, {second_}},
        {{RecordScope::KeywordEngines(), Range::All}, {third_}},
        {{RecordScope::Engines({1, 3}), Range::All}, {first_, third_}},
        {{RecordScope{results::RecordScope::Kind::Category, 0, 0, 0, {}}, Range::All},
         {first_, second_, third_}}, // a root restricts nothing
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The condition is run directly as a WHERE clause, so a wrong scope shows up without
        // writing a file. Its parameters must travel with the SQL text.
        const results::SqlCondition condition = ExportCondition(folder_.Main(), cases[i].selection);
        std::vector<std::int64_t> found;
        for (const store::Row& row : folder_.Cominfo().Query("SELECT id FROM cominfo WHERE " +
                                                                 condition.sql + " ORDER BY id",
                                                             condition.params)) {
            found.push_back(row.Int("id"));
        }
        EXPECT_EQ(found, cases[i].ids) << "case " << i;
    }
}

TEST_F(ExportTest, NewDataMeansNotExportedBefore) {
    // The order of the exports below matters: each one marks its records and so shrinks what the
    // next one finds.
    const ExportSelection fresh{RecordScope::All(), ExportSelection::Range::New};
    EXPECT_EQ(Export(out_ / "a.csv", "公司名称", {RecordScope::Engine(1), {}}), 1);
    EXPECT_NE(folder_.Value(first_, "LastExport"), "<null>");
    EXPECT_EQ(folder_.Value(second_, "LastExport"), "<null>");
    // Record one was marked by the export before, so two of the three are still new. After this
    // run none is left, and only a record added later counts again.
    EXPECT_EQ(Export(out_ / "b.csv", "公司名称", fresh), 2);
    EXPECT_EQ(Export(out_ / "c.csv", "公司名称", fresh), 0);
    const std::int64_t later = folder_.Add({{"name", "新"}, {"engineid", "1"}});
    EXPECT_EQ(Export(out_ / "d.csv", "公司名称", fresh), 1);
    EXPECT_NE(folder_.Value(later, "LastExport"), "<null>");
}

TEST_F(ExportTest, TodayMeansCollectedToday) {
    const std::int64_t today = folder_.Add(
        {{"name", "今天"}, {"loaddate", results::FormatDay(results::LocalToday()) + " 00:01"}});
    // The fixture's records are dated 2024 or carry no date of their own, so only the one just
    // added matches.
    EXPECT_EQ(Export(out_ / "t.csv", "id", {RecordScope::All(), ExportSelection::Range::Today}), 1);
    // Row 0 holds the captions, so the first record is row 1.
    EXPECT_EQ(test::ReadWithRealReader(out_ / "t.csv").sheets[0][1][0], std::to_string(today));
}

TEST_F(ExportTest, FailuresLeaveNothingBehind) {
    // "file" is an ordinary file, so using it as a folder makes every writer fail when it tries to
    // create its output.
    corvane::test::WriteFileBytes(out_ / "file", "x");
    for (const char* name : {"out.xls", "out.xlsx", "out.csv", "out.txt", "out.db"}) {
        try {
            Export(out_ / "file" / name, "公司名称");
            ADD_FAILURE() << name;
        } catch (const ToolsError& error) {
            // Only the start of the message is compared, since details may follow it. The database
            // format has a message of its own.
            const std::string expected(std::string(name) == "out.db" ? kDatabaseExportFailed
                                                                     : kExportFailed);
            EXPECT_TRUE(std::string(error.what()).starts_with(expected)) << error.what();
        }
    }
    // An extension without a format is refused as well.
    EXPECT_THROW(Export(out_ / "out.doc", "公司名称"), ToolsError);
    // Nothing was marked as exported.
    EXPECT_EQ(folder_.Value(first_, "LastExport"), "<null>");

    // A stopped export leaves the old file as it was and no temporary file.
    corvane::test::WriteFileBytes(out_ / "keep.csv", "old");
    const ExportRequest request{out_ / "keep.csv", {"name"}, {}};
    // The callback returns false at once, so the export stops at its first report of progress.
    EXPECT_THROW(RunExport(folder_.Cominfo(), request, PlanExport(folder_.Cominfo(), request),
                           [](std::string_view, std::int64_t, std::int64_t) { return false; }),
                 OperationStopped);
    EXPECT_EQ(corvane::test::ReadFileBytes(out_ / "keep.csv"), "old");
    // The two entries are "file" and "keep.csv"; a forgotten temporary file would make three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out_.Path()), {}), 2);
    EXPECT_EQ(folder_.Value(first_, "LastExport"), "<null>");
}

TEST_F(ExportTest, PlanSplitsSpreadsheetsAboveSixtyThousand) {
    struct Case {
        int records;
        int parts;
    };
    results::test::CompanyFolder big;
    int stored = 0;
    // Zero parts means one file under the name asked for. 60001 records need list1.xls and
    // list2.xls, and 120001 need a third file.
    for (const Case c : {Case{60000, 0}, Case{60001, 2}, Case{120000, 2}, Case{120001, 3}}) {
        // Only the difference is added, since the folder keeps the records of the case before: the
        // second step adds one.
        big.AddMany(1, c.records - stored);
        stored = c.records;
        const ExportRequest request{out_ / "list.xls", {"name"}, {}};
        const ExportPlan plan = PlanExport(big.Cominfo(), request);
        EXPECT_EQ(plan.records, c.records);
        EXPECT_EQ(plan.xlsParts, c.parts);
        EXPECT_EQ(plan.files.size(), c.parts == 0 ? 1u : static_cast<std::size_t>(c.parts));
        EXPECT_EQ(plan.files.back().filename(),
                  c.parts == 0 ? "list.xls" : "list" + std::to_string(c.parts) + ".xls");
        if (c.records == 120000) {
            EXPECT_EQ(RunExport(big.Cominfo(), {request.file, {"name", "id"}, {}}, plan, {}),
                      120000);
            const auto second = test::ReadWithRealReader(out_ / "list2.xls").sheets[0];
            // 60000 records and the caption row, which is repeated in each part.
            ASSERT_EQ(second.size(), 60001u);
            // The second part goes on at record 60001, so no record is lost or doubled at the
            // border.
            EXPECT_EQ(second[1][1], "60001");
            EXPECT_EQ(second.back()[1], "120000");
            EXPECT_FALSE(std::filesystem::exists(out_ / "list.xls"));
        }
    }
}

TEST(ExportFileTypeTest, ExtensionsInAnyCase) {
    EXPECT_EQ(FormatOfFile("a/b.XLS"), ExportFormat::Xls);
    EXPECT_EQ(FormatOfFile("b.xlsx"), ExportFormat::Xlsx);
    EXPECT_EQ(FormatOfFile("b.Csv"), ExportFormat::Csv);
    EXPECT_EQ(FormatOfFile("b.db"), ExportFormat::Db);
    EXPECT_EQ(FormatOfFile("b.txt"), ExportFormat::Txt);
    // An unknown extension gives no format, and neither does a bare "xls", which is a name without
    // an extension.
    EXPECT_FALSE(FormatOfFile("b.mdb"));
    EXPECT_FALSE(FormatOfFile("xls"));
}

} // namespace
} // namespace corvane::tools
