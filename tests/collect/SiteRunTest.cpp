// Whole runs over the local directory site (tests/fixtures/site).
#include "collect/RunFixture.h"
#include "collect/SiteEngines.h"
#include "templates/GbkCodec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using ::testing::ElementsAreArray;

// Filters SiteCompanies() by engine id and keeps its order. StoredCompanies() sorts the same way,
// so the tests can compare the two lists position by position with ElementsAreArray.
std::vector<SiteCompany> ExpectedFor(const std::vector<std::int64_t>& ids) {
    std::vector<SiteCompany> expected;
    for (const SiteCompany& company : SiteCompanies()) {
        if (std::find(ids.begin(), ids.end(), company.engineId) != ids.end()) {
            expected.push_back(company);
        }
    }
    return expected;
}

class SiteRunTest : public RunFixture {};

TEST_F(SiteRunTest, CategoryRunCollectsEveryCompanyOfTheSiteExactly) {
    // The keyword engine is left out here and has its own test. The positions in this list, 0 to
    // 8, are the row numbers expected in assignedRows below.
    const std::vector<std::int64_t> ids = {kCatalogue, kUtf8,         kOffset,  kMulti,  kBlock,
                                           kExtra,     kMultiAddress, kTwoUrls, kReferer};
    const Outcome outcome = Run(ids, QuickSettings());
    ASSERT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.endedByItself);

    EXPECT_THAT(StoredCompanies(Cominfo(), ServerBase()), ElementsAreArray(ExpectedFor(ids)));
    // Slots take the engines in list order, two at a time.
    EXPECT_EQ(outcome.assignedRows, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Checked for equality, not as an upper limit: a run that worked through the engines one after
    // another would also collect every company, but would peak at 1.
    EXPECT_EQ(outcome.maxSearching, 2u);

    for (const auto& row : Main().Query("SELECT id, zt, wcpage, resultcount, PageIndex FROM engine "
                                        "WHERE bz = 0")) {
        SCOPED_TRACE("engine " + std::to_string(row.Int("id")));
        EXPECT_EQ(row.Int("zt"), 3);
        // PageIndex counts URL templates from 0, so the engine with two of them ends on 1 and the
        // others stay on 0.
        EXPECT_EQ(row.Int("PageIndex"), row.Int("id") == kTwoUrls ? 1 : 0);
    }
    const auto catalogue = Main().QueryOne("SELECT wcpage, resultcount FROM engine WHERE id = 1");
    EXPECT_EQ(catalogue->Int("wcpage"), 3);
    // Three list pages give nine companies; the link repeated in other letter case must not raise
    // the count to ten.
    EXPECT_EQ(catalogue->Int("resultcount"), 9);

    // Every list page exactly once, although two slots share nine engines;
    // a link repeated in other letter case is fetched once.
    for (const char* page : {"cat/list1.htm", "cat/list2.htm", "cat/list3.htm", "utf/list1.htm",
                             "utf/list2.htm", "off/list0.htm", "off/list10.htm", "multi/list1.htm",
                             "block/list1.htm", "extra/list1.htm", "maddr/list1.htm", "two/a1.htm",
                             "two/a2.htm", "two/b1.htm", "two/b2.htm", "ref/list1.htm"}) {
        EXPECT_EQ(RequestsTo(std::string("/site/") + page).size(), 1u) << page;
    }
    // The first spelling met, "co/", is the one fetched, so nothing may be asked for under "CO/".
    EXPECT_TRUE(RequestsTo("/site/cat/CO/").empty());
    EXPECT_EQ(RequestsTo("/site/maddr/more").size(), 2u);
    EXPECT_EQ(RequestsTo("/site/extra/contact").size(), 2u);

    // The Referer engine: list pages without, company pages with the page's directory.
    for (const HttpRequest& request : RequestsTo("/site/ref/")) {
        // RequestsTo matches on the start of a path, so this loop sees list and company pages
        // alike; "/co" in the target tells them apart.
        const bool companyPage = request.target.find("/co") != std::string::npos;
        EXPECT_EQ(request.Header("Referer"), companyPage ? SiteBase() + "ref/" : "")
            << request.target;
    }
}

TEST_F(SiteRunTest, KeywordRunReadsThePageCountFromTheFirstPage) {
    // The search word "abc" becomes part of the list addresses, which is why the requests are
    // counted under "/site/kw/abc_" below.
    const Outcome outcome = Run({kKeyword}, QuickSettings(), "abc");
    ASSERT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.endedByItself);
    EXPECT_THAT(StoredCompanies(Cominfo(), ServerBase()),
                ElementsAreArray(ExpectedFor({kKeyword})));
    const auto engine = Main().QueryOne("SELECT zt, wcpage, pagecount FROM engine WHERE id = 8");
    EXPECT_EQ(engine->Int("zt"), 3);
    EXPECT_EQ(engine->Int("wcpage"), 2);
    // Page 1 announces two pages; the number is stored in the engine row and limits the run to two
    // list requests.
    EXPECT_EQ(engine->Int("pagecount"), 2);
    EXPECT_EQ(RequestsTo("/site/kw/abc_").size(), 2u);
    EXPECT_TRUE(RequestsTo("/site/kw/co99").empty()); // excluded by "$N$"
}

TEST_F(SiteRunTest, EmptyListTemplateQueuesEachListAddressAsACompanyPage) {
    // With pagecount 2 the address template gives cat/co/1.htm and cat/co/2.htm. These are company
    // pages already, and with no link template they are analysed directly.
    Main().Exec("UPDATE engine SET tabletemplate = '', tableurl = ?, pagecount = 2 WHERE id = 1",
                {SiteBase() + "cat/co/(PAGENUM).htm"});
    ASSERT_TRUE(Run({kCatalogue}, QuickSettings()).endedByItself);
    std::vector<SiteCompany> expected = ExpectedFor({kCatalogue});
    // The list is sorted by source, so the first two entries are the companies of 1.htm and 2.htm.
    expected.resize(2);
    EXPECT_THAT(StoredCompanies(Cominfo(), ServerBase()), ElementsAreArray(expected));
}

TEST_F(SiteRunTest, SearchTimeFilterDropsMatchingCompanies) {
    collect::RunSettings settings = QuickSettings();
    // The filter names a field and two values split by ";". It is converted to GBK, the encoding
    // the templates work in, or the Chinese values would not match.
    settings.filter = collect::SearchFilter(true, 1, Utf8ToGbk("1^name^公司1号;公司9号||"));
    ASSERT_TRUE(Run({kCatalogue}, settings).endedByItself);
    std::vector<SiteCompany> expected = ExpectedFor({kCatalogue});
    // The ninth company goes first: erasing the first one before it would move the ninth from
    // index 8 to index 7.
    expected.erase(expected.begin() + 8);
    expected.erase(expected.begin());
    EXPECT_THAT(StoredCompanies(Cominfo(), ServerBase()), ElementsAreArray(expected));
    // Filtered companies are not counted either: 9 on the site less 2 dropped leaves 7.
    EXPECT_EQ(Main().QueryOne("SELECT resultcount FROM engine WHERE id = 1")->Int("resultcount"),
              7);
}

TEST_F(SiteRunTest, CompletedEnginesAreNotSearchedAgain) {
    ASSERT_TRUE(Run({kOffset}, QuickSettings()).started);
    // Forgets the requests of the first run, so that the count below speaks for the second run
    // alone.
    server.ClearRequests();
    const Outcome again = Run({kOffset}, QuickSettings());
    EXPECT_FALSE(again.started);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(SiteRunTest, DebugModeLogsListPagesLinksAndRepeats) {
    collect::RunSettings settings = QuickSettings();
    settings.debug = true;
    const Outcome outcome = Run({kCatalogue}, settings);
    // Compares whole lines, so a changed prefix or an additional word in the log fails the test.
    const auto has = [&outcome](const std::string& text) {
        return std::any_of(outcome.debugLines.begin(), outcome.debugLines.end(),
                           [&text](const std::string& line) { return line == text; });
    };
    EXPECT_TRUE(has("列表页面：" + SiteBase() + "cat/list2.htm"));
    // Links are logged as the list page writes them, before they are joined to its address; the
    // "匹配的页面" line below shows the joined form.
    EXPECT_TRUE(has("页面：co/4.htm"));
    EXPECT_TRUE(has("过滤重复：CO/4.HTM"));
    EXPECT_TRUE(has("匹配的页面：" + SiteBase() + "cat/co/4.htm"));
}

} // namespace
} // namespace corvane::test
