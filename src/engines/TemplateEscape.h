#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Pieces of page text made into parts of derived templates.
namespace corvane::engines {

// The text as a regular expression that matches exactly it, byte for byte:
// every metacharacter escaped, including a metacharacter byte that is the
// second byte of a double-byte character (written as "\xHH", so a scan for
// "||", "$$" or "^" on character boundaries never sees a bare separator).
std::string RegexLiteral(std::string_view gbk);

// Words of a value: how often a space, tab or line break follows a character
// that is none of them.
std::size_t WordBreaks(std::string_view text);

// The group that takes a value of that many word breaks: one, two or three
// words of characters other than white space and "<" (a value never holds a
// tag, and on pages without line breaks "\S+" would run on through the
// markup after it), and for 3 or more the "(:SP:)" pair marker.
std::string ValuePattern(std::size_t wordBreaks);

} // namespace corvane::engines
