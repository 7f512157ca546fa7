/*
 * Checks how engines edited on screen are validated, written to the engine table and loaded back.
 * One helper fills an editor engine with sample input and another reads the raw row, so a test can
 * compare what was typed, what is stored and what a reload returns. The field rows tie each
 * template to its column by position, and the company-name template is stored enciphered under the
 * key that loading needs again.
 */
#include "engines/EngineEditing.h"

#include "EngineTestData.h"
#include "engines/DES.h"
#include "engines/TemplateKey.h"
#include "templates/GbkText.h"

#include <gtest/gtest.h>

namespace corvane::engines {
namespace {

using corvane::test::G;

class EngineEditingTest : public ::testing::Test {
protected:
    EngineEditingTest() : rows_(LoadFieldRows(data_.Main())) {}

    // The name and both URLs carry outer spaces, which saving has to trim, while the CR LF inside
    // note must come back unchanged. Kind 1 also gets a pageParameter; kind 0 leaves it empty.
    EditorEngine Filled(int kind) const {
        EditorEngine e = NewEditorEngine(rows_, kind);
        e.name = G(" 测试引擎 ");
        e.note = G("说明\r\n第二行");
        e.indexUrl = " http://h/index.htm ";
        e.listUrl = " http://h/list_(PAGENUM).htm^http://h/b_(PAGENUM).htm ";
        e.listTemplate = "co/(\\d+).htm";
        e.pageCount = "12";
        e.pageParameter = kind == 1 ? G("共(\\d+)页") : "";
        e.startPage = "2";
        e.referer = true;
        e.cookie = "a=1";
        e.encoding = 1;
        // fieldTemplates runs parallel to rows_: index 0 is ComName, 1 is ComLxr and the last is
        // cs8, so reordering the rows would send templates to other columns.
        e.fieldTemplates[0] = G("<h1>(.*?)</h1>");
        e.fieldTemplates[1] = G("联系人：(:SP:)</td>");
        e.fieldTemplates.back() = "cs8#10(x)";
        return e;
    }

    store::Row EngineRow(std::int64_t id) {
        return *data_.Main().QueryOne("select * from engine where id = ?", {id});
    }

    // Must stay declared before rows_: members are initialised in declaration order, and the
    // constructor reads rows_ out of this database.
    test::EngineDataFolder data_;
    std::vector<TCom> rows_;
};

TEST_F(EngineEditingTest, FieldRowsComeFromFieldcaptionInIdOrder) {
    ASSERT_EQ(rows_.size(), 20u);
    EXPECT_EQ(rows_[0].fieldname, "ComName");
    EXPECT_EQ(rows_[0].caption, G("公司名称"));
    EXPECT_EQ(rows_[1].fieldname, "ComLxr");
    EXPECT_EQ(rows_.back().fieldname, "cs8");
    EXPECT_EQ(LoadWordList(data_.Main(), "urlkey", "urlkey").front(), "font");
}

TEST_F(EngineEditingTest, NewEngineIsWrittenAsTheEditorShowsIt) {
    // The one existing engine has id 4 and plid 9, so the new row is expected to get id 5 and plid
    // 10, one past each.
    data_.AddEngine(4, "old", 1, 0);
    data_.Main().Exec("update engine set plid = 9 where id = 4");
    const EditorEngine edited = Filled(0);
    const std::int64_t id =
        SaveNewEngine(data_.Main(), edited, rows_, {3, -1}, kDefaultTemplateKey);
    EXPECT_EQ(id, 5);
    const store::Row row = EngineRow(id);
    EXPECT_EQ(row.Int("plid"), 10);
    // The pair {3, -1} becomes dq 3 and hy 0: the -1 is stored as 0.
    EXPECT_EQ(row.Int("dq"), 3);
    EXPECT_EQ(row.Int("hy"), 0);
    EXPECT_EQ(row.Int("zdy"), 1);
    EXPECT_EQ(row.Int("bz"), 0);
    EXPECT_EQ(row.Text("name"), G("测试引擎"));
    EXPECT_EQ(row.Text("plurl"), "http://h/list_(PAGENUM).htm^http://h/b_(PAGENUM).htm");
    EXPECT_EQ(row.Text("tableurl"), row.Text("plurl"));
    EXPECT_EQ(row.Text("indexurl"), "http://h/index.htm");
    EXPECT_EQ(row.Int("pagecount"), 12);
    EXPECT_EQ(row.Int("wcpage"), 2);
    EXPECT_EQ(row.Text("pagecs"), "");
    EXPECT_FALSE(row.Text("updateDate").empty());
    // The company name is stored enciphered; every other template as typed.
    EXPECT_NE(row.Text("comname"), edited.fieldTemplates[0]);
    EXPECT_EQ(DecryptTemplate(row.Text("comname"), kDefaultTemplateKey), edited.fieldTemplates[0]);
    EXPECT_EQ(row.Text("comlxr"), edited.fieldTemplates[1]);
    EXPECT_EQ(row.Text("cs8"), "cs8#10(x)");

    // Only the three trimmed fields may differ after a reload; comparing whole objects catches
    // another field being lost or altered.
    EditorEngine expected = edited;
    expected.name = G("测试引擎");
    expected.indexUrl = "http://h/index.htm";
    expected.listUrl = "http://h/list_(PAGENUM).htm^http://h/b_(PAGENUM).htm";
    EXPECT_EQ(LoadEditorEngine(data_.Main(), id, rows_, kDefaultTemplateKey), expected);
}

TEST_F(EngineEditingTest, EncodingNeverChosenIsStoredAsMinusOneAndABadOneLoadsAsNone) {
    EditorEngine e = Filled(0);
    e.encoding = kNoEncoding;
    const std::int64_t id = SaveNewEngine(data_.Main(), e, rows_, {-1, 2}, kDefaultTemplateKey);
    EXPECT_EQ(EngineRow(id).Int("bm"), -1);
    EXPECT_EQ(EngineRow(id).Int("hy"), 2);
    // Set directly in the table: 9 loads as kNoEncoding, while 4 below is accepted and loads as
    // itself.
    data_.Main().Exec("update engine set bm = 9 where id = ?", {id});
    EXPECT_EQ(LoadEditorEngine(data_.Main(), id, rows_, kDefaultTemplateKey)->encoding,
              kNoEncoding);
    data_.Main().Exec("update engine set bm = 4 where id = ?", {id});
    EXPECT_EQ(LoadEditorEngine(data_.Main(), id, rows_, kDefaultTemplateKey)->encoding, 4);
}

TEST_F(EngineEditingTest, KeywordEngineGetsPageCountOneOnlyWhenNew) {
    // Filled(1) carries page count "12", yet a new keyword engine is stored with 1.
    const std::int64_t id =
        SaveNewEngine(data_.Main(), Filled(1), rows_, {-1, -1}, kDefaultTemplateKey);
    EXPECT_EQ(EngineRow(id).Int("bz"), 1);
    EXPECT_EQ(EngineRow(id).Int("pagecount"), 1);
    EXPECT_EQ(EngineRow(id).Text("pagecs"), G("共(\\d+)页"));
    // An edit must leave pagecount at 7 but puts zt back from 3 to 0.
    data_.Main().Exec("update engine set pagecount = 7, zt = 3 where id = ?", {id});
    EditorEngine edited = *LoadEditorEngine(data_.Main(), id, rows_, kDefaultTemplateKey);
    edited.pageParameter = "p(\\d+)";
    ASSERT_TRUE(SaveEditedEngine(data_.Main(), id, edited, rows_, kDefaultTemplateKey));
    EXPECT_EQ(EngineRow(id).Int("pagecount"), 7);
    EXPECT_EQ(EngineRow(id).Int("zt"), 0);
    EXPECT_EQ(EngineRow(id).Text("pagecs"), "p(\\d+)");
    EXPECT_FALSE(SaveEditedEngine(data_.Main(), 99, edited, rows_, kDefaultTemplateKey));
}

TEST_F(EngineEditingTest, ValidationRefusesInOrder) {
    struct Case {
        std::function<void(EditorEngine&)> change;
        // Kind the engine had when the editor opened; it can differ from e.kind and affects which
        // page rule applies.
        int openedKind;
        const char* message; // "" when accepted
        EditorControl control;
    };
    // The start page must be below the page count: 5 against 5 is refused, while "x" against "1"
    // passes, which fits unreadable text counting as 0. With both kinds 0, an empty page count
    // gives the start-page message; after a switch from 1 to 0 it gives the page-count message;
    // with both kinds 1 it is accepted.
    const std::vector<Case> cases = {
        {[](EditorEngine& e) { e.name = " \t"; }, 0, "引擎名称不能为空", EditorControl::Name},
        {[](EditorEngine& e) { e.listUrl = " "; }, 0, "企业列表模板不能为空",
         EditorControl::ListUrl},
        {[](EditorEngine& e) { e.startPage = "5", e.pageCount = "5"; }, 0,
         "起始页面必须小于最大页面", EditorControl::StartPage},
        {[](EditorEngine& e) { e.startPage = "x", e.pageCount = "1"; }, 0, "", EditorControl::Name},
        {[](EditorEngine& e) { e.startPage = "", e.pageCount = ""; }, 0, "起始页面必须小于最大页面",
         EditorControl::StartPage},
        // Opened as a keyword engine, switched to a category engine without a page count.
        {[](EditorEngine& e) { e.kind = 0, e.startPage = "0", e.pageCount = " "; }, 1,
         "页面数量不能为空", EditorControl::PageCount},
        {[](EditorEngine& e) { e.kind = 1, e.startPage = "9", e.pageCount = ""; }, 1, "",
         EditorControl::Name},
    };
    for (const Case& c : cases) {
        EditorEngine e = Filled(0);
        c.change(e);
        const auto problem = ValidateEditorEngine(e, c.openedKind);
        if (std::string(c.message).empty()) {
            // The streamed message is evaluated only when the check fails, so problem is
            // dereferenced only when it holds a value.
            EXPECT_FALSE(problem.has_value()) << GbkToUtf8(problem->message);
        } else {
            ASSERT_TRUE(problem.has_value()) << c.message;
            EXPECT_EQ(GbkToUtf8(problem->message), c.message);
            EXPECT_EQ(problem->control, c.control) << c.message;
        }
    }
}

TEST_F(EngineEditingTest, CopyWritesTheTemplatesIntoTheTickedEngines) {
    data_.AddEngine(1, G("阿里"), 1, 0);
    data_.AddEngine(2, G("阿里巴巴"), 1, 0);
    data_.AddEngine(3, G("慧聪"), 1, 0);
    // The search text matches as part of a name, so the shorter name also finds the longer one; an
    // empty text lists all three.
    EXPECT_EQ(EnginesNamed(data_.Main(), G("阿里")),
              (std::vector<std::string>{"1," + G("阿里"), "2," + G("阿里巴巴")}));
    EXPECT_EQ(EnginesNamed(data_.Main(), "").size(), 3u);
    const EditorEngine source = Filled(0);
    // Entries are "id,name" texts and the id decides: "3,x" reaches engine 3 although its name
    // differs, and "77,gone" matches no row, which leaves a count of 2.
    EXPECT_EQ(CopyFieldTemplates(data_.Main(), {"2," + G("阿里巴巴"), "3,x", "77,gone"}, rows_,
                                 source.fieldTemplates, kDefaultTemplateKey),
              2u);
    for (std::int64_t id : {2, 3}) {
        EXPECT_EQ(LoadEditorEngine(data_.Main(), id, rows_, kDefaultTemplateKey)->fieldTemplates,
                  source.fieldTemplates);
    }
    EXPECT_EQ(EngineRow(1).Text("comlxr"), "");
}

TEST_F(EngineEditingTest, FieldRowNamingAnUnknownColumnIsSkipped) {
    std::vector<TCom> rows = rows_;
    // Pasted into SQL, this name would read as an assignment to comlxr followed by another column.
    // The row must be skipped, so comlxr stays empty.
    rows[1].fieldname = "comlxr = 'x', name";
    EditorEngine e = Filled(0);
    const std::int64_t id = SaveNewEngine(data_.Main(), e, rows, {1, -1}, kDefaultTemplateKey);
    EXPECT_EQ(EngineRow(id).Text("comlxr"), "");
    EXPECT_EQ(EngineRow(id).Text("name"), G("测试引擎"));
}

TEST_F(EngineEditingTest, UpdateReplacesTemplatesAndKeepsCategoryCountersAndCompanies) {
    data_.AddEngine(6, "old", 2, 5);
    // Sets zt 2, resultcount 40, wcpage 3 and pagecount 10; of these the update may replace only
    // the last, with the record's 30.
    data_.SetCounters(6, 2, 40, 3, 10);
    data_.AddCompanies(6, 4);
    EngineFileRecord record;
    record.name = G("新名");
    record.listTemplate = "co/(\\d+)";
    record.listUrl = "http://h/(PAGENUM)";
    record.comName = G("<h1>(.*?)</h1>");
    record.comTel = G("电话：(.*?)<");
    record.extra[5] = "cs6";
    record.pageCount = 30;
    record.encoding = 4;
    record.referer = true;
    ASSERT_TRUE(UpdateEngineFromRecord(data_.Main(), 6, record, kDefaultTemplateKey));
    const store::Row row = EngineRow(6);
    EXPECT_EQ(row.Text("name"), G("新名"));
    EXPECT_EQ(row.Text("tabletemplate"), "co/(\\d+)");
    EXPECT_EQ(row.Text("plurl"), "http://h/(PAGENUM)");
    EXPECT_EQ(DecryptTemplate(row.Text("comname"), kDefaultTemplateKey), record.comName);
    EXPECT_EQ(row.Text("comtel"), record.comTel);
    EXPECT_EQ(row.Text("cs6"), "cs6");
    EXPECT_EQ(row.Int("bm"), 4);
    EXPECT_EQ(row.Int("refererbz"), 1);
    EXPECT_EQ(row.Int("pagecount"), 30);
    EXPECT_EQ(row.Int("dq"), 2);
    EXPECT_EQ(row.Int("hy"), 5);
    EXPECT_EQ(row.Int("zt"), 2);
    EXPECT_EQ(row.Int("resultcount"), 40);
    EXPECT_EQ(row.Int("wcpage"), 3);
    EXPECT_EQ(data_.CompanyCount(6), 4);

    data_.AddEngine(7, "kw", 0, 0, true);
    // A keyword engine keeps its own 55 pages although the record says 30.
    data_.SetCounters(7, 0, 0, 0, 55);
    ASSERT_TRUE(UpdateEngineFromRecord(data_.Main(), 7, record, kDefaultTemplateKey));
    EXPECT_EQ(EngineRow(7).Int("pagecount"), 55);
    EXPECT_FALSE(UpdateEngineFromRecord(data_.Main(), 8, record, kDefaultTemplateKey));
}

} // namespace
} // namespace corvane::engines
