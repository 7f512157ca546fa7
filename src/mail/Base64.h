#pragma once

#include <string>
#include <string_view>

namespace corvane::mail {

// Standard base64 with padding, in one line.
std::string Base64Encode(std::string_view bytes);

// Base64 in lines of at most 76 characters, each ended by CRLF (MIME bodies).
std::string Base64Lines(std::string_view bytes);

} // namespace corvane::mail
