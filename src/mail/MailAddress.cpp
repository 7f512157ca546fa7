/*
 * Splits a recipient text at its commas and checks the form of the addresses; whether a mailbox
 * exists is not tested.
 */
#include "mail/MailAddress.h"

#include "templates/TextClean.h"

#include <algorithm>

namespace corvane::mail {
namespace {

// Also every byte above ASCII: the SMTP envelope carries no character set.
bool IsForbiddenByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Covers the control characters, the blank and DEL as well.
    if (byte <= 0x20 || byte >= 0x7F) {
        return true;
    }
    return std::string_view("<>()[]\\,;:\"").find(c) != std::string_view::npos;
}

} // namespace

bool IsMailAddress(std::string_view text) {
    const std::size_t at = text.find('@');
    const std::size_t dot = text.find('.');
    if (at == std::string_view::npos || dot == std::string_view::npos) {
        return false;
    }
    if (dot < at || dot - at <= 1) {
        return false;
    }
    return std::ranges::none_of(text, IsForbiddenByte);
}

std::vector<std::string> SplitMailAddresses(std::string_view text) {
    std::vector<std::string> addresses;
    for (const std::string& item : SplitText(text, ",")) {
        std::string address = TrimControl(item);
        // A trailing or doubled comma therefore does no harm to a list.
        if (!address.empty()) {
            addresses.push_back(std::move(address));
        }
    }
    return addresses;
}

bool IsMailAddressList(std::string_view text) {
    const std::vector<std::string> addresses = SplitMailAddresses(text);
    // all_of is true for an empty list, so emptiness is tested separately.
    return !addresses.empty() && std::ranges::all_of(addresses, [](const std::string& address) {
        return IsMailAddress(address);
    });
}

} // namespace corvane::mail
