/*
 * Covers named templates from the editor's add, list, find and delete calls to the merge that
 * fills their items with control values. The store tests share a fixture with a fresh folder; the
 * merge test needs no database and gets its values through a lookup function instead.
 */
#include "mail/NamedTemplates.h"

#include "store/DataFolder.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

#include <map>

namespace corvane::mail {
namespace {

class NamedTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        result_ = store::OpenDataFolder(dir_.Path());
        ASSERT_EQ(result_.status, store::OpenStatus::Created) << result_.detail;
    }
    store::Database& Cominfo() { return result_.store->Cominfo(); }

    test::TempDir dir_;
    store::OpenResult result_;
};

TEST_F(NamedTemplatesTest, TheEditorAddsChecksAndDeletes) {
    // Either empty field is refused with its own result, and the empty list afterwards shows that
    // nothing was stored.
    EXPECT_EQ(AddMsgMod(Cominfo(), "", "text", ""), AddMsgModResult::EmptyName);
    EXPECT_EQ(AddMsgMod(Cominfo(), "name", "", ""), AddMsgModResult::EmptyText);
    EXPECT_TRUE(ListMsgMods(Cominfo()).empty());

    // The apostrophe would end a string literal in SQL pasted together from text, so this name
    // must survive adding and finding.
    const std::string name = Utf8ToGbk("新邮件模板 O'Neil");
    ASSERT_EQ(AddMsgMod(Cominfo(), name, "Hi |contact|", "||edtLXR|"), AddMsgModResult::Added);
    ASSERT_EQ(AddMsgMod(Cominfo(), "second", "x", ""), AddMsgModResult::Added);
    const auto mods = ListMsgMods(Cominfo());
    ASSERT_EQ(mods.size(), 2u);
    EXPECT_EQ(mods[0].modName, name);
    EXPECT_EQ(mods[0].tag, 1);
    EXPECT_EQ(mods[0].modEdtName, "||edtLXR|");

    const auto found = FindAppliedMsgMod(Cominfo(), name);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->modText, "Hi |contact|");

    // Deletion goes by modCode, not by name; the second template must remain.
    EXPECT_TRUE(DeleteMsgMod(Cominfo(), mods[0].modCode));
    EXPECT_FALSE(FindAppliedMsgMod(Cominfo(), name));
    EXPECT_EQ(ListMsgMods(Cominfo()).size(), 1u);
}

TEST_F(NamedTemplatesTest, OnlyTemplatesWrittenByTheEditorAreApplied) {
    // Inserted directly because AddMsgMod stores tag 1; a row with tag 0 must not be found by
    // name.
    Cominfo().Exec(
        "INSERT INTO MsgMod (tag, modName, modText, modEdtName) VALUES (0, 'old', 't', '')");
    EXPECT_FALSE(FindAppliedMsgMod(Cominfo(), "old"));
}

TEST(MergeNamedTemplateTest, ItemsTakeTheirControlsValues) {
    // edtLXR exists but is empty, while edtTel is absent. The merge treats these differently: an
    // empty value prints "--", an absent control leaves the item untouched. The std::less<>
    // comparator lets find() take a string_view.
    const std::map<std::string, std::string, std::less<>> controls = {
        {"edtGSMC", Utf8ToGbk("华星公司")}, {"edtLXR", ""}};
    const ControlValue lookup = [&](std::string_view name) -> std::optional<std::string> {
        const auto found = controls.find(name);
        return found == controls.end() ? std::nullopt : std::optional(found->second);
    };
    struct Case {
        const char* text;
        const char* names;
        const char* expected;
    };
    // Text and names are both cut at "|" and paired by position. In the first case the second
    // piece, 公司, meets edtGSMC, the third, 的, meets an empty name and stays, and the fourth, 联系人,
    // meets the empty edtLXR and becomes "--".
    const Case cases[] = {
        // Text between items pairs with the empty name between "||".
        {"致|公司|的|联系人|：", "|edtGSMC||edtLXR|", "致华星公司的--："},
        // A control the window does not have leaves the item as it is.
        {"|公司|和|电话|", "|edtGSMC||edtTel|", "华星公司和|电话|"},
        // A name text shorter than the items: the rest stay.
        {"|公司|，|联系人|", "|edtGSMC|", "华星公司，|联系人|"},
        // Every occurrence of the item is replaced.
        {"|公司|/|公司|", "|edtGSMC|", "华星公司/华星公司"},
    };
    for (const Case& c : cases) {
        const TMsgMod mod{1, 1, "t", Utf8ToGbk(c.text), c.names};
        EXPECT_EQ(GbkToUtf8(MergeNamedTemplate(mod, lookup)), c.expected) << c.text;
    }
}

} // namespace
} // namespace corvane::mail
