#pragma once

#include <array>
#include <string>
#include <string_view>

namespace corvane::store {
class Database;
}

// The search-time filter rules of the dialog "搜索时过滤条件", kept in the
// settings gl (on/off), glbz (mode) and glstring (the rule text, items
// "op^key^value||"). The collection run reads them when it starts.
namespace corvane::tools {

struct FilterCondition {
    std::string value; // GBK; several words separated by ";"
    int op = 0;        // 0 "并且" (and), 1 "或者" (or); the name condition has none
};

struct FilterRules {
    bool on = false;
    int mode = 0; // 0 collect only matching companies, 1 skip them
    // name, jyfw (business scope), tel, add (address), in the dialog's order.
    std::array<FilterCondition, 4> conditions;
};

// The rule text: one item per non-blank condition, value trimmed.
std::string BuildRuleText(const FilterRules& rules);

// Fills the conditions from a rule text by key; filling stops at an item
// whose operator is not a number.
void FillConditions(FilterRules& rules, std::string_view ruleText);

FilterRules LoadFilterRules(store::Database& cominfo);

// Stores the rules. Throws ToolsError with
// "您选择了开启搜索时过滤功能，请至少输入一项过滤条件!" when the filter is on
// without a condition, and refuses a value holding the rule text's
// separators "^" or "||", which would garble the stored rules.
void SaveFilterRules(store::Database& cominfo, const FilterRules& rules);

} // namespace corvane::tools
