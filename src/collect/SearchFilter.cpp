/*
 * Turns a stored rule text into a list of conditions and decides with them whether a result row is
 * kept. The constructor parses the rules once; Keep then only reads them, letting Matches fold the
 * conditions into one yes or no and comparing that with the mode.
 */
#include "collect/SearchFilter.h"

#include "base/DebugLog.h"
#include "templates/GbkCodec.h"
#include "templates/TextClean.h"

#include <algorithm>

namespace corvane::collect {
namespace {

std::string ResultRow::*FieldOfKey(const std::string& key) {
    if (key == "name") {
        return &ResultRow::name;
    }
    if (key == "jyfw") {
        return &ResultRow::scope;
    }
    if (key == "tel") {
        return &ResultRow::tel;
    }
    if (key == "add") {
        return &ResultRow::address;
    }
    return nullptr;
}

std::vector<std::string> Words(const std::string& value) {
    std::vector<std::string> words;
    for (std::string& word : SplitText(value, ";")) {
        if (!word.empty()) {
            words.push_back(std::move(word));
        }
    }
    return words;
}

} // namespace

// "0^name^A;B||1^tel^0571" gives two conditions: the name contains A or B, or the telephone
// contains 0571. An unreadable item ends the parsing, while one with an unknown key or no words is
// dropped alone.
SearchFilter::SearchFilter(bool on, int mode, const std::string& rules) : on_(on), mode_(mode) {
    for (const std::string& item : SplitText(rules, "||")) {
        const std::vector<std::string> parts = SplitText(item, "^");
        const int op = parts.empty() ? -1 : ToIntOrMinusOne(parts[0]);
        if (parts.size() < 3 || op < 0 || op > 1) {
            DebugLog("search filter: item not understood, rules after it ignored: " + item);
            break;
        }
        Condition condition{op == 1, FieldOfKey(parts[1]), Words(parts[2])};
        if (condition.field != nullptr && !condition.words.empty()) {
            conditions_.push_back(std::move(condition));
        }
    }
}

// Works strictly left to right, without precedence: the conditions "A", "or B", "and C" mean (A or
// B) and C. The first condition's own operator is ignored.
bool SearchFilter::Matches(const ResultRow& row) const {
    bool result = false;
    for (std::size_t i = 0; i < conditions_.size(); ++i) {
        const Condition& condition = conditions_[i];
        const std::string& value = row.*condition.field;
        const bool hit = std::any_of(condition.words.begin(), condition.words.end(),
                                     [&value](const std::string& word) {
                                         return GbkFind(value, word) != std::string::npos;
                                     });
        if (i == 0) {
            result = hit;
        } else {
            result = condition.orWithPrevious ? (result || hit) : (result && hit);
        }
    }
    return result;
}

bool SearchFilter::Keep(const ResultRow& row) const {
    // Matches gives false for an empty list, so without this test mode 0 would drop every row when
    // no condition is set.
    if (!on_ || conditions_.empty()) {
        return true;
    }
    return Matches(row) == (mode_ == 0);
}

} // namespace corvane::collect
