// Field and list templates on saved pages of two real directory sites, the
// pages converted to GBK as a UTF-8 engine would.
#include "support/TestPaths.h"
#include "templates/LinkResolve.h"
#include "templates/TemplateMatch.h"
#include "templates/TextClean.h"

#include "GbkText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

using test::G;

// Runs field templates, whole-page list matches and link handling on saved pages and compares the
// results with what a reader sees there. Each test loads a page as GBK bytes, applies templates
// that G converts from the UTF-8 of this source, and converts results back before comparing. The
// limits therefore count GBK bytes, while expected texts are UTF-8. Field tables go through
// ExpectFields; the list tests get many values in one string joined by "^" and take them apart
// with SplitText or PickElement.
struct FieldCase {
    const char* field;
    const char* fieldTemplate; // UTF-8 here, GBK when applied
    std::size_t limit;
    const char* expected; // what a person reads on the page
};

// The page must already be GBK, because only the template is converted here. A mismatch prints the
// field label and the remaining cases still run.
void ExpectFields(const std::string& page, const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        EXPECT_EQ(GbkToUtf8(GetMatch(page, G(c.fieldTemplate), c.limit)), c.expected) << c.field;
    }
}

TEST(RealPagesTest, ContactPageOfSiteA) {
    const std::string page = test::RealPageAsGbk("site-a/company-contact-1.html");
    // Alternatives are split by "||" and tried in order until one gives a value. One with (:SP:)
    // takes the text between two literal delimiters; the others are regular expressions with the
    // value in group 1. The full-width brackets in the position case are plain text and form no
    // group.
    ExpectFields(
        page,
        {
            {"name", R"re(<h1 class="big">(.*?)</h1>||var infoname="([^"]*)")re", 150,
             "乐清市长丰测温器件有限公司"},
            {"name from title", "<title>(:SP:)联系方式", 150, "乐清市长丰测温器件有限公司"},
            {"contact", R"re(联系人</span><span>：<em>(.*?)</em>)re", 30, "张武"},
            {"position", R"re(联系人</span><span>：<em>[^<]*</em>（(.*?)）)re", 50, "副总经理"},
            {"telephone", R"re(node-name="telephone">(:SP:)</div>)re", 50, "0577-62286981"},
            {"fax", R"re(传真(\d+)||node-name="fax">(.*?)</div>)re", 50, "0577-62285981"},
            {"mobile", R"re(id="mp_id" value="(\d*)")re", 30, "13656770503"},
            {"address", R"re(地址</span>：</div>\s*<div class="con3Rig">(.*?)</div>)re", 255,
             "中国浙江省温州市乐清市 浙江省乐清市芙蓉镇茶塘村"},
            {"address from footer", "<p>地址：(:SP:)电话", 255, "浙江省乐清市芙蓉镇茶塘村"},
            {"contact from description", "联系人：(:SP:)，", 30, "张武副总经理"},
            {"e-mail (none on the page)", R"re(([\w.-]+@[\w-]+\.[\w.]+))re", 150, ""},
        });
    // The contact block holds a link, spaces and the position: cleaned to one line.
    EXPECT_EQ(
        GbkToUtf8(GetMatch(
            page, G(R"re(<span class="letSpac05">联系人</span>：</div>(.*?)<a href="javascript)re"),
            30)),
        "张武 （副总经理）");
    const std::string homePage = GetMatch(
        page, G(R"re(公司主页</span>：</div>\s*<div class="con3Rig"><a href="([^"]+)")re"), 200);
    // CheckUrl hands back its argument unchanged or an empty string. This link has no scheme, yet
    // it passes because its host has more than three labels.
    EXPECT_EQ(CheckUrl(homePage), "//cfqj.b2b.hc360.com");
}

TEST(RealPagesTest, CompanyHomePageOfSiteB) {
    const std::string page = test::RealPageAsGbk("site-b/company-home-1.html");
    ExpectFields(
        page,
        {
            {"name", R"re(<h1 class="big">(.*?)</h1>)re", 150, "深圳市万创科技有限公司"},
            {"contact", "<label>联系人：</label>(:SP:)</li>", 30, "王雪"},
            {"mobile", R"re(<li><label>手机：</label>(\d+)</li>)re", 30, "19806500735"},
            {"telephone", R"re(电话：(\d+)||<i class="icon tele"></i>(:SP:)</div>)re", 50,
             "19806500735"},
            {"address", "公司地址：(.*?)</li>", 255,
             "广东 深圳 深圳市宝安区西乡街道航空路与顺昌路交汇处泰华梧桐工业园8栋7层"},
            {"business scope", "主营产品：(:SP:)</li>", 150, "网站建设,网站营销推广"},
            {"company type", "企业类型：(.*?)</li>", 50, "有限责任公司(自然人独资)"},
            // 21 bytes: the eleventh character would be cut in half and is dropped.
            {"introduction cut", R"re(<p class="txt">(.*?)</p>)re", 21, "深圳市万创科技有限公"},
        });
    // The limit is far above the 21 bytes used in the table, so the cut cannot touch the opening
    // words. Only those are compared; the whole text is printed on failure.
    const std::string intro = GbkToUtf8(GetMatch(page, G(R"re(<p class="txt">(.*?)</p>)re"), 8000));
    EXPECT_TRUE(intro.starts_with("深圳市万创科技有限公司,是专业的移动互联网服务商")) << intro;
    // Both [^"]* parts keep the match inside one href value, so the path word cannot be found in a
    // later link.
    EXPECT_EQ(CheckUrl(GetMatch(
                  page, G(R"re(<a href="(http://b2b[^"]*company_contact[^"]*)" title=)re"), 200)),
              "http://b2b.huangye88.com/qiye2875451/company_contact.html");
}

TEST(RealPagesTest, ListPageOfSiteA) {
    const std::string page = test::RealPageAsGbk("site-a/list-page1.html");
    const std::string address = "http://s.hc360.com/?w=%CE%E5%BD%F0&mc=enterprise";

    // The expression is plain ASCII, which has the same bytes in GBK, so it needs no G.
    const std::vector<std::string> shops = SplitText(
        MatchAllGroup1(page, R"re(<h3><a data-exposurelog="[^"]*" href="([^"]+)")re"), "^");
    // An ASSERT rather than an EXPECT, because front() and back() on an empty list would be
    // undefined.
    ASSERT_EQ(shops.size(), 21u);
    EXPECT_EQ(shops.front(), "http://cfqj.b2b.hc360.com/");
    EXPECT_EQ(shops.back(), "http://hcdataplatformtest.b2b.hc360.com/");

    const std::vector<std::string> contacts =
        SplitText(MatchAllGroup1(page, R"re(<a class="tel" href="([^"]+)")re"), "^");
    ASSERT_FALSE(contacts.empty());
    // The expected host differs from that of the list page, so the link has to bring its own host
    // and the base address must not replace it.
    EXPECT_EQ(ResolveLink(address, contacts.front()),
              "http://cfqj.b2b.hc360.com/shop/company.html");

    const std::string names =
        GetMatch(page, R"re(<h3><a data-exposurelog=[^>]*title="([^"]*)")re", 150);
    // The 21st entry is a placeholder with a blank name: an empty last value.
    ASSERT_EQ(SplitText(names, "^").size(), 20u);
    // SplitText drops an empty piece at the end, so 21 values come back as 20 pieces. The closing
    // "^" shows that the last value was matched all the same.
    EXPECT_TRUE(names.ends_with("^"));
    // PickElement counts from 0, so 2 is the third entry of the list.
    EXPECT_EQ(GbkToUtf8(PickElement(names, 2)), "佛山市南海区大沥锐坚五金挂具厂");
    EXPECT_EQ(GbkToUtf8(PickElement(GetMatch(page, G("> 地址：(.*?)</a>"), 255), 1)),
              "河北省沧州市南皮县大树金工业区");
    EXPECT_EQ(DigitsToInt(GetMatch(page, G(R"re(共(\d+)页)re"), 10)), 100);

    // One expression takes link and name together, so a blank name cannot shift later names onto
    // the wrong link. Groups are joined by "||" and pairs by "^"; element 1 is the second entry.
    const std::string pairs = MatchPairs(
        page, R"re(<h3><a data-exposurelog="[^"]*" href="([^"]+)"[^>]*title="([^"]*)")re");
    EXPECT_EQ(GbkToUtf8(PickElement(pairs, 1)),
              "http://adwj8.b2b.hc360.com/||南皮县安德五金制造有限公司");
}

TEST(RealPagesTest, ListFragmentOfSiteA) {
    const std::string page = test::RealPageAsGbk("site-a/list-fragment-af3.html");
    std::vector<std::string> anchors;
    // The list receives whole matches, not group 1, which is why this expression has no group and
    // the expected text starts at the h3 tag.
    MatchAllToList(page, R"re(<h3><a data-exposurelog="[^"]*" href="[^"]+")re", &anchors);
    ASSERT_EQ(anchors.size(), 20u);
    EXPECT_EQ(anchors.front(),
              R"re(<h3><a data-exposurelog="dgjrhwjzp" href="http://dgjrhwjzp.b2b.hc360.com/")re");
    EXPECT_EQ(GbkToUtf8(MatchFirstGroup1(page, R"re(<h3><a [^>]*title="([^"]*)")re")),
              "东莞市金荣和五金制品有限公司");
}

} // namespace
} // namespace corvane
