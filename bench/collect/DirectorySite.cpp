/*
 * Builds a whole directory site in memory as pairs of request path and GBK page. List pages and
 * company pages both take their data from Facts, which computes a company from its id alone, so
 * the two agree on name, telephone, city and trade without any shared table. Nothing is random, so
 * the same shape gives the same site on every run. Pages are assembled in UTF-8 and converted
 * whole as the last step.
 */
#include "DirectorySite.h"

#include "templates/GbkCodec.h"

#include <array>
#include <cstdio>

namespace corvane::bench {
namespace {

// Parallel to kProvinces: Facts uses one index for both, so a city moved here must move there too.
// The indexing code writes the array lengths as literal moduli (8, 16, 8, 10, 4, 6), so a changed
// length needs its modulus changed as well.
constexpr std::array kCities = {"杭州", "宁波", "温州", "苏州", "无锡", "广州", "深圳", "东莞"};
constexpr std::array kProvinces = {"浙江省", "浙江省", "浙江省", "江苏省",
                                   "江苏省", "广东省", "广东省", "广东省"};
constexpr std::array kWords = {"恒达", "金鑫", "华远", "宏图", "东方", "新世纪", "永信", "瑞丰",
                               "天成", "博源", "中联", "鼎盛", "佳美", "同创",   "利民", "兴业"};
constexpr std::array kTrades = {"精密机械", "电子科技", "纺织印染", "包装材料",
                                "五金制品", "化工原料", "塑料制品", "建材装饰"};
constexpr std::array kSurnames = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
constexpr std::array kTitles = {"经理", "先生", "女士", "总经理"};
constexpr std::array kStreets = {"解放路", "人民路", "中山路", "建设路", "文化路", "环城北路"};

// Pads with leading zeros up to the given width and never cuts a longer number: Digits(571, 4)
// gives "0571".
std::string Digits(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// The offset keeps the number at five digits up to id 89,999: id 1 becomes /company/c10001.html.
std::string CompanyPath(int id) {
    return "/company/c" + std::to_string(10000 + id) + ".html";
}

std::string ListPath(int page) {
    return "/list/" + std::to_string(page) + ".html";
}

// The declared gb2312 charset fits the bytes only once DirectorySitePages has converted the
// finished page. The title goes in unescaped, so it must not contain markup characters.
std::string Head(const std::string& title) {
    return "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>\r\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />\r\n"
           "<title>" +
           title +
           " - 中国企业黄页</title>\r\n"
           "<meta name=\"keywords\" content=\"企业名录,黄页,供应商,生产厂家\" />\r\n"
           "<link rel=\"stylesheet\" type=\"text/css\" href=\"/css/style.css\" />\r\n"
           "<script type=\"text/javascript\" src=\"/js/common.js\"></script>\r\n"
           "</head>\r\n<body>\r\n";
}

// Header navigation shared by every page: category links a list template must pass over.
std::string Navigation() {
    std::string html = "<div id=\"top\"><a href=\"/\">首页</a> | <a href=\"/login.html\">登录</a> "
                       "| <a href=\"/reg.html\">免费注册</a></div>\r\n<div id=\"nav\"><ul>\r\n";
    for (std::size_t i = 0; i < kTrades.size(); ++i) {
        // Every second city (0, 2, 4, 6) for each of the 8 trades makes 32 links on every page.
        // DirectorySitePages generates no page for these paths.
        for (std::size_t j = 0; j < kCities.size(); j += 2) {
            html += "<li><a href=\"/trade/" + std::to_string(i) + "_" + std::to_string(j) +
                    ".html\">" + kCities[j] + kTrades[i] + "</a></li>\r\n";
        }
    }
    return html + "</ul></div>\r\n";
}

std::string Footer() {
    return "<div id=\"footer\"><p><a href=\"/about.html\">关于我们</a> | <a "
           "href=\"/contact.html\">联系方式</a> | <a href=\"/ad.html\">广告服务</a></p>\r\n"
           "<p>版权所有 &copy; 中国企业黄页 客服热线：400-800-8888</p></div>\r\n"
           "</body>\r\n</html>\r\n";
}

// Unique for ids 1 to 1,024 (8 cities x 16 words x 8 trades).
std::string CompanyName(int id) {
    // The zero-based id is split like a mixed-radix number: the city changes with every id, the
    // word every 8 and the trade every 128. Id 130 gives n = 129, so city 1, word 0 and trade 1:
    // 宁波恒达电子科技有限公司. Id 1,025 has the same name as id 1.
    const int n = id - 1;
    return std::string(kCities[static_cast<std::size_t>(n % 8)]) +
           kWords[static_cast<std::size_t>((n / 8) % 16)] +
           kTrades[static_cast<std::size_t>((n / 128) % 8)] + "有限公司";
}

struct CompanyFacts {
    std::string name, contact, tel, fax, address, postcode, email, homePage, city, trade;
};

// Uses the same city and trade indices as CompanyName, so the separate fields match the words
// inside the name. The two calculations must be changed together.
CompanyFacts Facts(int id) {
    const int n = id - 1;
    CompanyFacts facts;
    const auto city = static_cast<std::size_t>(n % 8);
    const auto trade = static_cast<std::size_t>((n / 128) % 8);
    facts.city = kCities[city];
    facts.trade = kTrades[trade];
    facts.name = CompanyName(id);
    facts.contact = std::string(kSurnames[static_cast<std::size_t>(n % 10)]) +
                    kTitles[static_cast<std::size_t>(n % 4)];
    const std::string area = Digits(571 + static_cast<int>(city) * 3, 4);
    // The remainder is taken before the base is added, so the sum stays between 1,000,000 and
    // 9,999,999 and the number always has eight digits after the area code. Id 2 (n = 1) gives
    // 0571 + 3 = 0574, hence 0574-81000037.
    facts.tel = area + "-8" + Digits(1000000 + n * 37 % 9000000, 7);
    facts.fax = area + "-6" + Digits(2000000 + n * 53 % 7000000, 7);
    facts.address = std::string(kProvinces[city]) + kCities[city] + "市" +
                    kStreets[static_cast<std::size_t>(n % 6)] + std::to_string(1 + n % 300) + "号";
    // Stays at six digits: the city adds at most 7,000 and the remainder at most 99. Id 10 (n = 9,
    // city 1) gives 311009.
    facts.postcode = std::to_string(310000 + static_cast<int>(city) * 1000 + n % 100);
    facts.email = "sales" + std::to_string(id) + "@hy" + std::to_string(10000 + id) + ".com.cn";
    facts.homePage = "http://www.hy" + std::to_string(10000 + id) + ".com.cn";
    return facts;
}

// The value is inserted as markup, which lets the e-mail and home page rows pass complete links.
std::string InfoRow(const char* label, const std::string& value) {
    return std::string("<tr><th>") + label + "</th><td>" + value + "</td></tr>\r\n";
}

std::string CompanyHtml(int id, int companies) {
    const CompanyFacts f = Facts(id);
    std::string html = Head(f.name) + Navigation();
    html += "<div class=\"crumb\">当前位置：<a href=\"/\">首页</a> &gt; <a href=\"/list/1.html\">" +
            f.trade + "</a> &gt; " + f.name + "</div>\r\n";
    html += "<div id=\"main\">\r\n<h1 class=\"cname\">" + f.name + "</h1>\r\n";
    html += "<table class=\"info\" cellpadding=\"0\" cellspacing=\"0\">\r\n";
    html += InfoRow("联系人：", f.contact);
    html += InfoRow("电话：", f.tel);
    html += InfoRow("传真：", f.fax);
    html += InfoRow("地址：", f.address);
    html += InfoRow("邮编：", f.postcode);
    html += InfoRow("电子邮件：", "<a href=\"mailto:" + f.email + "\">" + f.email + "</a>");
    html += InfoRow("公司主页：",
                    "<a href=\"" + f.homePage + "\" target=\"_blank\">" + f.homePage + "</a>");
    html += "</table>\r\n<div class=\"intro\"><h2>公司简介</h2>\r\n<p>";
    // The same paragraph six times gives the page a realistic amount of text around the table.
    for (int i = 0; i < 6; ++i) {
        html += f.name + "位于" + f.city + "，是一家专业从事" + f.trade +
                "研发、生产和销售的现代化企业。公司拥有先进的生产设备和完善的检测手段，"
                "产品远销欧美、东南亚等地区，竭诚欢迎新老客户来电洽谈业务。";
    }
    html += "</p></div>\r\n<div class=\"products\"><h2>主营产品</h2><ul>\r\n";
    for (int i = 1; i <= 8; ++i) {
        html += "<li><img src=\"/img/p" + std::to_string(i) + ".jpg\" alt=\"\" />" + f.trade +
                "系列" + std::to_string(i) + "</li>\r\n";
    }
    html += "</ul></div>\r\n</div>\r\n<div id=\"side\"><h3>相关企业</h3><ul>\r\n";
    for (int i = 1; i <= 10; ++i) {
        // Steps 7 ids at a time and wraps into 1 to companies, so every link leads to an existing
        // page: with 1,000 companies, id 1 links 8, 15, 22 and so on, and id 1,000 starts at 7.
        // The count must not be zero, and on a small site links can repeat or lead back to the
        // page itself.
        const int other = (id + i * 7 - 1) % companies + 1;
        html +=
            "<li><a href=\"" + CompanyPath(other) + "\">" + CompanyName(other) + "</a></li>\r\n";
    }
    return html + "</ul></div>\r\n" + Footer();
}

std::string ListHtml(int page, const DirectorySiteShape& shape) {
    std::string html = Head("企业名录 第" + std::to_string(page) + "页") + Navigation();
    html += "<div id=\"main\"><h2>企业名录</h2>\r\n<ul class=\"list\">\r\n";
    for (int i = 1; i <= shape.companiesPerList; ++i) {
        // Ids run on from one list page to the next: with 20 per list, page 3 holds 41 to 60.
        const int id = (page - 1) * shape.companiesPerList + i;
        const CompanyFacts f = Facts(id);
        html += "<li><a class=\"co\" href=\"" + CompanyPath(id) + "\" target=\"_blank\">" + f.name +
                "</a><br />主营：" + f.trade + " 所在地：" + f.city + " 电话：" + f.tel +
                "</li>\r\n";
    }
    html += "</ul>\r\n<div class=\"pages\">";
    // Every list page links all the others, so the whole list can be reached from any of them; the
    // current page is bold text without a link.
    for (int p = 1; p <= shape.listPages; ++p) {
        html += p == page ? "<b>" + std::to_string(p) + "</b> "
                          : "<a href=\"" + ListPath(p) + "\">" + std::to_string(p) + "</a> ";
    }
    return html + "</div></div>\r\n" + Footer();
}

} // namespace

std::vector<SitePage> DirectorySitePages(const DirectorySiteShape& shape) {
    // The same product bounds the ids that ListHtml links, so each listed company has its page.
    const int companies = shape.listPages * shape.companiesPerList;
    std::vector<SitePage> pages;
    for (int page = 1; page <= shape.listPages; ++page) {
        pages.push_back({ListPath(page), Utf8ToGbk(ListHtml(page, shape))});
    }
    for (int id = 1; id <= companies; ++id) {
        pages.push_back({CompanyPath(id), Utf8ToGbk(CompanyHtml(id, companies))});
    }
    return pages;
}

} // namespace corvane::bench
