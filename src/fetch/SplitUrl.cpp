#include "fetch/DownUrl.h"

#include "base/AsciiText.h"
#include "fetch/UrlScheme.h"

namespace corvane {

UrlParts SplitUrl(std::string_view address) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (StartsWithNoCase(address, scheme)) {
            address.remove_prefix(scheme.size());
            break;
        }
    }
    const auto slash = address.find('/');
    UrlParts parts;
    parts.host = std::string(address.substr(0, slash));
    if (slash != std::string_view::npos) {
        parts.path = std::string(address.substr(slash));
    }
    // Searched in the host part only, so a colon in the path is not taken for a port.
    if (const auto colon = parts.host.find(':'); colon != std::string::npos) {
        parts.port = parts.host.substr(colon + 1);
        parts.host.erase(colon);
    }
    return parts;
}

} // namespace corvane
