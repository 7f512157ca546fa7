#pragma once

#include <string>
#include <string_view>

// Text that goes into mail header lines. Nothing a user types can start a
// header line of its own: line breaks never reach a header.
namespace corvane::mail {

// The text with CR, LF and the other control characters (tab excepted)
// turned into blanks.
std::string HeaderSafeText(std::string_view text);

// A header value for GBK text: short printable ASCII as it is, anything else
// as encoded words (base64, MailCharset) that never split a double-byte
// character, folded onto continuation lines.
std::string EncodeHeaderText(std::string_view gbk);

// A GBK value as an extended parameter value (gb2312''%XX...).
std::string ExtendedParameterValue(std::string_view gbk);

// True when the text holds only printable ASCII.
bool IsPrintableAscii(std::string_view text);

} // namespace corvane::mail
