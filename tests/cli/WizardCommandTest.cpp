// corvane-cli wizard end to end: derive an engine from a local directory
// site, import it, collect with it, and compare what was stored with what
// the site's pages show.
#include "CliRun.h"
#include "DirectorySites.h"
#include "store/Database.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace corvane::cli {
namespace {

using test::CliRun;
using test::DirectorySite;
using test::SiteCompany;
using test::SiteStyle;

// The stored columns of cominfo and the site's value for each.
const std::vector<std::pair<std::string, std::string SiteCompany::*>> kFields = {
    {"name", &SiteCompany::name},       {"lxr", &SiteCompany::contact},
    {"zw", &SiteCompany::position},     {"tel", &SiteCompany::tel},
    {"mobile", &SiteCompany::mobile},   {"fax", &SiteCompany::fax},
    {"address", &SiteCompany::address}, {"postcode", &SiteCompany::postcode},
    {"email", &SiteCompany::email},     {"url", &SiteCompany::homePage},
    {"jyfw", &SiteCompany::scope},      {"jj", &SiteCompany::intro},
};

// Holds the steps the three site tests share. DeriveImportAndSearch must run first: it fills the
// database in dir_ and keeps the wizard's output in log_ and templates_, which ExpectCollected
// then reads for its comparison and its failure messages.
class WizardCommandTest : public ::testing::Test {
protected:
    CliRun RunData(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", dir_.Path().string()});
        return test::RunCommandLine(std::move(args));
    }

    // Commands print ids with a line break, which must go before the id can serve as an argument.
    // Empty text stays empty.
    static std::string Chomp(std::string text) {
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        return text;
    }

    // Wizard, import, search; returns the engine id.
    std::string DeriveImportAndSearch(const DirectorySite& site, const std::string& file) {
        // The wizard sees only the address of the first list page; the rest of the engine it has
        // to work out from the site.
        const CliRun wizard =
            RunData({"wizard", site.ListAddress(1), "--out", file, "--name", "向导引擎"});
        EXPECT_EQ(wizard.exitCode, kExitOk) << wizard.err << wizard.out;
        // Progress messages arrive on the error stream and the derived templates on standard
        // output, so each can be searched alone.
        log_ = wizard.err;
        templates_ = wizard.out;
        const std::string industry =
            Chomp(RunData({"category", "add", "--industry", "--parent", "0", "机械"}).out);
        const CliRun imported = RunData({"engine", "import", file, "--industry", industry});
        // The summary goes to the error stream, which leaves nothing but the new id in the output.
        EXPECT_EQ(imported.err, "1 imported, 0 skipped\n");
        const std::string id = Chomp(imported.out);
        const CliRun search = RunData({"search", "--engine", id});
        EXPECT_EQ(search.exitCode, kExitOk) << search.err;
        return id;
    }

    // The stored companies by name, each as column -> value (UTF-8).
    std::map<std::string, std::map<std::string, std::string>> Stored() {
        // Reads the database file directly, so the comparison does not depend on how a command
        // would print the rows.
        auto cominfo =
            store::Database::Open(dir_ / "cominfo.jdb", store::Database::OpenMode::ExistingOnly);
        std::map<std::string, std::map<std::string, std::string>> stored;
        for (const store::Row& row : cominfo->Query("select * from cominfo")) {
            // The name is the key, so the companies of a site need distinct names; two alike would
            // share one entry and the size check in ExpectCollected would fail.
            auto& company = stored[GbkToUtf8(row.Text("name"))];
            for (const auto& [column, member] : kFields) {
                company[column] = GbkToUtf8(row.Text(column));
            }
        }
        return stored;
    }

    // Every company of the site is stored, and the share of fields stored
    // exactly as the page shows them reaches `least`.
    void ExpectCollected(const DirectorySite& site, double least) {
        const auto stored = Stored();
        std::size_t right = 0;
        std::map<std::string, int> wrongPerField;
        std::ostringstream examples;
        for (const SiteCompany& company : site.Companies()) {
            const auto found = stored.find(company.name);
            // Stops before found is dereferenced. It leaves only this function, with the wizard's
            // log in the message.
            ASSERT_NE(found, stored.end()) << "not collected: " << company.name << "\n" << log_;
            for (const auto& [column, member] : kFields) {
                if (found->second.at(column) == company.*member) {
                    ++right;
                } else if (++wrongPerField[column] == 1) {
                    // Only the first mismatch of each column is noted, which keeps the failure
                    // message short when a whole column is wrong.
                    examples << column << ": stored \"" << found->second.at(column)
                             << "\", page shows \"" << company.*member << "\"\n";
                }
            }
        }
        // The loop proves that no company of the site is missing; equal sizes add that nothing
        // else was stored, such as a navigation link taken for a company.
        EXPECT_EQ(stored.size(), site.Companies().size());
        // Counts single fields, 12 for each company. With 10 companies that makes 120, and a least
        // of 0.9 would allow 12 of them to differ.
        const double share = static_cast<double>(right) /
                             static_cast<double>(site.Companies().size() * kFields.size());
        EXPECT_GE(share, least) << examples.str() << "templates:\n" << templates_ << log_;
    }

    corvane::test::TempDir dir_;
    corvane::test::LocalHttpServer server_;
    std::string log_;
    std::string templates_;
};

TEST_F(WizardCommandTest, TableSiteWithPageNumbersInTheAddress) {
    // The last argument becomes the site's first path segment, as /t/ in the expected address
    // shows.
    const DirectorySite site(server_, SiteStyle::LabelTable, "t");
    DeriveImportAndSearch(site, (dir_ / "t.cpt").string());
    // The wizard was given page 1 and must find which number in the query is the page: cat=5 stays
    // fixed and page becomes the placeholder.
    EXPECT_NE(templates_.find("企业列表模板\t" + server_.Url("/t/list.asp?cat=5&page=(PAGENUM)")),
              std::string::npos)
        << templates_;
    // The number of list pages is derived as well, and limits how far the search goes through the
    // list.
    EXPECT_NE(templates_.find("页面数量\t4\n"), std::string::npos) << templates_;
    EXPECT_NE(templates_.find("网站编码\t0\n"), std::string::npos) << templates_;
    // Each message is looked for on its own, so their order is not checked.
    for (const char* line :
         {"正在下载页面...", "下载页面完成!", "企业页面模板分析成功:", "企业列表模板分析成功:",
          "企业列表模板及企业页面模板验证成功!", "模板匹配完成!"}) {
        EXPECT_NE(log_.find(line), std::string::npos) << line << "\n" << log_;
    }
    // A share of 1.0 means every field of every company must equal the page.
    ExpectCollected(site, 1.0);
}

TEST_F(WizardCommandTest, DefinitionListSiteInUtf8) {
    const DirectorySite site(server_, SiteStyle::DefinitionList, "d");
    DeriveImportAndSearch(site, (dir_ / "d.cpt").string());
    // The address holds two numbers; only the second changes from page to page, so the 3 must
    // remain.
    EXPECT_NE(templates_.find("企业列表模板\t" + server_.Url("/d/list_3_(PAGENUM).html")),
              std::string::npos)
        << templates_;
    // Encoding 1 stands for this UTF-8 site, where the table site got 0.
    EXPECT_NE(templates_.find("网站编码\t1\n"), std::string::npos) << templates_;
    ExpectCollected(site, 1.0);
}

TEST_F(WizardCommandTest, InlineLabelsAndOffsetsInTheAddress) {
    const DirectorySite site(server_, SiteStyle::InlineLabels, "i");
    DeriveImportAndSearch(site, (dir_ / "i.cpt").string());
    // The address carries the offset of the first entry instead of a page number. With 8 entries
    // on a page, page 1 gives 1*8-8 = 0 and page 2 gives 8.
    EXPECT_NE(templates_.find("企业列表模板\t" +
                              server_.Url("/i/search.php?kw=jixie&start=<(PAGENUM)*8-8>")),
              std::string::npos)
        << templates_;
    // No label names the company: the repair step finds the name by its company words.
    EXPECT_NE(log_.find("正在修补匹配模板0!"), std::string::npos) << log_;
    // The bar is lower than for the other two sites, so up to a tenth of the fields may differ,
    // but every company must still be found under its exact name.
    ExpectCollected(site, 0.9);
}

} // namespace
} // namespace corvane::cli
