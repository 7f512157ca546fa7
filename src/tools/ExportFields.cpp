/*
 * Translates between the captions a user sees and the column names of cominfo. FieldChooser moves
 * captions between two lists and joins the chosen ones with commas, a form that ExportColumns can
 * parse. ExportColumns swaps captions for column names in the text, then checks each word against
 * the known columns. The caption tables must agree: a caption offered here but missing from
 * kCaptionColumns would reach the column lookup untranslated.
 */
#include "tools/ExportFields.h"

#include "results/CominfoColumns.h"
#include "tools/ToolsError.h"

#include <algorithm>
#include <array>
#include <utility>

namespace corvane::tools {
namespace {

constexpr std::array<std::string_view, 6> kFixedEntries = {kAllFields, "公司名称", "联系电话",
                                                           "手机号码", "传真号码", "邮件地址"};

constexpr std::array<std::string_view, 13> kChooserCaptions = {
    "公司名称", "联系人",   "职务",     "联系电话", "传真号码", "手机号码", "地址",
    "邮编",     "经营范围", "邮件地址", "网址",     "公司简介", "数据来源"};

// Applied in this order, every occurrence each time.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kCaptionColumns = {{
    {"邮件地址", "email"},
    {"公司名称", "name"},
    {"联系人", "lxr"},
    {"联系电话", "tel"},
    {"传真号码", "fax"},
    {"地址", "address"},
    {"邮编", "postcode"},
    {"网址", "url"},
    {"数据来源", "notefrom"},
    {"手机号码", "mobile"},
    {"经营范围", "jyfw"},
    {"职务", "zw"},
    {"公司简介", "jj"},
}};

// The search resumes behind the inserted text, so a replacement is not searched again. The text to
// find must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Returns a view into the argument, not a copy. A text of only blanks and tabs gives an empty
// view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::span<const std::string_view> FixedFieldEntries() {
    return kFixedEntries;
}

std::span<const std::string_view> ChooserCaptions() {
    return kChooserCaptions;
}

std::vector<std::string> ExportColumns(std::string_view fieldsUtf8) {
    std::vector<std::string> columns;
    // Only an entry that is nothing but this caption means all columns. Within a list it is looked
    // up like any other word.
    if (Trim(fieldsUtf8) == kAllFields) {
        for (const results::CominfoColumn& column : results::CominfoColumns()) {
            columns.emplace_back(column.name);
        }
        return columns;
    }
    // UTF-8 never matches inside another character, so plain replacing is safe.
    std::string text(fieldsUtf8);
    // "公司名称,邮件地址" becomes "name,email". If 地址 were replaced first, the second word would turn into
    // "邮件address".
    for (const auto& [caption, column] : kCaptionColumns) {
        ReplaceAll(text, caption, column);
    }
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        // Without a further comma, substr(0, npos) takes the whole rest, so the last word needs no
        // special case. An empty word is looked up too, not skipped.
        const std::string_view word = Trim(rest.substr(0, comma));
        const results::CominfoColumn* column = results::FindCominfoColumn(word);
        if (column == nullptr) {
            throw ToolsError("导出字段不能识别: " + std::string(word));
        }
        // Compares the resolved column, so "email,邮件地址" yields email once, at its first position.
        if (std::ranges::find(columns, column->name) == columns.end()) {
            columns.emplace_back(column->name);
        }
        if (comma == std::string_view::npos) {
            return columns;
        }
        rest.remove_prefix(comma + 1);
    }
}

// Captions must match exactly, without blanks around them. An unknown caption is passed over, and
// so is a repeated one, since it has already left the left list.
FieldChooser::FieldChooser(std::string_view presetUtf8) {
    left_.assign(kChooserCaptions.begin(), kChooserCaptions.end());
    while (!presetUtf8.empty()) {
        const std::size_t comma = presetUtf8.find(',');
        const auto found = std::ranges::find(left_, presetUtf8.substr(0, comma));
        if (found != left_.end()) {
            Choose(static_cast<std::size_t>(found - left_.begin()));
        }
        presetUtf8.remove_prefix(comma == std::string_view::npos ? presetUtf8.size() : comma + 1);
    }
}

void FieldChooser::Choose(std::size_t leftIndex) {
    if (leftIndex < left_.size()) {
        right_.push_back(std::move(left_[leftIndex]));
        left_.erase(left_.begin() + static_cast<std::ptrdiff_t>(leftIndex));
    }
}

// The caption goes to the end of the left list and not to its former place, so that list can drift
// from the table's order until UnchooseAll resets it.
void FieldChooser::Unchoose(std::size_t rightIndex) {
    if (rightIndex < right_.size()) {
        left_.push_back(std::move(right_[rightIndex]));
        right_.erase(right_.begin() + static_cast<std::ptrdiff_t>(rightIndex));
    }
}

void FieldChooser::MoveChosen(std::size_t rightIndex, int delta) {
    // Signed arithmetic lets index 0 with delta -1 give -1, which the test below refuses instead
    // of wrapping to a huge index.
    const auto target = static_cast<std::ptrdiff_t>(rightIndex) + delta;
    if (rightIndex < right_.size() && target >= 0 &&
        target < static_cast<std::ptrdiff_t>(right_.size())) {
        std::swap(right_[rightIndex], right_[static_cast<std::size_t>(target)]);
    }
}

// Refills the right list from the table, so an order the user had arranged is lost.
void FieldChooser::ChooseAll() {
    right_.assign(kChooserCaptions.begin(), kChooserCaptions.end());
    left_.clear();
}

void FieldChooser::UnchooseAll() {
    left_.assign(kChooserCaptions.begin(), kChooserCaptions.end());
    right_.clear();
}

std::string FieldChooser::Joined() const {
    std::string joined;
    for (const std::string& caption : right_) {
        // An empty result marks the first caption, which works because no caption is empty.
        joined += joined.empty() ? "" : ",";
        joined += caption;
    }
    return joined;
}

} // namespace corvane::tools
