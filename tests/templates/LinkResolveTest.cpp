/*
 * Pins how a link found on a page is turned into an address, and how an address is cut into
 * directory, parent directory and site root. The first test runs a table of page, link and
 * expected result through ResolveLink; the second calls the cutting functions directly, mostly on
 * inputs with few or no slashes.
 */
#include "templates/LinkResolve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

struct ResolveCase {
    std::string page;
    std::string link;
    std::string expected;
};

TEST(LinkResolveTest, ResolveLinkCases) {
    const std::string page = "http://a.example/x/y/list.asp";
    // The expected values show joining by text, not full path normalization. From /x/y/ one
    // leading "../" drops y, giving /x/co/5.html; a second one stays in the result as
    // /x/../co/5.html, and "./" is kept too. A query-only link is attached to the directory, so
    // list.asp disappears.
    const std::vector<ResolveCase> cases = {
        {page, "detail.asp?id=5", "http://a.example/x/y/detail.asp?id=5"},
        {page, "/co/5.html", "http://a.example/co/5.html"},
        {page, "../co/5.html", "http://a.example/x/co/5.html"},
        {page, "../../co/5.html", "http://a.example/x/../co/5.html"},
        {page, "?page=2", "http://a.example/x/y/?page=2"},
        {page, "./a.html", "http://a.example/x/y/./a.html"},
        {page, "HTTP://b.example/z", "HTTP://b.example/z"},
        // Secure links are absolute too.
        {page, "https://b.example/z", "https://b.example/z"},
        {page, "HTTPS://B.example/z", "HTTPS://B.example/z"},
        // Scheme-relative links take the page's scheme.
        {page, "//cdn.example/a.html", "http://cdn.example/a.html"},
        {"https://s.example/a/b.html", "//cdn.example/a.html", "https://cdn.example/a.html"},
        {"HTTPS://s.example/a/b.html", "//cdn.example/a.html", "https://cdn.example/a.html"},
        {"https://s.example/a/b.html", "/c.html", "https://s.example/c.html"},
        {"https://s.example/a/b/c.html", "../d.html", "https://s.example/a/d.html"},
        // "../" at the top of a site stays on the site.
        {"http://a.example/list.asp", "../co/5.html", "http://a.example/co/5.html"},
        {"https://a.example/", "../co/5.html", "https://a.example/co/5.html"},
        // A bare host has no directory: the link stays as it is.
        {"a.example", "x.html", "x.html"},
        {"http://a.example", "/x.html", "http://a.example/x.html"},
    };
    for (const ResolveCase& c : cases) {
        // Page and link are printed on failure because the table's rows have no names.
        EXPECT_EQ(ResolveLink(c.page, c.link), c.expected) << c.page << " + " << c.link;
    }
}

TEST(LinkResolveTest, AddressParts) {
    EXPECT_EQ(UrlDirectory("http://a.example/x/list.asp"), "http://a.example/x/");
    // Without a slash the directory is empty, while UrlSiteRoot below gives such input back
    // unchanged.
    EXPECT_EQ(UrlDirectory("noslash"), "");
    EXPECT_EQ(UrlParentDirectory("http://a.example/x/y/list.asp"), "http://a.example/x/");
    EXPECT_EQ(UrlParentDirectory("noslash"), "");
    // The two slashes after the scheme do not count as the start of a path, so a bare host is its
    // own root.
    EXPECT_EQ(UrlSiteRoot("http://a.example"), "http://a.example");
    EXPECT_EQ(UrlSiteRoot("http://a.example/x/y"), "http://a.example");
    EXPECT_EQ(UrlSiteRoot("https://a.example/x/y"), "https://a.example");
    EXPECT_EQ(UrlSiteRoot("http://"), "http://");
    EXPECT_EQ(UrlSiteRoot("abc"), "abc");
}

} // namespace
} // namespace corvane
