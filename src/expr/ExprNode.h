#pragma once

#include "expr/ExprOperators.h"
#include "expr/ExprValue.h"

#include <cstddef>
#include <string>
#include <vector>

// Tokens and parse-tree nodes of the expression language.
namespace corvane {

enum class TExprNodeKind : int {
    Unrecognised = 0,
    Operand = 1,
    Operator = 2,
    Name = 3,
    Comment = 5,
};

enum class TExprValueType : int {
    None = 0,
    NameRef = 1,
    Integer = 3,     // integer literal of at most 9 characters
    LongInteger = 4, // longer integer literal
    Float = 5,
    Text = 6,
};

// The value slot holds the node's value; it is returned without evaluating children.
inline constexpr unsigned kNodeValueReady = 2;

struct TExprNode {
    TExprNodeKind kind = TExprNodeKind::Unrecognised;
    ExprOp op = ExprOp::None;
    TExprValueType valueType = TExprValueType::None;
    int index = 0;
    std::size_t start = 0; // 1-based position in the source text
    std::size_t length = 0;
    std::string text; // name, decoded text literal, or source text of a literal
    ExprValue value;
    unsigned flags = 0;
    int firstChild = -1;
    int lastChild = -1;
    int nextSibling = -1;
};

// Node 0 is the root: a group over the whole text.
using TExprNodes = std::vector<TExprNode>;

struct ExprToken {
    TExprNodeKind kind = TExprNodeKind::Unrecognised;
    ExprOp op = ExprOp::None;
    TExprValueType valueType = TExprValueType::None;
    std::size_t start = 0; // 1-based
    std::size_t length = 0;
    std::string text;
};

} // namespace corvane
