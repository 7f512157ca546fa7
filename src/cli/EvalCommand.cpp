#include "cli/Commands.h"
#include "expr/ExprParser.h"
#include "templates/GbkCodec.h"

namespace corvane::cli {

// The words of the command line form one expression, so "eval 1 + 2" works unquoted.
int RunEval(CliContext& context, const std::vector<std::string>& args) {
    if (args.empty()) {
        return UsageError(context, *FindCommand("eval"), "needs an expression");
    }
    std::string expression;
    for (const std::string& word : args) {
        expression += (expression.empty() ? "" : " ") + word;
    }
    try {
        context.out << GbkToUtf8(EvaluateToText(Utf8ToGbk(expression))) << "\n";
    } catch (const ExprError& error) {
        context.err << "corvane-cli eval: " << GbkToUtf8(error.what()) << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace corvane::cli
