#pragma once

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

// Evaluates one expression text (GBK) and returns its value as text. Throws ExprError.
std::string EvaluateToText(std::string_view text);

} // namespace corvane
