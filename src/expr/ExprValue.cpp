/*
 * Converts the dynamically typed values to text and to numbers. ValueToNumber is the base of the
 * numeric side: ValueToInt64 and ValueToDouble call it first, so texts follow one set of rules. A
 * text is tried as a whole integer before it is tried as floating point, which keeps 64-bit
 * integers exact where a double would round them.
 */
#include "expr/ExprValue.h"

#include "expr/ExprDateTime.h"
#include "expr/ExprParser.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace corvane {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Reads an optional sign, then an optional $, then digits to the very end: -$1F gives -31, while
// 12x and $-5 are refused. On failure value is left as it was.
bool ParseWholeInteger(std::string_view text, std::int64_t& value) {
    int base = 10;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '-' || text.front() == '+') {
        return false;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    // The magnitude 2^63 is valid only with a minus sign, because the negative range reaches one
    // further than the positive.
    if (magnitude > kLimit || (magnitude == kLimit && !negative)) {
        return false;
    }
    // Negating in unsigned arithmetic is well defined even for 2^63, which has no positive signed
    // form.
    value =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

bool ParseWholeFloat(std::string_view text, double& value) {
    // std::from_chars accepts a leading minus but no plus.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "1e+20" -> "1E20", "1e-07" -> "1E-7".
std::string TidyExponent(std::string text) {
    const std::size_t mark = text.find('e');
    if (mark == std::string::npos) {
        return text;
    }
    std::string exponent = text.substr(mark + 1);
    const bool negative = exponent.front() == '-';
    // Strips the sign and leading zeros. The exponent is never zero here, as %.15g uses this form
    // only below 1E-4 or from 1E15 up, so a digit remains.
    exponent.erase(0, exponent.find_first_not_of("+-0"));
    return text.substr(0, mark) + (negative ? "E-" : "E") + exponent;
}

std::string FormatFloat(double value) {
    if (value == 0) {
        return "0"; // also for -0
    }
    char buffer[64];
    // Fifteen digits hide binary rounding: the sum of 0.1 and 0.2 prints as 0.3.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return TidyExponent(buffer);
}

// Reads a whole integer or floating-point number; false when the text is none.
bool ParseNumberText(std::string_view text, ExprNumber& number) {
    text = TrimBlanks(text);
    std::int64_t integer = 0;
    if (ParseWholeInteger(text, integer)) {
        number = ExprNumber{false, integer, 0};
        return true;
    }
    double real = 0;
    // Demanding a digit and only these characters shuts out inf and nan, which std::from_chars
    // would read. A whole number too large for 64 bits also ends up here: 9223372036854775808
    // becomes floating point.
    if (text.find_first_of("0123456789") != std::string_view::npos &&
        text.find_first_not_of("0123456789+-.eE") == std::string_view::npos &&
        ParseWholeFloat(text, real)) {
        number = ExprNumber{true, 0, real};
        return true;
    }
    return false;
}

} // namespace

ExprValue MakeInteger(std::int64_t value) {
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(value);
    }
    return value;
}

bool IsText(const ExprValue& value) {
    return std::holds_alternative<std::string>(value);
}

bool IsEmpty(const ExprValue& value) {
    return std::holds_alternative<ExprEmpty>(value);
}

bool IsNull(const ExprValue& value) {
    return std::holds_alternative<ExprNull>(value);
}

std::string ValueToText(const ExprValue& value) {
    struct Visitor {
        std::string operator()(ExprEmpty) const { return {}; }
        std::string operator()(ExprNull) const { return {}; }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return FormatFloat(v); }
        std::string operator()(ExprDateTime v) const { return FormatDateTime(v.days); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

ExprNumber ValueToNumber(const ExprValue& value) {
    struct Visitor {
        ExprNumber operator()(ExprEmpty) const { return {}; }
        ExprNumber operator()(ExprNull) const { return {}; }
        ExprNumber operator()(std::int32_t v) const { return {false, v, 0}; }
        ExprNumber operator()(std::int64_t v) const { return {false, v, 0}; }
        ExprNumber operator()(double v) const { return {true, 0, v}; }
        // A date-time takes part as its day count and is floating point even at midnight.
        ExprNumber operator()(ExprDateTime v) const { return {true, 0, v.days}; }
        ExprNumber operator()(const std::string& v) const {
            ExprNumber number;
            if (!ParseNumberText(v, number)) {
                throw ExprError("'" + v + "' is not a number");
            }
            return number;
        }
    };
    return std::visit(Visitor{}, value);
}

std::int64_t ValueToInt64(const ExprValue& value) {
    const ExprNumber number = ValueToNumber(value);
    if (!number.isFloat) {
        // Returned without a detour through double, so integers beyond 2^53 stay exact.
        return number.integer;
    }
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    // Written as a negated test so that NaN, for which both comparisons are false, throws too.
    // -2.9 passes, and the cast gives -2.
    if (!(std::trunc(number.real) < kLimit && std::trunc(number.real) >= -kLimit)) {
        throw ExprError(FormatFloat(number.real) + " is out of the integer range");
    }
    return static_cast<std::int64_t>(number.real);
}

double ValueToDouble(const ExprValue& value) {
    return ValueToNumber(value).AsDouble();
}

} // namespace corvane
