/*
 * Runs the export, lists, set, dedupe and format commands through the command line on a small
 * company folder, then checks exit code, stdout, stderr and the files written. Each test gets a
 * new fixture with its own data folder and a separate output folder. Within one test the runs
 * build on each other, because export marks, settings and edits stay in the data folder. Tables
 * are read back with the Python reader, plain lists as raw bytes.
 */
#include "CompanyFolder.h"
#include "TableReader.h"
#include "cli/CliRun.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::tools {
namespace {

using cli::test::CliRun;

class ToolsCommandsTest : public ::testing::Test {
protected:
    // The three companies are picked apart by the tests: two share a name under engine 1, which
    // --region 7 reaches, and the third is under engine 2 and in folder 3. The second has no email
    // and the third no tel.
    ToolsCommandsTest() {
        folder_.AddEngine(1, 7, 0);
        folder_.AddEngine(2, 0, 0);
        folder_.Add(
            {{"name", "甲公司"}, {"tel", "0755 12345678"}, {"email", "A@X.CN"}, {"engineid", "1"}});
        folder_.Add({{"name", "甲公司"}, {"tel", "13812345678"}, {"engineid", "1"}});
        folder_.Add({{"name", "乙"}, {"email", "b@y.cn"}, {"engineid", "2"}, {"favid", "3"}});
    }

    CliRun Run(std::vector<std::string> args) {
        // --data goes in front of the command name, so each run works on this fixture's folder.
        args.insert(args.begin(), {"--data", folder_.Folder().string()});
        return cli::test::RunCommandLine(std::move(args));
    }

    std::string Out(std::string_view name) const { return (out_ / name).string(); }

    results::test::CompanyFolder folder_;
    corvane::test::TempDir out_;
};

TEST_F(ToolsCommandsTest, ExportWritesWhatItWasAskedFor) {
    const CliRun run =
        Run({"export", "--out", Out("a.csv"), "--region", "7", "--fields", "公司名称,tel"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Stdout carries just the path of the written file; counts and messages go to stderr.
    EXPECT_EQ(run.out, Out("a.csv") + "\n");
    EXPECT_NE(run.err.find("2 records exported\n数据导出操作完成\n"), std::string::npos) << run.err;
    // Fields can be asked for by caption or by column name, as in 公司名称,tel, yet the heading row
    // shows captions for both.
    EXPECT_EQ(test::ReadWithRealReader(out_ / "a.csv").sheets[0],
              (test::Sheet{{"公司名称", "联系电话"},
                           {"甲公司", "0755 12345678"},
                           {"甲公司", "13812345678"}}));

    // --new leaves out what was exported; a query exports its companies.
    EXPECT_NE(Run({"export", "--out", Out("b.txt"), "--new", "--fields", "name"})
                  .err.find("1 records exported"),
              std::string::npos);
    // The text export has no heading row, is GBK, and puts a tab after the field even when it is
    // the last one. 乙 is the one company that the first export did not mark.
    EXPECT_EQ(GbkToUtf8(corvane::test::ReadFileBytes(out_ / "b.txt")), "乙\t\r\n");
    ASSERT_EQ(Run({"export", "--out", Out("q.xlsx"), "--where", "email=x.cn", "--fields", "name"})
                  .exitCode,
              0);
    EXPECT_EQ(test::ReadWithRealReader(out_ / "q.xlsx").sheets[0],
              (test::Sheet{{"公司名称"}, {"甲公司"}}));
}

TEST_F(ToolsCommandsTest, ExportRefusals) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit code 2 goes with missing, malformed or conflicting options; 1 goes with an unknown
    // field, an unsupported file ending or a target folder that doesn't exist.
    const std::vector<Case> cases = {
        {{"export"}, 2, "--out FILE"},
        {{"export", "--out", Out("x.xls"), "--engine", "1,2) OR (1=1"}, 2, "not an engine ID list"},
        {{"export", "--out", Out("x.xls"), "--today", "--new"}, 2, "--today and --new"},
        {{"export", "--out", Out("x.xls"), "--all", "--region", "7"}, 2, "choose one of"},
        {{"export", "--out", Out("x.xls"), "--all", "--where", "name=a"}, 2, "--where"},
        {{"export", "--out", Out("x.xls"), "--fields", "name;drop"}, 1, "导出字段不能识别"},
        {{"export", "--out", Out("x.pdf")}, 1, "must end in"},
        {{"export", "--out", Out("missing/x.xls")}, 1, "数据导出操作失败"},
        {{"export", "--out", Out("missing/x.db")}, 1, "导出数据失败!"},
    };
    for (const Case& c : cases) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Output goes to a folder apart from the data, so an empty directory proves that no refused
    // export left a file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out_.Path()), {}), 0);
}

TEST_F(ToolsCommandsTest, ListsOfAResult) {
    ASSERT_EQ(Run({"lists", "--email", "--out", Out("e.txt")}).exitCode, 0);
    // The company without an email gives no line, and the addresses keep their case.
    EXPECT_EQ(corvane::test::ReadFileBytes(out_ / "e.txt"), "A@X.CN\r\nb@y.cn\r\n");
    ASSERT_EQ(
        Run({"lists", "--pattern", "<公司名称>,<tel>", "--out", Out("p.txt"), "--engine", "1"})
            .exitCode,
        0);
    EXPECT_EQ(GbkToUtf8(corvane::test::ReadFileBytes(out_ / "p.txt")),
              "甲公司,0755 12345678\r\n甲公司,13812345678\r\n");
    // The pattern is stored by one run and used by the next, so set has to come before lists
    // --custom.
    ASSERT_EQ(Run({"set", "ExportFormat", "<name>"}).exitCode, 0);
    ASSERT_EQ(Run({"lists", "--custom", "--out", Out("c.txt"), "--folder", "3"}).exitCode, 0);
    EXPECT_EQ(GbkToUtf8(corvane::test::ReadFileBytes(out_ / "c.txt")), "乙\r\n");

    // An empty result counts as success, but no file is created for it.
    const CliRun empty = Run({"lists", "--fax", "--out", Out("f.txt"), "--folder", "4"});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_NE(empty.err.find("nothing written"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out_ / "f.txt"));
    // A pattern with a placeholder that is refused ends with 1, two list kinds at once with 2.
    EXPECT_EQ(Run({"lists", "--pattern", "<cs1>", "--out", Out("f.txt")}).exitCode, 1);
    EXPECT_EQ(Run({"lists", "--email", "--tel", "--out", Out("f.txt")}).exitCode, 2);
}

TEST_F(ToolsCommandsTest, DedupeAndFormat) {
    // The two 甲公司 of engine 1 become one, so stdout says 1 and two of the three companies remain.
    const CliRun dedupe = Run({"dedupe", "--field", "name", "--engine", "1"});
    ASSERT_EQ(dedupe.exitCode, 0) << dedupe.err;
    EXPECT_EQ(dedupe.out, "1\n");
    EXPECT_NE(dedupe.err.find("共删除[1]条重复记录"), std::string::npos);
    EXPECT_EQ(folder_.Ids().size(), 2u);
    EXPECT_EQ(Run({"dedupe", "--field", "nosuch"}).exitCode, 1);
    EXPECT_EQ(Run({"dedupe"}).exitCode, 2);

    // The number given to --tel is a sample of the layout, not a value to store: 0755 12345678
    // keeps its digits and becomes (0755)12345678.
    const CliRun format = Run({"format", "--tel", "(010)99996666", "--lower-email"});
    ASSERT_EQ(format.exitCode, 0) << format.err;
    // One record changes: the remaining 甲公司. 乙 has no tel and its email is lower case already.
    EXPECT_EQ(format.out, "1\n");
    const auto ids = folder_.Ids();
    EXPECT_EQ(folder_.Value(ids[0], "tel"), "(0755)12345678");
    EXPECT_EQ(folder_.Value(ids[0], "email"), "a@x.cn");
    // A bare area code is no usable sample, so it is refused as a wrong option. Giving no option
    // at all ends with 1 and a message instead.
    EXPECT_EQ(Run({"format", "--tel", "0755"}).exitCode, 2);
    const CliRun nothing = Run({"format"});
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_NE(nothing.err.find("请至少选择一个格式化条件"), std::string::npos);
}

} // namespace
} // namespace corvane::tools
