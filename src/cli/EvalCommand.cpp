/*
 * Evaluates an expression given as command words and prints its value. The text is joined,
 * converted to GBK, parsed and evaluated by one TExprParser, whose nodes are then searched for
 * names that nothing defines; these bring a note, not a failure.
 */
#include "cli/Commands.h"
#include "expr/ExprParser.h"
#include "expr/ExprWords.h"
#include "templates/GbkCodec.h"
#include "templates/TextClean.h"

#include <set>

namespace corvane::cli {
namespace {

// Names of the parsed text that are neither functions nor assigned to: each
// gives the empty text.
std::string UnknownNames(const TExprParser& parser) {
    const TExprNodes& nodes = parser.Nodes();
    // All assignments are collected first, so a name assigned later in the text still counts as
    // known. Names are normalised both here and at the lookup, or spellings of one name would not
    // match.
    std::set<std::string> assigned;
    for (const TExprNode& node : nodes) {
        if (node.kind == TExprNodeKind::Operator && node.op == ExprOp::Assign &&
            node.firstChild >= 0) {
            assigned.insert(NormaliseName(nodes[static_cast<std::size_t>(node.firstChild)].text));
        }
    }
    std::string names;
    for (const TExprNode& node : nodes) {
        const bool named =
            (node.kind == TExprNodeKind::Operand && node.valueType == TExprValueType::NameRef) ||
            (node.kind == TExprNodeKind::Operator && node.op == ExprOp::Call);
        // A word found in ExprWords that is not a function is still reported, unless the text
        // assigns to it.
        const TExprWord* word = named ? ExprWords().Find(node.text) : nullptr;
        if (named && (word == nullptr || !word->isFunction) &&
            !assigned.contains(NormaliseName(node.text))) {
            // Builds 'a', 'b' in node order; a name used twice is listed twice.
            names += (names.empty() ? "'" : ", '") + GbkToUtf8(node.text) + "'";
        }
    }
    return names;
}

} // namespace

// The words of the command line form one expression, so "eval 1 + 2" works unquoted.
int RunEval(CliContext& context, const std::vector<std::string>& args) {
    std::string expression;
    // The words 1, + and 2 become "1 + 2".
    for (const std::string& word : args) {
        expression += (expression.empty() ? "" : " ") + word;
    }
    if (TrimControl(expression).empty()) {
        return UsageError(context, *FindCommand("eval"), "needs an expression");
    }
    try {
        TExprParser parser;
        parser.SetText(Utf8ToGbk(expression));
        parser.Parse();
        const std::string value = ValueToText(parser.Evaluate());
        context.out << GbkToUtf8(value) << "\n";
        if (const std::string unknown = UnknownNames(parser); !unknown.empty()) {
            context.err << "corvane-cli eval: note: unknown name(s) " << unknown
                        << " give the empty text (neither variables nor functions)\n";
        }
    } catch (const ExprError& error) {
        // The parser works on GBK text, so its error message is converted too.
        context.err << "corvane-cli eval: " << GbkToUtf8(error.what()) << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace corvane::cli
