#pragma once

#include "expr/ExprOperators.h"
#include "expr/Hashes2.h"

// The word table: operator words and built-in function names.
namespace corvane {

enum class ExprFunction : int {
    Now = 1,
    Tick = 2,
    Case = 3,
    If = 4,
    Int = 5,
    Frac = 6,
    Str = 7,
    Pi = 8,
};

struct TExprWord {
    bool isFunction = false;
    ExprOp op = ExprOp::None;                  // operator words
    ExprFunction function = ExprFunction::Now; // functions
};

// Built once and shared: it never changes after construction.
const TNameTable<TExprWord>& ExprWords();

} // namespace corvane
