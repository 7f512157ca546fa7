/*
 * Covers the functions that turn matched page text into values: splitting, cleaning of markup and
 * blanks, links and web addresses, numbers and elapsed times. Texts are GBK bytes, so several
 * cases use characters whose second byte equals an ASCII separator or letter and must stay whole.
 * Unusable input leads to a fallback value in these cases, such as an empty string, 1 or -1, not
 * to an exception.
 */
#include "templates/TextClean.h"

#include "GbkText.h"

#include <gtest/gtest.h>

#include <climits>

namespace corvane {
namespace {

using test::G;

struct SplitCase {
    std::string text;
    std::string separator;
    std::vector<std::string> pieces;
};

TEST(TextCleanTest, SplitTextFollowsSeparatorRules) {
    // Empty pieces are kept at the start and in the middle, while one at the end is dropped. An
    // empty text gives no pieces, and an empty separator gives the text as one piece. In the last
    // case a plain byte search would take the character's second byte and the "|" after it for a
    // separator and split too early.
    const std::vector<SplitCase> cases = {
        {"a^b^c", "^", {"a", "b", "c"}},
        {"a^^b", "^", {"a", "", "b"}},
        {"^a", "^", {"", "a"}},
        {"a^", "^", {"a"}},
        {"", "^", {}},
        {"abc", "", {"abc"}},
        {"x||||y||", "||", {"x", "", "y"}},
        // A separator byte inside a double-byte character is not a separator.
        {std::string("a") + std::string(test::kCharWithCaretTrail) + "^b",
         "^",
         {std::string("a") + std::string(test::kCharWithCaretTrail), "b"}},
        {std::string(test::kCharWithBarTrail) + "|x||y",
         "||",
         {std::string(test::kCharWithBarTrail) + "|x", "y"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(SplitText(c.text, c.separator), c.pieces) << c.text << " / " << c.separator;
    }
}

TEST(TextCleanTest, PickElementAndListItem) {
    EXPECT_EQ(PickElement("a^b^c", 1), "b");
    EXPECT_EQ(PickElement("a^^c", 1), "");
    // An index past the end gives the same empty string as an empty element, so callers cannot
    // tell the two apart.
    EXPECT_EQ(PickElement("a^b", 2), "");
    EXPECT_EQ(PickElement("", 0), "");
    EXPECT_EQ(ListItemOrEmpty({"x", "y"}, 1), "y");
    EXPECT_EQ(ListItemOrEmpty({"x", "y"}, 2), "");
    EXPECT_EQ(ListItemOrEmpty({}, 0), "");
}

struct CleanCase {
    std::string text;
    std::size_t limit;
    std::string expected;
};

TEST(TextCleanTest, CleanValueCases) {
    // Limits count bytes of the cleaned text. Six two-byte characters make 12 bytes, so a limit of
    // 10 keeps five. "ab" with two such characters makes 6; a limit of 5 would halve the last one,
    // so only 4 bytes remain. In the line break case the entities are decoded first, and the
    // resulting br tag and the semicolon after it together become one break.
    const std::vector<CleanCase> cases = {
        {"ABC Trading", 100, "ABC Trading"},        // no markup: case kept
        {"<b>ABC Trading</b>", 100, "abc trading"}, // markup: lower-cased
        {"Acme<span class=x", 100, ""},             // unclosed tag
        {"A &amp; B", 100, "A &amp; B"},            // only quot, lt, gt are decoded
        {"<p>a&nbsp;&nbsp; b</p>", 100, "a b"},
        {"  \t x  y \r\n", 100, "x y"},
        {"a\a\ab", 100, "ab"},
        {"<i>&quot;Q&quot; &lt;b&gt;</i>", 100, "\"q\" <b>"},
        {"<i>one&lt;br&gt;;two</i>", 100, "one\r\ntwo"},
        {"abcdefghijkl", 10, "abcdefghij"},
        {G("一二三四五六"), 10, G("一二三四五")},
        {"ab" + G("一二"), 5, "ab" + G("一")},
        {"", 10, ""},
    };
    for (const CleanCase& c : cases) {
        EXPECT_EQ(CleanValue(c.text, c.limit), c.expected) << c.text;
    }
}

TEST(TextCleanTest, StripTagsLeavesDoubleByteCharactersAlone) {
    // The character's second byte is an upper-case letter; lower-casing byte by byte would turn it
    // into another character.
    const std::string name = std::string(test::kCharWithUpperTrail) + "AB";
    EXPECT_EQ(StripTags("<b>" + name + "</b>"), std::string(test::kCharWithUpperTrail) + "ab");
    // Without a tag the text is neither decoded nor lower-cased.
    EXPECT_EQ(StripTags("NO &quot;TAGS&quot;"), "NO &quot;TAGS&quot;");
    EXPECT_EQ(StripTags("<br>  <td> x </td>"), "x");
}

TEST(TextCleanTest, CollapseSpacesKeepsOtherBlanks) {
    // Only runs of spaces shrink to one; the bell character is removed, while tabs and line feeds
    // stay.
    EXPECT_EQ(CollapseSpaces("a    b\t\t c\a\n\n d"), "a b\t\t c\n\n d");
}

TEST(TextCleanTest, CleanLinkCases) {
    // The link ends at the first ">" and loses its quotes, but an attribute before that point
    // stays. &nbsp; is removed, not turned into a blank.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  \"detail.asp?id=5\" ", "detail.asp?id=5"},
        {"a.html'>Name</a>", "a.html"},
        {"/co/5.html\" target=_blank>x", "/co/5.html target=_blank"},
        {"x&nbsp;y", "xy"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(CleanLink(text), expected) << text;
    }
}

TEST(TextCleanTest, CheckUrlNeedsThreeLabelsOrAnAddress) {
    // Dots in the path do not count as labels, so a two-label host fails even with a page name
    // behind it. Upper-case letters do not pass. A label in front of an accepted address stays in
    // the result.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"www.name.com", true},
        {"name.com.cn", true},
        {"http://www.name.com/about/index.html", true},
        {G("主页：www.name.com"), true},
        {"192.168.1.20", true},
        {"name.com", false},
        {"http://name.com/a/b.html", false},
        {"WWW.NAME.COM", false},
        {"0571-88886666", false},
        {"", false},
    };
    for (const auto& [text, passes] : cases) {
        EXPECT_EQ(CheckUrl(text), passes ? text : "") << text;
    }
}

TEST(TextCleanTest, NumberConversions) {
    // All digits are joined, whatever stands between them: 2 and 3 become 23. No digits, or a
    // number above INT_MAX, gives 1.
    EXPECT_EQ(DigitsToInt(G("共2页3")), 23);
    EXPECT_EQ(DigitsToInt(G("没有")), 1);
    EXPECT_EQ(DigitsToInt("0"), 0);
    EXPECT_EQ(DigitsToInt("2147483647"), INT_MAX);
    EXPECT_EQ(DigitsToInt("2147483648"), 1);
    EXPECT_EQ(DigitsToInt("99999999999999999999999"), 1);

    // Leading blanks and a sign are accepted, but anything after the digits is refused. The result
    // -1 stands for every refused text.
    const std::vector<std::pair<std::string, int>> cases = {
        {"7", 7},
        {"a", -1},
        {"", -1},
        {" 12", 12},
        {"-5", -5},
        {"+3", 3},
        {"12a", -1},
        {"1 ", -1},
        {"-", -1},
        {"2147483648", -1},
        {"-2147483648", INT_MIN},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ToIntOrMinusOne(text), expected) << text;
    }

    // An empty text counts as all digits, so a caller that needs a number must check for emptiness
    // itself.
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits("12a"));
    EXPECT_FALSE(IsAllDigits(" 1"));
}

TEST(TextCleanTest, RemoveLabelMarks) {
    EXPECT_EQ(RemoveLabelMarks(G("电 话：") + "&nbsp;0571:88"), G("电话") + "057188");
}

TEST(TextCleanTest, ElapsedTextHasNoLeadingZeros) {
    const auto now = std::chrono::steady_clock::now();
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5.
    EXPECT_EQ(ElapsedText(now - std::chrono::seconds(3725)), "1:2:5");
    EXPECT_EQ(ElapsedText(now - std::chrono::seconds(12 * 3600 + 45)), "12:0:45");
    // A start time in the future is shown as zero, not as a negative time.
    EXPECT_EQ(ElapsedText(now + std::chrono::seconds(5)), "0:0:0");
}

} // namespace
} // namespace corvane
