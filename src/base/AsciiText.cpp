/*
 * Lowers and compares text byte by byte through the char overload of AsciiLower, so the locale
 * plays no part and bytes outside A-Z must match exactly.
 */
#include "base/AsciiText.h"

#include <algorithm>

namespace corvane {

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = AsciiLower(c);
    }
    return lower;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// An empty prefix matches any text.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace corvane
