#pragma once

#include <optional>
#include <string>
#include <string_view>

// How the engine wizard compares two links of a page: the pattern both fit,
// and the list-page address template with its page-number expression.
namespace corvane::engines {

// The regular expression that matches both targets: they are split into
// tokens ("&", ".", "/", "=", "?", "_" each one token, the text between them
// the others), equal tokens are kept (escaped, except "."), and each
// differing pair becomes "(\d+)" when both are digits, else a run of
// characters that cannot leave the token or the attribute value. Empty for equal targets,
// different token counts or more than two differing pairs.
std::string LinkPattern(std::string_view a, std::string_view b);

// Two texts that differ only in one number: "list12a" and "list13a" are
// "list", 12 and 13, "a". The number starts after the longest common
// beginning less its trailing digits, so "p10" and "p11" are 10 and 11.
struct DifferingNumber {
    std::string prefix;
    long long first = 0;
    long long second = 0;
    std::string suffix;
};

// nullopt when the texts differ in anything but that one number.
std::optional<DifferingNumber> NumberPattern(std::string_view a, std::string_view b);

// The URL-template expression that gives `first` for page 1 and `second`
// for page 2: "(PAGENUM)" for 1 and 2, else "<(PAGENUM)*step+start>" with the
// parts that are not needed left out (0 and 20 give "<(PAGENUM)*20-20>").
// Empty when `second` is not above `first`.
std::string PageNumberExpression(long long first, long long second);

// The digits as a number; nullopt for anything but plain digits that fit.
std::optional<long long> ReadDecimal(std::string_view digits);

// The last "/"-separated part of the address without its query.
std::string LastPathPart(std::string_view address);

// The list URL template from the address of a list page and the target of
// its next-page link: the numbers in which the two differ become page-number
// expressions. Empty when the two do not line up that way.
std::string NextPageTemplate(std::string_view pageAddress, std::string_view nextTarget);

} // namespace corvane::engines
