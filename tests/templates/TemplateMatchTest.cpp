#include "templates/TemplateMatch.h"

#include "base/DebugLog.h"
#include "templates/Regex.h"

#include "GbkText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

using test::G;

// Captures debug lines for the duration of a test.
class DebugCapture {
public:
    DebugCapture()
        : previous_(SetDebugSink([this](std::string_view line) { lines_.emplace_back(line); })) {}
    ~DebugCapture() { SetDebugSink(previous_); }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    DebugSink previous_;
};

struct MatchCase {
    std::string page;
    std::string fieldTemplate;
    std::size_t limit;
    std::string expected;
};

TEST(TemplateMatchTest, GetMatchCases) {
    const std::string bold = "<b>One</b>\n<i>x</i><b>Two</b>\n<b>Three</b>";
    const std::vector<MatchCase> cases = {
        // Delimiter pair: only the first left delimiter counts.
        {"xxaVALUEbyyaOTHERb", "a(:SP:)b", 100, "VALUE"},
        {"<td>Tel:</td><td> <b>0571</b> </td>", "Tel:</td><td>(:SP:)</td>", 100, "0571"},
        {"xxaVALUE", "a(:SP:)b", 100, ""},
        {"xxbVALUE", "a(:SP:)b", 100, ""},
        {"xxaVALUEb", "(:SP:)b", 100, ""},
        {"xxaVALUEb", "a(:SP:)", 100, ""},
        // One empty value does not count; the next alternative is tried.
        {"xy Bval", "x(z?)y||(B\\w+)", 100, "Bval"},
        // Two empty values are two values.
        {"xy xy", "x(z?)y||(B\\w+)", 100, "^"},
        {"<td>1</td><td>2</td>", "<td>(\\d)</td>", 100, "1^2"},
        // Lazy: one value per bold element; greedy: one value across the lines.
        {bold, "<b>(.*?)</b>", 100, "One^Two^Three"},
        {bold, "<b>(.*)</b>", 100, "one\nxtwo\nthree"},
        // Every value is cleaned and cut on its own.
        {"<td>abcdef</td><td>x<br>y</td>", "<td>(.*?)</td>", 3, "abc^xy"},
        // A broken alternative is skipped.
        {"tel 123", "tel (\\d+||tel (\\d+)", 100, "123"},
        {"tel 123", "nothing(:SP:)here||tel (\\d+)", 100, "123"},
        {"tel 123", "||tel (\\d+)", 100, "123"},
        {"tel 123", "", 100, ""},
        {"", "tel (\\d+)", 100, ""},
        // Group 1 missing from the expression: an empty value.
        {"tel 123", "tel \\d+", 100, ""},
        {G("名称：乙公司"), G("名称：(:SP:)公司"), 100, G("乙")},
        // A "^" of the page never separates values: it becomes "＾"; the
        // second byte of "乛" (81 5E) is no "^" at all.
        {"<h1>Alpha^Beta 0</h1>", "<h1>(.*?)</h1>", 100, G("Alpha＾Beta 0")},
        {"<b>a^b</b><b>^</b>", "<b>(.*?)</b>", 100, G("a＾b^＾")},
        {"tel:t^u;", "tel:(:SP:);", 100, G("t＾u")},
        {G("<b>乛^乛</b>"), "<b>(.*?)</b>", 100, G("乛＾乛")},
        // The escape comes before the cut: "＾" is two bytes.
        {"<b>ab^c</b>", "<b>(.*?)</b>", 3, "ab"},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(GetMatch(c.page, c.fieldTemplate, c.limit), c.expected) << c.fieldTemplate;
    }
}

TEST(TemplateMatchTest, DelimiterIsNotFoundInsideDoubleByteCharacter) {
    // "^" is the second byte of this character; the real delimiter comes later.
    const std::string page = std::string(test::kCharWithCaretTrail) + "AAA^val^";
    EXPECT_EQ(GetMatch(page, "^(:SP:)^", 100), "val");
}

TEST(TemplateMatchTest, BrokenExpressionsAreLoggedNotRaised) {
    DebugCapture capture;
    EXPECT_EQ(GetMatch("", "(", 100), "");
    EXPECT_TRUE(capture.Lines().empty()); // nothing compiled for an empty page
    EXPECT_EQ(GetMatchMB("abc", "(", 100), "");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].find("GetMatchMB"), std::string::npos);
}

TEST(TemplateMatchTest, GetMatchMB2TakesThePositionOfTheMarker) {
    EXPECT_EQ(GetMatchMB2("[x]<i>Y</i>[z]", "[(:SP:)]", 2, 100), "x");
    EXPECT_EQ(GetMatchMB2("l<B>V</B>r", "l(:SP:)r", 2, 100), "v");
    EXPECT_EQ(GetMatchMB2("lVr", "l(:SP:)r", 0, 100), "");
    EXPECT_EQ(GetMatchMB2("lVr", "l(:SP:)r", 99, 100), "");
}

TEST(TemplateMatchTest, GetMatchMB3ChoosesTheFirstUsableIndex) {
    const std::vector<std::string> blocks = {"<b>Name</b>", "  Tel 1 ", "addr"};
    EXPECT_EQ(GetMatchMB3(blocks, "x||5||1", 100), "Tel 1");
    EXPECT_EQ(GetMatchMB3(blocks, "0", 100), "name");
    EXPECT_EQ(GetMatchMB3(blocks, "-1||2", 2), "ad");
    EXPECT_EQ(GetMatchMB3(blocks, "3||x", 100), "");
    EXPECT_EQ(GetMatchMB3(blocks, "", 100), "");
    EXPECT_EQ(GetMatchMB3({}, "0", 100), "");
    // An empty chosen block decides even when a later index would give text.
    EXPECT_EQ(GetMatchMB3({"a", "", "c"}, "1||2", 100), "");
}

TEST(TemplateMatchTest, RawVariantsDoNotCleanAndRaiseErrors) {
    const std::string page = "<td><B>A</B></td><td>  b  </td>";
    EXPECT_EQ(MatchRaw(page, "<td>(.*?)</td>"), "<B>A</B>^  b  ");
    EXPECT_EQ(MatchRaw(page, "nope(\\d)||<td>(:SP:)</td>"), "<B>A</B>");
    EXPECT_EQ(MatchRaw("", "<td>(.*?)</td>"), "");
    EXPECT_THROW(MatchRaw(page, "(<td>"), RegexError);
    EXPECT_EQ(MatchBetweenRaw(page, "</td><td>(:SP:)</td>", 10), "  b  ");

    EXPECT_EQ(MatchAllGroup1(page, "<td>(.*?)</td>"), "<B>A</B>^  b  ");
    EXPECT_EQ(MatchAllGroup1(page, ""), "");
    EXPECT_EQ(MatchAllGroup1("", "(x)"), "");
    EXPECT_THROW(MatchAllGroup1(page, "[a"), RegexError);
}

TEST(TemplateMatchTest, LinkHelpersCleanTheirGroups) {
    const std::string page = "<a href=\"/a.html\">A</a> <a href='/b.html'>B &nbsp;</a>";
    EXPECT_EQ(MatchFirstGroup1(page, "href=(\\S+)"), "/a.html");
    EXPECT_EQ(MatchFirstGroup1(page, "src=(\\S+)"), "");
    EXPECT_EQ(MatchPairs(page, "<a href=([^>]+)>(.*?)</a>"), "/a.html||A^/b.html||B ");

    std::vector<std::string> list = {"stale"};
    MatchAllToList(page, "<a [^>]*>", &list);
    EXPECT_EQ(list, (std::vector<std::string>{"<a href=\"/a.html\">", "<a href='/b.html'>"}));
    MatchAllToList("", "<a [^>]*>", &list);
    EXPECT_EQ(list.size(), 2u);
    MatchAllToList(page, "nothing", &list);
    EXPECT_TRUE(list.empty());
    MatchAllToList(page, "<a", nullptr);
}

} // namespace
} // namespace corvane
