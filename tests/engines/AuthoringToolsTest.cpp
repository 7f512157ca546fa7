// The editor's automatic setting, the template tests and the batch URL
// generator, on pages held in memory.
#include "engines/AutoSetting.h"
#include "engines/BatchUrls.h"
#include "engines/TemplateTest.h"

#include "templates/GbkText.h"
#include "templates/TemplateMatch.h"

#include <gtest/gtest.h>

#include <map>

namespace corvane::engines {
namespace {

using test::G;

// Turns a comma-separated UTF-8 list into GBK words, the form DeriveKeywordTemplate takes.
// "传真号码,传真" gives two words, tried in that order.
std::vector<std::string> Words(const char* utf8) {
    return SplitWords(G(utf8));
}

// The template is derived from one page and then applied to another with a different value. This
// checks that it rests on the label and tags and not on the value it was made from, and leaves its
// exact text open.
TEST(KeywordTemplate, LabelsBeforeValuesGiveTemplatesThatReadOtherPages) {
    struct Case {
        const char* page;
        const char* keywords;
        const char* otherPage;
        const char* value; // on the other page; "" when no template is expected
    };
    const std::vector<Case> cases = {
        {"<td>电话：</td><td>0571-1234</td>", "电话", "<td>电话：</td><td>010-9</td><td>x</td>",
         "010-9"},
        {"<li>电话：0571-1234</li>", "电话", "<li>电话：010-9</li>", "010-9"},
        {"<li>联系人：&nbsp;王 先生</li>", "联系人", "<li>联系人：&nbsp;李 女士</li>", "李 女士"},
        // The first word that stands after a tag wins; the second word is tried next.
        {"<p>传真号码</p><p>0571-9</p><b>传真：</b><i>0571-2</i>", "传真号码,传真",
         "<p>传真号码</p><p>010-3</p><b>传真：</b><i>0571-2</i>", "010-3"},
        // A value of two bytes or less is passed over for the next text.
        {"<td>邮编</td><td>1</td><td>310012</td>", "邮编", "<td>邮编</td><td>1</td><td>200001</td>",
         "200001"},
        // A word first met inside plain text is not used, even where a later one would fit.
        {"<p>本公司欢迎来电咨询，电话请拨打</p><td>电话：</td><td>0571-1234</td>", "电话", "", ""},
        // Inside a drop-down the walk goes on after the option.
        {"<select><option>电话</option><option>传真</option></select><td>电话：</td><td>0571-1</"
         "td>",
         "电话",
         "<select><option>电话</option><option>传真</option></select><td>电话：</td><td>02</td>",
         "02"},
        {"<td>邮编</td>", "电话", "", ""},
    };
    for (const Case& c : cases) {
        const std::string fieldTemplate = DeriveKeywordTemplate(G(c.page), Words(c.keywords));
        // An empty value marks a case where no template may come out. There is nothing to match
        // with then, so the other page is not looked at.
        if (std::string(c.value).empty()) {
            EXPECT_EQ(fieldTemplate, "") << c.page;
            continue;
        }
        EXPECT_EQ(GbkToUtf8(GetMatch(G(c.otherPage), fieldTemplate, 100)), c.value)
            << c.page << "\n"
            << GbkToUtf8(fieldTemplate);
    }
}

TEST(KeywordTemplate, PageCountComesFromTheFirstMatchingPattern) {
    const std::string page = G("<div>共 1,234 条，共58页</div>");
    // "总(\d+)页" finds nothing, so the second pattern is tried. It skips "共 1,234" because a space
    // follows 共 there, and reads 58 from "共58页".
    EXPECT_EQ(PageCountFromPatterns(page, G("总(\\d+)页,共(\\d+)页")), 58);
    // The commas cut this list into "(x", "共([\d" and "]+) 条". None of them is a usable
    // expression, and such pieces must be passed over without an exception.
    EXPECT_EQ(PageCountFromPatterns(page, G("(x,共([\\d,]+) 条")), std::nullopt);
    // The list is split at commas: a pattern cannot hold one.
    EXPECT_EQ(PageCountFromPatterns(page, G("共 (\\S+) 条")), 1234);
    // "共页" does not stand on the page, so there is no match and no count. That differs from the
    // next case, where the pattern matches but captures no digits and the count falls back to 1.
    EXPECT_EQ(PageCountFromPatterns(page, G("共(页)")), std::nullopt);
    EXPECT_EQ(PageCountFromPatterns(page, G("(共)")), 1);
    EXPECT_EQ(PageCountFromPatterns(page, ""), std::nullopt);
}

// Holds an engine with three fields and a small site in memory: one list page with two links and
// one company page. Tests change engine_ or pages_ first, then call Run() and look at the result
// and at fetched_.
class AutoSettingTest : public ::testing::Test {
protected:
    AutoSettingTest() {
        // The rows must be filled before NewEditorEngine, which builds the engine from them. The
        // indexes of fieldTemplates follow this order: 0 name, 1 telephone, 2 fax.
        rows_ = {{1, "ComName", "", G("公司名称")},
                 {2, "ComTel", "", G("电话")},
                 {3, "ComFax", "", G("传真")}};
        engine_ = NewEditorEngine(rows_, 0);
        // Two address templates joined by "^"; the page for the second one is not in pages_, and
        // the tests expect it not to be asked for.
        engine_.listUrl = "http://h/list_(PAGENUM).htm^http://h/b_(PAGENUM).htm";
        // The part before "||" finds the links, the part after it builds the company address from
        // the captured id: show.asp?id=7 becomes detail.asp?id=7, which is then joined to the list
        // page's address.
        engine_.listTemplate = "show\\.asp\\?id=(\\d+)||detail.asp?id=(ID)";
        pages_["http://h/list_1.htm"] =
            G("<a href=\"show.asp?id=7\">A</a><a href=\"show.asp?id=8\">B</a> 共12页");
        pages_["http://h/detail.asp?id=7"] =
            G("<td>公司名称：</td><td>甲公司</td><td>电话：</td><td>0571-1</td>");
    }

    // Runs the automatic setting with the fixture's current state and records the addresses in the
    // order they are fetched. The record starts empty on every call, so fetched_ describes the
    // latest run.
    AutoSetResult Run() {
        fetched_.clear();
        const auto get = [this](const std::string& address) {
            fetched_.push_back(address);
            // An address without a page gives empty text, which stands for a failed download.
            return pages_.count(address) ? pages_[address] : std::string();
        };
        // The same function serves as the plain fetch and as the one with a Referer, so these
        // tests do not depend on which of the two is chosen.
        return AutoSetEngine(engine_, rows_, G("共(\\d+)页"), {get, get});
    }

    std::vector<TCom> rows_;
    EditorEngine engine_;
    std::map<std::string, std::string> pages_;
    std::vector<std::string> fetched_;
};

TEST_F(AutoSettingTest, FillsOnlyWhatIsEmptyFromTheFirstCompanyPage) {
    engine_.fieldTemplates[2] = "kept";
    const AutoSetResult result = Run();
    EXPECT_FALSE(result.problem);
    // Page 1 of the first address template and the first link on it are enough; id=8 and the "b_"
    // list are left alone.
    EXPECT_EQ(fetched_,
              (std::vector<std::string>{"http://h/list_1.htm", "http://h/detail.asp?id=7"}));
    EXPECT_EQ(result.pageCount, "12");
    const std::string other = G("<td>公司名称：</td><td>乙公司</td><td>电话：</td><td>010-2</td>");
    // The templates are tried on another company's page, since matching the page they came from
    // would prove little.
    EXPECT_EQ(GbkToUtf8(GetMatch(other, result.fieldTemplates[0], 100)), "乙公司");
    EXPECT_EQ(GetMatch(other, result.fieldTemplates[1], 100), "010-2");
    EXPECT_EQ(result.fieldTemplates[2], "kept");

    // The list page still says 12 and the company page still holds a telephone label, but values
    // already set win. They come back exactly as typed, with the outer spaces of " x ".
    engine_.pageCount = "3";
    engine_.fieldTemplates[1] = " x ";
    const AutoSetResult again = Run();
    EXPECT_EQ(again.pageCount, "3");
    EXPECT_EQ(again.fieldTemplates[1], " x ");
}

TEST_F(AutoSettingTest, RefusesWithoutTemplatesAndStopsWhenTheCategoryPageFails) {
    // A template of spaces counts as empty. The list address is checked before it: once both are
    // empty, the message is about the list address.
    engine_.listTemplate = " ";
    EXPECT_EQ(GbkToUtf8(Run().problem->message), "企业页面不能为空，请重新输入");
    engine_.listUrl = "";
    EXPECT_EQ(GbkToUtf8(Run().problem->message), "企业列表页面不能为空，请重新输入");
    EXPECT_TRUE(fetched_.empty());

    engine_ = NewEditorEngine(rows_, 0);
    engine_.listUrl = "http://h/list_(PAGENUM).htm";
    engine_.listTemplate = "show\\.asp\\?id=(\\d+)||detail.asp?id=(ID)";
    // The category page is fetched before any list page. It is missing from pages_, so the run
    // must end after this one request and hand back the field templates as they were.
    engine_.indexUrl = "http://h/missing.htm";
    const AutoSetResult stopped = Run();
    EXPECT_EQ(fetched_, std::vector<std::string>{"http://h/missing.htm"});
    EXPECT_EQ(stopped.fieldTemplates, engine_.fieldTemplates);
}

TEST_F(AutoSettingTest, Utf8PagesAreReadWhenTheEncodingSaysSo) {
    // Converts the stored pages in place, so both the list page and the company page now arrive as
    // UTF-8.
    for (auto& [address, page] : pages_) {
        page = GbkToUtf8(page);
    }
    engine_.encoding = 1;
    // The derived template is matched against a GBK page: the text must have been converted before
    // the template was made, or its label would hold UTF-8 bytes and not match.
    EXPECT_EQ(GetMatch(G("<td>电话：</td><td>9</td>"), Run().fieldTemplates[1], 100), "9");
    engine_.encoding = 4;
    EXPECT_EQ(GetMatch(G("<td>电话：</td><td>9</td>"), Run().fieldTemplates[1], 100), "9");
}

TEST(TemplateTest, ShowsWhatASearchWouldCollect) {
    const std::string source = G("<li>电话：<b>0571-1</b></li><li>传真：0571-2</li>");
    // A delimiter pair is evaluated as the analyser does, and values are cleaned.
    EXPECT_EQ(TemplateTestResult(source, G("电话：(:SP:)</li>")), "0571-1");
    // Alternatives are split by "||" and tried from left to right. 手机 is not in the source, so the
    // second one supplies the value.
    EXPECT_EQ(TemplateTestResult(source, G("手机：(.*?)<||传真：(.*?)<")), "0571-2");
    EXPECT_EQ(GbkToUtf8(TemplateTestResult(source, G("手机：(.*?)<"))), "匹配失败");
    // "#10" in a template stands for the character with code 10, the line feed between a and b.
    EXPECT_EQ(TemplateTestResult(G("a\nb"), "a#10(.)"), "b");
    // Both inputs count as empty when they hold nothing but white space or line breaks. An empty
    // optional means the test can go ahead.
    EXPECT_EQ(GbkToUtf8(*TemplateTestProblem(" ", "x")), "输入字符不能为空");
    EXPECT_EQ(GbkToUtf8(*TemplateTestProblem("x", "\r\n")), "采集模板不能为空");
    EXPECT_FALSE(TemplateTestProblem("x", "y"));
    // There is one result for each template, in the same order. An empty template gives an empty
    // result, not the failure message, so results stay lined up with their fields.
    EXPECT_EQ(MatchTestResults(source, {G("传真：(.*?)<"), "", G("电话：(:SP:)</li>")}),
              (std::vector<std::string>{"0571-2", "", "0571-1"}));
}

TEST(TemplateTest, CompanyPagesComeAsTheEngineFetchesThem) {
    std::vector<std::string> calls;
    // Both fetches return the same UTF-8 bytes and note which one was called, so the choice of
    // fetch and the conversion can be checked separately.
    const PageFetch fetch{[&](const std::string&) {
                              calls.push_back("plain");
                              return std::string("\xE7\x94\xB5"); // UTF-8 "电"
                          },
                          [&](const std::string&) {
                              calls.push_back("referer");
                              return std::string("\xE7\x94\xB5");
                          }};
    EditorEngine engine;
    struct Case {
        bool referer;
        bool pageNoReferer;
        int encoding;
        const char* call;
        bool converted;
    };
    // The Referer fetch is used when referer is set and pageNoReferer does not cancel it for
    // company pages. Encodings 1, 3 and 4 are converted to GBK, while 0 and 2 leave the bytes as
    // they came.
    for (const Case& c : std::vector<Case>{{false, false, 0, "plain", false},
                                           {true, false, 3, "referer", true},
                                           {true, true, 1, "plain", true},
                                           {false, false, 2, "plain", false},
                                           {false, false, 4, "plain", true}}) {
        engine.referer = c.referer;
        engine.pageNoReferer = c.pageNoReferer;
        engine.encoding = c.encoding;
        calls.clear();
        const std::string page = FetchCompanyPage(engine, "http://h/", fetch);
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
        EXPECT_EQ(page == G("电"), c.converted) << c.encoding;
    }
}

TEST(BatchUrls, NumberAndLetterGenerators) {
    // std::get throws when the result holds a BatchProblem, so an unexpected refusal fails the
    // test instead of passing as an empty list.
    const auto urls = [](const BatchUrls& result) {
        return std::get<std::vector<std::string>>(result);
    };
    // The numbers are start, end, width and step: 1 to 10 by 3 gives 1, 4, 7 and 10, padded to two
    // digits. Every "(*)" in the address gets the same number.
    EXPECT_EQ(urls(NumberUrls("http://h/l_(*).htm?p=(*)", {1, 10, 2, 3})),
              (std::vector<std::string>{"http://h/l_01.htm?p=01", "http://h/l_04.htm?p=04",
                                        "http://h/l_07.htm?p=07", "http://h/l_10.htm?p=10"}));
    // Outer spaces of the address are cut, and a range of 5 to 5 is valid and gives one address.
    EXPECT_EQ(urls(NumberUrls(" h/(*) ", {5, 5, 2, 1})), std::vector<std::string>{"h/05"});
    // The width is a minimum: 100 keeps its three digits although the width is 1.
    EXPECT_EQ(urls(NumberUrls("h/(*)", {99, 101, 1, 1})),
              (std::vector<std::string>{"h/99", "h/100", "h/101"}));
    EXPECT_EQ(urls(LetterUrls("h/(*).htm", "a", "c")),
              (std::vector<std::string>{"h/a.htm", "h/b.htm", "h/c.htm"}));

    struct Refusal {
        BatchUrls result;
        const char* message;
        BatchProblem::Box box;
    };
    // The box tells the dialog which input to point at, so it is checked along with the message.
    // In the number cases one value is wrong at a time; {3, 2, 2, 1}, for example, has a usable
    // width and step.
    const std::vector<Refusal> refusals = {
        {NumberUrls(" ", {}), "网址不能为空，请重新输入", BatchProblem::Box::Url},
        {NumberUrls("h/1", {}), "网址中必须包含通配符", BatchProblem::Box::Url},
        {NumberUrls("h/(*)", {3, 2, 2, 1}), "数字起始值必须小于结束值", BatchProblem::Box::End},
        {NumberUrls("h/(*)", {1, 2, 0, 1}), "通配符长度必须大于0", BatchProblem::Box::Width},
        {NumberUrls("h/(*)", {1, 2, 2, 0}), "步进值必须大于0", BatchProblem::Box::Step},
        {LetterUrls("h/(*)", "", "c"), "字母起始值或结束值不能为空", BatchProblem::Box::Start},
        {LetterUrls("h/(*)", "c", "a"), "字母起始值必须小于结束值", BatchProblem::Box::End},
    };
    for (const Refusal& r : refusals) {
        const auto& problem = std::get<BatchProblem>(r.result);
        EXPECT_EQ(GbkToUtf8(problem.message), r.message);
        EXPECT_EQ(problem.box, r.box) << r.message;
    }
}

TEST(BatchUrls, ListChecksAndCommaText) {
    const std::vector<std::string> list = {"http://h/1", "http://h/2"};
    // The new address is trimmed before it is compared, so spaces around it do not hide a
    // duplicate.
    EXPECT_EQ(GbkToUtf8(std::get<BatchProblem>(CheckNewBatchUrl(list, " http://h/1 ")).message),
              "该网址已经在列表中存在");
    EXPECT_EQ(GbkToUtf8(std::get<BatchProblem>(CheckNewBatchUrl(list, "  ")).message),
              "网址不能为空");
    // std::monostate means there is no objection and the address may be added.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(CheckNewBatchUrl(list, "http://h/3")));

    const std::vector<std::string> items = {"http://h/a,b", "plain", "say \"hi\"", ""};
    // Items with a comma, space or quote are put in quotes and inner quotes are doubled. The empty
    // item is written as "" because it would otherwise vanish when the text is read back.
    EXPECT_EQ(ToCommaText(items), "\"http://h/a,b\",plain,\"say \"\"hi\"\"\",\"\"");
    EXPECT_EQ(ParseCommaText(ToCommaText(items)), items);
    // Outside quotes, spaces and line breaks separate items just as commas do, and a run such as
    // "\n\n " counts as one separator.
    EXPECT_EQ(ParseCommaText("a, b\r\nc\n\n d"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(ParseCommaText(""), std::vector<std::string>{});
}

} // namespace
} // namespace corvane::engines
