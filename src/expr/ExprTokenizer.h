#pragma once

#include "expr/ExprNode.h"
#include "expr/ExprWords.h"

#include <string_view>
#include <vector>

namespace corvane {

// A single token (name, number, literal, comment) may be at most this long.
inline constexpr std::size_t kMaxTokenLength = 255;

// Splits an expression text (GBK) into tokens, comments and unrecognised runs
// included. Names that are operator words become operator tokens. Throws
// ExprError for an over-long token, an unterminated text literal or a "#"
// character code without digits.
std::vector<ExprToken> TokenizeExpr(std::string_view text, const TNameTable<TExprWord>& words);

} // namespace corvane
