/*
 * Encodes bytes as base64, either in one piece or in lines for a mail body, where each line is
 * encoded on its own.
 */
#include "mail/Base64.h"

#include <cstdint>

namespace corvane::mail {

std::string Base64Encode(std::string_view bytes) {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = bytes.size() - i < 3 ? bytes.size() - i : 3;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            // Missing bytes at the end count as zero bits.
            const auto byte = k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u;
            group = (group << 8) | byte;
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // A group of n bytes gives n + 1 characters, the rest is padding: "M" (0x4D) becomes
            // group 0x4D0000, then indexes 19 and 16, so "TQ==".
            out += k <= count ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return out;
}

std::string Base64Lines(std::string_view bytes) {
    // 57 input bytes make one 76-character line.
    constexpr std::size_t kBytesPerLine = 57;
    std::string out;
    // 57 is a multiple of 3, so padding can occur only in the last line.
    for (std::size_t i = 0; i < bytes.size(); i += kBytesPerLine) {
        out += Base64Encode(bytes.substr(i, kBytesPerLine));
        out += "\r\n";
    }
    return out;
}

} // namespace corvane::mail
