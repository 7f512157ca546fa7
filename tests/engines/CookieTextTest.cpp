/*
 * Checks which stored cookies are sent to an address and how the store changes as cookies are set
 * and removed. CookieTextFor picks by host, path and secure flag and joins the matches as
 * "name=value; ..." in store order, up to kMaxCookieText. KeepCookie and DropCookie edit the same
 * vector.
 */
#include "engines/CookieText.h"

#include <gtest/gtest.h>

namespace corvane::engines {
namespace {

TEST(CookieText, OnlyCookiesThatGoWithTheAddress) {
    const std::vector<SiteCookie> cookies = {
        {"sid", "1", "", "", false},                    // the host that set it
        {"host", "2", "www.site.cn", "/", false},       // exactly this host
        {"parent", "3", ".site.cn", "", false},         // every host of the domain
        {"member", "4", "site.cn", "/member", false},   // one folder
        {"secure", "5", "site.cn", "/", true},          // https only
        {"other", "6", "other.cn", "/", false},         // another site
        {"tail", "7", "ite.cn", "/", false},            // not a parent domain
        {"memberx", "8", "site.cn", "/member/", false}, // the folder with its slash
    };
    // Scheme and host are compared without regard to case, and the port, user name and query are
    // left out, so "?b=/member" opens no folder. "/members" is not inside "/member", since a
    // folder has to end at a slash or at the end of the path.
    const struct {
        const char* address;
        const char* expected;
    } cases[] = {
        {"http://www.site.cn/list.htm", "sid=1; host=2; parent=3"},
        {"HTTP://WWW.Site.cn:8080/a?b=/member", "sid=1; host=2; parent=3"},
        {"http://site.cn/member", "sid=1; parent=3; member=4"},
        {"http://site.cn/member/login.php", "sid=1; parent=3; member=4; memberx=8"},
        {"http://site.cn/members", "sid=1; parent=3"},
        {"https://user@site.cn/", "sid=1; parent=3; secure=5"},
        {"site.cn", "sid=1; parent=3"},
        {"http://other.cn/", "sid=1; other=6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CookieTextFor(c.address, cookies), c.expected) << c.address;
    }
}

TEST(CookieText, KeepsWholeCookiesUpToTheLimit) {
    std::vector<SiteCookie> cookies;
    for (int i = 0; i < 40; ++i) {
        cookies.push_back({"n" + std::to_string(i), std::string(20, 'v'), "", "", false});
    }
    const std::string text = CookieTextFor("http://h/", cookies);
    EXPECT_LE(text.size(), kMaxCookieText);
    // A cookie takes at most 26 bytes with its "; ", so less than 30 bytes may stay unused when
    // the next one no longer fits.
    EXPECT_GT(text.size(), kMaxCookieText - 30);
    EXPECT_TRUE(text.ends_with(std::string(20, 'v'))) << text;
    EXPECT_EQ(CookieTextFor("http://h/", {}), "");
}

TEST(CookieText, StoreFollowsAddedAndRemovedCookies) {
    std::vector<SiteCookie> cookies;
    // Name, domain and path together identify a cookie. A new value for "a" therefore keeps its
    // place before "b", while path "/x" makes a separate entry.
    KeepCookie(cookies, {"a", "1", "h", "/", false});
    KeepCookie(cookies, {"b", "2", "h", "/", false});
    KeepCookie(cookies, {"a", "3", "h", "/", false});  // replaced in place
    KeepCookie(cookies, {"a", "4", "h", "/x", false}); // another path: another cookie
    EXPECT_EQ(CookieTextFor("http://h/x", cookies), "a=3; b=2; a=4");
    // The value plays no part in finding the cookie to drop: the empty one here removes a=3.
    DropCookie(cookies, {"a", "", "h", "/", false});
    EXPECT_EQ(CookieTextFor("http://h/x", cookies), "b=2; a=4");
}

} // namespace
} // namespace corvane::engines
