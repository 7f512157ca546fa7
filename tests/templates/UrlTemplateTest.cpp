/*
 * Checks how request addresses are built from templates. SubstituteKeyRegion fills in keyword and
 * region marks, while BuildPageUrl puts in the page number and then works out the sums in angle
 * brackets. Both trim the ends of the template and leave marks in lower case as they are. A
 * failing region lookup becomes an empty code and a debug line, but a bad page expression reaches
 * the caller as an exception.
 */
#include "templates/UrlTemplate.h"

#include "base/DebugLog.h"
#include "expr/ExprParser.h"

#include "GbkText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace corvane {
namespace {

using test::G;

TEST(UrlTemplateTest, PercentEncodeByteByByte) {
    EXPECT_EQ(PercentEncode("AZaz09!$'()*-.@_"), "AZaz09!$'()*-.@_");
    EXPECT_EQ(PercentEncode("a b"), "a+b");
    // A blank is written as "+", so a real plus sign has to become %2b to stay distinct. Hex
    // digits are lower case.
    EXPECT_EQ(PercentEncode("~/:%&=?#+\"\n"), "%7e%2f%3a%25%26%3d%3f%23%2b%22%0a");
    EXPECT_EQ(PercentEncode(G("企业")), "%c6%f3%d2%b5");
    EXPECT_EQ(PercentEncode(""), "");
}

// No region lookup is set here; a test that expects a code for (DQ) must add one.
KeyRegionContext KeywordRun(std::string keyword, std::string region) {
    KeyRegionContext context;
    context.keywordRun = true;
    context.keyword = std::move(keyword);
    context.region = std::move(region);
    return context;
}

TEST(UrlTemplateTest, KeywordPlaceholders) {
    const std::string tmpl = " http://s.example/?a=(KEY)&b=(KEY2)&c=(KEY3)&d=(key)\r\n";
    // (KEY) inserts the bytes unchanged, (KEY2) percent-encodes the GBK bytes, and (KEY3) converts
    // to UTF-8 first, so two characters give four codes in one and six in the other.
    EXPECT_EQ(SubstituteKeyRegion(tmpl, 1, KeywordRun(G("企业"), "")),
              "http://s.example/?a=" + G("企业") + "&b=%c6%f3%d2%b5&c=%e4%bc%81%e4%b8%9a&d=(key)");
    EXPECT_EQ(SubstituteKeyRegion(tmpl, 1, KeywordRun("a b", "")),
              "http://s.example/?a=a b&b=a+b&c=a+b&d=(key)");
}

TEST(UrlTemplateTest, RegionPlaceholdersOnlyInKeywordRuns) {
    const std::string tmpl = "/s?dq=(DQ)&n=(DQ1)&e=(DQ2)&u=(DQ3)&k=(KEY)";
    std::vector<std::pair<std::string, int>> asked;
    KeyRegionContext context = KeywordRun("x", G("杭州"));
    context.lookupRegionCode = [&asked](std::string_view name, int engineId) {
        asked.emplace_back(name, engineId);
        return std::string("330100");
    };
    EXPECT_EQ(SubstituteKeyRegion(tmpl, 42, context),
              "/s?dq=330100&n=" + G("杭州") + "&e=%ba%bc%d6%dd&u=%e6%9d%ad%e5%b7%9e&k=x");
    // Only (DQ) needs a code, so a single lookup is made, with the engine id passed through.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (std::pair<std::string, int>{G("杭州"), 42}));

    context.keywordRun = false;
    EXPECT_EQ(SubstituteKeyRegion(tmpl, 42, context), "/s?dq=(DQ)&n=(DQ1)&e=(DQ2)&u=(DQ3)&k=x");
    // Still one: outside a keyword run the region marks stay in place and no lookup is made,
    // although (KEY) is filled in.
    EXPECT_EQ(asked.size(), 1u);
}

TEST(UrlTemplateTest, FailingRegionLookupGivesEmptyCode) {
    std::vector<std::string> lines;
    // The sink refers to the local list, so the previous one must be back before this test ends.
    // The checks in between are EXPECTs, since a failing ASSERT would return before that.
    const DebugSink previous =
        SetDebugSink([&lines](std::string_view line) { lines.emplace_back(line); });
    KeyRegionContext context = KeywordRun("", "r");
    context.lookupRegionCode = [](std::string_view, int) -> std::string {
        throw std::runtime_error("no such table: dqdyb");
    };
    EXPECT_EQ(SubstituteKeyRegion("/s?dq=(DQ)", 1, context), "/s?dq=");
    // With no lookup set the code is empty as well, but nothing is logged, hence one line in
    // total.
    EXPECT_EQ(SubstituteKeyRegion("/s?dq=(DQ)", 1, KeywordRun("", "r")), "/s?dq=");
    SetDebugSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no such table"), std::string::npos);
}

TEST(UrlTemplateTest, PageNumbersAndExpressions) {
    // The page number goes in before the sum is worked out: for page 3, 3*60-1 gives 179. Sums
    // without a page mark are worked out too, and a "<" with no closing ">" stays as text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://s.example/list_(PAGENUM).html", "http://s.example/list_3.html"},
        {"/l?p=(PAGENUM)&start=<(PAGENUM)*60-1>", "/l?p=3&start=179"},
        {"/l?p=<%##PAGENUM##%>", "/l?p=3"},
        {"/a<(PAGENUM)+1>/b<(PAGENUM)+1>", "/a4/b4"},
        {"/a<1+1>/b<2*2>", "/a2/b4"},
        {"/a?x=1<2", "/a?x=1<2"},
        {"  /trim(PAGENUM) \t", "/trim3"},
        {"/(pagenum)", "/(pagenum)"},
    };
    for (const auto& [tmpl, expected] : cases) {
        EXPECT_EQ(BuildPageUrl(tmpl, 3), expected) << tmpl;
    }
    EXPECT_EQ(BuildPageUrl("/l_(PAGENUM)", 0), "/l_0");
}

TEST(UrlTemplateTest, RejectedExpressionReachesTheCaller) {
    EXPECT_THROW(BuildPageUrl("/l?p=<(PAGENUM)*>", 1), ExprError);
}

} // namespace
} // namespace corvane
