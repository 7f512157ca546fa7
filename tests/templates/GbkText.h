#pragma once

#include "templates/GbkCodec.h"

#include <string>
#include <string_view>

namespace corvane::test {

// Test texts are written in UTF-8; the toolkit works on GBK.
inline std::string G(std::string_view utf8) {
    return Utf8ToGbk(utf8);
}

// Double-byte GBK characters whose second byte looks like a separator or a letter.
inline constexpr std::string_view kCharWithCaretTrail = "\xB0\x5E";
inline constexpr std::string_view kCharWithBarTrail = "\xB0\x7C";
inline constexpr std::string_view kCharWithUpperTrail = "\xB0\x41";

} // namespace corvane::test
