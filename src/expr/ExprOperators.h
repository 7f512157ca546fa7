#pragma once

// Operator codes of the expression language and their parsing properties.
namespace corvane {

enum class ExprOp : int {
    None = 0,
    Add = 1,
    Sub = 2,
    Mul = 3,
    Div = 4,
    Plus = 5,
    Minus = 6,
    Mod = 7,
    FDiv = 8,
    Not = 9,
    IfThen = 10,
    Group = 11,
    CloseParen = 12,
    StrCat = 13,
    Assign = 14,
    Call = 15,
    Comma = 16,
    Greater = 17,
    Less = 18,
    Equal = 19,
    GreaterEqual = 20,
    LessEqual = 21,
    NotEqual = 22,
    IsNull = 23,
    Indirect = 24,
    Index = 25,
    CloseBracket = 26,
    Qualify = 27,
    Colon = 28,
    And = 29,
    Or = 30,
    Xor = 31,
    End = 32,
};

// Higher binds tighter.
int OperatorPriority(ExprOp op);

// Chains of the same operator collect into one node with all operands.
bool IsChainOperator(ExprOp op);

// One operand, written before it.
bool IsPrefixOperator(ExprOp op);

// Opens a bracketed part that a closing token ends: group, call, indirect, index.
bool IsOpeningOperator(ExprOp op);

} // namespace corvane
