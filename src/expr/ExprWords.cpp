/*
 * Fills the word table in two passes, operator words and then function names. Each name has one
 * entry, so it is either an operator or a function, and a later entry replaces an earlier one that
 * differs only in case.
 */
#include "expr/ExprWords.h"

#include <utility>

namespace corvane {
namespace {

TNameTable<TExprWord> BuildWords() {
    TNameTable<TExprWord> words;
    // The Chinese words are spelled as GBK bytes because lookups compare bytes with GBK expression
    // text; the same words in UTF-8 would not match.
    const std::pair<const char*, ExprOp> operatorWords[] = {
        {"Add", ExprOp::Add},
        {"Sub", ExprOp::Sub},
        {"Mul", ExprOp::Mul},
        {"Div", ExprOp::Div},
        {"Plus", ExprOp::Plus},
        {"Minus", ExprOp::Minus},
        {"Mod", ExprOp::Mod},
        {"FDiv", ExprOp::FDiv},
        {"Not", ExprOp::Not},
        {"IfThen", ExprOp::IfThen},
        {"StrCat", ExprOp::StrCat},
        {"Assign", ExprOp::Assign},
        {"\xB4\xF3\xD3\xDA", ExprOp::Greater},                      // 大于
        {"\xD0\xA1\xD3\xDA", ExprOp::Less},                         // 小于
        {"\xB5\xC8\xD3\xDA", ExprOp::Equal},                        // 等于
        {"\xB4\xF3\xD3\xDA\xB5\xC8\xD3\xDA", ExprOp::GreaterEqual}, // 大于等于
        {"\xD0\xA1\xD3\xDA\xB5\xC8\xD3\xDA", ExprOp::LessEqual},    // 小于等于
        {"\xB2\xBB\xB5\xC8\xD3\xDA", ExprOp::NotEqual},             // 不等于
        {"IsNull", ExprOp::IsNull},
        {"And", ExprOp::And},
        {"Or", ExprOp::Or},
        {"Xor", ExprOp::Xor},
        {"End", ExprOp::End},
    };
    for (const auto& [name, op] : operatorWords) {
        // Now only fills the field; function has a meaning only where isFunction is true.
        words.Set(name, TExprWord{false, op, ExprFunction::Now});
    }
    // Registered after the operator words, so "IfThen" ends up a function.
    const std::pair<const char*, ExprFunction> functions[] = {
        {"now", ExprFunction::Now},     {"tick", ExprFunction::Tick}, {"case", ExprFunction::Case},
        {"switch", ExprFunction::Case}, {"if", ExprFunction::If},     {"ifthen", ExprFunction::If},
        {"int", ExprFunction::Int},     {"frac", ExprFunction::Frac}, {"str", ExprFunction::Str},
        {"pi", ExprFunction::Pi},
    };
    for (const auto& [name, function] : functions) {
        words.Set(name, TExprWord{true, ExprOp::None, function});
    }
    return words;
}

} // namespace

const TNameTable<TExprWord>& ExprWords() {
    // C++ makes this initialisation thread-safe: threads arriving during the first call wait for
    // it, and afterwards they only read.
    static const TNameTable<TExprWord> words = BuildWords();
    return words;
}

} // namespace corvane
