#pragma once

#include <cstdint>
#include <string>
#include <variant>

// Dynamically typed values of the expression language.
namespace corvane {

struct ExprEmpty {
    bool operator==(const ExprEmpty&) const = default;
};
struct ExprNull {
    bool operator==(const ExprNull&) const = default;
};
// Days since 1899-12-30; the fraction is the time of day.
struct ExprDateTime {
    double days = 0;
    bool operator==(const ExprDateTime&) const = default;
};

using ExprValue = std::variant<ExprEmpty, std::int32_t, std::int64_t, double, ExprDateTime,
                               std::string, ExprNull>;

// A value as arithmetic sees it: an integer unless a floating-point value is involved.
struct ExprNumber {
    bool isFloat = false;
    std::int64_t integer = 0;
    double real = 0;

    double AsDouble() const { return isFloat ? real : static_cast<double>(integer); }
};

// 32-bit when the value fits, else 64-bit.
ExprValue MakeInteger(std::int64_t value);

bool IsText(const ExprValue& value);
bool IsEmpty(const ExprValue& value);
bool IsNull(const ExprValue& value);

// Integers in decimal, floating point in the shortest general form with up to
// 15 significant digits, date-times as "yyyy-mm-dd hh:nn:ss", empty and null
// as the empty text.
std::string ValueToText(const ExprValue& value);

// Empty and null count as 0; a text must hold a number (leading and trailing
// blanks allowed, "$" for hexadecimal), else ExprError.
ExprNumber ValueToNumber(const ExprValue& value);

// Floating-point values are truncated toward zero; ExprError when out of range.
std::int64_t ValueToInt64(const ExprValue& value);

double ValueToDouble(const ExprValue& value);

} // namespace corvane
