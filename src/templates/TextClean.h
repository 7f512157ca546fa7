#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Small text functions for templates, extracted values and links. All text is
// GBK bytes; lengths count bytes, and every scan for a separator or marker
// walks character by character so it never matches inside a double-byte
// character.
namespace corvane {

// Removes leading and trailing bytes up to 32 (space and control characters).
std::string TrimControl(std::string_view text);

// Replaces every occurrence of `from` (found on character boundaries, left to
// right, not overlapping) by `to`. An empty `from` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Pieces between separators: two separators in a row give an empty piece, a
// leading separator an empty first piece, a trailing one no trailing piece;
// the empty text gives no pieces and an empty separator the whole text.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

// The n-th (0-based) "^"-separated element, or empty.
std::string PickElement(std::string_view text, std::size_t n);

// The entry at `index`, or empty when there is none.
std::string ListItemOrEmpty(const std::vector<std::string>& list, std::size_t index);

// A "^" that belongs to a value, written as the full-width "＾" (GBK A3 DE):
// "^" separates the values of a field, so a literal one would split a
// company in two.
std::string EscapeValueSeparator(std::string_view text);

// Cleans one extracted value: markup removed, "&nbsp;" to a space, runs of
// spaces collapsed, trimmed, cut to at most `limit` bytes without splitting a
// double-byte character.
std::string CleanValue(std::string_view text, std::size_t limit);

// Removes markup. Text without "<" comes back unchanged; otherwise the kept
// text is lower-cased (ASCII letters only), "&quot;", "&lt;", "&gt;" are
// decoded and the result trimmed. An unclosed tag makes the result empty.
std::string StripTags(std::string_view text);

// Runs of spaces become one space; BEL characters are removed.
std::string CollapseSpaces(std::string_view text);

// Trims, removes quotes and "&nbsp;", and cuts at the first "<", then at the first ">".
std::string CleanLink(std::string_view text);

// The text unchanged when it contains something that looks like a web
// address (a host of three or more labels, or four dotted numbers), else empty.
std::string CheckUrl(std::string_view text);

// The text's digits read as one decimal number; 1 when there are none or the
// number does not fit a 32-bit signed integer.
int DigitsToInt(std::string_view text);

// The text as a 32-bit signed decimal integer (leading blanks and a sign
// allowed, nothing after the digits), or -1.
int ToIntOrMinusOne(std::string_view text);

// True when every byte is 0-9 (also for the empty text).
bool IsAllDigits(std::string_view text);

// Removes ":", the full-width colon, spaces and "&nbsp;".
std::string RemoveLabelMarks(std::string_view text);

// Whole seconds since `start` as hours:minutes:seconds without leading zeros ("0:5:3").
std::string ElapsedText(std::chrono::steady_clock::time_point start);

} // namespace corvane
