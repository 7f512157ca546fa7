/*
 * Runs an expression in three ordered steps on one object: store the text, turn its tokens into
 * nodes, evaluate from node 0.
 */
#include "expr/ExprParser.h"

#include "expr/ExprEvaluator.h"
#include "expr/ExprNodeBuilder.h"
#include "expr/ExprTokenizer.h"
#include "expr/ExprWords.h"

namespace corvane {

void TExprParser::SetText(std::string_view text) {
    text_ = text;
    nodes_.clear();
}

int TExprParser::Parse() {
    BuildExprNodes(text_, TokenizeExpr(text_, ExprWords()), nodes_);
    return static_cast<int>(nodes_.size());
}

ExprValue TExprParser::Evaluate() {
    // Fewer than two nodes give the empty value, which EvaluateToText turns into an empty string.
    if (nodes_.size() < 2) {
        return ExprEmpty{};
    }
    return ExprEvaluator(nodes_, variables_).Evaluate(0);
}

std::string EvaluateToText(std::string_view text) {
    TExprParser parser;
    parser.SetText(text);
    parser.Parse();
    return ValueToText(parser.Evaluate());
}

} // namespace corvane
