/*
 * Builds a small made-up company directory and serves it as HTML pages from a local test server.
 * The constructor generates the companies from their indices, then registers one route per list
 * page and company page. The HTML is put together only when a request arrives, from the stored
 * companies and the chosen style. List pages link to company pages through the same target
 * functions that name the routes, so links and routes cannot drift apart.
 */
#include "DirectorySites.h"

#include "templates/GbkCodec.h"

#include <array>
#include <set>
#include <stdexcept>

namespace corvane::cli::test {
namespace {

using corvane::test::HttpRequest;
using corvane::test::HttpResponse;

constexpr std::array kCities = {"杭州", "宁波", "温州", "苏州", "无锡", "常州", "佛山", "东莞"};
// Runs parallel to kCities: the same index must give a city and its own province, so both lists
// change together.
constexpr std::array kProvinces = {"浙江省", "浙江省", "浙江省", "江苏省",
                                   "江苏省", "江苏省", "广东省", "广东省"};
constexpr std::array kWords = {"明达", "华盛", "恒通", "金鹏", "宏远", "永兴", "瑞丰", "嘉禾",
                               "博信", "天成", "鑫隆", "中兴", "利丰", "新亚", "万达", "长江"};
constexpr std::array kTrades = {"机械", "五金", "电子", "塑料", "纺织", "化工", "模具", "包装"};
constexpr std::array kSurnames = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "周", "吴"};
constexpr std::array kGivenNames = {"建国", "志强", "秀英", "海涛", "丽华", "伟",
                                    "国平", "晓明", "桂兰", "春生", "敏",   "文军"};
constexpr std::array kPositions = {"销售经理", "总经理", "业务主管", "采购经理", "厂长"};
constexpr std::array kStreets = {"文三路", "人民路", "解放路", "中山路", "建设路", "新华路"};

// Pads with leading zeros to at least width digits: Pad(7, 4) gives 0007, and longer numbers come
// back whole. The comparison comes first because the subtraction is unsigned and would wrap.
std::string Pad(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

// Derives each field from the index alone, so a company is the same in every run. Nothing escapes
// the values on their way into the HTML, so the word lists must stay free of markup characters.
SiteCompany MakeCompany(int i) {
    // Wraps n around the list, so an index past the end starts over; n must not be negative,
    // because the remainder is taken unsigned.
    const auto pick = [](const auto& list, int n) {
        return std::string(list[n % list.size()]);
    };
    SiteCompany c;
    const std::string code = std::to_string(1000 + 7 * i);
    // Without i / 8, companies 0 and 16 would get the same city, word and trade. With it, company
    // 16 takes word 18 % 16 = 2, 恒通, while company 0 takes word 0, 明达.
    c.name = pick(kCities, i) + pick(kWords, i + i / 8) + pick(kTrades, i / 2 + i) + "有限公司";
    c.contact = pick(kSurnames, i) + pick(kGivenNames, i * 7);
    c.position = pick(kPositions, i);
    c.tel = "0571-8" + Pad(1234567 + 1111 * i, 7);
    c.mobile = "139" + Pad(10002000 + 3571 * i, 8);
    c.fax = "0571-8" + Pad(7654321 - 1313 * i, 7);
    c.address = pick(kProvinces, i) + pick(kCities, i) + "市" + pick(kStreets, i * 5) +
                std::to_string(10 + 3 * i) + "号";
    c.postcode = "31" + Pad(1000 + 37 * i, 4);
    c.email = "sales@md" + code + ".com";
    c.homePage = "http://www.md" + code + ".com";
    c.scope = pick(kTrades, i / 2 + i) + "设备、配件、" + pick(kTrades, i + 3) + "制品";
    c.intro = "本公司成立于" + std::to_string(1990 + i % 25) + "年，专业生产" +
              pick(kTrades, i / 2 + i) + "产品，产品远销东南亚及欧美地区。";
    return c;
}

// The page head and the links every page of a directory site carries.
std::string Head(const std::string& title, const std::string& charset) {
    // The script holds a less-than sign and a link inside a string, and the style rule a
    // greater-than sign; none of them is a real tag of the page. The body opened here is closed by
    // Footer.
    return "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">\r\n"
           "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
           charset + "\">\r\n<title>" + title +
           "</title>\r\n"
           "<script type=\"text/javascript\">\r\n"
           "function check(f){ if (f.q.value.length<2 && f.q.value!=\"\") { return false; } "
           "document.write('<a href=\"/x\">'); return true; }\r\n"
           "</script>\r\n<style>td{font-size:12px} a>b{color:red}</style>\r\n</head>\r\n<body>\r\n";
}

std::string Navigation() {
    return "<div class=\"top\"><a href=\"/\">首页</a> | <a href=\"/about.asp\">公司简介</a> | "
           "<a href=\"/join.asp\">企业免费入驻</a> | <a href=\"/news/\">行业资讯中心</a> | "
           "<a href=\"/contact.asp\">联系我们</a></div>\r\n"
           "<!-- search box: <form action=\"/s\"> -->\r\n"
           "<form name=\"f\" action=\"/search\" onsubmit=\"return check(this)\">"
           "<input type=\"text\" name=\"q\" value=\"\"><input type=submit value=搜索></form>\r\n";
}

std::string Footer() {
    return "<div class=\"foot\">Copyright &copy; 2008-2024 中华企业黄页网 版权所有 | "
           "<a href=\"/ad.asp\">广告服务中心</a> | <a href=\"/links.asp\">友情链接</a></div>\r\n"
           "</body>\r\n</html>\r\n";
}

std::string TableRow(const std::string& label, const std::string& value) {
    return "<tr>\r\n  <td class=\"t\" width=\"90\">" + label + "</td>\r\n  <td>" + value +
           "</td>\r\n</tr>\r\n";
}

} // namespace

// The routes capture this, so the site must stay alive and at the same address while the server
// can still call them. companies_ is complete before the first route exists.
DirectorySite::DirectorySite(corvane::test::LocalHttpServer& server, SiteStyle style,
                             std::string prefix)
    : server_(server), style_(style), prefix_(std::move(prefix)) {
    std::set<std::string> names;
    for (int i = 0; i < kPerPage * kPages; ++i) {
        companies_.push_back(MakeCompany(i));
        if (style_ == SiteStyle::LabelTable) {
            // Changes the stored company rather than the page, so Companies() returns the same
            // text the page shows.
            companies_.back().contact += " 先生";
        }
        // Stops at once when a change to the word lists makes two names equal, since a name would
        // then no longer point to one company.
        if (!names.insert(companies_.back().name).second) {
            throw std::logic_error("two companies share a name: " + companies_.back().name);
        }
    }
    for (int page = 1; page <= kPages; ++page) {
        server_.Route("/" + prefix_ + "/" + ListTarget(page), [this, page](const HttpRequest&) {
            return HttpResponse::Text(Encode(ListPage(page)));
        });
    }
    for (int i = 0; i < kPerPage * kPages; ++i) {
        server_.Route(CompanyTarget(i), [this, i](const HttpRequest&) {
            return HttpResponse::Text(Encode(CompanyPage(i)));
        });
    }
}

std::string DirectorySite::ListAddress(int page) const {
    return server_.Url("/" + prefix_ + "/" + ListTarget(page));
}

// The style fixes the form of the address: page 3 is page=3, list_3_3.html or, for InlineLabels,
// start=16, the offset of its first company.
std::string DirectorySite::ListTarget(int page) const {
    switch (style_) {
    case SiteStyle::LabelTable:
        return "list.asp?cat=5&page=" + std::to_string(page);
    case SiteStyle::DefinitionList:
        return "list_3_" + std::to_string(page) + ".html";
    case SiteStyle::InlineLabels:
        return "search.php?kw=jixie&start=" + std::to_string(kPerPage * (page - 1));
    }
    return {};
}

// The target starts at the server root, unlike that of ListTarget. The id repeats the code formula
// in MakeCompany: index 9 gives 1063.
std::string DirectorySite::CompanyTarget(int index) const {
    const std::string id = std::to_string(1000 + 7 * index);
    switch (style_) {
    case SiteStyle::LabelTable:
        return "/" + prefix_ + "/company/show.asp?id=" + id;
    case SiteStyle::DefinitionList:
        return "/" + prefix_ + "/qiye/c" + id + ".html";
    case SiteStyle::InlineLabels:
        return "/" + prefix_ + "/corp/2023/" + id + ".htm";
    }
    return {};
}

// Must agree with the charset that ListPage and CompanyPage pass to Head: utf-8 for
// DefinitionList, gb2312 for the GBK bytes of the other two.
std::string DirectorySite::Encode(const std::string& utf8Html) const {
    return style_ == SiteStyle::DefinitionList ? utf8Html : Utf8ToGbk(utf8Html);
}

// Page 1 has no links back and page 4 none forward. The links are relative, so they resolve
// against the folder of the list page; the current number is a span without a link.
std::string DirectorySite::Pager(int page) const {
    std::string pager = "<div class=\"pages\">共" + std::to_string(kPages) + "页 ";
    if (page > 1) {
        pager += "<a href=\"" + ListTarget(1) + "\">首页</a> <a href=\"" + ListTarget(page - 1) +
                 "\">上一页</a> ";
    }
    for (int p = 1; p <= kPages; ++p) {
        pager += p == page ? "<span class=\"cur\">" + std::to_string(p) + "</span> "
                           : "<a href=\"" + ListTarget(p) + "\">" + std::to_string(p) + "</a> ";
    }
    if (page < kPages) {
        pager += "<a href=\"" + ListTarget(page + 1) + "\">下一页</a> ";
        if (style_ == SiteStyle::LabelTable) {
            pager += "<a href=\"" + ListTarget(kPages) + "\">尾页</a>";
        }
    }
    return pager + "</div>\r\n";
}

std::string DirectorySite::ListPage(int page) const {
    const bool utf8 = style_ == SiteStyle::DefinitionList;
    std::string html = Head("机械企业名录 第" + std::to_string(page) + "页 - 中华企业黄页网",
                            utf8 ? "utf-8" : "gb2312") +
                       Navigation() + "<!-- list start -->\r\n";
    html += style_ == SiteStyle::LabelTable ? "<table class=\"list\" cellpadding=\"3\">\r\n"
                                            : "<div class=\"list\">\r\n";
    // Page 2 covers companies 8 to 15. The index is not checked, so page must lie between 1 and
    // kPages.
    for (int i = (page - 1) * kPerPage; i < page * kPerPage; ++i) {
        const SiteCompany& c = companies_[static_cast<std::size_t>(i)];
        const std::string link = CompanyTarget(i);
        switch (style_) {
        case SiteStyle::LabelTable:
            // The first 9 bytes of the address are the three characters of the province, 3 bytes
            // each in UTF-8. A length that is no multiple of 3 would cut a character and hand
            // invalid text to the GBK conversion.
            html += "<tr><td><a href=\"" + link + "\" target=\"_blank\"><font color=\"#0033cc\">" +
                    c.name + "</font></a></td><td>主营：" + c.scope + "</td><td>" +
                    c.address.substr(0, 9) + "</td></tr>\r\n";
            break;
        case SiteStyle::DefinitionList:
            html += "<div class=\"item\"><h3><a href=\"" + link + "\" title=\"" + c.name + "\">" +
                    c.name + "</a></h3><p>主营产品：" + c.scope + "</p></div>\r\n";
            break;
        case SiteStyle::InlineLabels:
            html += "<li><a href=\"" + link + "\" target=_blank><b>" + c.name +
                    "</b></a>&nbsp;<span>" + c.address + "</span></li>\r\n";
            break;
        }
    }
    html += style_ == SiteStyle::LabelTable ? "</table>\r\n" : "</div>\r\n";
    return html + "<!-- list end -->\r\n" + Pager(page) + Footer();
}

std::string DirectorySite::CompanyPage(int index) const {
    const SiteCompany& c = companies_[static_cast<std::size_t>(index)];
    const bool utf8 = style_ == SiteStyle::DefinitionList;
    std::string html = Head(c.name + " - 中华企业黄页网", utf8 ? "utf-8" : "gb2312") +
                       Navigation() + "<div class=\"main\">\r\n";
    switch (style_) {
    case SiteStyle::LabelTable:
        // Some labels carry ASCII or full-width spaces between their characters, so a template has
        // to include those spaces to match them. E-mail and home page sit inside links.
        html += "<h1>" + c.name + "</h1>\r\n<table class=\"info\" border=\"0\">\r\n" +
                TableRow("公司名称：", c.name) + TableRow("联 系 人：", c.contact) +
                TableRow("职　　务：", c.position) + TableRow("电　　话：", c.tel) +
                TableRow("手　　机：", c.mobile) + TableRow("传　　真：", c.fax) +
                TableRow("地　　址：", c.address) + TableRow("邮政编码：", c.postcode) +
                TableRow("电子邮件：", "<a href=\"mailto:" + c.email + "\">" + c.email + "</a>") +
                TableRow("公司网址：", "<a href=\"" + c.homePage + "\" target=\"_blank\">" +
                                           c.homePage + "</a>") +
                TableRow("主营产品：", c.scope) + TableRow("公司简介：", c.intro) + "</table>\r\n";
        break;
    // The braces give rows its own scope; without them the jump to the InlineLabels case would
    // pass its initialisation, which C++ forbids.
    case SiteStyle::DefinitionList: {
        html += "<h2 class=\"name\">" + c.name + "</h2>\r\n<dl class=\"contact\">\r\n";
        const std::vector<std::pair<std::string, std::string>> rows = {
            {"公司名称", c.name},    {"联系人", c.contact}, {"职位", c.position},
            {"联系电话", c.tel},     {"手机", c.mobile},    {"传真", c.fax},
            {"公司地址", c.address}, {"邮编", c.postcode},  {"邮箱", c.email},
            {"网址", c.homePage},    {"主营产品", c.scope}, {"公司简介", c.intro}};
        for (const auto& [label, value] : rows) {
            html += "  <dt>" + label + "</dt>\r\n  <dd>" + value + "</dd>\r\n";
        }
        html += "</dl>\r\n";
        break;
    }
    case SiteStyle::InlineLabels:
        // Two fields have no label in this style: the name stands in the title and heading, and
        // the introduction follows the list as a paragraph.
        html += "<div class=\"card\"><h2>" + c.name + "</h2>\r\n<ul>\r\n<li>联系人：" + c.contact +
                "</li>\r\n<li>职位：" + c.position + "</li>\r\n<li>电话：" + c.tel +
                "</li>\r\n<li>手机：" + c.mobile + "</li>\r\n<li>传真：" + c.fax +
                "</li>\r\n<li>地址：" + c.address + "</li>\r\n<li>邮编：" + c.postcode +
                "</li>\r\n<li>E-mail：" + c.email + "</li>\r\n<li>网址：" + c.homePage +
                "</li>\r\n<li>经营范围：" + c.scope + "</li>\r\n</ul>\r\n<p class=\"intro\">" +
                c.intro + "</p></div>\r\n";
        break;
    }
    return html + "</div>\r\n" + Footer();
}

} // namespace corvane::cli::test
