#pragma once

#include "collect/ResultRow.h"

#include <string>
#include <vector>

namespace corvane::collect {

// The search-time filter: up to four "contains" conditions (name, business
// scope, telephone, address) joined left to right by "and"/"or". Words of one
// condition are separated by ";" and any of them matches.
class SearchFilter {
public:
    // mode 0 keeps only matching companies, mode 1 drops them. rules is the
    // stored rule text: items "op^key^value||".
    SearchFilter(bool on, int mode, const std::string& rules);
    SearchFilter() = default;

    bool Keep(const ResultRow& row) const;

private:
    struct Condition {
        bool orWithPrevious = false;
        std::string ResultRow::*field = nullptr;
        std::vector<std::string> words;
    };

    bool Matches(const ResultRow& row) const;

    bool on_ = false;
    int mode_ = 0;
    std::vector<Condition> conditions_;
};

} // namespace corvane::collect
