#pragma once

#include "expr/ExprOperators.h"
#include "expr/ExprValue.h"

// Operators on dynamic values. Integer results that leave 64 bits become
// floating point; texts that do not hold a number raise ExprError.
namespace corvane {

// Two texts (or a text and empty) concatenate; otherwise a numeric sum.
// A date-time plus a number stays a date-time.
ExprValue AddValues(const ExprValue& left, const ExprValue& right);
// A date-time minus a number stays a date-time; two date-times give days.
ExprValue SubtractValues(const ExprValue& left, const ExprValue& right);
ExprValue MultiplyValues(const ExprValue& left, const ExprValue& right);
// Truncating integer division ("\"); ExprError on division by zero.
ExprValue IntDivideValues(const ExprValue& left, const ExprValue& right);
// Remainder of the truncating integer division ("%"), sign of the dividend.
ExprValue ModValues(const ExprValue& left, const ExprValue& right);
// Floating-point division ("/"); ExprError on division by zero.
ExprValue DivideValues(const ExprValue& left, const ExprValue& right);
// Both operands as text ("||").
ExprValue ConcatValues(const ExprValue& left, const ExprValue& right);
ExprValue NegateValue(const ExprValue& operand);

// Comparison operators (">", "<", "=", ">=", "<=", "!=") as 1 or 0. Texts
// compare byte-wise, anything else numerically; null equals only null.
ExprValue CompareValues(ExprOp op, const ExprValue& left, const ExprValue& right);

bool IsNonZero(const ExprValue& value);

} // namespace corvane
