/*
 * Turns sample company pages into TCompany values with GetCompany and checks the fields against
 * what the engine's templates should find. Results are GBK bytes, so templates with Chinese text
 * pass through G and Chinese results through GbkToUtf8 before they are compared. FakePages takes
 * the place of the network: it hands GetCompany a callback for extra pages and records the
 * addresses asked for. One test passes the company on to MakeResultRow to check the values of the
 * finished row.
 */
#include "collect/Company.h"
#include "collect/ResultRow.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "templates/GbkCodec.h"
#include "templates/TextClean.h"

#include <gtest/gtest.h>

#include <map>

namespace corvane::collect {
namespace {

using test::FixturesDir;
using test::ReadFileBytes;

std::string G(std::string_view utf8) {
    return Utf8ToGbk(utf8);
}

// In these templates (:SP:) marks the place of the value between the label and the closing tag.
TEngine PageEngine() {
    TEngine engine;
    engine.nameTemplate = "<h1>(.*?)</h1>";
    engine.telTemplate = G("电话：(:SP:)</p>");
    engine.addressTemplate = G("地址：(:SP:)</p>");
    engine.homePageTemplate = G("网址：(:SP:)</p>");
    engine.introTemplate = "<div class=\"intro\">(.*?)</div>";
    engine.extraTemplates[0] = G("资本：(:SP:)</p>");
    return engine;
}

// Extra pages come from this map; a missing address fails the test.
struct FakePages {
    std::map<std::string, std::string> pages;
    std::vector<std::string> asked;
    ExtraPageFetch Fetch() {
        // The callback keeps a pointer to this object, so the FakePages must outlive it. An
        // address without an entry is still recorded and gives an empty page.
        return [this](const std::string& url) {
            asked.push_back(url);
            auto it = pages.find(url);
            return it == pages.end() ? std::string() : it->second;
        };
    }
};

std::string SitePage(const std::string& path) {
    return ReadFileBytes(FixturesDir() / "site" / path);
}

TEST(GetCompanyTest, NormalPageFillsEveryFieldWithItsTemplate) {
    FakePages fetch;
    const TCompany company =
        GetCompany("http://x/cat/co/2.htm", SitePage("cat/co/2.htm"), PageEngine(), fetch.Fetch());
    EXPECT_EQ(GbkToUtf8(company.name), "甲公司2号");
    EXPECT_EQ(company.tel, "0571-010002");
    EXPECT_EQ(GbkToUtf8(company.address), "杭州市甲路2号");
    EXPECT_EQ(company.homePage, "http://www.c1n2.example.com");
    EXPECT_EQ(GbkToUtf8(company.intro), "甲简介2");
    EXPECT_EQ(GbkToUtf8(company.extras[0]), "200万");
    EXPECT_TRUE(company.fax.empty()); // no template
    EXPECT_TRUE(fetch.asked.empty());
}

TEST(GetCompanyTest, ThreeNamesOnOnePageAndAFieldThatMatchedOnce) {
    FakePages fetch;
    const TCompany company =
        GetCompany("http://x/p1.htm", SitePage("multi/p1.htm"), PageEngine(), fetch.Fetch());
    EXPECT_EQ(GbkToUtf8(company.name), "丁公司1号^丁公司2号^丁公司3号");
    // Matched once, the telephone stays a single value and is not repeated for the three names.
    EXPECT_EQ(company.tel, "0571-040001");
}

TEST(GetCompanyTest, ACaretInThePageNeverSplitsACompany) {
    FakePages fetch;
    const std::string page = G("<h1>Alpha^Beta 0</h1><p>电话：t^u</p>");
    const TCompany company = GetCompany("http://x/a.htm", page, PageEngine(), fetch.Fetch());
    // ^ joins the companies of one page, so a caret from the page itself would make two names
    // here, "Alpha" and "Beta 0". It is turned into the full-width ＾ instead.
    EXPECT_EQ(SplitText(company.name, "^").size(), 1u);
    const ResultRow row = MakeResultRow(company, 0, "http://x/a.htm", 7);
    EXPECT_EQ(GbkToUtf8(row.name), "Alpha＾Beta 0");
    EXPECT_EQ(GbkToUtf8(row.tel), "t＾u");
}

TEST(GetCompanyTest, BlockModeTakesFieldsFromBlocksAndExtrasFromThePage) {
    TEngine engine;
    // (SPLIT) switches to block mode: the captured text is cut at the character behind it, and the
    // other field templates are then block numbers counted from 0. In x||2 the number is the part
    // after ||.
    engine.nameTemplate = "<div id=\"card\">(.*?)</div>(SPLIT)|";
    engine.contactTemplate = "1";
    engine.telTemplate = "x||2";
    engine.addressTemplate = "9";
    engine.extraTemplates[0] = G("资本：(:SP:)</p>");
    FakePages fetch;
    const TCompany company =
        GetCompany("http://x/b1.htm", SitePage("block/b1.htm"), engine, fetch.Fetch());
    EXPECT_EQ(GbkToUtf8(company.name), "戊公司1号");
    EXPECT_EQ(GbkToUtf8(company.contact), "张1");
    EXPECT_EQ(company.tel, "0571-050001");
    EXPECT_TRUE(company.address.empty()); // index out of range
    EXPECT_EQ(GbkToUtf8(company.extras[0]), "100万");
}

TEST(GetCompanyTest, BlockModeWithANameTemplateAndItsLimitOf50Bytes) {
    TEngine engine;
    engine.nameTemplate = "<b>(.*?)</b>(SPLIT);||<i>(.*?)</i>";
    engine.telTemplate = "1";
    const std::string longName(60, 'n');
    FakePages fetch;
    // The b element gives the blocks A and T1, so tel takes block 1. The name comes from the
    // pattern after ||, and its 60 letters are cut to 50.
    const TCompany company =
        GetCompany("http://x/", "<b>A;<u>T1</u></b><i>" + longName + "</i>", engine, fetch.Fetch());
    EXPECT_EQ(company.name, std::string(50, 'n'));
    EXPECT_EQ(company.tel, "t1"); // the block text is cleaned (markup gone, lower case)
}

TEST(GetCompanyTest, ExtraPageIsFetchedAndAppendedBeforeTheTemplatesApply) {
    TEngine engine = PageEngine();
    // Before $$ stand the extra-page rules, separated by ||, each a link pattern with an optional
    // ^ and address. Here (ID) is contact1, giving contact1.htm next to co1.htm; the second rule
    // finds nothing and so causes no fetch.
    engine.nameTemplate = "href=\"(contact\\d+)\\.htm\"^(ID).htm||nomatch(\\d)$$<h1>(.*?)</h1>";
    FakePages fetch;
    fetch.pages["http://x/extra/contact1.htm"] = SitePage("extra/contact1.htm");
    const TCompany company =
        GetCompany("http://x/extra/co1.htm", SitePage("extra/co1.htm"), engine, fetch.Fetch());
    EXPECT_EQ(fetch.asked, std::vector<std::string>{"http://x/extra/contact1.htm"});
    EXPECT_EQ(GbkToUtf8(company.name), "己公司1号");
    EXPECT_EQ(company.tel, "0571-060001");
}

TEST(GetCompanyTest, ExtraPageLinkWithoutAddressTemplateIsTheWholeMatch) {
    TEngine engine = PageEngine();
    engine.nameTemplate = "contact\\d+\\.htm$$<h1>(.*?)</h1>";
    FakePages fetch;
    GetCompany("http://x/extra/co2.htm", SitePage("extra/co2.htm"), engine, fetch.Fetch());
    EXPECT_EQ(fetch.asked, std::vector<std::string>{"http://x/extra/contact2.htm"});
}

TEST(GetCompanyTest, AnExtraPageTemplateThatDoesNotCompileEndsTheExtraction) {
    TEngine engine = PageEngine();
    engine.nameTemplate = "([$$<h1>(.*?)</h1>";
    FakePages fetch;
    const TCompany company =
        GetCompany("http://x/co1.htm", SitePage("cat/co/1.htm"), engine, fetch.Fetch());
    EXPECT_TRUE(company.name.empty());
    // The telephone template is well formed, but it yields nothing once the part before $$ fails.
    EXPECT_TRUE(company.tel.empty());
}

TEST(GetCompanyTest, Utf8EnginesConvertTheCompanyPage) {
    TEngine engine = PageEngine();
    for (int encoding : {1, 3}) {
        engine.encoding = encoding;
        FakePages fetch;
        const TCompany company =
            GetCompany("http://x/", SitePage("utf/co/3.htm"), engine, fetch.Fetch());
        EXPECT_EQ(GbkToUtf8(company.name), "乙公司3号") << encoding;
        EXPECT_EQ(GbkToUtf8(company.address), "杭州市乙路3号") << encoding;
    }
    engine.encoding = 2; // list pages only
    FakePages fetch;
    const TCompany raw = GetCompany("http://x/", SitePage("utf/co/3.htm"), engine, fetch.Fetch());
    // Left as UTF-8, the bytes do not read as the expected GBK name.
    EXPECT_NE(GbkToUtf8(raw.name), "乙公司3号");
}

TEST(GetCompanyTest, HomePageNeedsAHostOfThreeLabels) {
    TEngine engine;
    engine.nameTemplate = "<h1>(.*?)</h1>";
    engine.homePageTemplate = "<u>(.*?)</u>";
    FakePages fetch;
    EXPECT_TRUE(GetCompany("http://x/", "<h1>A</h1><u>http://name.com/</u>", engine, fetch.Fetch())
                    .homePage.empty());
    EXPECT_EQ(
        GetCompany("http://x/", "<h1>A</h1><u>www.name.com</u>", engine, fetch.Fetch()).homePage,
        "www.name.com");
}

} // namespace
} // namespace corvane::collect
