/*
 * Supplies the test site's search engines and the means to compare what a search stored with what
 * the site holds. InsertSiteEngines turns a table of specs into rows of the engine table.
 * SiteCompanies reads the expected companies from a fixture file and StoredCompanies reads the
 * collected ones from the database. Both return the same type in the same sort order and encoding,
 * so a test can compare the two lists directly.
 */
#include "collect/SiteEngines.h"

#include "engines/DES.h"
#include "engines/TemplateKey.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "templates/GbkCodec.h"
#include "templates/TextClean.h"

#include <algorithm>
#include <sstream>
#include <tuple>

namespace corvane::test {
namespace {

// Specs fills this by position, so the member order matters. The members from encoding on have
// defaults, which lets an ordinary engine leave them out.
struct EngineSpec {
    int id;
    const char* name;
    bool keyword;
    std::string tableUrl;
    std::string listTemplate;
    int pageCount;
    std::string nameTemplate;
    int encoding = 0;
    bool referer = false;
    std::string pageCountTemplate = {};
    bool blockFields = false;
};

// Field templates of the site's ordinary company page (UTF-8 here).
std::array<std::pair<const char*, const char*>, 12> PageFieldTemplates() {
    // Pairs an engine column with the pattern stored in it. The first part goes into the SQL text
    // as it stands, so it must be an exact column name.
    return {{{"comlxr", "联系人：(:SP:)</p>"},
             {"comzw", "职位：(:SP:)</p>"},
             {"comjyfw", "主营：(:SP:)</p>"},
             {"comtel", "电话：(:SP:)</p>"},
             {"comfax", "传真：(:SP:)</p>"},
             {"comaddress", "地址：(:SP:)</p>"},
             {"compostcode", "邮编：(:SP:)</p>"},
             {"comemail", "邮箱：(:SP:)</p>"},
             {"comurl", "网址：(:SP:)</p>"},
             {"commobile", "手机：(:SP:)</p>"},
             {"jj", "<div class=\"intro\">(.*?)</div>"},
             {"cs1", "资本：(:SP:)</p>"}}};
}

// The base address must end in a slash, since the paths are appended to it directly.
std::vector<EngineSpec> Specs(const std::string& base) {
    const std::string list = "<a class=\"co\" href=\"([^\"]+)\">||(ID)";
    const std::string name = "<h1>(.*?)</h1>";
    // The engines differ in the feature they exercise. The address with <(PAGENUM)*10-10> counts
    // by offset: page 1 gives 0 and page 2 gives 10. The keyword engine has a page count of 0 here
    // and a pattern that reads the number from the page.
    return {
        {kCatalogue, "目录甲", false, base + "cat/list(PAGENUM).htm", list, 3, name},
        {kUtf8, "目录乙", false, base + "utf/list(PAGENUM).htm", list, 2, name, 1},
        {kOffset, "偏移丙", false, base + "off/list<(PAGENUM)*10-10>.htm", list, 2, name},
        {kMulti, "多家丁", false, base + "multi/list(PAGENUM).htm", list, 1, name},
        {kBlock,
         "分块戊",
         false,
         base + "block/list(PAGENUM).htm",
         list,
         1,
         "<div id=\"card\">(.*?)</div>(SPLIT)|",
         0,
         false,
         {},
         true},
        {kExtra, "附页己", false, base + "extra/list(PAGENUM).htm", list, 1,
         "href=\"(contact\\d+)\\.htm\"^(ID).htm$$" + name},
        {kMultiAddress, "多址庚", false, base + "maddr/list(PAGENUM).htm",
         "c(\\d+)\\.htm||^" + base + "maddr/more(ID).htm", 1, name},
        {kKeyword, "关键辛", true, base + "kw/(KEY)_(PAGENUM).htm",
         "<a class=\"co\" href=\"([^\"]+)\">$N$co99||(ID)", 0, name, 0, false, "共(\\d+)页"},
        {kTwoUrls, "两址壬", false, base + "two/a(PAGENUM).htm^" + base + "two/b(PAGENUM).htm",
         list, 2, name},
        {kReferer, "来源癸", false, base + "ref/list(PAGENUM).htm", list, 1, name, 0, true},
    };
}

void Insert(store::Database& main, const EngineSpec& site) {
    // Columns and values are matched by position, so anything added to one must be added to the
    // other at the same place.
    std::string columns = "id, name, tableurl, tabletemplate, bz, dq, sort, pagecount, bm, "
                          "refererbz, pagecs, comname";
    // Texts that may hold Chinese are converted to GBK; the addresses and list templates are plain
    // ASCII and go in unchanged. The name template is converted first and then encrypted, with the
    // same key that RunFixture passes when it loads the engines.
    store::SqlParams values = {std::int64_t{site.id},
                               Utf8ToGbk(site.name),
                               site.tableUrl,
                               site.listTemplate,
                               std::int64_t{site.keyword ? 1 : 0},
                               std::int64_t{site.keyword ? 0 : kSiteRegion},
                               std::int64_t{site.id},
                               std::int64_t{site.pageCount},
                               std::int64_t{site.encoding},
                               std::int64_t{site.referer ? 1 : 0},
                               Utf8ToGbk(site.pageCountTemplate),
                               EncryptTemplate(Utf8ToGbk(site.nameTemplate), kDefaultTemplateKey)};
    if (site.blockFields) {
        // Three of these fields hold a number in place of a pattern, to go with the name template
        // that ends in (SPLIT)|, while cs1 keeps its pattern. The first entry spells out std::pair
        // so that the compiler can deduce the list's type.
        for (auto [column, index] : {std::pair{"comlxr", "1"},
                                     {"comtel", "2"},
                                     {"comaddress", "3"},
                                     {"cs1", "资本：(:SP:)</p>"}}) {
            columns += std::string(", ") + column;
            values.emplace_back(Utf8ToGbk(index));
        }
    } else {
        for (auto [column, pattern] : PageFieldTemplates()) {
            columns += std::string(", ") + column;
            values.emplace_back(Utf8ToGbk(pattern));
        }
    }
    // One mark for each value: 12 + 4 = 16 for the block engine, 12 + 12 = 24 for the others.
    std::string marks = "?";
    for (std::size_t i = 1; i < values.size(); ++i) {
        marks += ", ?";
    }
    main.Exec("INSERT INTO engine(" + columns + ") VALUES(" + marks + ")", values);
}

std::string Field(const store::Row& row, const char* column) {
    return GbkToUtf8(row.Text(column));
}

} // namespace

void InsertSiteEngines(store::Database& main, const std::string& siteBase) {
    for (const EngineSpec& site : Specs(siteBase)) {
        Insert(main, site);
    }
}

std::vector<SiteCompany> SiteCompanies() {
    std::istringstream lines(ReadFileBytes(FixturesDir() / "site" / "companies.tsv"));
    std::vector<SiteCompany> companies;
    for (std::string line; std::getline(lines, line);) {
        // Blank lines and lines starting with # hold no company.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) {
            f.push_back(cell);
        }
        // getline yields no cell after a trailing tab, so a line whose last fields are empty comes
        // out short. Padding to 15 makes the indexes below valid.
        f.resize(15);
        companies.push_back({std::stoi(f[0]), f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9],
                             f[10], f[11], f[12], f[13], f[14]});
    }
    SortCompanies(companies);
    return companies;
}

std::vector<SiteCompany> StoredCompanies(store::Database& cominfo, const std::string& serverBase) {
    std::vector<SiteCompany> companies;
    for (const store::Row& row : cominfo.Query("SELECT * FROM cominfo")) {
        std::string source = Field(row, "notefrom");
        // The file gives pages relative to the server, so the base is removed. A source from
        // elsewhere stays whole and shows up as a difference.
        if (source.starts_with(serverBase)) {
            source.erase(0, serverBase.size());
        }
        // The order is that of the SiteCompany members, as in SiteCompanies, and not that of the
        // table's columns.
        companies.push_back({static_cast<int>(row.Int("engineid")), source, Field(row, "name"),
                             Field(row, "tel"), Field(row, "fax"), Field(row, "address"),
                             Field(row, "postcode"), Field(row, "lxr"), Field(row, "zw"),
                             Field(row, "mobile"), Field(row, "jyfw"), Field(row, "email"),
                             Field(row, "url"), Field(row, "jj"), Field(row, "cs1")});
    }
    SortCompanies(companies);
    return companies;
}

void SortCompanies(std::vector<SiteCompany>& companies) {
    std::sort(companies.begin(), companies.end(), [](const SiteCompany& a, const SiteCompany& b) {
        // Companies equal in all three keys may end up in either order, so the lists compare
        // reliably only while these keys are unique.
        return std::tie(a.engineId, a.source, a.name) < std::tie(b.engineId, b.source, b.name);
    });
}

bool operator==(const SiteCompany& a, const SiteCompany& b) {
    // The parameter must stay a reference: tie keeps references to the members, and with a copy
    // they would dangle once the lambda returns.
    const auto fields = [](const SiteCompany& c) {
        return std::tie(c.engineId, c.source, c.name, c.tel, c.fax, c.address, c.postcode, c.lxr,
                        c.zw, c.mobile, c.jyfw, c.email, c.url, c.jj, c.cs1);
    };
    return fields(a) == fields(b);
}

// GoogleTest finds this function through the type's namespace and uses it to show the fields when
// a comparison fails.
void PrintTo(const SiteCompany& c, std::ostream* out) {
    *out << c.engineId << " " << c.source << " [" << c.name << "|" << c.tel << "|" << c.fax << "|"
         << c.address << "|" << c.postcode << "|" << c.lxr << "|" << c.zw << "|" << c.mobile << "|"
         << c.jyfw << "|" << c.email << "|" << c.url << "|" << c.jj << "|" << c.cs1 << "]";
}

} // namespace corvane::test
