/*
 * Builds the cookie text for an address from a list of stored cookies, and maintains that list.
 * CookieTextFor splits the address once into a scheme flag, host and path, tests the cookies
 * against these in list order and joins the matches. KeepCookie and DropCookie change the caller's
 * list and both rely on SameCookie, so a new value or secure flag does not make a different
 * cookie.
 */
#include "engines/CookieText.h"

#include "base/AsciiText.h"

#include <algorithm>

namespace corvane::engines {
namespace {

struct AddressParts {
    bool https = false;
    std::string host;
    std::string path;
};

AddressParts Split(std::string_view address) {
    AddressParts parts;
    const std::size_t scheme = address.find("://");
    parts.https =
        scheme != std::string_view::npos && AsciiLower(address.substr(0, scheme)) == "https";
    std::string_view rest = scheme == std::string_view::npos ? address : address.substr(scheme + 3);
    const std::size_t slash = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, slash);
    host = host.substr(0, host.find(':'));
    parts.host =
        AsciiLower(host.substr(host.find('@') == std::string_view::npos ? 0 : host.find('@') + 1));
    // Query and fragment are cut off: "host/x/y?q=1" gives "/x/y", while "host?q=1" has no path
    // and gives "/".
    parts.path = slash == std::string_view::npos || rest[slash] != '/'
                     ? "/"
                     : std::string(rest.substr(slash, rest.find_first_of("?#", slash) - slash));
    return parts;
}

bool DomainMatches(const std::string& host, std::string_view domain) {
    std::string wanted = AsciiLower(domain);
    if (wanted.starts_with('.')) {
        wanted.erase(0, 1);
    }
    return wanted.empty() || host == wanted ||
           (host.size() > wanted.size() && host.ends_with("." + wanted));
}

bool PathMatches(const std::string& path, std::string_view cookiePath) {
    if (cookiePath.empty() || cookiePath == "/") {
        return true;
    }
    if (!path.starts_with(cookiePath)) {
        return false;
    }
    // A prefix counts only at a segment border: "/shop" covers "/shop/a" but not "/shopping".
    return path.size() == cookiePath.size() || cookiePath.ends_with('/') ||
           path[cookiePath.size()] == '/';
}

} // namespace

std::string CookieTextFor(std::string_view address, const std::vector<SiteCookie>& cookies) {
    const AddressParts parts = Split(address);
    std::string text;
    for (const SiteCookie& cookie : cookies) {
        if ((cookie.secure && !parts.https) || !DomainMatches(parts.host, cookie.domain) ||
            !PathMatches(parts.path, cookie.path)) {
            continue;
        }
        const std::string pair = cookie.name + "=" + cookie.value;
        // The 2 is the "; " before every pair but the first. With 490 bytes so far, an 8-byte pair
        // makes exactly 500 and still fits.
        const std::size_t added = (text.empty() ? 0 : 2) + pair.size();
        if (text.size() + added > kMaxCookieText) {
            break;
        }
        text += (text.empty() ? "" : "; ") + pair;
    }
    return text;
}

void KeepCookie(std::vector<SiteCookie>& cookies, SiteCookie cookie) {
    const auto same = std::find_if(cookies.begin(), cookies.end(),
                                   [&cookie](const SiteCookie& c) { return c.SameCookie(cookie); });
    if (same != cookies.end()) {
        *same = std::move(cookie);
    } else {
        cookies.push_back(std::move(cookie));
    }
}

void DropCookie(std::vector<SiteCookie>& cookies, const SiteCookie& cookie) {
    std::erase_if(cookies, [&cookie](const SiteCookie& c) { return c.SameCookie(cookie); });
}

} // namespace corvane::engines
