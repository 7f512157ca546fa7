/*
 * Drives the engine subcommands through whole program runs against one temporary data folder per
 * test. The runs share state only through that folder: ids travel from one command to the next as
 * captured standard output, and a later run reads what an earlier one stored. SetUp adds a region
 * and an industry category, so that engines have somewhere to go. Two tests also open the store
 * directly to put an engine into a state such as a finished search.
 */
#include "CliRun.h"
#include "store/DataFolder.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::cli {
namespace {

using test::CliRun;

class EngineCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        region_ = Chomp(RunData({"category", "add", "--region", "--parent", "0", "r"}).out);
        industry_ = Chomp(RunData({"category", "add", "--industry", "--parent", "0", "i"}).out);
    }

    // Takes off every newline at the end, so empty output stays empty; inner newlines remain.
    static std::string Chomp(std::string text) {
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        return text;
    }

    CliRun RunData(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", dir_.Path().string()});
        return test::RunCommandLine(std::move(args));
    }

    // Puts "engine" first, and RunData then puts the folder option before it: Engine({"list"})
    // runs corvane-cli --data DIR engine list.
    CliRun Engine(std::vector<std::string> args) {
        args.insert(args.begin(), "engine");
        return RunData(std::move(args));
    }

    // Imports the fixture engine under the region and returns its id.
    std::string ImportFixture() {
        // The id comes on standard output and the counts on the error stream, so the chomped
        // output is the bare id.
        const CliRun run = Engine({"import", fixture_, "--region", region_});
        EXPECT_EQ(run.exitCode, kExitOk) << run.err;
        EXPECT_EQ(run.err, "1 imported, 0 skipped\n");
        return Chomp(run.out);
    }

    std::string Path(std::string_view name) const { return (dir_ / name).string(); }

    corvane::test::TempDir dir_;
    const std::string fixture_ =
        (corvane::test::FixturesDir() / "engines/category-engine.cpt").string();
    std::string region_;
    std::string industry_;
};

TEST_F(EngineCommandTest, ImportListExportRoundTrip) {
    const std::string id = ImportFixture();
    // The columns are id, name, state, result count, and pages done over pages in total; the page
    // count of the fixture is 12.
    EXPECT_EQ(Engine({"list", "--region", region_}).out, id + "\t测试引擎 A\t待搜索\t0\t0/12\n");
    EXPECT_NE(Engine({"list"}).out.find(id + "\t测试引擎 A\t"), std::string::npos);

    const CliRun exported = Engine({"export", id, Path("one.cpt")});
    EXPECT_EQ(exported.exitCode, kExitOk);
    EXPECT_EQ(exported.out, "引擎导出成功!\n");
    // A byte comparison also catches changed line ends or a changed encoding, which a text
    // comparison could miss.
    EXPECT_EQ(corvane::test::ReadFileBytes(Path("one.cpt")),
              corvane::test::ReadFileBytes(fixture_));
    EXPECT_TRUE(std::filesystem::exists(dir_ / (id + ".xml")));

    const CliRun category = Engine({"export-category", "--region", region_, Path("all.cpt")});
    EXPECT_EQ(category.exitCode, kExitOk);
    EXPECT_EQ(category.err, "1 exported\n");
    EXPECT_EQ(corvane::test::ReadFileBytes(Path("all.cpt")),
              corvane::test::ReadFileBytes(fixture_));

    // An empty category is a failure, and no empty file is left behind.
    const CliRun empty = Engine({"export-category", "--industry", industry_, Path("none.cpt")});
    EXPECT_EQ(empty.exitCode, kExitFailure);
    EXPECT_FALSE(std::filesystem::exists(Path("none.cpt")));
}

TEST_F(EngineCommandTest, CopyMoveResetDelete) {
    const std::string id = ImportFixture();

    // The copy gets its own id, printed like that of an import; the original stays under the
    // region until the move below.
    const CliRun copy = Engine({"copy", id, "--keyword"});
    ASSERT_EQ(copy.exitCode, kExitOk) << copy.err;
    const std::string keywordId = Chomp(copy.out);
    EXPECT_EQ(Engine({"list", "--keyword-engines"}).out,
              keywordId + "\t测试引擎 A\t待搜索\t0\t0/未知\n");

    EXPECT_EQ(Engine({"move", id, "--industry", industry_}).exitCode, kExitOk);
    EXPECT_EQ(Engine({"list", "--region", region_}).out, "");
    EXPECT_EQ(Engine({"list", "--industry", industry_}).out,
              id + "\t测试引擎 A\t待搜索\t0\t0/12\n");
    // Moving to the present category succeeds with a note, while moving a keyword engine into a
    // region fails.
    const CliRun again = Engine({"move", id, "--industry", industry_});
    EXPECT_EQ(again.exitCode, kExitOk);
    EXPECT_NE(again.err.find("already"), std::string::npos);
    EXPECT_EQ(Engine({"move", keywordId, "--region", region_}).exitCode, kExitFailure);

    {
        // The block ends the life of the store before the next command opens the same folder. The
        // update has no where clause, so it changes the keyword copy as well; the cominfo row
        // belongs to the first engine only.
        store::OpenResult opened = store::OpenDataFolder(dir_.Path());
        ASSERT_TRUE(opened.store);
        opened.store->Main().Exec("update engine set zt = 3, resultcount = 2, wcpage = 12");
        opened.store->Cominfo().Exec("insert into cominfo (name, engineid) values ('c', ?)",
                                     {std::stoll(id)});
    }
    EXPECT_EQ(Engine({"list", "--industry", industry_}).out,
              id + "\t测试引擎 A\t搜索完成\t2\t12/12\n");
    // Reset puts the state and counters back to those of a fresh import. It also removes the
    // cominfo rows of the engine, which the list output alone would not prove.
    EXPECT_EQ(Engine({"reset", id}).exitCode, kExitOk);
    EXPECT_EQ(Engine({"list", "--industry", industry_}).out,
              id + "\t测试引擎 A\t待搜索\t0\t0/12\n");
    {
        store::OpenResult opened = store::OpenDataFolder(dir_.Path());
        EXPECT_FALSE(opened.store->Cominfo().QueryOne("select id from cominfo where engineid = ?",
                                                      {std::stoll(id)}));
    }

    EXPECT_EQ(Engine({"delete", id}).exitCode, kExitOk);
    EXPECT_EQ(Engine({"list", "--industry", industry_}).out, "");
    for (const char* subcommand : {"delete", "reset"}) {
        const CliRun missing = Engine({subcommand, id});
        EXPECT_EQ(missing.exitCode, kExitFailure);
        EXPECT_EQ(missing.err, "corvane-cli engine: no engine " + id + "\n");
    }
}

TEST_F(EngineCommandTest, ShowPrintsEveryFieldAndUpdateReplacesTheTemplates) {
    const std::string id = ImportFixture();
    const CliRun shown = Engine({"show", id});
    ASSERT_EQ(shown.exitCode, kExitOk) << shown.err;
    // Values print with their line breaks unescaped: comlxr holds a carriage return and line feed,
    // comzw a lone line feed, comfax a lone carriage return.
    EXPECT_EQ(shown.out, "name: 测试引擎 A\n"
                         "tabletemplate: <a href=\"(ID)\">$$</a>\n"
                         "tableurl: http://127.0.0.1/list?p=[page]^http://127.0.0.1/more?p=[page]\n"
                         "comname: <h1>(.*?)</h1>\n"
                         "comlxr: 联系人：\r\n(.*?)<\n"
                         "comzw: 职位\n(.*?)<\n"
                         "comjyfw: \n"
                         "comtel: 电话：[^<]+\n"
                         "comfax: 传真\r(.*?)<\n"
                         "comaddress: 地址：  (.*?)<\n"
                         "compostcode: \ncomemail: \ncomurl: \njj: \n"
                         "pagecount: 12\n"
                         "commobile: \ncookie: a=1; b=2\npagecs: \n"
                         "refererbz: 1\nbm: 1\n"
                         "cs1: 附加一^x\ncs2: \ncs3: \ncs4: \ncs5: \ncs6: \n"
                         "PageNorefererbz: 0\n");

    {
        store::OpenResult opened = store::OpenDataFolder(dir_.Path());
        // Gives the engine counters that differ from those of a fresh import, so the list after
        // the update can show they were kept.
        opened.store->Main().Exec("update engine set zt = 2, resultcount = 5, wcpage = 3");
    }
    // Only four fields are given. Those left out become empty instead of keeping the old text, as
    // the empty comlxr in the expected output shows.
    corvane::test::WriteFileBytes(Path("new.cpt"),
                                  Utf8ToGbk("新名^co/(\\d+)^http://h/(PAGENUM)^<b>(.*?)</b>\r\n"));
    const CliRun updated = Engine({"update", id, Path("new.cpt")});
    EXPECT_EQ(updated.exitCode, kExitOk) << updated.err;
    const std::string after = Engine({"show", id}).out;
    EXPECT_TRUE(after.starts_with("name: 新名\ntabletemplate: co/(\\d+)\ntableurl: "
                                  "http://h/(PAGENUM)\ncomname: <b>(.*?)</b>\ncomlxr: \n"))
        << after;
    // Category, counters and id stay.
    EXPECT_EQ(Engine({"list", "--region", region_}).out, id + "\t新名\t搜索暂停\t5\t3/1\n");

    // Both lines have the three fields an engine needs, so the number of engines is the sole
    // reason to refuse the file.
    corvane::test::WriteFileBytes(Path("two.cpt"), "a^b^c\r\nd^e^f\r\n");
    const CliRun two = Engine({"update", id, Path("two.cpt")});
    EXPECT_EQ(two.exitCode, kExitFailure);
    EXPECT_NE(two.err.find("holds 2 engines; a one-engine file is needed"), std::string::npos);
    EXPECT_EQ(Engine({"update", "999", Path("new.cpt")}).err,
              "corvane-cli engine: no engine 999\n");
    EXPECT_EQ(Engine({"show", "999"}).exitCode, kExitFailure);
    EXPECT_EQ(Engine({"show"}).exitCode, kExitUsage);
}

TEST_F(EngineCommandTest, BadFilesAreReported) {
    corvane::test::WriteFileBytes(Path("mixed.cpt"), "ok^l^u\r\nshort\r\n\xE6\xB5\x8B^l^u\r\n");
    const CliRun mixed = Engine({"import", Path("mixed.cpt"), "--industry", industry_});
    EXPECT_EQ(mixed.exitCode, kExitOk);
    // Each skipped line says which line and why.
    EXPECT_EQ(mixed.err, "skipped line 2: only 1 field(s) separated by \"^\"; an engine line has "
                         "27 (at least 3)\n"
                         "skipped line 3: field 1 is not GBK text (a NUL byte, or a file saved in "
                         "another encoding)\n"
                         "1 imported, 2 skipped\n");
    // One id line per imported engine; skipped lines print nothing to standard output.
    EXPECT_EQ(std::count(mixed.out.begin(), mixed.out.end(), '\n'), 1);

    // One good line was enough for the mixed file to succeed; with none, the import fails even
    // though the file can be read.
    corvane::test::WriteFileBytes(Path("bad.cpt"), "short\r\n");
    const CliRun bad = Engine({"import", Path("bad.cpt"), "--keyword"});
    EXPECT_EQ(bad.exitCode, kExitFailure);
    EXPECT_NE(bad.err.find("skipped line 1: only 1 field(s)"), std::string::npos) << bad.err;
    EXPECT_TRUE(bad.err.ends_with("0 imported, 1 skipped\n"));

    const CliRun missing = Engine({"import", Path("missing.cpt"), "--keyword"});
    EXPECT_EQ(missing.exitCode, kExitFailure);
    EXPECT_NE(missing.err.find("引擎导入失败!"), std::string::npos);

    const std::string id = ImportFixture();
    // The folders in this path do not exist, so the file cannot be created.
    const CliRun unwritable = Engine({"export", id, Path("no/folder/e.cpt")});
    EXPECT_EQ(unwritable.exitCode, kExitFailure);
    EXPECT_NE(unwritable.err.find("引擎导出失败!"), std::string::npos);
}

TEST_F(EngineCommandTest, UsageAndUnknownIds) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // The kExitUsage rows are wrong in form, for example no destination or two, an id that is not
    // a number, or a missing operand. Moving to --keyword is among them although copying there is
    // allowed. The kExitFailure rows are well formed but name ids that do not exist.
    const std::vector<Case> cases = {
        {{"import", fixture_}, kExitUsage},
        {{"import", fixture_, "--region", region_, "--keyword"}, kExitUsage},
        {{"import", "--region", region_}, kExitUsage},
        {{"import", fixture_, "--region", "x"}, kExitUsage},
        {{"export", "1"}, kExitUsage},
        {{"export", "one", Path("x.cpt")}, kExitUsage},
        {{"export-category", "--keyword", Path("x.cpt")}, kExitUsage},
        {{"move", "1", "--keyword"}, kExitUsage},
        {{"copy", "--region", region_}, kExitUsage},
        {{"list", "--keyword-engines", "--region", region_}, kExitUsage},
        {{"delete"}, kExitUsage},
        {{"frobnicate"}, kExitUsage},
        {{"import", fixture_, "--region", "99999"}, kExitFailure},
        {{"list", "--industry", "99999"}, kExitFailure},
        {{"copy", "99999", "--region", region_}, kExitFailure},
        {{"export", "99999", Path("x.cpt")}, kExitFailure},
    };
    for (const Case& c : cases) {
        const CliRun run = Engine(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0] << ": " << run.err;
        EXPECT_FALSE(run.err.empty()) << c.args[0];
    }
    // Three rows name x.cpt as their output, and a refused export must not create it.
    EXPECT_FALSE(std::filesystem::exists(Path("x.cpt")));
}

} // namespace
} // namespace corvane::cli
