// Whole collection runs of corvane-cli against the practice site.
#include "cli/CliRun.h"
#include "practice/PracticeCompanies.h"
#include "practice/PracticeEngine.h"
#include "practice/PracticeSite.h"
#include "store/DataFolder.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace corvane::practice {
namespace {

using cli::test::CliRun;
using cli::test::RunCommandLine;
using ::testing::HasSubstr;

// One stored or expected company, every column the engine fills, UTF-8.
using Columns = std::map<std::string, std::string>;

// Fields that may hold Chinese text are converted from GBK; the others are taken as they are. The
// keys are the column names of the cominfo table, and Stored uses them as its list of columns.
Columns Expected(const PracticeCompany& company) {
    return {{"name", GbkToUtf8(company.name)},
            {"lxr", GbkToUtf8(company.lxr)},
            {"zw", GbkToUtf8(company.zw)},
            {"tel", company.tel},
            {"fax", company.fax},
            {"mobile", company.mobile},
            {"address", GbkToUtf8(company.address)},
            {"postcode", company.postcode},
            {"email", company.email},
            {"url", company.url},
            {"jyfw", GbkToUtf8(company.jyfw)},
            {"jj", GbkToUtf8(company.jj)},
            {"cs1", GbkToUtf8(company.capital)},
            {"cs2", GbkToUtf8(company.staff)}};
}

class PracticeRunTest : public ::testing::Test {
protected:
    // The engine files contain the site's address, whose port is known only once the site listens.
    // Members are built before SetUp runs, so `site` is up by then.
    void SetUp() override { files = WritePracticeEngineFiles(data.Path(), site->BaseUrl()); }

    // The option goes in front of the subcommand. With the same folder in every call, a category
    // or engine stored by one command is there for the next.
    CliRun Cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", data.Path().string()});
        return RunCommandLine(std::move(args));
    }

    // The stored companies by their page address.
    std::map<std::string, Columns> Stored() {
        const auto opened = store::OpenDataFolder(data.Path());
        std::map<std::string, Columns> stored;
        for (const auto& row : opened.store->Cominfo().Query("SELECT * FROM cominfo")) {
            Columns columns;
            // The blank company is used for its keys only. Both maps thus have the same columns
            // and can be compared with ==.
            for (const auto& [column, value] : Expected(PracticeCompany{})) {
                columns[column] = GbkToUtf8(row.Text(column));
            }
            // emplace refuses a page address that is already there, so a company stored twice is
            // reported and not silently overwritten.
            EXPECT_TRUE(stored.emplace(row.Text("notefrom"), columns).second)
                << "stored twice: " << row.Text("notefrom");
        }
        return stored;
    }

    std::map<std::string, Columns> ExpectedFor(const std::vector<const PracticeCompany*>& list) {
        std::map<std::string, Columns> expected;
        for (const PracticeCompany* company : list) {
            // BaseUrl ends in a slash, so company 7 gets the key BaseUrl + "company/7.htm". It has
            // to equal the address stored in notefrom.
            expected[site->BaseUrl() + "company/" + std::to_string(company->id) + ".htm"] =
                Expected(*company);
        }
        return expected;
    }

    std::unique_ptr<HttpServer> site = StartPracticeSite(0);
    test::TempDir data;
    PracticeEngineFiles files;
};

// Checks the test data that the other tests lean on: with an empty field or a repeated name, a
// lost or mixed-up value could pass unnoticed.
TEST_F(PracticeRunTest, EveryCompanyFillsEveryFieldUnderItsOwnName) {
    std::set<std::string> names;
    for (const PracticeCompany& company : PracticeCompanies()) {
        for (const auto& [column, value] : Expected(company)) {
            EXPECT_FALSE(value.empty()) << column << " of company " << company.id;
        }
        names.insert(company.name);
    }
    EXPECT_EQ(names.size(), PracticeCompanies().size());
    EXPECT_GE(PracticeCompanies().size(), 30u);
}

TEST_F(PracticeRunTest, CategoryRunCollectsEveryCompanyOfTheSiteExactly) {
    const CliRun added = Cli({"category", "add", "--industry", "--parent", "0", "练习"});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    // The first line of the output is the new category's id, which the later commands take as
    // --industry.
    const std::string industry = added.out.substr(0, added.out.find('\n'));
    const CliRun imported =
        Cli({"engine", "import", files.category.string(), "--industry", industry});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_THAT(imported.err, HasSubstr("1 imported, 0 skipped"));

    const CliRun search = Cli({"search", "--industry", industry, "--threads", "4"});
    ASSERT_EQ(search.exitCode, 0) << search.err;
    // Worked out from the site's own tables, so the expected text follows when categories or pages
    // are added.
    const std::size_t listPages = PracticeCategories().size() * kPracticeListPages;
    EXPECT_THAT(search.out,
                HasSubstr(std::to_string(PracticeCompanies().size()) + " companies collected, " +
                          std::to_string(listPages) + " list pages, every engine complete"));
    std::vector<const PracticeCompany*> all;
    for (const PracticeCompany& company : PracticeCompanies()) {
        all.push_back(&company);
    }
    // Compares addresses and all columns at once: a missing, extra or altered company fails here
    // even if the printed count is right. Four threads fetch the pages, but the map's order does
    // not depend on who came first.
    EXPECT_EQ(Stored(), ExpectedFor(all));
    // The count must also be in the store, since a separate command reads it back.
    EXPECT_THAT(Cli({"engine", "list", "--industry", industry}).out,
                HasSubstr("\t" + std::to_string(all.size()) + "\t2/2\n"));
}

TEST_F(PracticeRunTest, KeywordRunFollowsTheSearchPagesToTheLastHit) {
    const CliRun imported = Cli({"engine", "import", files.keyword.string(), "--keyword"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // Counted here from the business scopes, not by the site's own search.
    std::vector<const PracticeCompany*> expected;
    for (const PracticeCompany& company : PracticeCompanies()) {
        // Searched in UTF-8, because in GBK the bytes of the word could also match across the
        // border of two characters.
        if (GbkToUtf8(company.jyfw).find("机床") != std::string::npos) {
            expected.push_back(&company);
        }
    }
    // The hits have to fill more than one page, or following the pages would not be tested. The "2
    // list pages" below also needs them to fit on two.
    ASSERT_GT(expected.size(), static_cast<std::size_t>(kPracticeSearchHitsPerPage));

    const CliRun search = Cli({"search", "--keyword-engines", "--keyword", "机床"});
    ASSERT_EQ(search.exitCode, 0) << search.err;
    EXPECT_THAT(search.out, HasSubstr(std::to_string(expected.size()) + " companies collected, 2 "
                                                                        "list pages"));
    EXPECT_EQ(Stored(), ExpectedFor(expected));

    const CliRun nothing = Cli({"search", "--keyword-engines", "--keyword", "无此产品"});
    // A word that finds nothing still ends with exit code 0.
    ASSERT_EQ(nothing.exitCode, 0) << nothing.err;
    EXPECT_THAT(nothing.out, HasSubstr("0 companies collected"));
    // No hit is an answer: said, but no failure.
    EXPECT_THAT(nothing.out, HasSubstr("search pages without a hit 1"));
}

} // namespace
} // namespace corvane::practice
