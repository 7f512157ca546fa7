/*
 * Answers requests for the practice site with pages made from the generated company directory.
 * AnswerPracticeSite chooses a builder by the path; the builder puts together a UTF-8 body from
 * GBK data, and Page adds the common navigation and search form and converts the whole to GBK.
 * StartPracticeSite gives that function to an HttpServer, which calls it on several threads at
 * once. This works without locks because the page code keeps nothing between requests and the
 * shared lists do not change once built.
 */
#include "practice/PracticeSite.h"

#include "practice/PracticeCompanies.h"
#include "practice/QueryString.h"
#include "templates/GbkCodec.h"

#include <cstdio>

namespace corvane::practice {
namespace {

// Pages are written in UTF-8 here and sent as GBK.
std::string U(std::string_view gbk) {
    return GbkToUtf8(gbk);
}

// Works byte by byte on UTF-8, where each byte of a multi-byte character is 0x80 or above and so
// cannot be mistaken for one of the four signs.
std::string Escape(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The category is not checked and must be a valid index into PracticeCategories().
std::string ListAddress(int category, int page) {
    return "/list/" + PracticeCategories()[static_cast<std::size_t>(category)].slug + "_" +
           std::to_string(page) + ".htm";
}

std::string CompanyAddress(const PracticeCompany& company) {
    return "/company/" + std::to_string(company.id) + ".htm";
}

// The title and body go in as they are, so a caller must already have escaped text that came from
// a request.
HttpReply Page(const std::string& title, const std::string& bodyUtf8, int status = 200) {
    std::string html = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                       "charset=gb2312\"><title>" +
                       title + " - 练习黄页</title></head><body>\n";
    html += "<div class=\"top\"><a href=\"/\">练习黄页首页</a>";
    for (std::size_t i = 0; i < PracticeCategories().size(); ++i) {
        html += " | <a href=\"" + ListAddress(static_cast<int>(i), 1) + "\">" +
                U(PracticeCategories()[i].name) + "</a>";
    }
    html += "</div>\n<form action=\"/search.htm\" method=\"get\"><input name=\"key\">"
            "<input type=\"submit\" value=\"搜索\"></form>\n";
    html += bodyUtf8 + "</body></html>\n";
    return {status, "text/html; charset=gbk", Utf8ToGbk(html)};
}

std::string CompanyLinks(const std::vector<const PracticeCompany*>& companies) {
    std::string links = "<ul class=\"list\">\n";
    for (const PracticeCompany* company : companies) {
        links += "<li><a class=\"co\" href=\"" + CompanyAddress(*company) + "\">" +
                 U(company->name) + "</a> 主营：" + U(company->jyfw) + "</li>\n";
    }
    return links + "</ul>\n";
}

HttpReply HomePage() {
    std::string body = "<h1>练习黄页</h1>\n<p>这是 Corvane 的练习网站，只在本机运行。</p>\n<ul>\n";
    for (std::size_t i = 0; i < PracticeCategories().size(); ++i) {
        body += "<li><a href=\"" + ListAddress(static_cast<int>(i), 1) + "\">" +
                U(PracticeCategories()[i].name) + "</a></li>\n";
    }
    return Page("首页", body + "</ul>\n");
}

HttpReply ListPage(int category, int page) {
    const PracticeCategory& info = PracticeCategories()[static_cast<std::size_t>(category)];
    std::string body = "<h2>" + U(info.name) + "</h2>\n" +
                       CompanyLinks(CompaniesOnListPage(category, page)) + "<div class=\"pages\">";
    for (int n = 1; n <= kPracticeListPages; ++n) {
        body += n == page
                    ? "<b>" + std::to_string(n) + "</b> "
                    : "<a href=\"" + ListAddress(category, n) + "\">" + std::to_string(n) + "</a> ";
    }
    return Page(U(info.name), body + "</div>\n");
}

HttpReply CompanyPage(const PracticeCompany& company) {
    const PracticeCategory& category =
        PracticeCategories()[static_cast<std::size_t>(company.category)];
    std::string body = "<div class=\"nav\"><a href=\"" + ListAddress(company.category, 1) + "\">" +
                       U(category.name) + "</a></div>\n<h1>" + U(company.name) +
                       "</h1>\n<ul class=\"info\">\n";
    const std::pair<const char*, const std::string*> rows[] = {
        {"联系人", &company.lxr},    {"职位", &company.zw},          {"电话", &company.tel},
        {"传真", &company.fax},      {"手机", &company.mobile},      {"地址", &company.address},
        {"邮编", &company.postcode}, {"邮箱", &company.email},       {"网址", &company.url},
        {"主营", &company.jyfw},     {"注册资本", &company.capital}, {"员工人数", &company.staff}};
    for (const auto& [label, value] : rows) {
        // The full-width colon before the value and the "</li>" right after it are what Field in
        // PracticeEngine.cpp looks for; a blank or tag between them would end up in the collected
        // value.
        body += std::string("<li>") + label + "：" + U(*value) + "</li>\n";
    }
    body += "</ul>\n<div class=\"intro\">" + U(company.jj) + "</div>\n";
    return Page(U(company.name), body);
}

HttpReply SearchPage(const std::string& query) {
    const std::string keyword = QueryValue(query, "key"); // GBK bytes as the form sends them
    const auto hits = CompaniesMatching(keyword);
    // Rounds up: with a page size of 5, 11 hits would give (11 + 4) / 5 = 3 pages. No hits still
    // count as one page, which also keeps the upper bound of the clamp below from falling under 1.
    const int pages =
        std::max<int>(1, static_cast<int>((hits.size() + kPracticeSearchHitsPerPage - 1) /
                                          kPracticeSearchHitsPerPage));
    // Text that does not start with a number gives 0, which the clamp raises to 1; a page past the
    // end becomes the last one.
    int page = std::atoi(QueryValue(query, "page").c_str());
    page = std::clamp(page, 1, pages);
    // With a page size of 5, page 3 of 11 hits would start at hit 10 and end at 11, since the
    // second minimum cuts the last page short. Without hits both iterators stay at the start and
    // the list is empty.
    const auto first = hits.begin() + std::min<std::ptrdiff_t>(
                                          hits.size(), (page - 1) * kPracticeSearchHitsPerPage);
    const auto last =
        first + std::min<std::ptrdiff_t>(hits.end() - first, kPracticeSearchHitsPerPage);
    // The keyword is the one piece of request text that gets into a page, hence Escape; the other
    // texts come from the fixed tables.
    std::string body = "<h2>搜索：" + Escape(U(keyword)) + "</h2>\n<p>找到" +
                       std::to_string(hits.size()) + "家公司，共" + std::to_string(pages) +
                       "页</p>\n" + CompanyLinks({first, last});
    return Page("搜索", body);
}

HttpReply NotFound() {
    return Page("找不到页面", "<h1>找不到页面</h1>\n", 404);
}

} // namespace

HttpReply AnswerPracticeSite(const HttpGet& request) {
    const std::string& path = request.path;
    if (path == "/" || path == "/index.htm") {
        return HomePage();
    }
    if (path == "/search.htm") {
        return SearchPage(request.query);
    }
    char slug[32] = {};
    int number = 0;
    int used = 0;
    // sscanf does not count %n, so a result of 1 says only that the number was read. The length
    // test proves the rest: "/company/7" leaves used at 0, and "/company/7.htmx" sets it to 14 for
    // a path of 15 characters. Both end as not found.
    if (std::sscanf(path.c_str(), "/company/%d.htm%n", &number, &used) == 1 &&
        used == static_cast<int>(path.size())) {
        const auto& companies = PracticeCompanies();
        // Ids start at 1 and follow the list order, so company 40 is element 39.
        if (number >= 1 && number <= static_cast<int>(companies.size())) {
            return CompanyPage(companies[static_cast<std::size_t>(number - 1)]);
        }
        return NotFound();
    }
    // At most 31 letters are read, which leaves room in slug for the closing zero. Slugs must
    // consist of a to z, or the scan stops early and their lists cannot be reached. A well-formed
    // but unknown slug passes here, matches nothing in the loop and falls through to the 404 page.
    if (std::sscanf(path.c_str(), "/list/%31[a-z]_%d.htm%n", slug, &number, &used) == 2 &&
        used == static_cast<int>(path.size()) && number >= 1 && number <= kPracticeListPages) {
        const auto& categories = PracticeCategories();
        for (std::size_t i = 0; i < categories.size(); ++i) {
            if (categories[i].slug == slug) {
                return ListPage(static_cast<int>(i), number);
            }
        }
    }
    return NotFound();
}

std::unique_ptr<HttpServer> StartPracticeSite(std::uint16_t port) {
    return std::make_unique<HttpServer>(port, AnswerPracticeSite);
}

} // namespace corvane::practice
