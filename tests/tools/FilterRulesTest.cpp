/*
 * Checks how four filter conditions become one rule text, how that text is stored in the settings
 * and how it is read back. BuildRuleText writes each filled input as operator, column and value;
 * SaveFilterRules stores the result, and LoadFilterRules must give the same conditions again.
 */
#include "tools/FilterRules.h"
#include "CompanyFolder.h"
#include "store/SettingsStore.h"
#include "templates/GbkCodec.h"
#include "tools/ToolsError.h"

#include <gtest/gtest.h>

namespace corvane::tools {
namespace {

FilterRules Rules(std::array<std::string, 4> values, std::array<int, 4> ops = {}) {
    FilterRules rules;
    for (std::size_t i = 0; i < 4; ++i) {
        rules.conditions[i] = {Utf8ToGbk(values[i]), ops[i]};
    }
    return rules;
}

TEST(FilterRulesTest, RuleTextHasOneItemPerFilledInput) {
    // The value is trimmed, and inputs that are empty or blank leave no item.
    EXPECT_EQ(BuildRuleText(Rules({"", "", " 8888 ", ""}, {0, 0, 1, 0})), "1^tel^8888||");
    // The name condition is written with operator 1 although 0 was passed in.
    EXPECT_EQ(GbkToUtf8(BuildRuleText(Rules({"公司;厂", "", "", "深圳"}))),
              "1^name^公司;厂||0^add^深圳||");
    EXPECT_EQ(BuildRuleText(Rules({" ", "", "", ""})), "");
}

TEST(FilterRulesTest, StoredRulesComeBackAsTheyWere) {
    results::test::CompanyFolder folder;
    FilterRules rules = Rules({"公司", "机械", "0755", "深圳"}, {0, 1, 0, 1});
    rules.on = true;
    rules.mode = 1;
    SaveFilterRules(folder.Cominfo(), rules);
    EXPECT_EQ(store::ReadSetting(folder.Cominfo(), "gl", ""), "1");
    const FilterRules loaded = LoadFilterRules(folder.Cominfo());
    EXPECT_TRUE(loaded.on);
    EXPECT_EQ(loaded.mode, 1);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(loaded.conditions[i].value, rules.conditions[i].value) << i;
        // The first operator therefore comes back as 1, not as the 0 that was saved.
        EXPECT_EQ(loaded.conditions[i].op, i == 0 ? 1 : rules.conditions[i].op) << i;
    }
}

TEST(FilterRulesTest, FillingStopsAtAnItemWithoutANumber) {
    FilterRules rules;
    // "x" is not a number, so reading ends there and the valid item after it is not filled in
    // either.
    FillConditions(rules, "1^name^a||x^tel^b||0^add^c||");
    EXPECT_EQ(rules.conditions[0].value, "a");
    EXPECT_EQ(rules.conditions[2].value, "");
    EXPECT_EQ(rules.conditions[3].value, "");
}

TEST(FilterRulesTest, RefusedRulesStoreNothing) {
    results::test::CompanyFolder folder;
    FilterRules on = Rules({" ", "", "", ""});
    on.on = true;
    EXPECT_THROW(SaveFilterRules(folder.Cominfo(), on), ToolsError);
    // "^" and "||" separate the parts of the rule text, so a value containing them could not be
    // read back.
    EXPECT_THROW(SaveFilterRules(folder.Cominfo(), Rules({"a^b", "", "", ""})), ToolsError);
    EXPECT_THROW(SaveFilterRules(folder.Cominfo(), Rules({"", "", "a||b", ""})), ToolsError);
    EXPECT_EQ(store::ReadSetting(folder.Cominfo(), "glstring", "<unset>"), "<unset>");
}

} // namespace
} // namespace corvane::tools
