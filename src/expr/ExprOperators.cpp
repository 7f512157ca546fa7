/*
 * Classifies operators for the parser. A higher priority binds tighter, and only the order of the
 * numbers matters, not their distance. The three tests decide how an operator is handled: merged
 * with its left neighbour, applied to one operand, or kept as an open bracket.
 */
#include "expr/ExprOperators.h"

namespace corvane {

int OperatorPriority(ExprOp op) {
    switch (op) {
    case ExprOp::Add:
    case ExprOp::Sub:
    case ExprOp::StrCat:
        return 100;
    case ExprOp::Mul:
    case ExprOp::Div:
    case ExprOp::Mod:
    case ExprOp::FDiv:
        return 200;
    // Above the binary arithmetic and comparisons, so "-a * b" is (-a) * b.
    case ExprOp::Plus:
    case ExprOp::Minus:
    case ExprOp::Not:
    case ExprOp::IsNull:
        return 300;
    case ExprOp::IfThen:
        return 20;
    case ExprOp::Group:
    case ExprOp::Call:
        return 400;
    case ExprOp::CloseParen:
    case ExprOp::CloseBracket:
        return 30;
    case ExprOp::Assign:
        return 50;
    case ExprOp::Comma:
        return 40;
    case ExprOp::Greater:
    case ExprOp::Less:
    case ExprOp::Equal:
    case ExprOp::GreaterEqual:
    case ExprOp::LessEqual:
    case ExprOp::NotEqual:
        return 80;
    case ExprOp::Indirect:
    case ExprOp::Index:
        return 500;
    case ExprOp::Qualify:
        return 1000;
    case ExprOp::Colon:
        return 60;
    case ExprOp::And:
    case ExprOp::Or:
    case ExprOp::Xor:
        return 70;
    case ExprOp::End:
        return 10;
    case ExprOp::None:
        break;
    }
    return 0;
}

// The evaluator folds these over any number of children. It reads just two for the other binary
// operators, so one added here needs a fold there, or later operands would be dropped.
bool IsChainOperator(ExprOp op) {
    return op == ExprOp::Add || op == ExprOp::Sub || op == ExprOp::Mul || op == ExprOp::StrCat ||
           op == ExprOp::And || op == ExprOp::Or;
}

bool IsPrefixOperator(ExprOp op) {
    return op == ExprOp::Plus || op == ExprOp::Minus || op == ExprOp::Not || op == ExprOp::IsNull;
}

bool IsOpeningOperator(ExprOp op) {
    return op == ExprOp::Group || op == ExprOp::Call || op == ExprOp::Indirect ||
           op == ExprOp::Index;
}

} // namespace corvane
