/*
 * Tries templates on saved or served pages with the match command and compares the printed text
 * exactly. Three modes are covered: a single field template on a file, a list template that yields
 * resolved links, and a stored engine whose field templates are all applied to a page. The first
 * two need only files in a temporary folder; the engine mode also needs a data folder into which
 * the engine was imported, and a local HTTP server when the page is downloaded. Pages and
 * templates may be GBK, but the output is UTF-8.
 */
#include "CliRun.h"
#include "engines/EngineFiles.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::cli {
namespace {

using test::CliRun;
using test::RunCommandLine;

class MatchCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two telephone numbers test repeated matches, and the tag inside the contact's name tests
        // its removal.
        const std::string page = "<li>电话：0571-88886666</li><li>联系人：<b>王</b>先生</li>"
                                 "<li>电话：0571-1</li>";
        corvane::test::WriteFileBytes(gbkPage_, Utf8ToGbk(page));
        corvane::test::WriteFileBytes(utf8Page_, page);
    }

    // Must stay ahead of the two paths: members are initialised in order of declaration, and both
    // paths are built from it.
    corvane::test::TempDir dir_;
    const std::string gbkPage_ = (dir_ / "page-gbk.html").string();
    const std::string utf8Page_ = (dir_ / "page-utf8.html").string();
};

TEST_F(MatchCommandTest, MatchPrintsValuesAsUtf8) {
    // Several matches are joined with ^. The limit cuts each value and not the joined text: with
    // 4, both numbers shrink to 0571, and the equal results are both kept. The (:SP:) form takes
    // what lies between its two delimiters and drops the tags. A template that finds nothing
    // prints an empty line and still succeeds.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"match", "电话：(.*?)</li>", gbkPage_}, "0571-88886666^0571-1\n"},
        {{"match", "电话：(.*?)</li>", utf8Page_, "--utf8"}, "0571-88886666^0571-1\n"},
        {{"match", "联系人：(:SP:)</li>", gbkPage_}, "王先生\n"},
        {{"match", "电话：(.*?)</li>", gbkPage_, "--limit", "4"}, "0571^0571\n"},
        {{"match", "传真：(.*?)</li>", gbkPage_}, "\n"},
    };
    for (const auto& [args, expected] : cases) {
        const CliRun run = RunCommandLine(args);
        EXPECT_EQ(run.exitCode, kExitOk) << args[1];
        EXPECT_EQ(run.out, expected) << args[1];
    }
}

TEST_F(MatchCommandTest, MatchErrors) {
    const CliRun missing = RunCommandLine({"match", "(x)", (dir_ / "missing.html").string()});
    EXPECT_EQ(missing.exitCode, kExitFailure);
    EXPECT_NE(missing.err.find("cannot read file"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");

    // A directory exists but is no readable page, so this is a failure like the missing file; the
    // calls after it are wrong usage and get the other exit code.
    EXPECT_EQ(RunCommandLine({"match", "(x)", dir_.Path().string()}).exitCode, kExitFailure);
    EXPECT_EQ(RunCommandLine({"match", "(x)"}).exitCode, kExitUsage);
    EXPECT_EQ(RunCommandLine({"match", "(x)", gbkPage_, "--limit", "-1"}).exitCode, kExitUsage);
    const CliRun badOption = RunCommandLine({"match", "(x)", gbkPage_, "--limitt", "3"});
    EXPECT_EQ(badOption.exitCode, kExitUsage);
    EXPECT_TRUE(badOption.err.find("usage: corvane-cli match") != std::string::npos);
}

TEST_F(MatchCommandTest, TemplatesThatDoNotCompileSayWhereAndWhy) {
    // Offsets count GBK bytes from the start of the alternative. In the first case the three
    // Chinese characters take 6 bytes and the rest 9, which gives 15; in UTF-8 it would be 18. In
    // the second, x[ starts again at 0, so its end is 2.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"电话：(.*?</li>",
         "alternative 1: regular expression error at offset 15: missing closing parenthesis"},
        {"传真：(.*?)</li>||x[",
         "alternative 2: regular expression error at offset 2: missing terminating ]"},
    };
    for (const auto& [fieldTemplate, message] : cases) {
        const CliRun run = RunCommandLine({"match", fieldTemplate, gbkPage_});
        EXPECT_EQ(run.exitCode, kExitFailure) << fieldTemplate;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("does not compile: " + message), std::string::npos) << run.err;
    }
    // A delimiter pair is no regular expression: "(" inside it is fine.
    EXPECT_EQ(RunCommandLine({"match", "电话：(:SP:)(</li>", gbkPage_}).exitCode, kExitOk);
}

TEST_F(MatchCommandTest, ListPrintsTheResolvedAddressesACrawlerQueues) {
    const std::string list = (dir_ / "list.htm").string();
    corvane::test::WriteFileBytes(
        list, "<a href=\"co/1.htm\">A</a><a href=\"co/2.htm\">B</a><a href=\"co/1.htm\">A</a>"
              "<a href=\"/co/3.htm?ad=1\">C</a><a href=\"show.asp?id=7\">D</a>");
    // The base lies in /cat/, so co/1.htm becomes /cat/co/1.htm, while /co/3.htm starts at the
    // root. The page links co/1.htm twice and it is printed once. In the second case the captured
    // 7 replaces (ID) after the ||, turning show.asp?id=7 into detail.asp?id=7. Unlike a field
    // template, a list template without matches prints nothing at all, not even a line break.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(/?co/\d+\.htm[^"]*)",
         "http://h/cat/co/1.htm\nhttp://h/cat/co/2.htm\nhttp://h/co/3.htm?ad=1\n"},
        // The exclusion after $N$ drops links holding it; "$$" joins a second part.
        {R"(co/\d+\.htm[^"]*$N$ad=$$show.asp\?id=(\d+)||detail.asp?id=(ID))",
         "http://h/cat/co/1.htm\nhttp://h/cat/co/2.htm\nhttp://h/cat/detail.asp?id=7\n"},
        {"nothing(\\d+)", ""},
    };
    for (const auto& [listTemplate, expected] : cases) {
        const CliRun run =
            RunCommandLine({"match", "--list", listTemplate, list, "--base", "http://h/cat/l.htm"});
        EXPECT_EQ(run.exitCode, kExitOk) << run.err;
        EXPECT_EQ(run.out, expected) << listTemplate;
    }
    const CliRun broken =
        RunCommandLine({"match", "--list", "co/(\\d+", list, "--base", "http://h/"});
    EXPECT_EQ(broken.exitCode, kExitFailure);
    EXPECT_NE(broken.err.find("missing closing parenthesis"), std::string::npos) << broken.err;
    // Links cannot be resolved without --base, so leaving it out is a usage error.
    EXPECT_EQ(RunCommandLine({"match", "--list", "x", list}).exitCode, kExitUsage);
}

// match --engine downloads the page as a search would and prints the fields
// the analyser stores.
class MatchEngineTest : public MatchCommandTest {
protected:
    CliRun RunData(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", data_.Path().string()});
        return RunCommandLine(std::move(args));
    }

    // Writes the record to an engine file, creates a region to file it under, imports it and
    // returns the new engine's id. Both commands must print an id with a line break: pop_back
    // removes the break and requires non-empty output.
    std::string Import(const engines::EngineFileRecord& record) {
        const std::string file = (dir_ / "e.cpt").string();
        engines::WriteEngineFile(file, {record});
        std::string region = RunData({"category", "add", "--region", "--parent", "0", "r"}).out;
        region.pop_back();
        std::string id = RunData({"engine", "import", file, "--region", region}).out;
        id.pop_back();
        return id;
    }

    static engines::EngineFileRecord Record() {
        engines::EngineFileRecord r;
        r.name = "e";
        // Only fills the field; these tests name the page themselves, by --url or as a file.
        r.listUrl = "http://h/(PAGENUM).htm";
        r.comName = Utf8ToGbk("<h1>(.*?)</h1>");
        r.comTel = Utf8ToGbk("电话：(.*?)</li>");
        r.comLxr = Utf8ToGbk("联系人：(:SP:)</li>");
        return r;
    }

    corvane::test::TempDir data_;
    corvane::test::LocalHttpServer server_;
};

TEST_F(MatchEngineTest, PrintsEachFieldOfEachCompanyOnThePage) {
    // The second company has no contact. Its line must stay empty and not borrow the first one's
    // name, which shows that fields are matched within each company's own part of the page.
    const std::string page = "<h1>甲公司</h1><li>电话：0571-1</li><li>联系人：<b>王</b>先生</li>"
                             "<h1>乙公司</h1><li>电话：0571-2</li>";
    server_.Route("/gbk.htm", corvane::test::HttpResponse::Text(Utf8ToGbk(page)));
    server_.Route("/utf8.htm", corvane::test::HttpResponse::Text(page));
    const std::string gbkEngine = Import(Record());
    engines::EngineFileRecord utf8 = Record();
    // Encoding 1 goes with the UTF-8 page; the templates in the record stay GBK all the same.
    utf8.encoding = 1;
    utf8.cookie = "session=abc";
    const std::string utf8Engine = Import(utf8);
    // Only the three fields that have a template are listed, each as label, tab and value.
    const std::string expected = "-- 1 --\n公司名称\t甲公司\n联系人\t王先生\n联系电话\t0571-1\n"
                                 "-- 2 --\n公司名称\t乙公司\n联系人\t\n联系电话\t0571-2\n";
    const std::vector<std::vector<std::string>> cases = {
        {"match", "--engine", gbkEngine, "--url", server_.Url("/gbk.htm")},
        {"match", "--engine", utf8Engine, "--url", server_.Url("/utf8.htm")},
        {"match", "--engine", gbkEngine, (dir_ / "saved.htm").string()},
    };
    // The cases above hold just the path, so the file may be written here, before the loop reads
    // it.
    corvane::test::WriteFileBytes(dir_ / "saved.htm", Utf8ToGbk(page));
    for (const auto& args : cases) {
        const CliRun run = RunData(args);
        EXPECT_EQ(run.exitCode, kExitOk) << run.err;
        EXPECT_EQ(run.out, expected) << args.back();
    }
    // The engine's cookie went with its download.
    EXPECT_EQ(server_.Requests().back().Header("Cookie"), "session=abc");
}

TEST_F(MatchEngineTest, ReportsBrokenTemplatesAndPagesWithoutACompany) {
    engines::EngineFileRecord broken = Record();
    broken.comFax = Utf8ToGbk("传真：(.*?</li>");
    const std::string id = Import(broken);
    corvane::test::WriteFileBytes(dir_ / "saved.htm", Utf8ToGbk("<h1>甲公司</h1>"));
    const CliRun run = RunData({"match", "--engine", id, (dir_ / "saved.htm").string()});
    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_NE(run.err.find("the template of 传真 does not compile: alternative 1:"),
              std::string::npos)
        << run.err;
    // One broken template does not hold back the other fields: the name is printed although the
    // command fails.
    EXPECT_NE(run.out.find("公司名称\t甲公司\n"), std::string::npos);

    corvane::test::WriteFileBytes(dir_ / "empty.htm", "<p>nothing</p>");
    const CliRun nothing = RunData({"match", "--engine", id, (dir_ / "empty.htm").string()});
    EXPECT_EQ(nothing.exitCode, kExitFailure);
    // Without a company name there is no company to print, and that counts as a failure.
    EXPECT_NE(nothing.err.find("公司名未获取到"), std::string::npos) << nothing.err;
    EXPECT_EQ(RunData({"match", "--engine", "999", gbkPage_}).exitCode, kExitFailure);
    // Exactly one source is required: neither a file nor --url is wrong usage, and so are both
    // together.
    EXPECT_EQ(RunData({"match", "--engine", id}).exitCode, kExitUsage);
    EXPECT_EQ(RunData({"match", "--engine", id, "--url", "http://h/", gbkPage_}).exitCode,
              kExitUsage);
}

} // namespace
} // namespace corvane::cli
