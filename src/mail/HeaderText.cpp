/*
 * Turns GBK text into forms a mail header can carry. EncodeHeaderText first blanks control
 * characters, then passes short plain text through or cuts the rest into base64 words;
 * ExtendedParameterValue percent-encodes instead. Both take the declared character set from
 * MailCharset.
 */
#include "mail/HeaderText.h"

#include "mail/Base64.h"
#include "mail/MailCharset.h"
#include "templates/GbkCodec.h"

#include <algorithm>

namespace corvane::mail {
namespace {

// "=?gb2312?B?" + 60 base64 characters + "?=" stays within the 75 characters
// an encoded word may have ("gbk" is shorter).
constexpr std::size_t kBytesPerWord = 45;
// Longer ASCII is encoded as well, since only encoded words are folded onto several lines.
constexpr std::size_t kLongestPlainValue = 200;

bool IsControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

bool IsPrintableAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x7F;
    });
}

std::string HeaderSafeText(std::string_view text) {
    std::string safe(text);
    for (char& c : safe) {
        // Works byte by byte without harming double-byte characters, as no GBK trail byte is a
        // control character.
        if (c != '\t' && IsControl(static_cast<unsigned char>(c))) {
            c = ' ';
        }
    }
    return safe;
}

std::string EncodeHeaderText(std::string_view gbk) {
    const std::string safe = HeaderSafeText(gbk);
    // "=?" in a plain value would be read as the start of an encoded word.
    if (IsPrintableAscii(safe) && safe.size() <= kLongestPlainValue &&
        safe.find("=?") == std::string::npos) {
        return safe;
    }
    const std::string prefix = "=?" + std::string(MailCharset(safe)) + "?B?";
    std::string encoded;
    std::string_view rest = safe;
    while (!rest.empty()) {
        // The cut falls between characters: 23 double-byte characters are 46 bytes, so the first
        // word takes 44 and the second 2. It must be above 0, or the loop would not end.
        const std::size_t cut = GbkBoundaryAtOrBefore(rest, kBytesPerWord);
        if (!encoded.empty()) {
            // Readers drop the line break and blank between two encoded words, so the text joins
            // without a gap.
            encoded += "\r\n ";
        }
        encoded += prefix + Base64Encode(rest.substr(0, cut)) + "?=";
        rest.remove_prefix(cut);
    }
    return encoded;
}

std::string ExtendedParameterValue(std::string_view gbk) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string value = std::string(MailCharset(gbk)) + "''";
    for (const char c : gbk) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= 'a' && byte <= 'z') || byte == '.' || byte == '-' ||
                           byte == '_';
        // Everything else, line breaks included, becomes a percent sign and two hex digits: 0xD6
        // gives "%D6".
        if (plain) {
            value += c;
        } else {
            value += '%';
            value += kHex[byte >> 4];
            value += kHex[byte & 0x0F];
        }
    }
    return value;
}

} // namespace corvane::mail
