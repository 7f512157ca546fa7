/*
 * Recognises and completes the scheme of web addresses and cuts text down to a single line.
 */
#include "fetch/UrlScheme.h"

#include "base/AsciiText.h"

namespace corvane {

bool IsHttpsAddress(std::string_view address) {
    return StartsWithNoCase(address, "https://");
}

std::string WithWebScheme(std::string_view address) {
    if (StartsWithNoCase(address, "http://") || IsHttpsAddress(address)) {
        return std::string(address);
    }
    return "http://" + std::string(address);
}

std::string HeaderSafe(std::string_view text) {
    // Without a line break find_first_of gives npos, and substr then keeps the whole text.
    return std::string(text.substr(0, text.find_first_of("\r\n")));
}

} // namespace corvane
