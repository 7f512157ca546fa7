/*
 * Brings phone numbers and addresses of stored companies into a uniform shape. RunFormatter reads
 * the records through a cursor, works out the wanted value of four fields with FormatPhone and
 * LowerLatin, and updates only fields that differ. All updates share one transaction, committed
 * after the last record, so leaving the loop by an exception skips the commit.
 */
#include "tools/RecordFormatter.h"

#include "templates/GbkCodec.h"
#include "templates/Regex.h"
#include "tools/CompanyCursor.h"
#include "tools/ToolsError.h"

#include <algorithm>
#include <array>

namespace corvane::tools {
namespace {

// FormatPhone fills in the first "10" and the first "99996666" it finds, so a new layout must not
// hold another "10" before the area code.
constexpr std::array<std::string_view, 10> kLayouts = {
    "01099996666",      "010-99996666",     "(010)99996666",    "010 99996666",
    "+86(010)99996666", "+86-010-99996666", "086(010)99996666", "086-010-99996666",
    "86-10-99996666",   "86 10 99996666"};

// Both patterns put the area code without its 0 in group 2 and the subscriber number in group 3,
// which FormatPhone relies on. This one needs the leading 0.
constexpr std::string_view kWithTrunkZero =
    R"((\S*\s*\S*)0([0-9]{2,3})[^0-9]*([0-9]{7,8})(\S*\s*\S*))";
// Without the 0, the code is two digits starting with 1 or 2, or three starting with 3 to 9, and
// the number must end the value.
constexpr std::string_view kWithoutTrunkZero =
    R"((\S*\s*\S*)([1-2][0-9]{1}|[3-9][0-9]{2})[^0-9]*([0-9]{7,8}$)(\S*\s*\S*))";

bool IsMobileNumber(std::string_view value) {
    std::string digits;
    for (char c : value) {
        if (c != ' ' && c != '-') {
            digits += c;
        }
    }
    for (std::string_view prefix : {"+86", "0086", "86"}) {
        // The length test strips a country prefix only when exactly 11 characters follow, so an
        // 11-digit number is not shortened.
        if (digits.size() == prefix.size() + 11 && digits.starts_with(prefix)) {
            digits.erase(0, prefix.size());
            break;
        }
    }
    return digits.size() == 11 && digits[0] == '1' &&
           std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
}

void ReplaceFirst(std::string& text, std::string_view from, std::string_view to) {
    if (const std::size_t at = text.find(from); at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

std::span<const std::string_view> PhoneLayouts() {
    return kLayouts;
}

// "021-12345678" in the layout "(010)99996666" splits into 21 and 12345678 and gives
// "(021)12345678".
std::string FormatPhone(std::string_view value, std::string_view layout) {
    if (value.empty() || layout.empty() || IsMobileNumber(value)) {
        return std::string(value);
    }
    for (std::string_view pattern : {kWithTrunkZero, kWithoutTrunkZero}) {
        RegexScan scan(pattern, value);
        if (scan.Next()) {
            std::string result(layout);
            ReplaceFirst(result, "10", scan.Group(2));
            ReplaceFirst(result, "99996666", scan.Group(3));
            return result;
        }
    }
    return std::string(value);
}

std::string LowerLatin(std::string_view gbk) {
    std::string lowered(gbk);
    for (std::size_t i = 0; i < lowered.size();) {
        const auto byte = static_cast<unsigned char>(lowered[i]);
        if (byte >= 'A' && byte <= 'Z') {
            lowered[i] = static_cast<char>(byte - 'A' + 'a');
        }
        // Steps over whole characters, because the second byte of a GBK character can fall in the
        // range A to Z and changing it would produce a different character.
        i += GbkCharWidth(byte);
    }
    return lowered;
}

FormatOutcome RunFormatter(store::Database& main, store::Database& cominfo,
                           const FormatRequest& request, const results::ProgressFn& progress) {
    if (request.telLayout.empty() && request.faxLayout.empty() && !request.lowerEmail &&
        !request.lowerUrl) {
        throw ToolsError("请至少选择一个格式化条件");
    }
    // This column order is shared by values, stored, wanted and kColumns below; all must change
    // together.
    CompanyCursor cursor(cominfo, {"tel", "fax", "email", "url"},
                         results::ScopeCondition(main, request.scope));
    FormatOutcome outcome;
    store::Transaction transaction(cominfo);
    std::vector<store::SqlValue> values;
    while (cursor.Next(values)) {
        const std::array<std::string, 4> stored = {
            store::ValueText(values[0]), store::ValueText(values[1]), store::ValueText(values[2]),
            store::ValueText(values[3])};
        // An empty layout or an unset flag returns the stored value, so a field that was not
        // chosen never counts as changed.
        const std::array<std::string, 4> wanted = {
            FormatPhone(stored[0], request.telLayout), FormatPhone(stored[1], request.faxLayout),
            request.lowerEmail ? LowerLatin(stored[2]) : stored[2],
            request.lowerUrl ? LowerLatin(stored[3]) : stored[3]};
        static constexpr std::array<std::string_view, 4> kColumns = {"tel", "fax", "email", "url"};
        std::string assignments;
        store::SqlParams params;
        for (std::size_t i = 0; i < kColumns.size(); ++i) {
            if (wanted[i] != stored[i]) {
                assignments +=
                    (assignments.empty() ? "" : ", ") + std::string(kColumns[i]) + " = ?";
                params.emplace_back(wanted[i]);
            }
        }
        if (!params.empty()) {
            // The id comes last, matching the placeholder in WHERE. With tel and email changed,
            // the statement sets "tel = ?, email = ?" and takes three parameters.
            params.emplace_back(cursor.LastId());
            cominfo.Exec("UPDATE cominfo SET " + assignments + " WHERE id = ?", params);
            ++outcome.updated;
        }
        ++outcome.records;
        // Called for unchanged records too, with a text such as "3/10". Without a callback the run
        // cannot be stopped here.
        if (progress &&
            !progress(std::to_string(outcome.records) + "/" + std::to_string(cursor.Count()),
                      outcome.records, cursor.Count())) {
            throw OperationStopped();
        }
    }
    transaction.Commit();
    return outcome;
}

} // namespace corvane::tools
