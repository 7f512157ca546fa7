/*
 * Checks how field captions turn into column names and how the field chooser moves captions
 * between its two lists. ExportColumns must accept whatever the chooser and the fixed entries
 * offer, which the loops verify entry by entry.
 */
#include "tools/ExportFields.h"
#include "tools/ToolsError.h"

#include <gtest/gtest.h>

namespace corvane::tools {
namespace {

using Columns = std::vector<std::string>;

TEST(ExportFieldsTest, CaptionsBecomeColumns) {
    EXPECT_EQ(ExportColumns("公司名称"), Columns{"name"});
    EXPECT_EQ(ExportColumns("公司名称,邮件地址"), (Columns{"name", "email"}));
    EXPECT_EQ(ExportColumns("邮件地址,地址,数据来源"), (Columns{"email", "address", "notefrom"}));
    // Blanks and case are ignored, and the caption for name is dropped as a repeat of the column
    // already listed.
    EXPECT_EQ(ExportColumns(" name , TEL,公司名称"), (Columns{"name", "tel"}));
    EXPECT_EQ(ExportColumns("全部字段").size(), 26u);
    for (const char* bad : {"", "公司", "name;drop table cominfo", "name,,tel", "手机"}) {
        EXPECT_THROW(ExportColumns(bad), ToolsError) << bad;
    }
    // Every entry the dialog offers maps.
    for (std::string_view entry : FixedFieldEntries()) {
        EXPECT_NO_THROW(ExportColumns(entry)) << entry;
    }
    for (std::string_view caption : ChooserCaptions()) {
        EXPECT_EQ(ExportColumns(caption).size(), 1u) << caption;
    }
}

TEST(ExportFieldsTest, ChooserMovesCaptions) {
    FieldChooser chooser("邮件地址,公司名称,不存在");
    EXPECT_EQ(chooser.Joined(), "邮件地址,公司名称");
    // The unknown caption was dropped, so two chosen and eleven available make thirteen.
    EXPECT_EQ(chooser.Available().size(), 11u);
    chooser.Unchoose(0);
    EXPECT_EQ(chooser.Joined(), "公司名称");
    EXPECT_EQ(chooser.Available().back(), "邮件地址");
    chooser.Choose(0); // 联系人, the first left
    EXPECT_EQ(chooser.Joined(), "公司名称,联系人");
    chooser.MoveChosen(1, -1);
    chooser.MoveChosen(0, -1); // already first
    EXPECT_EQ(chooser.Joined(), "联系人,公司名称");
    chooser.ChooseAll();
    // ChooseAll restores the standard order: 联系人 was in front before the call.
    EXPECT_EQ(chooser.Chosen().front(), "公司名称");
    EXPECT_TRUE(chooser.Available().empty());
    chooser.UnchooseAll();
    EXPECT_EQ(chooser.Joined(), "");
}

} // namespace
} // namespace corvane::tools
