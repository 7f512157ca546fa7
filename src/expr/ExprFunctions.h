#pragma once

#include "expr/ExprEvaluator.h"
#include "expr/ExprWords.h"

#include <span>

namespace corvane {

// At most this many arguments reach a function; later ones are ignored.
inline constexpr std::size_t kMaxFunctionArguments = 201;

// Runs a built-in function. Arguments arrive unevaluated, so "if" and "case"
// evaluate only what they choose. A missing argument gives an empty result.
ExprValue CallFunction(ExprFunction function, std::span<const int> arguments,
                       ExprEvaluator& evaluator);

} // namespace corvane
