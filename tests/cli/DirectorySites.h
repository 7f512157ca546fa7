#pragma once

#include "support/LocalHttpServer.h"

#include <string>
#include <vector>

// Small business-directory sites in the shapes real ones take, served on
// 127.0.0.1 for the engine wizard: navigation and footer links, scripts,
// comments, a pager; company pages that put labels before values in a
// table, in a definition list or inline after a colon.
namespace corvane::cli::test {

// What a person reads on a company page (UTF-8).
struct SiteCompany {
    std::string name;
    std::string contact;
    std::string position;
    std::string tel;
    std::string mobile;
    std::string fax;
    std::string address;
    std::string postcode;
    std::string email;
    std::string homePage;
    std::string scope;
    std::string intro;
};

enum class SiteStyle {
    LabelTable,     // GBK; list.asp?cat=5&page=N; labels in table cells, a pager with 尾页
    DefinitionList, // UTF-8; list_3_N.html; <dt>label</dt><dd>value</dd>
    InlineLabels,   // GBK; search.php?kw=jixie&start=8*(N-1); "电话：0571-..." in list items
};

class DirectorySite {
public:
    static constexpr int kPerPage = 8;
    static constexpr int kPages = 4;

    // Serves the site under /<prefix>/ of the server.
    DirectorySite(corvane::test::LocalHttpServer& server, SiteStyle style, std::string prefix);

    // The address of list page `page` (1-based).
    std::string ListAddress(int page) const;
    // The address of company page `index` (0-based, in list order).
    std::string CompanyAddress(int index) const { return server_.Url(CompanyTarget(index)); }
    const std::vector<SiteCompany>& Companies() const { return companies_; }

private:
    std::string ListTarget(int page) const; // relative to the site folder
    std::string CompanyTarget(int index) const;
    std::string ListPage(int page) const;
    std::string CompanyPage(int index) const;
    std::string Pager(int page) const;
    std::string Encode(const std::string& utf8Html) const;

    corvane::test::LocalHttpServer& server_;
    SiteStyle style_;
    std::string prefix_;
    std::vector<SiteCompany> companies_;
};

} // namespace corvane::cli::test
