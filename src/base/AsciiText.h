#pragma once

#include <string>
#include <string_view>

// Letter case of ASCII names: tags, settings keys, column names, schemes.
// Only A-Z change; in GBK text a trail byte may be an ASCII letter, so text
// that can hold Chinese is lowered with the GBK-aware helpers instead.
namespace corvane {

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLower(std::string_view text);

bool EqualsNoCase(std::string_view a, std::string_view b);

bool StartsWithNoCase(std::string_view text, std::string_view prefix);

} // namespace corvane
