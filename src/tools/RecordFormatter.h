#pragma once

#include "results/Progress.h"
#include "results/RecordScope.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvane::store {
class Database;
}

// The record formatter: telephone and fax numbers into one number layout,
// e-mail and home-page addresses into lower case.
namespace corvane::tools {

// The ten layouts, in list order. In each, "10" stands for the area code
// without its leading 0 and "99996666" for the subscriber number.
std::span<const std::string_view> PhoneLayouts();

// The value in the layout when an area code and a subscriber number are
// recognised in it (text before and after the number is dropped); otherwise,
// or for an empty value or layout, the value as it is. A mobile number (11
// digits beginning with 1, perhaps after 86) is left as it is.
std::string FormatPhone(std::string_view value, std::string_view layout);

// ASCII A-Z lowered; double-byte characters stay as they are.
std::string LowerLatin(std::string_view gbk);

struct FormatRequest {
    std::string telLayout; // empty: leave telephones alone
    std::string faxLayout;
    bool lowerEmail = false;
    bool lowerUrl = false;
    results::RecordScope scope;
};

struct FormatOutcome {
    std::int64_t records = 0; // records looked at
    std::int64_t updated = 0; // records changed
};

// Rewrites the records of the scope, each only in the fields that change,
// in one transaction: a stop (the progress callback answering false) or an
// error leaves every record as it was. Throws ToolsError with
// "请至少选择一个格式化条件" when nothing is chosen.
FormatOutcome RunFormatter(store::Database& main, store::Database& cominfo,
                           const FormatRequest& request, const results::ProgressFn& progress);

} // namespace corvane::tools
