/*
 * Checks export of engines to files and import from them. An engine is stored as a row, exported
 * as a file line and imported again as a new row under a chosen target; the tests compare the
 * bytes, the rows and the loaded records. The same key must serve both ways, since the
 * company-name template is enciphered in the table but plain in the file. A missing engine is
 * reported by the return value, a file failure by an exception.
 */
#include "engines/EngineFiles.h"

#include "EngineTestData.h"
#include "engines/DES.h"
#include "engines/EngineError.h"
#include "engines/TemplateKey.h"
#include "support/TestPaths.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::engines {
namespace {

constexpr std::string_view kKey = kDefaultTemplateKey;

class EngineFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.AddRegion(1, "r1", 0);
        data.AddIndustry(5, "i5", 0);
    }

    // The fixture engine as the editor stores it: company-name template
    // enciphered, line breaks of field templates as "#13" codes or bytes.
    void StoreFixtureEngine(std::int64_t id) {
        data.AddEngine(id, Utf8ToGbk("测试引擎 A"), 1, 0);
        // pagecs, cs7, zt and wcpage get values here that an import as a category engine must not
        // carry over. The #13#10 and #13 codes beside a raw line feed check that export expands
        // codes before writing.
        data.Main().Exec(
            "update engine set tabletemplate = ?, tableurl = ?, comname = ?, comlxr = ?, "
            "comzw = ?, comtel = ?, comfax = ?, comaddress = ?, pagecount = 12, cookie = ?, "
            "pagecs = 'only for keyword engines', refererbz = 1, bm = 1, cs1 = ?, cs7 = 'x', "
            "zt = 3, wcpage = 4, resultcount = 9 where id = ?",
            {"<a href=\"(ID)\">$$</a>",
             "http://127.0.0.1/list?p=[page]^http://127.0.0.1/more?p=[page]",
             EncryptTemplate("<h1>(.*?)</h1>", kKey), Utf8ToGbk("联系人：#13#10(.*?)<"),
             Utf8ToGbk("职位\n(.*?)<"), Utf8ToGbk("电话：[^<]+"), Utf8ToGbk("传真#13(.*?)<"),
             Utf8ToGbk("地址：  (.*?)<"), "a=1; b=2", Utf8ToGbk("附加一^x"), id});
    }

    store::Row Engine(std::int64_t id) {
        return *data.Main().QueryOne("select * from engine where id = ?", {id});
    }

    test::EngineDataFolder data;
};

TEST_F(EngineFilesTest, ExportWritesTheFixtureBytesAndTheSideFile) {
    StoreFixtureEngine(7);
    const auto file = data.Dir() / "out.cpt";
    ASSERT_TRUE(ExportEngine(data.Main(), 7, file, kKey));
    EXPECT_EQ(
        corvane::test::ReadFileBytes(file),
        corvane::test::ReadFileBytes(corvane::test::FixturesDir() / "engines/category-engine.cpt"));

    // The side file is named after the engine id, not after the exported file, and holds the
    // template still enciphered.
    const std::string side = corvane::test::ReadFileBytes(data.Dir() / "7.xml");
    EXPECT_NE(side.find("\"table\": \"engine\""), std::string::npos);
    EXPECT_NE(side.find("测试引擎 A"), std::string::npos) << "names are UTF-8";
    EXPECT_NE(side.find(EncryptTemplate("<h1>(.*?)</h1>", kKey)), std::string::npos);

    EXPECT_FALSE(ExportEngine(data.Main(), 99, data.Dir() / "none.cpt", kKey));
    EXPECT_FALSE(std::filesystem::exists(data.Dir() / "none.cpt"));
}

TEST_F(EngineFilesTest, RoundTripIntoAnotherCategory) {
    StoreFixtureEngine(7);
    const auto file = data.Dir() / "out.cpt";
    ASSERT_TRUE(ExportEngine(data.Main(), 7, file, kKey));

    // The target {5, 0, false} gives hy 5, dq 0 and bz 0; the new id follows the existing 7.
    const ImportResult result = ImportEngines(data.Main(), file, EngineTarget{5, 0, false}, kKey);
    ASSERT_EQ(result.ids, (std::vector<std::int64_t>{8}));
    EXPECT_EQ(result.skipped, 0u);

    const store::Row copy = Engine(8);
    EXPECT_EQ(copy.Int("hy"), 5);
    EXPECT_EQ(copy.Int("dq"), 0);
    EXPECT_EQ(copy.Int("bz"), 0);
    EXPECT_EQ(copy.Int("sort"), 10);
    EXPECT_TRUE(copy.Bool("zdy"));
    EXPECT_EQ(copy.Int("zt"), 0);
    EXPECT_EQ(copy.Int("wcpage"), 0);
    // Equal cipher text is expected because enciphering the same text under the same key gives the
    // same result.
    EXPECT_EQ(copy.Text("comname"), Engine(7).Text("comname")) << "enciphered again";
    EXPECT_EQ(copy.Text("pagecs"), "") << "not carried for category engines";
    EXPECT_EQ(copy.Text("cs7"), "");
    // What the engine list loads from both rows is the same.
    EXPECT_EQ(LoadEngineFileRecord(data.Main(), 8, kKey),
              LoadEngineFileRecord(data.Main(), 7, kKey));
    EXPECT_EQ(copy.Text("tableurl"), Engine(7).Text("tableurl"));
    EXPECT_EQ(copy.Text("comtel"), Utf8ToGbk("电话：[^<]+"));
    EXPECT_EQ(copy.Text("comlxr"), Utf8ToGbk("联系人：\r\n(.*?)<"));
}

TEST_F(EngineFilesTest, ImportAsKeywordEnginesKeepsThePageTemplate) {
    data.AddEngine(3, "kw", -1, 0, true);
    data.Main().Exec("update engine set pagecs = ?, pagecount = 0 where id = 3",
                     {Utf8ToGbk("共(\\d+)页||[1]")});
    const auto file = data.Dir() / "kw.cpt";
    ASSERT_TRUE(ExportEngine(data.Main(), 3, file, kKey));
    const ImportResult result = ImportEngines(data.Main(), file, EngineTarget{0, -1, true}, kKey);
    ASSERT_EQ(result.ids.size(), 1u);
    const store::Row copy = Engine(result.ids[0]);
    EXPECT_EQ(copy.Int("bz"), 1);
    EXPECT_EQ(copy.Int("dq"), -1);
    // The page template travels here, where both source and target are keyword engines.
    EXPECT_EQ(copy.Text("pagecs"), Utf8ToGbk("共(\\d+)页||[1]"));
}

TEST_F(EngineFilesTest, CategoryExportWritesTheListInOrder) {
    data.AddEngine(3, "b", 1, 0);
    data.AddEngine(4, "a", 1, 0);
    data.AddEngine(5, "c", 1, 0);
    data.AddEngine(6, "keyword", 1, 0, true);
    EngineFilter region;
    region.region = 1;
    const auto file = data.Dir() / "all.cpt";
    // Names decide the order, not ids: engine 4 is a, 3 is b, 5 is c. Engine 6 lies in the same
    // region but is a keyword engine, so the count is 3.
    EXPECT_EQ(ExportCategory(data.Main(), region, file, kKey), 3u);
    const std::string content = corvane::test::ReadFileBytes(file);
    const std::vector<std::string_view> lines = SplitEngineFileLines(content);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with("a^"));
    EXPECT_TRUE(lines[1].starts_with("b^"));
    EXPECT_TRUE(lines[2].starts_with("c^"));

    EngineFilter empty;
    empty.industry = 5;
    // An export that finds no engines returns 0 and creates no file.
    EXPECT_EQ(ExportCategory(data.Main(), empty, data.Dir() / "none.cpt", kKey), 0u);
    EXPECT_FALSE(std::filesystem::exists(data.Dir() / "none.cpt"));
}

TEST_F(EngineFilesTest, BadLinesAreSkippedWholeAndCounted) {
    using namespace std::string_literals;
    // The s suffix covers all the adjacent literals up to the first plus sign, so the NUL byte
    // does not cut the text short.
    const std::string content = "good^<a>(ID)^http://h/?p=[page]\r\n"s // stored
                                "\r\n"                                 // blank: neither
                                "short^only\r\n"                       // fewer than three fields
                                "nul^l^u^name\x00\r\n"   // NUL: the cipher cannot carry it
                                "\xE6\xB5\x8B^l^u\r\n" + // UTF-8, not GBK
                                "also good^l^u" +
                                std::string(12, '^') + "7"; // page count 7
    const auto file = data.Dir() / "mixed.cpt";
    corvane::test::WriteFileBytes(file, content);

    const ImportResult result = ImportEngines(data.Main(), file, EngineTarget{0, 1, false}, kKey);
    // Skipped lines use up no ids, so the two stored engines get 1 and 2. The three skipped are
    // the short, NUL and UTF-8 lines.
    EXPECT_EQ(result.ids, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(result.skipped, 3u);
    EXPECT_EQ(data.EngineCount(), 2);
    EXPECT_EQ(Engine(2).Text("name"), "also good");
    // The u is field 2, and twelve separators after it place the 7 at field 14, the page count.
    EXPECT_EQ(Engine(2).Int("pagecount"), 7);
    EXPECT_EQ(Engine(1).Text("comname"), "") << "an empty template enciphers to nothing";
}

TEST_F(EngineFilesTest, UnreadableAndUnwritableFilesFailWithTheirTexts) {
    try {
        ImportEngines(data.Main(), data.Dir() / "missing.cpt", EngineTarget{0, 1, false}, kKey);
        ADD_FAILURE() << "missing file imported";
    } catch (const EngineError& error) {
        EXPECT_TRUE(std::string_view(error.what()).starts_with("引擎导入失败!"));
    }
    // A folder in place of a file must fail in the same way.
    EXPECT_THROW(ImportEngines(data.Main(), data.Folder(), EngineTarget{0, 1, false}, kKey),
                 EngineError);

    data.AddEngine(3, "e", 1, 0);
    try {
        // Export does not create missing folders; it throws.
        ExportEngine(data.Main(), 3, data.Dir() / "no/such/folder/e.cpt", kKey);
        ADD_FAILURE() << "export into a missing folder succeeded";
    } catch (const EngineError& error) {
        EXPECT_TRUE(std::string_view(error.what()).starts_with("引擎导出失败!"));
    }
}

} // namespace
} // namespace corvane::engines
