/*
 * Checks that TokenizeHtml cuts a page into tags, texts, comments and server scripts, and that
 * TagParams and ParseTagParams read the parameters of a tag. The items are judged in two ways:
 * Picture turns them into short strings to compare with a list, and ExpectSlicesOf checks that
 * their offsets and texts point back into the page in rising order. Short written pages pin single
 * rules, broken, random and very large ones check that the walk ends, and real pages check that
 * company links and labels can be found in the result.
 */
#include "engines/HtmlTokenizer.h"

#include "base/AsciiText.h"
#include "support/TestPaths.h"
#include "templates/GbkText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace corvane::engines {
namespace {

using test::G;

// Compact picture of the items: "T:name" for tags, "x:text" for texts,
// "c:" comments, "s:" server scripts.
std::vector<std::string> Picture(const std::vector<HtmlItem>& items) {
    std::vector<std::string> out;
    for (const HtmlItem& item : items) {
        switch (item.kind) {
        case HtmlItemKind::Tag:
            // The name keeps the page's own case and the slash of a closing tag, so comparisons
            // elsewhere lower it first.
            out.push_back("T:" + std::string(item.name));
            break;
        case HtmlItemKind::Text:
            out.push_back("x:" + std::string(item.text));
            break;
        case HtmlItemKind::Comment:
            // The text lies between the comment marks and keeps its spaces, so the item's offset
            // points past the opening mark, not at it.
            out.push_back("c:" + std::string(item.text));
            break;
        case HtmlItemKind::ServerScript:
            out.push_back("s:" + std::string(item.text));
            break;
        }
    }
    return out;
}

// Every item is a slice of the page at its offset, and items never overlap or go back.
void ExpectSlicesOf(std::string_view page, const std::vector<HtmlItem>& items) {
    // One past the last byte of the previous item. Gaps are allowed, since the marks around a
    // comment belong to no item. A failed fatal assertion ends only this helper, and the calling
    // test goes on.
    std::size_t end = 0;
    for (const HtmlItem& item : items) {
        ASSERT_GE(item.offset, end);
        ASSERT_LE(item.offset + item.text.size(), page.size());
        ASSERT_EQ(page.substr(item.offset, item.text.size()), item.text);
        ASSERT_FALSE(item.kind == HtmlItemKind::Text && item.text.empty());
        end = item.offset + item.text.size();
    }
}

TEST(HtmlTokenizer, SplitsAPageIntoTagsTextsCommentsAndScripts) {
    // A > inside quotes or a comment must not end anything early. The script body with its a<b
    // stays one text up to the closing tag, which matches although it is in upper case. A <
    // followed by a space, as in a < b, is text as well.
    const std::string page = "<HTML><body class=main>\r\n"
                             "<!-- a > b --><a href=\"co.asp?id=1\" onClick='go(\"x>y\")'>"
                             "<b>Acme</b> Ltd</a><% if a > b %>"
                             "<script type=\"text/javascript\">if (a<b && c>d) x();</SCRIPT>"
                             "<style>p>b{}</style>a < b<br/>tail</body></HTML>";
    const auto items = TokenizeHtml(page);
    ExpectSlicesOf(page, items);
    EXPECT_EQ(Picture(items), (std::vector<std::string>{"T:HTML",
                                                        "T:body",
                                                        "x:\r\n",
                                                        "c: a > b ",
                                                        "T:a",
                                                        "T:b",
                                                        "x:Acme",
                                                        "T:/b",
                                                        "x: Ltd",
                                                        "T:/a",
                                                        "s: if a > b ",
                                                        "T:script",
                                                        "x:if (a<b && c>d) x();",
                                                        "T:/SCRIPT",
                                                        "T:style",
                                                        "x:p>b{}",
                                                        "T:/style",
                                                        "x:a < b",
                                                        "T:br",
                                                        "x:tail",
                                                        "T:/body",
                                                        "T:/HTML"}));
    // Item 4 is the link, after HTML, body, the line break and the comment.
    const std::vector<HtmlParam> params = TagParams(items[4]);
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].name, "href");
    EXPECT_EQ(params[0].value, "co.asp?id=1");
    EXPECT_EQ(params[1].name, "onClick");
    EXPECT_EQ(params[1].value, "go(\"x>y\")");
    EXPECT_EQ(params[1].whole, "onClick='go(\"x>y\")'");
}

TEST(HtmlTokenizer, APageWithoutHtmlBodyOrScriptIsOneText) {
    // With none of the three tags the page is not split at all, so even the link stays inside the
    // single text. That is why the short pages in the other tests begin with html or body.
    const std::string fragment = "<div><a href=\"x\">Acme</a></div>";
    const auto items = TokenizeHtml(fragment);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, HtmlItemKind::Text);
    EXPECT_EQ(items[0].text, fragment);
    EXPECT_TRUE(TokenizeHtml("").empty());
}

TEST(HtmlTokenizer, ReadsTagParameters) {
    struct Case {
        // What follows the tag name. A quoted value may hold spaces, and one whose quote is never
        // closed runs to the end. An unquoted value stops at a space and may hold an apostrophe. A
        // name without = gets an empty value, a value without a name, like =x, is dropped, and a
        // final slash is ignored.
        const char* afterName;
        std::vector<std::vector<std::string>> expected; // name, value, whole
    };
    const std::vector<Case> cases = {
        {" href = \"a b.htm\"  target=_blank",
         {{"href", "a b.htm", "href = \"a b.htm\""}, {"target", "_blank", "target=_blank"}}},
        {" checked name=x", {{"checked", "", "checked"}, {"name", "x", "name=x"}}},
        {" src='a.gif' /", {{"src", "a.gif", "src='a.gif'"}}},
        {" alt=it's ok", {{"alt", "it's", "alt=it's"}, {"ok", "", "ok"}}},
        {" title=\"never closed", {{"title", "never closed", "title=\"never closed"}}},
        {" =x y=", {{"y", "", "y="}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> got;
        for (const HtmlParam& p : ParseTagParams(c.afterName)) {
            got.push_back({p.name, p.value, p.whole});
        }
        EXPECT_EQ(got, c.expected) << c.afterName;
    }
}

TEST(HtmlTokenizer, MalformedMarkupEndsTheWalkWithoutLosingWhatCameBefore) {
    struct Case {
        // What is still open at the end of the page yields no item: an unfinished tag, comment or
        // server script disappears with everything after it. An unclosed script keeps its tag and
        // loses only its body. A lone < at the very end opens nothing and stays in the text.
        const char* page;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"<body>before<a href=x", {"T:body", "x:before"}},
        {"<body>before<!-- never closed <a>", {"T:body", "x:before"}},
        {"<body>before<script>var a = '<b>';", {"T:body", "x:before", "T:script"}},
        {"<body>before<% never closed", {"T:body", "x:before"}},
        // A quote that is never closed is an ordinary character.
        {"<body><a title=\"x>ok</a>", {"T:body", "T:a", "x:ok", "T:/a"}},
        // Quotes inside a word are no string.
        {"<body><td class=a\"b>v</td>", {"T:body", "T:td", "x:v", "T:/td"}},
        {"<body>1 < 2 and 3 <> 4<", {"T:body", "x:1 < 2 and 3 <> 4<"}},
        {"<body></body", {"T:body"}},
    };
    for (const Case& c : cases) {
        const auto items = TokenizeHtml(c.page);
        ExpectSlicesOf(c.page, items);
        EXPECT_EQ(Picture(items), c.expected) << c.page;
    }
}

TEST(HtmlTokenizer, KeepsGbkTextWhole) {
    const std::string page = G("<html><td>联系人：</td><td>王先生</td></html>");
    const auto items = TokenizeHtml(page);
    EXPECT_EQ(Picture(items),
              (std::vector<std::string>{"T:html", "T:td", "x:" + G("联系人："), "T:/td", "T:td",
                                        "x:" + G("王先生"), "T:/td", "T:/html"}));
}

// Random mixtures of markup pieces and raw bytes: the walk always ends and
// every item is a true slice of the page.
TEST(HtmlTokenizer, RandomMarkupAndBinaryBytesAlwaysGiveSlices) {
    const std::vector<std::string> pieces = {
        "<html>", "<body>", "<a href=\"", "\"",   "'",        ">",         "<",
        "<!--",   "-->",    "<%",         "%>",   "<script>", "</script>", "<style>",
        "</",     "=",      " ",          "\r\n", G("公司"),  "x",         std::string(1, '\0')};
    // The fixed seed gives the same 300 pages on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        // Without this head, a mixture that happens to hold no html, body or script tag would come
        // back as one text and test little.
        std::string page = "<html>";
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i) {
            // About one step in four adds a raw byte, the rest a piece of markup, so quotes and
            // marks often stay unclosed.
            if (random() % 4 == 0) {
                page += static_cast<char>(random() % 256);
            } else {
                page += pieces[random() % pieces.size()];
            }
        }
        ExpectSlicesOf(page, TokenizeHtml(page));
    }
}

// Hostile shapes at 5 MB: unclosed quotes in every tag, a script body full of
// "<", thousands of unclosed comments. A quadratic walk would not finish.
TEST(HtmlTokenizer, LargeHostilePagesEnd) {
    const std::size_t size = 5 * 1024 * 1024;
    const std::vector<std::pair<std::string, std::string>> shapes = {
        {"<html>", "<a title=\"x>y "},        {"<html><script>", "if(a<b)c<d; "},
        {"<html>", "<p class='a>b</p>"},      {"<html>", "<!-- x <a> "},
        {"<html>", "<a href=x>\x81\xFE</a>"},
    };
    for (const auto& [head, unit] : shapes) {
        std::string page = head;
        while (page.size() < size) {
            page += unit;
        }
        const auto items = TokenizeHtml(page);
        // The number of items is left open, because a shape may be dropped from its first unclosed
        // mark on. What counts is that the walk ends and gives true slices.
        ExpectSlicesOf(page, items);
    }
    // The well-formed shape is read to its end.
    std::string links = "<html>";
    for (int i = 0; i < 100000; ++i) {
        links += "<a href=x>\x81\xFE</a>";
    }
    // One html tag, then an opening tag, a text and a closing tag for each of the 100000 links:
    // 300001 items. A walk that stopped early would give fewer.
    EXPECT_EQ(TokenizeHtml(links).size(), 1u + 3u * 100000u);
}

TEST(HtmlTokenizer, RealListPageGivesItsCompanyLinks) {
    const std::string page = test::RealPageAsGbk("site-a/list-page1.html");
    const auto items = TokenizeHtml(page);
    ExpectSlicesOf(page, items);
    std::vector<std::string> companyLinks;
    // The body looks one item ahead, so the loop stops before the last item. Adding to i instead
    // of subtracting from size() keeps an empty list from wrapping around.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i].kind != HtmlItemKind::Tag || AsciiLower(items[i].name) != "a") {
            continue;
        }
        for (const HtmlParam& p : TagParams(items[i])) {
            // A company link is taken to be an a tag with this parameter and its text directly
            // after it. A link followed by another tag is passed over.
            if (p.name == "data-exposurelog" && items[i + 1].kind == HtmlItemKind::Text) {
                companyLinks.emplace_back(items[i + 1].text);
            }
        }
    }
    ASSERT_GE(companyLinks.size(), 20u);
    EXPECT_EQ(companyLinks[0], G("乐清市长丰测温器件有限公司"));
    EXPECT_EQ(companyLinks[1], G("南皮县安德五金制造有限公司"));
    // Script bodies stay text: no tag comes out of "<" inside them.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        // A script without a body is followed at once by its closing tag. Any other tag in that
        // place would mean that the body had been split.
        if (items[i].kind == HtmlItemKind::Tag && AsciiLower(items[i].name) == "script" &&
            items[i + 1].kind == HtmlItemKind::Tag) {
            EXPECT_EQ(AsciiLower(items[i + 1].name), "/script");
        }
    }
}

TEST(HtmlTokenizer, RealCompanyPagesKeepTheirLabelsAsTexts) {
    struct Case {
        const char* file;
        std::vector<const char*> texts;
    };
    const std::vector<Case> cases = {
        {"site-a/company-contact-1.html", {"联系人", "0577-62286981", "13656770503"}},
        {"site-b/company-home-1.html", {"联系人", "主营产品"}},
    };
    for (const Case& c : cases) {
        const std::string page = test::RealPageAsGbk(c.file);
        const auto items = TokenizeHtml(page);
        ExpectSlicesOf(page, items);
        for (const char* wanted : c.texts) {
            bool found = false;
            for (const HtmlItem& item : items) {
                // Only Text items count, and the wanted words may be part of a longer text.
                // Finding them in a parameter or a comment is not enough.
                found = found || (item.kind == HtmlItemKind::Text &&
                                  item.text.find(G(wanted)) != std::string::npos);
            }
            EXPECT_TRUE(found) << c.file << ": " << wanted;
        }
    }
}

} // namespace
} // namespace corvane::engines
