/*
 * Checks how sample links and values are turned into templates and patterns. Each table row holds
 * the inputs and the exact text expected, and an empty string or empty optional means that nothing
 * could be derived. Most derived results are then put to work: patterns go through RegexFound or
 * MatchAllToList, and page expressions go through BuildPageUrl, so a row must both look right and
 * reproduce the samples it came from. The tests share no state and can run in any order.
 */
#include "engines/LinkPattern.h"
#include "engines/TemplateEscape.h"

#include "templates/GbkText.h"
#include "templates/Regex.h"
#include "templates/TemplateMatch.h"
#include "templates/UrlTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::engines {
namespace {

using test::G;

// At most two differing parts become groups. In "a+b/(1).htm" the number stands between
// parentheses, not between "/" and ".", so the whole "(1)" gives way to the text group, while
// "a+b/1.htm" gets (\d+).
TEST(LinkPattern, TwoTargetsGiveThePatternBothFit) {
    struct Case {
        const char* a;
        const char* b;
        const char* expected;
    };
    const std::vector<Case> cases = {
        // A number between "/" and "." becomes (\d+); every other character stays, "." too.
        {"/co/12.htm", "/co/345.htm", R"(/co/(\d+).htm)"},
        {"show.asp?id=1&t=a", "show.asp?id=22&t=a", R"(show.asp\?id=(\d+)&t=a)"},
        {"http://cfqj.b2b.example.com/", "http://adwj8.b2b.example.com/",
         R"(http://([^"'\s<>&./=?]+).b2b.example.com/)"},
        {"co_1_a.htm", "co_2_b.htm", R"(co_(\d+)_([^"'\s<>&./=?]+).htm)"},
        // Metacharacters of a kept part are escaped.
        {"a+b/(1).htm", "a+b/(2).htm", R"(a\+b/([^"'\s<>&./=?]+).htm)"},
        {"a+b/1.htm", "a+b/2.htm", R"(a\+b/(\d+).htm)"},
        // Three differing parts, other lengths, equal targets: no pattern.
        {"/a/1/x.htm", "/b/2/y.htm", ""},
        {"/co/1.htm", "/co/1/2.htm", ""},
        {"/co/1.htm", "/co/1.htm", ""},
    };
    for (const Case& c : cases) {
        const std::string pattern = LinkPattern(c.a, c.b);
        EXPECT_EQ(pattern, c.expected) << c.a << " " << c.b;
        if (!pattern.empty()) {
            // The anchors make the pattern cover the whole target. Without them a pattern that
            // fits just a piece of the link would pass.
            EXPECT_TRUE(RegexFound("^" + pattern + "$", c.a)) << pattern;
            EXPECT_TRUE(RegexFound("^" + pattern + "$", c.b)) << pattern;
        }
    }
}

// The pattern comes from the first two links, and the third shows that it also reaches a link it
// was not derived from. The page has no line breaks, so it is the characters excluded from the
// group, such as quotes and "<", that keep one match from running into the next link.
TEST(LinkPattern, APatternFindsEachLinkOfAMinifiedPageOnce) {
    const std::string pattern = LinkPattern("http://a1.example.com/", "http://b2.example.com/");
    const std::string page =
        "<a href=\"http://a1.example.com/\">A</a><a "
        "href=\"http://b2.example.com/\">B</a><a href=\"http://c3.example.com/\">";
    std::vector<std::string> links;
    MatchAllToList(page, pattern, &links);
    EXPECT_EQ(links, (std::vector<std::string>{"http://a1.example.com/", "http://b2.example.com/",
                                               "http://c3.example.com/"}));
}

// Page n has the value first + (n - 1) * step, written as n * step + (first - step). For 1 and 21
// the step is 20 and the offset 1 - 20 = -19, so page 3 gives 41. A factor of 1 and an offset of 0
// are left out, and a step of zero or less gives no expression.
TEST(LinkPattern, PageNumberExpressionsMapPageOneToTheStartPage) {
    struct Case {
        long long first;
        long long second;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {1, 2, "(PAGENUM)"},
        {0, 20, "<(PAGENUM)*20-20>"},
        {1, 21, "<(PAGENUM)*20-19>"},
        {0, 1, "<(PAGENUM)-1>"},
        {2, 3, "<(PAGENUM)+1>"},
        {30, 60, "<(PAGENUM)*30>"},
        {40, 60, "<(PAGENUM)*20+20>"},
        {5, 5, ""},
        {3, 2, ""},
    };
    for (const Case& c : cases) {
        const std::string expression = PageNumberExpression(c.first, c.second);
        EXPECT_EQ(expression, c.expected) << c.first << " " << c.second;
        if (!expression.empty()) {
            const long long step = c.second - c.first;
            // Pages 3 and 4 lie beyond the two samples, so they test the progression itself.
            for (long long page = 1; page <= 4; ++page) {
                EXPECT_EQ(BuildPageUrl(expression, page),
                          std::to_string(c.first + (page - 1) * step))
                    << expression << " page " << page;
            }
        }
    }
}

TEST(LinkPattern, NumberPatternFindsTheOneDifferingNumber) {
    struct Case {
        const char* a;
        const char* b;
        bool found;
        const char* prefix;
        long long first;
        long long second;
        const char* suffix;
    };
    // The number is the full run of digits, not just the characters that differ: "p10" and "p11"
    // share "p1", yet the prefix is "p". The run may change length, as from 9 to 10. Twenty nines
    // do not fit a long long, and the answer is then empty instead of a wrapped number.
    const std::vector<Case> cases = {
        {"p1", "p2", true, "p", 1, 2, ""},
        {"p10", "p11", true, "p", 10, 11, ""},
        {"list9a", "list10a", true, "list", 9, 10, "a"},
        {"1x", "2x", true, "", 1, 2, "x"},
        {"p1x", "p2y", false, "", 0, 0, ""},
        {"abc", "abd", false, "", 0, 0, ""},
        {"", "2", false, "", 0, 0, ""},
        {"p99999999999999999999", "p1", false, "", 0, 0, ""},
    };
    for (const Case& c : cases) {
        const auto number = NumberPattern(c.a, c.b);
        ASSERT_EQ(number.has_value(), c.found) << c.a << " " << c.b;
        if (number) {
            EXPECT_EQ(number->prefix, c.prefix);
            EXPECT_EQ(number->first, c.first);
            EXPECT_EQ(number->second, c.second);
            EXPECT_EQ(number->suffix, c.suffix);
        }
    }
}

// The target is first resolved against the address: "?cat=3&page=2" keeps the path list.asp, and
// "/s?..." starts at the host. For p10 and p11 the step is 1 and the offset 10 - 1 = 9, hence
// (PAGENUM)+9.
TEST(LinkPattern, NextPageLinksGiveTheListUrlTemplate) {
    struct Case {
        const char* address;
        const char* target;
        const char* expected;
    };
    const std::vector<Case> cases = {
        // Same folder, final page number 1 versus 2; the "?" stays a plain "?".
        {"http://h/list.asp?cat=3&page=1", "list.asp?cat=3&page=2",
         "http://h/list.asp?cat=3&page=(PAGENUM)"},
        {"http://h/list.asp?cat=3&page=1", "?cat=3&page=2",
         "http://h/list.asp?cat=3&page=(PAGENUM)"},
        {"http://h/s?q=x&start=0", "/s?q=x&start=20", "http://h/s?q=x&start=<(PAGENUM)*20-20>"},
        {"http://h/s?q=x&start=1", "s?q=x&start=21", "http://h/s?q=x&start=<(PAGENUM)*20-19>"},
        {"http://h/cat/list_5_1.htm", "list_5_2.htm", "http://h/cat/list_5_(PAGENUM).htm"},
        {"http://h/cat/p10.htm", "p11.htm", "http://h/cat/p<(PAGENUM)+9>.htm"},
        // Page and offset both move: each gets its expression.
        {"http://h/l?p=1&o=0", "l?p=2&o=30", "http://h/l?p=(PAGENUM)&o=<(PAGENUM)*30-30>"},
        // Not a next page: a lower page, text instead of a number, no number on page 1.
        {"http://h/list_3.htm", "list_2.htm", ""},
        {"http://h/list_a.htm", "list_b.htm", ""},
        {"http://h/list.htm", "list_2.htm", ""},
    };
    for (const Case& c : cases) {
        const std::string urlTemplate = NextPageTemplate(c.address, c.target);
        EXPECT_EQ(urlTemplate, c.expected) << c.address << " " << c.target;
        if (!urlTemplate.empty()) {
            // Page 1 of the template must be the address it was derived from, or a search would
            // start on another page.
            EXPECT_EQ(BuildPageUrl(urlTemplate, 1), c.address) << urlTemplate;
        }
    }
}

TEST(TemplateEscape, RegexLiteralMatchesItsTextExactly) {
    // The second text holds GBK bytes. The trail byte of a GBK character can equal an ASCII
    // metacharacter such as "|" or "^", so escaping has to leave such a character matching itself.
    const std::vector<std::string> texts = {
        "a.b*c+d?e(f)[g]{h}|i^j$k\\l",
        G("电话：") + std::string(test::kCharWithBarTrail) + std::string(test::kCharWithCaretTrail),
        "x||y$$z",
    };
    for (const std::string& text : texts) {
        const std::string literal = RegexLiteral(text);
        EXPECT_TRUE(RegexFound("^" + literal + "$", text)) << literal;
        // "||" stands between alternative templates, so a literal that carried the pair unbroken
        // would be split in two. The third text contains both pairs to provoke this.
        EXPECT_EQ(literal.find("||"), std::string::npos);
        EXPECT_EQ(literal.find("$$"), std::string::npos);
    }
    EXPECT_EQ(RegexLiteral("a.b"), "a\\.b");
    EXPECT_FALSE(RegexFound(RegexLiteral("a.b"), "axb"));
}

// A run of whitespace counts as one break: "a  b\r\nc" has two, so its pattern has three word
// parts. From three breaks on, the value is taken by (:SP:) instead of a longer chain.
TEST(TemplateEscape, ValuePatternFollowsTheWordBreaks) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"0571-88886666", "([^<\\s]+)"},
        {"0571 88886666", "([^<\\s]+\\s*[^<\\s]*)"},
        {"a  b\r\nc", "([^<\\s]+\\s*[^<\\s]*\\s*[^<\\s]*)"},
        {"one two three four", "(:SP:)"},
    };
    for (const auto& [value, pattern] : cases) {
        EXPECT_EQ(ValuePattern(WordBreaks(value)), pattern) << value;
    }
    // A value in markup without line breaks: the group stops at the next tag.
    EXPECT_EQ(MatchAllGroup1("<td>0571-1</td><td>x</td>", "<td>" + ValuePattern(0)), "0571-1^x");
}

} // namespace
} // namespace corvane::engines
