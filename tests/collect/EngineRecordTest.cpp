/*
 * Checks how an engine row of the main database becomes a TEngine. Each test opens a data folder
 * in a temporary directory, inserts a row with plain SQL, loads it by id through LoadEngineItems
 * and compares the fields. The first row fills many columns with differing values, so that a
 * swapped column shows; the second leaves most of them out.
 */
#include "collect/Engine.h"
#include "collect/EngineItems.h"
#include "engines/DES.h"
#include "engines/TemplateKey.h"
#include "store/DataFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace corvane::collect {
namespace {

class EngineRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = store::OpenDataFolder(dir.Path());
        ASSERT_TRUE(opened.store) << opened.detail;
        data = std::move(opened.store);
    }
    // Members are destroyed in reverse order, so the store declared after the directory closes
    // before the directory object goes.
    test::TempDir dir;
    std::unique_ptr<store::DataStore> data;
};

TEST_F(EngineRecordTest, RowIsCopiedWithNameDecipheredAndLineCodesExpanded) {
    data->Main().Exec(
        "INSERT INTO engine(id, name, tableurl, tabletemplate, pagecount, zt, wcpage, PageIndex, "
        "resultcount, bm, refererbz, PageNorefererbz, pagecs, cookie, comname, comlxr, cs8) "
        "VALUES(7, 'e', 'u1^u2', 'lt', 5, 2, 3, 1, 40, 3, 1, 1, 'pc', 'k=v', ?, ?, ?)",
        {EncryptTemplate("<b>#10(.*)#13</b>", kDefaultTemplateKey), std::string("a#10#13b#103"),
         std::string("x#13y")});
    // Id 99 has no row: it is skipped without an error, and one item comes back for two ids.
    const auto items = LoadEngineItems(data->Main(), {7, 99}, true, kDefaultTemplateKey);
    ASSERT_EQ(items.size(), 1u);
    const TEngine& engine = items[0].engine;
    EXPECT_EQ(engine.id, 7);
    EXPECT_EQ(engine.listUrls, "u1^u2");
    EXPECT_EQ(engine.listTemplate, "lt");
    EXPECT_EQ(engine.pageCount, 5);
    EXPECT_EQ(engine.state, 2);
    EXPECT_EQ(engine.pagesDone, 3);
    EXPECT_EQ(engine.urlTemplateIndex, 1);
    EXPECT_EQ(engine.resultCount, 40);
    EXPECT_EQ(engine.pageCountTemplate, "pc");
    EXPECT_EQ(engine.cookie, "k=v");
    EXPECT_EQ(engine.nameTemplate, "<b>\n(.*)\r</b>");
    // Codes are replaced wherever they stand, even before another digit: "#103" reads as "#10"
    // followed by "3", giving a line feed and "3".
    EXPECT_EQ(engine.contactTemplate, "a\n\rb\n3");
    // The array counts from zero, so column cs8 is element 7.
    EXPECT_EQ(engine.extraTemplates[7], "x\ry");
    EXPECT_TRUE(engine.referer);
    EXPECT_FALSE(engine.CompanyPagesBySocket());
    EXPECT_TRUE(engine.CompanyPagesUtf8());
    EXPECT_FALSE(engine.ListPagesUtf8());
    EXPECT_EQ(items[0].pagesText, "3/5");

    // Category engines do not read pagecs.
    EXPECT_TRUE(LoadEngineItems(data->Main(), {7}, false, kDefaultTemplateKey)[0]
                    .engine.pageCountTemplate.empty());
}

TEST_F(EngineRecordTest, NullsReadAsZeroAndANameNeverEncipheredIsNotKept) {
    data->Main().Exec("INSERT INTO engine(id, comname, pagecount) VALUES(8, 'short', NULL)");
    const auto items = LoadEngineItems(data->Main(), {8}, true, kDefaultTemplateKey);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].engine.pageCount, 0);
    EXPECT_FALSE(items[0].engine.referer);
    // The name column is deciphered without asking whether it was enciphered, so plain text does
    // not come through as it was.
    EXPECT_NE(items[0].engine.nameTemplate, "short");
    EXPECT_EQ(items[0].pagesText, "0/\xCE\xB4\xD6\xAA"); // 未知
}

} // namespace
} // namespace corvane::collect
