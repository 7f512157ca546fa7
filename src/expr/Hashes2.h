#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// Name tables of the expression evaluator (operator words, functions,
// variables). Names are case-insensitive: trimmed and upper-cased before use.
namespace corvane {

// Trims bytes up to space at both ends and upper-cases ASCII letters, leaving
// double-byte GBK characters (including their trail bytes) unchanged.
std::string NormaliseName(std::string_view name);

template <typename Value> class TNameTable {
public:
    void Set(std::string_view name, Value value) {
        entries_.insert_or_assign(NormaliseName(name), std::move(value));
    }

    // nullptr when the name is not in the table.
    const Value* Find(std::string_view name) const {
        const auto found = entries_.find(NormaliseName(name));
        return found == entries_.end() ? nullptr : &found->second;
    }

private:
    std::unordered_map<std::string, Value> entries_;
};

} // namespace corvane
