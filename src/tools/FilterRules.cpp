/*
 * Keeps four filter conditions in one settings text and reads them back. BuildRuleText and
 * FillConditions are the two directions, tied together by the keys in kKeys. Saving is strict and
 * checks everything before the first write, while loading skips unknown keys and stops at an
 * unreadable operator.
 */
#include "tools/FilterRules.h"

#include "store/Settings.h"
#include "store/SettingsStore.h"
#include "templates/GbkCodec.h"
#include "templates/TextClean.h"
#include "tools/ToolsError.h"

#include <algorithm>

namespace corvane::tools {
namespace {

// The position of a key is the index of its condition in FilterRules, so both orders must change
// together. The keys are also part of the stored text.
constexpr std::array<std::string_view, 4> kKeys = {"name", "jyfw", "tel", "add"};

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

} // namespace

// A name "A" and a tel "B" with op 0 give "1^name^A||0^tel^B||". Blank conditions leave no item.
std::string BuildRuleText(const FilterRules& rules) {
    std::string text;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const std::string value = Trimmed(rules.conditions[i].value);
        if (!value.empty()) {
            // The name condition comes first and always carries "1".
            text += std::to_string(i == 0 ? 1 : rules.conditions[i].op) + "^" +
                    std::string(kKeys[i]) + "^" + value + "||";
        }
    }
    return text;
}

// Conditions without an item in the text keep the values they had, as do those filled before an
// item that stops the loop.
void FillConditions(FilterRules& rules, std::string_view ruleText) {
    for (const std::string& item : SplitText(ruleText, "||")) {
        const std::vector<std::string> parts = SplitText(item, "^");
        const int op = parts.empty() ? -1 : ToIntOrMinusOne(parts[0]);
        if (op < 0) {
            return;
        }
        const auto key = std::ranges::find(kKeys, ListItemOrEmpty(parts, 1));
        if (key != kKeys.end()) {
            FilterCondition& condition =
                rules.conditions[static_cast<std::size_t>(key - kKeys.begin())];
            condition.value = ListItemOrEmpty(parts, 2);
            // Negative operators were turned away above, so the result is 0 or 1; a stored 5
            // counts as 1.
            condition.op = std::min(op, 1);
        }
    }
}

FilterRules LoadFilterRules(store::Database& cominfo) {
    FilterRules rules;
    // Anything but "0" switches the filter on, even an empty text.
    rules.on = store::ReadSettingOrDefault(cominfo, "gl") != "0";
    rules.mode = store::ParseIntegerSetting(store::ReadSettingOrDefault(cominfo, "glbz"), 0);
    FillConditions(rules, store::ReadSettingOrDefault(cominfo, "glstring"));
    return rules;
}

void SaveFilterRules(store::Database& cominfo, const FilterRules& rules) {
    // Uses the same trimming as BuildRuleText, so a value of only blanks counts as no condition in
    // both places.
    const bool any = std::ranges::any_of(rules.conditions, [](const FilterCondition& condition) {
        return !Trimmed(condition.value).empty();
    });
    if (rules.on && !any) {
        throw ToolsError("您选择了开启搜索时过滤功能，请至少输入一项过滤条件!");
    }
    for (const FilterCondition& condition : rules.conditions) {
        // The second byte of a GBK character can equal "^" or "|", so a plain byte search could
        // refuse ordinary Chinese text.
        if (GbkFind(condition.value, "^") != std::string::npos ||
            GbkFind(condition.value, "||") != std::string::npos) {
            throw ToolsError("过滤条件不能包含 ^ 或 ||");
        }
    }
    // All three or none, so the switch never stands without its rules.
    store::Transaction transaction(cominfo);
    const bool written = store::WriteSetting(cominfo, "gl", rules.on ? "1" : "0") &&
                         store::WriteSetting(cominfo, "glbz", std::to_string(rules.mode)) &&
                         store::WriteSetting(cominfo, "glstring", BuildRuleText(rules));
    if (!written) {
        throw ToolsError("cannot store the filter rules");
    }
    transaction.Commit();
}

} // namespace corvane::tools
