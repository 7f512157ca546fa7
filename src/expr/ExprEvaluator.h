#pragma once

#include "expr/ExprNode.h"
#include "expr/Hashes2.h"

#include <vector>

namespace corvane {

// Evaluates nodes of a parsed expression against a variable table.
class ExprEvaluator {
public:
    ExprEvaluator(const TExprNodes& nodes, TNameTable<ExprValue>& variables)
        : nodes_(nodes), variables_(variables) {}

    ExprValue Evaluate(int index);

    // Child indices of a node, in order.
    std::vector<int> Children(int index) const;

    const TExprNode& Node(int index) const { return nodes_[static_cast<std::size_t>(index)]; }

private:
    ExprValue EvaluateOperator(const TExprNode& node);
    ExprValue LookupName(const std::string& name);
    ExprValue Fold(const std::vector<int>& children,
                   ExprValue (*combine)(const ExprValue&, const ExprValue&));
    ExprValue EvaluateIfThen(const std::vector<int>& children);
    ExprValue EvaluateAssign(const std::vector<int>& children);
    ExprValue EvaluateIndex(const TExprNode& node, const std::vector<int>& children);
    ExprValue EvaluateBinary(ExprOp op, const std::vector<int>& children);
    ExprValue EvaluatePrefix(ExprOp op, const std::vector<int>& children);

    const TExprNodes& nodes_;
    TNameTable<ExprValue>& variables_;
    int depth_ = 0;
};

// Deeper recursion than this is refused rather than risking the stack.
inline constexpr int kMaxEvaluationDepth = 1000;

} // namespace corvane
