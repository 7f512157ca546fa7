#pragma once

#include "expr/ExprNode.h"

#include <string_view>
#include <vector>

namespace corvane {

// Builds the node list from the tokens with an operator-precedence parser.
// Node 0 becomes a group over the whole text; expressions separated by ";"
// are its children. Throws ExprError for malformed input (unbalanced
// brackets, missing operands or operators) and for more than
// kMaxPendingEntries pending operators or operands.
void BuildExprNodes(std::string_view text, const std::vector<ExprToken>& tokens, TExprNodes& nodes);

inline constexpr std::size_t kMaxPendingEntries = 100;

} // namespace corvane
