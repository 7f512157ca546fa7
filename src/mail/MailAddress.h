#pragma once

#include <string>
#include <string_view>
#include <vector>

// Checks on mail addresses before they reach an SMTP command or a header line.
namespace corvane::mail {

// One address: an at-sign and a dot, the first dot at least two characters
// after the first at-sign; ASCII only, and nothing that could end an SMTP
// command or a header line early (control characters, blanks, "<", ">",
// quotes, separators).
bool IsMailAddress(std::string_view text);

// The comma-separated items of a recipient text, trimmed; empty items dropped.
std::vector<std::string> SplitMailAddresses(std::string_view text);

// True when the text holds at least one address and every item is one.
bool IsMailAddressList(std::string_view text);

} // namespace corvane::mail
