#pragma once

#include <string>
#include <vector>

// A generated business-directory site for whole-run benchmarks: GBK list
// pages /list/N.html, each linking its companies as <a class="co" ...>, and
// company pages /company/cID.html with name, contact, telephone, fax,
// address, postcode, e-mail and home page in an info table, amid the usual
// navigation, introduction and sidebar markup.
namespace corvane::bench {

struct DirectorySiteShape {
    int listPages = 50;
    int companiesPerList = 20;
};

struct SitePage {
    std::string target; // "/list/1.html"
    std::string html;   // GBK
};

// Every page of the site, built up front so that serving costs no page generation.
std::vector<SitePage> DirectorySitePages(const DirectorySiteShape& shape);

} // namespace corvane::bench
