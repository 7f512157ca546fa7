#include "fetch/UrlScheme.h"

#include <algorithm>
#include <cctype>

namespace corvane {

bool StartsWithNoCase(std::string_view address, std::string_view prefix) {
    return address.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), address.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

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
    return std::string(text.substr(0, text.find_first_of("\r\n")));
}

} // namespace corvane
