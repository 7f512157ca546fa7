#pragma once

#include "expr/ExprNode.h"
#include "expr/Hashes2.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace corvane {

// Raised for malformed expressions and evaluation errors (division by zero,
// arithmetic on a text that is not a number).
class ExprError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The evaluator of the small expression language of URL templates. One
// instance per evaluation: variables live only as long as the instance.
class TExprParser {
public:
    // Stores the expression text (GBK) and clears the node list.
    void SetText(std::string_view text);
    // Builds the node list and returns the number of nodes. Throws ExprError.
    int Parse();
    // Value of the root node; empty when nothing was parsed. Throws ExprError.
    ExprValue Evaluate();

    const TExprNodes& Nodes() const { return nodes_; }

private:
    std::string text_;
    TExprNodes nodes_;
    TNameTable<ExprValue> variables_;
};

// Evaluates one expression text (GBK) and returns its value as text. Throws ExprError.
std::string EvaluateToText(std::string_view text);

} // namespace corvane
