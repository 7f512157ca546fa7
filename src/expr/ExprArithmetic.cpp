/*
 * Evaluates arithmetic, concatenation and comparison on dynamic values without keeping any state.
 * Numeric operands are first converted to ExprNumber; addition, subtraction and multiplication try
 * 64-bit integers and fall back to double on overflow or when a side is floating. Addition and
 * comparison take a separate text path when both sides are text or empty. Since the numeric path
 * yields plain numbers, addition and subtraction put the date-time type back afterwards.
 */
#include "expr/ExprArithmetic.h"

#include "expr/ExprParser.h"

#include <compare>
#include <limits>

namespace corvane {
namespace {

// Texts beyond this size are refused so that repeated doubling cannot eat the memory.
constexpr std::size_t kMaxTextSize = 16 * 1024 * 1024;

bool IsDateTime(const ExprValue& value) {
    return std::holds_alternative<ExprDateTime>(value);
}

bool IsTextOrEmpty(const ExprValue& value) {
    return IsText(value) || IsEmpty(value);
}

std::string JoinTexts(const std::string& left, const std::string& right) {
    // Checked before the joined string is allocated; exactly 16 MiB still passes.
    if (left.size() + right.size() > kMaxTextSize) {
        throw ExprError("text too long (more than 16 MiB)");
    }
    return left + right;
}

// integerOp follows the overflow builtins: it stores the result and returns true if it did not
// fit. The largest 64-bit integer plus 1 is thus discarded and recomputed by floatOp as about
// 9.22e18.
template <typename IntegerOp, typename FloatOp>
ExprValue Arithmetic(const ExprValue& left, const ExprValue& right, IntegerOp integerOp,
                     FloatOp floatOp) {
    const ExprNumber a = ValueToNumber(left);
    const ExprNumber b = ValueToNumber(right);
    if (!a.isFloat && !b.isFloat) {
        std::int64_t result = 0;
        if (!integerOp(a.integer, b.integer, &result)) {
            return MakeInteger(result);
        }
    }
    return floatOp(a.AsDouble(), b.AsDouble());
}

ExprValue AsDateTime(const ExprValue& value) {
    return ExprDateTime{ValueToDouble(value)};
}

// Comparing as double catches integer 0 as well as 0.0 and -0.0.
void RequireNonZeroDivisor(const ExprNumber& divisor) {
    if (divisor.AsDouble() == 0) {
        throw ExprError("division by zero");
    }
}

} // namespace

ExprValue AddValues(const ExprValue& left, const ExprValue& right) {
    if (IsTextOrEmpty(left) && IsTextOrEmpty(right)) {
        // Two empties stay empty instead of turning into a text of length zero.
        if (IsEmpty(left) && IsEmpty(right)) {
            return ExprEmpty{};
        }
        return JoinTexts(ValueToText(left), ValueToText(right));
    }
    ExprValue sum = Arithmetic(
        left, right,
        [](std::int64_t a, std::int64_t b, std::int64_t* r) {
            return __builtin_add_overflow(a, b, r);
        },
        [](double a, double b) { return ExprValue(a + b); });
    // True when exactly one side is a date-time. The sum of two date-times is left as a plain
    // number.
    return IsDateTime(left) != IsDateTime(right) ? AsDateTime(sum) : sum;
}

ExprValue SubtractValues(const ExprValue& left, const ExprValue& right) {
    ExprValue difference = Arithmetic(
        left, right,
        [](std::int64_t a, std::int64_t b, std::int64_t* r) {
            return __builtin_sub_overflow(a, b, r);
        },
        [](double a, double b) { return ExprValue(a - b); });
    // Date-time 45000 minus 1 is date-time 44999, while 45000 minus date-time 44990 is the plain
    // number 10.
    return IsDateTime(left) && !IsDateTime(right) ? AsDateTime(difference) : difference;
}

ExprValue MultiplyValues(const ExprValue& left, const ExprValue& right) {
    return Arithmetic(
        left, right,
        [](std::int64_t a, std::int64_t b, std::int64_t* r) {
            return __builtin_mul_overflow(a, b, r);
        },
        [](double a, double b) { return ExprValue(a * b); });
}

ExprValue IntDivideValues(const ExprValue& left, const ExprValue& right) {
    const std::int64_t a = ValueToInt64(left);
    const std::int64_t b = ValueToInt64(right);
    if (b == 0) {
        throw ExprError("division by zero");
    }
    // The one quotient that leaves 64 bits: 2^63 is one above the maximum, and the integer
    // division would be undefined. It is returned as double.
    if (a == std::numeric_limits<std::int64_t>::min() && b == -1) {
        return -static_cast<double>(a);
    }
    return MakeInteger(a / b);
}

ExprValue ModValues(const ExprValue& left, const ExprValue& right) {
    const std::int64_t a = ValueToInt64(left);
    const std::int64_t b = ValueToInt64(right);
    if (b == 0) {
        throw ExprError("division by zero");
    }
    if (b == -1) {
        return MakeInteger(0); // also keeps INT64_MIN % -1 defined
    }
    // -7 % 3 gives -1 and 7 % -3 gives 1.
    return MakeInteger(a % b);
}

// The result is floating even for two integers: 7 / 2 gives 3.5, where IntDivideValues gives 3.
ExprValue DivideValues(const ExprValue& left, const ExprValue& right) {
    const ExprNumber a = ValueToNumber(left);
    const ExprNumber b = ValueToNumber(right);
    RequireNonZeroDivisor(b);
    return a.AsDouble() / b.AsDouble();
}

ExprValue ConcatValues(const ExprValue& left, const ExprValue& right) {
    return JoinTexts(ValueToText(left), ValueToText(right));
}

ExprValue NegateValue(const ExprValue& operand) {
    const ExprNumber number = ValueToNumber(operand);
    if (number.isFloat) {
        return -number.real;
    }
    // The minimum has no positive counterpart in 64 bits, so its negation becomes a double.
    if (number.integer == std::numeric_limits<std::int64_t>::min()) {
        return -static_cast<double>(number.integer);
    }
    return MakeInteger(-number.integer);
}

ExprValue CompareValues(ExprOp op, const ExprValue& left, const ExprValue& right) {
    // Stays unordered when just one side is null. Then "!=" is true and the other five operators
    // are false; a NaN operand behaves the same way.
    std::partial_ordering order = std::partial_ordering::unordered;
    if (IsNull(left) || IsNull(right)) {
        if (IsNull(left) && IsNull(right)) {
            order = std::partial_ordering::equivalent;
        }
    } else if (IsTextOrEmpty(left) && IsTextOrEmpty(right)) {
        // As texts, "10" sorts before "9"; if one side is a number, the branch below compares 10
        // and 9 by value.
        order = ValueToText(left) <=> ValueToText(right);
    } else {
        const ExprNumber a = ValueToNumber(left);
        const ExprNumber b = ValueToNumber(right);
        // Two integers are compared exactly, since values above 2^53 could become equal once
        // converted to double.
        order = !a.isFloat && !b.isFloat ? a.integer <=> b.integer : a.AsDouble() <=> b.AsDouble();
    }
    bool result = false;
    switch (op) {
    case ExprOp::Greater:
        result = order > 0;
        break;
    case ExprOp::Less:
        result = order < 0;
        break;
    case ExprOp::Equal:
        result = order == 0;
        break;
    case ExprOp::GreaterEqual:
        result = order >= 0;
        break;
    case ExprOp::LessEqual:
        result = order <= 0;
        break;
    // "!=" has no case of its own and is handled here.
    default:
        result = order != 0;
        break;
    }
    return static_cast<std::int32_t>(result ? 1 : 0);
}

// Uses the numeric conversion, so a text that holds no number raises ExprError instead of counting
// as false.
bool IsNonZero(const ExprValue& value) {
    return ValueToNumber(value).AsDouble() != 0;
}

} // namespace corvane
