/*
 * Runs the built-in functions behind one switch. Arguments are child indices, and a function calls
 * back into the evaluator for the ones it needs, so an unchosen branch causes no assignments. Too
 * few arguments give an empty result instead of an error.
 */
#include "expr/ExprFunctions.h"

#include "expr/ExprArithmetic.h"
#include "expr/ExprDateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace corvane {
namespace {

// The count is cut to 32 bits, so it wraps from 4294967295 to 0 after about 49.7 days. The clock
// is monotonic with no specified starting point, so only the difference between two results is
// meaningful.
ExprValue Tick() {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    return MakeInteger(static_cast<std::int64_t>(static_cast<std::uint32_t>(millis)));
}

// Entries are "condition : value" or plain values; the first true condition
// wins, otherwise the last plain value.
ExprValue Case(std::span<const int> arguments, ExprEvaluator& evaluator) {
    ExprValue result;
    for (int argument : arguments) {
        const TExprNode& entry = evaluator.Node(argument);
        if (entry.kind == TExprNodeKind::Operator && entry.op == ExprOp::Colon) {
            const std::vector<int> parts = evaluator.Children(argument);
            if (IsNonZero(evaluator.Evaluate(parts[0]))) {
                return evaluator.Evaluate(parts[1]);
            }
        } else {
            // A plain value does not end the search: with a false and b true, case(a : 1, 2, b :
            // 3) keeps 2 for the moment and then returns 3.
            result = evaluator.Evaluate(argument);
        }
    }
    return result;
}

// Uses the same integer test as "?". A false condition without a third argument gives empty.
ExprValue If(std::span<const int> arguments, ExprEvaluator& evaluator) {
    if (arguments.size() < 2) {
        return ExprEmpty{};
    }
    if (ValueToInt64(evaluator.Evaluate(arguments[0])) != 0) {
        return evaluator.Evaluate(arguments[1]);
    }
    return arguments.size() > 2 ? evaluator.Evaluate(arguments[2]) : ExprEmpty{};
}

// The second argument stands in for null only, and is evaluated just in that case.
ExprValue Str(std::span<const int> arguments, ExprEvaluator& evaluator) {
    if (arguments.empty()) {
        return ExprEmpty{};
    }
    const ExprValue value = evaluator.Evaluate(arguments[0]);
    if (IsNull(value)) {
        return arguments.size() > 1 ? ValueToText(evaluator.Evaluate(arguments[1])) : "";
    }
    return ValueToText(value);
}

// "int" and "frac": a floating-point result, empty without an argument.
ExprValue OnNumber(std::span<const int> arguments, ExprEvaluator& evaluator, double (*op)(double)) {
    if (arguments.empty()) {
        return ExprEmpty{};
    }
    return op(ValueToDouble(evaluator.Evaluate(arguments[0])));
}

} // namespace

ExprValue CallFunction(ExprFunction function, std::span<const int> arguments,
                       ExprEvaluator& evaluator) {
    // span::first requires a count within the size, hence the minimum.
    arguments = arguments.first(std::min(arguments.size(), kMaxFunctionArguments));
    switch (function) {
    case ExprFunction::Now:
        return ExprDateTime{CurrentDateTime()};
    case ExprFunction::Tick:
        return Tick();
    case ExprFunction::Case:
        return Case(arguments, evaluator);
    case ExprFunction::If:
        return If(arguments, evaluator);
    case ExprFunction::Int:
        // Truncation is toward zero: -2.75 gives -2, and "frac" gives -0.75.
        return OnNumber(arguments, evaluator, [](double v) { return std::trunc(v); });
    case ExprFunction::Frac:
        return OnNumber(arguments, evaluator, [](double v) { return v - std::trunc(v); });
    case ExprFunction::Str:
        return Str(arguments, evaluator);
    case ExprFunction::Pi:
        return 3.1415926535897932385;
    }
    return ExprEmpty{};
}

} // namespace corvane
