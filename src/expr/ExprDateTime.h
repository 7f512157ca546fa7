#pragma once

#include <string>

// Date-time values of the expression language: days since 1899-12-30, with
// the time of day as the fraction.
namespace corvane {

// The current local date and time.
double CurrentDateTime();

// "yyyy-mm-dd hh:nn:ss"; ExprError for a value outside the years 1 to 9999.
std::string FormatDateTime(double days);

} // namespace corvane
