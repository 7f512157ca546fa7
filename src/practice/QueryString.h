#pragma once

#include <string>
#include <string_view>

// Reading the query part of a request address.
namespace corvane::practice {

// Percent-decoding ("+" is a blank); a malformed escape stays as it is.
std::string PercentDecode(std::string_view text);

// The decoded value of the first parameter with this name; empty when absent.
std::string QueryValue(std::string_view query, std::string_view name);

} // namespace corvane::practice
