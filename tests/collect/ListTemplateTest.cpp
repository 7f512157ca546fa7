/*
 * Tests the text templates that find company links on a list page and read its page count.
 * ParseListTemplate cuts a template into parts, FindListLinks applies one such part to a page, and
 * PageCountFromPage takes a single expression with an optional formula. The inputs are short
 * literals, so each expected value can be worked out by hand.
 */
#include "collect/ListTemplate.h"
#include "expr/ExprParser.h"
#include "templates/GbkCodec.h"
#include "templates/Regex.h"

#include <gtest/gtest.h>

namespace corvane::collect {
namespace {

TEST(ListTemplateTest, PartsAreCutAtLinkTemplateThenExclusion) {
    // "$$" separates the parts; within a part, "||" starts the link template and "$N$" the
    // exclusion.
    const auto parts = ParseListTemplate("a(\\d)$N$bad||x(ID)$$b$N$no$$c||^y");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].expression, "a(\\d)");
    EXPECT_EQ(parts[0].exclusion, "bad");
    EXPECT_EQ(parts[0].linkTemplate, "x(ID)");
    EXPECT_EQ(parts[1].expression, "b");
    EXPECT_EQ(parts[1].exclusion, "no");
    EXPECT_EQ(parts[2].linkTemplate, "^y");
    // "||" is cut first: a "$N$" inside the link template stays there.
    EXPECT_EQ(ParseListTemplate("e||l$N$x")[0].linkTemplate, "l$N$x");
}

TEST(ListTemplateTest, LinksFromWholeMatchLinkTemplateAndMultiAddress) {
    const std::string page = "<a href=\"d.asp?id=7\">x</a> <a href=\" 'd.asp?id=9' \">y</a>";
    EXPECT_EQ(FindListLinks({"d\\.asp\\?id=\\d+", "", ""}, page),
              (std::vector<std::string>{"d.asp?id=7", "d.asp?id=9"}));
    // The second address is captured with blanks and single quotes around it, which are gone from
    // the link.
    EXPECT_EQ(FindListLinks({"href=\"([^\"]+)\"", "show/(ID)/p(PAGENUM)<1+1>", ""}, page),
              (std::vector<std::string>{"show/d.asp?id=7/p02", "show/d.asp?id=9/p02"}));
    // A link template starting with "^" is added to the whole match instead of replacing it.
    EXPECT_EQ(FindListLinks({"id=(\\d+)", "^http://h/more(ID).htm", ""}, page),
              (std::vector<std::string>{"id=7^http://h/more7.htm", "id=9^http://h/more9.htm"}));
}

TEST(ListTemplateTest, BadExpressionsReachTheCaller) {
    EXPECT_THROW(FindListLinks({"([", "", ""}, "page"), RegexError);
    // "p" does occur in "page", so the broken sum in the link template is reached.
    EXPECT_THROW(FindListLinks({"p", "x<1+>", ""}, "page"), ExprError);
}

TEST(ListTemplateTest, PageCountFromTheFirstPage) {
    const std::string page = Utf8ToGbk("<p>共 1,234 条 第1/12页</p>");
    EXPECT_EQ(PageCountFromPage(Utf8ToGbk("/(\\d+)页"), page), 12);
    EXPECT_EQ(PageCountFromPage(Utf8ToGbk("共 ([\\d,]+) 条"), page), 1234);
    // The formula after "||" works on the captured number: 12*2+1 is 25.
    EXPECT_EQ(PageCountFromPage(Utf8ToGbk("/(\\d+)页||(ID)*2+1"), page), 25);
    EXPECT_EQ(PageCountFromPage("nothing (\\d+)", page), std::nullopt);
    EXPECT_EQ(PageCountFromPage("", page), std::nullopt);
    // A match without digits counts as one page, while no match at all gives no value.
    EXPECT_EQ(PageCountFromPage("(p)", page), 1); // no digits
}

} // namespace
} // namespace corvane::collect
