// corvane-cli search over engines that cannot work: each says what went
// wrong, and the search fails when an engine gave nothing.
#include "collect/GeneratedSite.h"
#include "engines/DES.h"
#include "engines/TemplateKey.h"
#include "store/DataFolder.h"
#include "support/CliProcess.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Each search resumes one character after the last hit, so overlapping hits count too: "aa" is
// found twice in "aaa". An empty part ends as well, once the position passes the end of the text.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Engines 501 to 505 each fail in their own way while the generated engine 101 works, so a test
// can tell an engine's failure from a failure of the whole search.
class BrokenEnginesCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServeGeneratedSite(server);
        const std::string links = "<a class=\"co\" href=\"a.htm\">x</a><a class=\"co\" "
                                  "href=\"b.htm\">x</a>";
        for (const std::string site : {"nolinks", "noname", "badregex"}) {
            // Only nolinks lacks links. The other two sites list a.htm and b.htm, so their trouble
            // starts at the company pages.
            server.Route("/" + site + "/list1.htm",
                         HttpResponse::Text(site == "nolinks" ? "<p>no company today</p>" : links));
            for (const std::string page : {"a", "b"}) {
                // Long enough that a debug line shows only its start.
                server.Route("/" + site + "/" + page + ".htm",
                             HttpResponse::Text("<h1>" + site + " " + page + "</h1>" +
                                                std::string(2000, '.') + "END-OF-PAGE"));
            }
        }
        // The store is a local, closed when SetUp returns and before the command-line program
        // opens the same folder.
        auto opened = store::OpenDataFolder(data.Path());
        ASSERT_TRUE(opened.store) << opened.detail;
        store::Database& main = opened.store->Main();
        const std::string name = "<h1>(.*?)</h1>";
        Insert(main, 501, "http://127.0.0.1:1/list(PAGENUM).htm", name); // nothing listens
        Insert(main, 502, server.Url("/missing/list(PAGENUM).htm"), name);
        Insert(main, 503, server.Url("/nolinks/list(PAGENUM).htm"), name);
        // The pages have no h9, so this well-formed template finds nothing on both of them.
        Insert(main, 504, server.Url("/noname/list(PAGENUM).htm"), "<h9>(.*?)</h9>");
        // Two groups are opened and one is closed, so the expression cannot compile.
        Insert(main, 505, server.Url("/badregex/list(PAGENUM).htm"), "<h1>((.*?)</h1>");
        InsertGeneratedEngine(main, server.Url("/"), 101, "list", 1);
    }

    static void Insert(store::Database& main, int id, const std::string& url,
                       const std::string& nameTemplate) {
        main.Exec("INSERT INTO engine(id, name, tableurl, tabletemplate, bz, pagecount, comname) "
                  "VALUES(?, ?, ?, ?, 0, 1, ?)",
                  {std::int64_t{id}, "broken " + std::to_string(id), url,
                   std::string("<a class=\"co\" href=\"([^\"]+)\">||(ID)"),
                   EncryptTemplate(nameTemplate, kDefaultTemplateKey)});
    }

    // Runs all six engines in one search and returns the exit code. It waits for the program to
    // end, so Stdout and Stderr read finished output afterwards.
    int Search(std::vector<std::string> extra) {
        std::vector<std::string> args = {
            "--data", data.Path().string(), "search", "--engine", "501", "502", "503", "504", "505",
            "101",    "--threads",          "2"};
        args.insert(args.end(), extra.begin(), extra.end());
        CliProcess cli(output.Path(), args);
        EXPECT_TRUE(cli.Started());
        return cli.Wait();
    }

    // Without a WHERE the reset reaches every engine: state and finished pages go back to 0, so a
    // second search has its pages to do again.
    void SearchAgainLater() {
        auto opened = store::OpenDataFolder(data.Path());
        opened.store->Main().Exec("UPDATE engine SET zt = 0, wcpage = 0");
    }

    std::string Stdout() { return ReadFileBytes(output / "stdout.txt"); }
    std::string Stderr() { return ReadFileBytes(output / "stderr.txt"); }

    LocalHttpServer server;
    TempDir data;
    TempDir output;
};

TEST_F(BrokenEnginesCliTest, EachBrokenEngineIsNamedWithWhatWentWrongAndTheSearchFails) {
    // Engine 101 delivers its 10 companies, yet the exit code is 1 because the others gave none.
    EXPECT_EQ(Search({}), 1) << Stderr();
    const std::string out = Stdout();
    EXPECT_THAT(out, HasSubstr("list pages failed 1 (connection refused 1)"));
    EXPECT_THAT(out, HasSubstr("list pages failed 1 (HTTP 404 1)"));
    EXPECT_THAT(out, HasSubstr("list pages without a company link 1"));
    // a.htm and b.htm of engine 504 make the 2.
    EXPECT_THAT(out, HasSubstr("company pages without a name 2"));
    EXPECT_THAT(out, HasSubstr("template does not compile: ComName: regular expression error"));
    EXPECT_THAT(out, HasSubstr("10 companies collected"));
    const std::string err = Stderr();
    for (const std::string id : {"501", "502", "503", "504", "505"}) {
        EXPECT_THAT(err, HasSubstr("engine " + id + " (broken " + id + ") gave no company: "));
    }
    EXPECT_THAT(err, Not(HasSubstr("engine 101")));
}

TEST_F(BrokenEnginesCliTest, DebugNamesTheReasonForEveryPageAndShowsTheValues) {
    EXPECT_EQ(Search({"--debug"}), 1);
    const std::string err = Stderr();
    EXPECT_THAT(err, HasSubstr("/missing/list1.htm (HTTP 404)"));
    EXPECT_THAT(err, HasSubstr("/nolinks/list1.htm (list template found no link)"));
    EXPECT_THAT(err, HasSubstr("/noname/a.htm (name template found nothing)"));
    EXPECT_THAT(err, HasSubstr("/noname/b.htm (name template found nothing)"));
    // The broken expression is named once, with its engine and field.
    EXPECT_EQ(Occurrences(err, "engine 505: template does not compile: ComName"), 1u) << err;
    EXPECT_LE(Occurrences(err, "GetMatchMB"), 1u);
    // Every company with its values.
    const GeneratedCompany company = GeneratedFields(101, "list", 1, 3);
    // The third company on the one list page of engine 101 serves as the sample; its name,
    // telephone and address must stand on one line in this order.
    EXPECT_THAT(err, HasSubstr(company.name + " | 电话：" + company.tel + " | 地址："));
    // The start of the page is shown: the h1 and the first of the 2000 dots. END-OF-PAGE lies
    // behind them and appears only with --debug-pages.
    EXPECT_THAT(err, HasSubstr("<h1>noname a</h1>...."));
    EXPECT_THAT(err, Not(HasSubstr("END-OF-PAGE")));

    SearchAgainLater();
    EXPECT_EQ(Search({"--debug-pages"}), 1);
    EXPECT_THAT(Stderr(), HasSubstr("END-OF-PAGE"));
}

} // namespace
} // namespace corvane::test
