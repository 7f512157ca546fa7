// The wizard's steps on pages held in memory: what each failure logs, what
// the field derivation takes and leaves, and the encoding it chooses.
#include "engines/EngineWizard.h"

#include "support/TempDir.h"
#include "templates/GbkText.h"
#include "templates/TemplateMatch.h"

#include <gtest/gtest.h>

#include <map>

namespace corvane::engines {
namespace {

using test::G;

// The tests rely on the order of these rows: fieldTemplates runs parallel to it, so 0 is ComName,
// 1 ComLxr, 3 ComTel, 4 ComFax and 5 jj. The numbers in log lines such as 模板3 are the same
// indexes, not the row ids, which start at 1. A new row belongs at the end, or the indexes used
// below shift.
WizardWords Words() {
    WizardWords words;
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"ComName", "公司名称,名称"}, {"ComLxr", "联系人"}, {"ComZW", "职位"},
        {"ComTel", "电话"},           {"ComFax", "传真"},   {"jj", "公司简介"}};
    int id = 1;
    for (const auto& [field, keywords] : rows) {
        words.rows.push_back({id++, field, field, G(keywords)});
    }
    words.formattingTags = {"font", "b"};
    words.companyWords = {G("公司"), G("厂")};
    words.repair = {words.companyWords, {G("先生"), G("女士")}, {G("经理")}};
    return words;
}

// Company ids are page * 100 + i, so five links on page 3 give 300 to 304 and the pages share no
// id. The link in front leads to no company, and the last one leads to page + 1, even on page 3.
std::string ListPage(int page, int links) {
    std::string html = G("<html><body><a href=\"/about.htm\">公司简介</a><ul>");
    for (int i = 0; i < links; ++i) {
        const std::string id = std::to_string(page * 100 + i);
        html += G("<li><a href=\"co.asp?id=" + id + "\"><b>第" + id + "机械有限公司</b></a></li>");
    }
    return html + G("</ul><a href=\"list.asp?page=" + std::to_string(page + 1) +
                    "\">下一页</a></body></html>");
}

// Only the id and the telephone vary between two such pages. The fax is fixed, which lets a test
// see that a field equal on both pages gets no template. The introduction shares one text with its
// label, whereas the table values stand in the cell after theirs.
std::string CompanyPage(const std::string& id, const std::string& tel) {
    return G("<html><head><title>第" + id +
             "机械有限公司-黄页</title></head><body>"
             "<a href=\"/\">首页</a><h1>第" +
             id +
             "机械有限公司</h1><table>"
             "<tr><td>联系人：</td><td>王" +
             id +
             " 先生</td></tr>"
             "<tr><td>电话：</td><td>" +
             tel +
             "</td></tr>"
             "<tr><td>传真：</td><td>0571-1111</td></tr>"
             "</table><p>公司简介：第" +
             id + "厂成立于二〇〇一年</p></body></html>");
}

// Holds a small site in memory: list pages 1 to 3 and two company pages, 100 being the first link
// of page 1 and 304 the last link of page 3. Tests change pages_, socketPages_ or request_ and
// then call Run. An address without an entry yields an empty string, which the wizard takes for a
// failed download.
class EngineWizardTest : public ::testing::Test {
public:
    EngineWizardTest() {
        for (int page = 1; page <= 3; ++page) {
            pages_["http://h/list.asp?page=" + std::to_string(page)] = ListPage(page, 5);
        }
        pages_["http://h/co.asp?id=100"] = CompanyPage("100", "0571-1234");
        pages_["http://h/co.asp?id=304"] = CompanyPage("304", "0571-5678");
        request_.address = "http://h/list.asp?page=1";
    }

    WizardResult Run() {
        const PageFetch fetch{[this](const std::string& address) {
                                  plain_.push_back(address);
                                  // The count comes first because operator[] alone would insert an
                                  // empty page for an unknown address.
                                  return pages_.count(address) ? pages_[address] : std::string();
                              },
                              [this](const std::string& address) {
                                  socket_.push_back(address);
                                  return socketPages_.count(address) ? socketPages_[address]
                                                                     : std::string();
                              }};
        // Only the log starts anew with each run. plain_ and socket_ keep growing, so a test that
        // checks them after a second run has to clear them itself.
        log_.clear();
        return RunEngineWizard(request_, words_, fetch,
                               [this](const std::string& line) { log_ += GbkToUtf8(line) + "\n"; });
    }

    bool Logged(const std::string& line) const {
        // The added line break pins the end of the logged line, not its start.
        return log_.find(line + "\n") != std::string::npos;
    }

    WizardWords words_ = Words();
    WizardRequest request_;
    std::map<std::string, std::string> pages_;
    std::map<std::string, std::string> socketPages_;
    std::vector<std::string> plain_;
    std::vector<std::string> socket_;
    std::string log_;
};

TEST_F(EngineWizardTest, DerivesEveryTemplateAndTheFieldsThatDiffer) {
    const corvane::test::TempDir dir;
    request_.tempFile = dir / "temp.htm";
    const WizardResult result = Run();
    ASSERT_TRUE(result.complete) << log_;
    EXPECT_EQ(result.failure, "");
    // The ids in the links differ, so the number becomes a digit group and the question mark is
    // escaped. The list template is an address instead: the link list.asp?page=2 is completed from
    // the requested address and its page number gives way to (PAGENUM).
    EXPECT_EQ(result.companyLinkTemplate, "co.asp\\?id=(\\d+)");
    EXPECT_EQ(result.listUrlTemplate, "http://h/list.asp?page=(PAGENUM)");
    EXPECT_EQ(result.firstCompanyLink, "co.asp?id=100");
    EXPECT_EQ(result.lastLinkOfPage3, "co.asp?id=304");
    EXPECT_EQ(result.pageCount, 2);
    EXPECT_EQ(result.encoding, 0);
    ASSERT_EQ(result.fieldTemplates.size(), words_.rows.size());
    const std::string pageB = pages_["http://h/co.asp?id=304"];
    // The contact and the telephone differ between the pages: each gets a template
    // that reads page B too. The fax is the same on both: none.
    EXPECT_EQ(GbkToUtf8(GetMatch(pageB, result.fieldTemplates[1], 100)), "王304 先生");
    EXPECT_EQ(GetMatch(pageB, result.fieldTemplates[3], 100), "0571-5678");
    EXPECT_EQ(result.fieldTemplates[4], "");
    // No label names the company: the repair finds it by its company word.
    EXPECT_EQ(GbkToUtf8(GetMatch(pageB, result.fieldTemplates[0], 100)), "第304机械有限公司");
    EXPECT_TRUE(Logged("正在修补匹配模板0!")) << log_;
    // The introduction stands inline after its label.
    EXPECT_EQ(GbkToUtf8(GetMatch(pageB, result.fieldTemplates[5], 100)), "第304厂成立于二〇〇一年");
    for (const char* line :
         {"正在下载页面...", "下载页面完成!", "正在分析分类页面,请稍候...!", "分析页面分析完成!",
          "正在分析企业页面模板,请稍候...", "企业页面模板分析成功:co.asp\\?id=(\\d+)",
          "正在分析企业列表模板,请稍候...", "企业列表模板分析成功:http://h/list.asp?page=(PAGENUM)",
          "正在验证企业列表模板及企业页面模板,请稍候...", "企业列表模板及企业页面模板验证成功!",
          "正在分析企业信息采集模板...", "模板1匹配成功!", "模板3匹配成功!", "模板匹配完成!"}) {
        EXPECT_TRUE(Logged(line)) << line << "\n" << log_;
    }
    EXPECT_TRUE(socket_.empty());
    // temp.htm holds the list page with CR LF line breaks.
    EXPECT_EQ(corvane::test::ReadFileBytes(dir / "temp.htm"), pages_["http://h/list.asp?page=1"]);
}

TEST_F(EngineWizardTest, EachFailingStepSaysWhatWasNotFound) {
    struct Case {
        const char* what;
        // Damages the fixture's pages so that one step fails while those before it still pass. The
        // cases follow the order of the wizard's steps.
        std::function<void(EngineWizardTest&)> change;
        const char* failure;
    };
    const std::vector<Case> cases = {
        {"no page", [](EngineWizardTest& t) { t.pages_.clear(); },
         "下载页面失败，请检查您输入的网址或网络连接"},
        {"no company links",
         [](EngineWizardTest& t) {
             t.pages_["http://h/list.asp?page=1"] =
                 G("<html><body><a href=\"x\">首页</a></body></html>");
         },
         "企业页面模板分析失败!"},
        {"no next page",
         [](EngineWizardTest& t) {
             std::string& page = t.pages_["http://h/list.asp?page=1"];
             // Cuts the page just before its next-page link and closes it again, leaving the
             // company links whole.
             page = page.substr(0, page.find(G("<a href=\"list.asp"))) + "</body></html>";
         },
         "企业列表模板分析失败!"},
        {"page 3 with three company links",
         [](EngineWizardTest& t) { t.pages_["http://h/list.asp?page=3"] = ListPage(3, 3); },
         "企业列表模板及企业页面模板验证失败"},
        {"page 3 missing", [](EngineWizardTest& t) { t.pages_.erase("http://h/list.asp?page=3"); },
         "企业列表模板及企业页面模板验证失败"},
    };
    for (const Case& c : cases) {
        EngineWizardTest& t = *this;
        // A case edits pages_ in place, so the full set is put back after its run. Otherwise the
        // first case, which clears the map, would spoil the ones after it.
        const auto saved = pages_;
        c.change(t);
        const WizardResult result = Run();
        EXPECT_FALSE(result.complete) << c.what;
        EXPECT_EQ(GbkToUtf8(result.failure), c.failure) << c.what;
        EXPECT_TRUE(Logged(c.failure)) << c.what << "\n" << log_;
        pages_ = saved;
    }
    // An address of spaces counts as none and is turned down before the first log line.
    request_.address = "  ";
    EXPECT_EQ(Run().failure, NoAddressMessage());
    EXPECT_EQ(log_, "");
}

TEST_F(EngineWizardTest, FailedPlainDownloadTriesTheRefererDownload) {
    // Copied before the erase below, because the second half serves the whole site through the
    // Referer download.
    const auto everyPage = pages_;
    socketPages_["http://h/list.asp?page=1"] = pages_["http://h/list.asp?page=1"];
    pages_.erase("http://h/list.asp?page=1");
    Run();
    EXPECT_TRUE(Logged("inet方式下载页面失败，尝试socket方式下载...")) << log_;
    EXPECT_TRUE(Logged("下载页面完成!")) << log_;
    // With Referer support every page goes through the Referer download.
    socketPages_ = everyPage;
    pages_.clear();
    request_.referer = true;
    // Addresses from the first run are still listed here and would fail the last check.
    plain_.clear();
    EXPECT_TRUE(Run().complete) << log_;
    EXPECT_TRUE(plain_.empty());
}

TEST_F(EngineWizardTest, AsksForPageTwoWhenNoLinkLeadsThere) {
    for (int page = 1; page <= 3; ++page) {
        std::string& html = pages_["http://h/list.asp?page=" + std::to_string(page)];
        html = html.substr(0, html.find(G("<a href=\"list.asp"))) + "</body></html>";
    }
    int asked = 0;
    request_.askNextPage = [&asked] {
        ++asked;
        // The surrounding spaces show that the answer is trimmed before the list template is made
        // from it.
        return std::string(" http://h/list.asp?page=2 ");
    };
    const WizardResult result = Run();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(result.complete) << log_;
    EXPECT_EQ(result.listUrlTemplate, "http://h/list.asp?page=(PAGENUM)");
}

TEST_F(EngineWizardTest, Utf8PagesAreReadAndGiveTheEncoding) {
    struct Case {
        std::vector<std::string> utf8Pages;
        // The code depends on which pages are UTF-8: 1 for list and company pages, 2 for list
        // pages only, 3 for company pages only, 4 when the company pages differ. The first test
        // covers 0, where all are GBK.
        int encoding;
    };
    const std::vector<Case> cases = {
        {{"http://h/list.asp?page=1", "http://h/list.asp?page=3", "http://h/co.asp?id=100",
          "http://h/co.asp?id=304"},
         1},
        {{"http://h/list.asp?page=1", "http://h/list.asp?page=3"}, 2},
        {{"http://h/co.asp?id=100", "http://h/co.asp?id=304"}, 3},
        // The two company pages disagree: the engine recognises each page.
        {{"http://h/co.asp?id=100"}, 4},
    };
    const auto gbkPages = pages_;
    for (const Case& c : cases) {
        pages_ = gbkPages;
        for (const std::string& address : c.utf8Pages) {
            pages_[address] = GbkToUtf8(pages_[address]);
        }
        const WizardResult result = Run();
        ASSERT_TRUE(result.complete) << log_;
        EXPECT_EQ(result.encoding, c.encoding);
        // The template is tried on the GBK form of the page, so one derived from UTF-8 pages must
        // still read it.
        EXPECT_EQ(GetMatch(gbkPages.at("http://h/co.asp?id=304"), result.fieldTemplates[3], 100),
                  "0571-5678");
    }
}

TEST_F(EngineWizardTest, TheEngineRecordTakesEachTemplateByItsColumn) {
    const WizardResult result = Run();
    // The templates are placed by the column names in the rows, while the checks below reach them
    // by index. The last argument comes back as record.referer.
    const EngineFileRecord record = WizardEngineRecord(result, words_.rows, G("新引擎"), true);
    EXPECT_EQ(record.name, G("新引擎"));
    EXPECT_EQ(record.listTemplate, result.companyLinkTemplate);
    EXPECT_EQ(record.listUrl, result.listUrlTemplate);
    EXPECT_EQ(record.comName, result.fieldTemplates[0]);
    EXPECT_EQ(record.comLxr, result.fieldTemplates[1]);
    EXPECT_EQ(record.comTel, result.fieldTemplates[3]);
    EXPECT_EQ(record.jj, result.fieldTemplates[5]);
    EXPECT_EQ(record.pageCount, 2);
    EXPECT_TRUE(record.referer);
}

} // namespace
} // namespace corvane::engines
