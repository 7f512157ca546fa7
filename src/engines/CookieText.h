#pragma once

#include <string>
#include <string_view>
#include <vector>

// The cookie of a site as the site-login window hands it to an engine: every
// cookie a browser holds for the address, as one text.
namespace corvane::engines {

struct SiteCookie {
    std::string name;
    std::string value;
    std::string domain; // "example.com" or ".example.com"; empty: the host that set it
    std::string path;   // empty or "/": every path
    bool secure = false;

    bool SameCookie(const SiteCookie& other) const {
        return name == other.name && domain == other.domain && path == other.path;
    }
};

// Longest cookie text an engine keeps.
inline constexpr std::size_t kMaxCookieText = 500;

// "name=value; name=value" of the cookies that go with the address (domain,
// path, secure), in the order given, with whole cookies only up to
// kMaxCookieText bytes. Empty when none does.
std::string CookieTextFor(std::string_view address, const std::vector<SiteCookie>& cookies);

// Adds the cookie, or replaces the one with its name, domain and path.
void KeepCookie(std::vector<SiteCookie>& cookies, SiteCookie cookie);

// Removes the cookie with that name, domain and path.
void DropCookie(std::vector<SiteCookie>& cookies, const SiteCookie& cookie);

} // namespace corvane::engines
