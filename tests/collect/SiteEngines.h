#pragma once

#include "store/Database.h"

#include <array>
#include <string>
#include <vector>

// The engines of the local directory site under tests/fixtures/site and the
// companies it holds (companies.tsv), for whole-run tests.
namespace corvane::test {

// Engine ids of the site.
enum SiteEngine : int {
    kCatalogue = 1,    // GBK, 3 pages, a link repeated in other letter case
    kUtf8 = 2,         // UTF-8 list and company pages
    kOffset = 3,       // "<(PAGENUM)*10-10>" in the URL template
    kMulti = 4,        // three companies on one page
    kBlock = 5,        // block split name template
    kExtra = 6,        // extra page named by the name template
    kMultiAddress = 7, // "^" link template: two addresses per company
    kKeyword = 8,      // keyword engine, page count from page 1, an excluded link
    kTwoUrls = 9,      // two URL templates
    kReferer = 10,     // socket download with Referer
};

inline constexpr int kSiteRegion = 1; // region every category engine is filed under

// Inserts the site's engines into main.jdb; siteBase is the URL of the
// served folder ("http://127.0.0.1:port/site/").
void InsertSiteEngines(store::Database& main, const std::string& siteBase);

// One company as the site holds it; text UTF-8.
struct SiteCompany {
    int engineId = 0;
    std::string source; // page address relative to the site's parent ("site/...")
    std::string name, tel, fax, address, postcode, lxr, zw, mobile, jyfw, email, url, jj, cs1;
};

std::vector<SiteCompany> SiteCompanies();

// The companies stored in cominfo.jdb, in the same form (sources relative,
// sorted like SiteCompanies()); serverBase is "http://127.0.0.1:port/".
std::vector<SiteCompany> StoredCompanies(store::Database& cominfo, const std::string& serverBase);

// Sorted by engine, source, name.
void SortCompanies(std::vector<SiteCompany>& companies);

bool operator==(const SiteCompany& a, const SiteCompany& b);
void PrintTo(const SiteCompany& company, std::ostream* out);

} // namespace corvane::test
