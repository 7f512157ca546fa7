/*
 * Runs the companies and fav commands as a user would and checks exit code, standard output and
 * standard error. Each test prepares records through the fixture's data folder, then passes that
 * folder to the command line, so the commands work on the same stored data. Rows and lists go to
 * standard output, while page labels, counts and errors go to standard error.
 */
#include "CompanyFolder.h"
#include "cli/CliRun.h"

#include <gtest/gtest.h>

namespace corvane::results {
namespace {

using cli::test::CliRun;

class ResultsCommandsTest : public ::testing::Test {
protected:
    CliRun Run(std::vector<std::string> args) {
        // The option is put in front of the command name, so tests list only the command and its
        // own arguments.
        args.insert(args.begin(), {"--data", folder_.Folder().string()});
        return cli::test::RunCommandLine(std::move(args));
    }

    test::CompanyFolder folder_;
};

TEST_F(ResultsCommandsTest, CompaniesPrintsOnePageAsTabSeparatedLines) {
    folder_.AddEngine(1, 0, 0);
    folder_.AddMany(1, 4);
    // The tab and the line break inside the name would break the tab-separated output; each is
    // printed as a blank.
    const std::int64_t odd = folder_.Add({{"name", "O'Brien\t有限\n公司"},
                                          {"tel", "010-1"},
                                          {"notefrom", "http://a/1"},
                                          {"engineid", "1"},
                                          {"cs8", "八"}});
    // The setting is stored in the data folder, so the later runs use it: five companies at two to
    // a page make three pages, the last with one row.
    ASSERT_EQ(Run({"set", "MaxPerPage", "2"}).exitCode, 0);

    const CliRun last = Run({"companies", "--engine", "1", "--page", "3"});
    ASSERT_EQ(last.exitCode, 0) << last.err;
    // Empty columns keep their tabs, so each value stays at its position. The eight tabs after the
    // record id lead to cs8, the last column.
    EXPECT_EQ(last.out, "5\tO'Brien 有限 公司\t010-1\t\t\t\t\t\t\t\t\t\t\thttp://a/1\t1\t" +
                            std::to_string(odd) + "\t\t\t\t\t\t\t\t八\n");
    EXPECT_EQ(last.err, "第 3/3 页\n共找到 [5] 条记录\n");

    const CliRun second = Run({"companies", "--engine", "1", "--page", "2"});
    EXPECT_TRUE(second.out.starts_with("3\tc3\t")) << second.out;
    EXPECT_NE(second.out.find("\n4\tc4\t"), std::string::npos) << second.out;

    // Repeated --where options must all match. Running numbers count within the result, so the
    // fifth company is number 1 here.
    const CliRun found = Run({"companies", "--where", "name='Brien", "--where", "tel=010"});
    EXPECT_TRUE(found.out.starts_with("1\tO'Brien")) << found.out;
    EXPECT_EQ(found.err, "第 1/1 页\n共找到 [1] 条记录\n");
}

TEST_F(ResultsCommandsTest, CompaniesByCollectionDays) {
    folder_.Add({{"name", "early"}, {"loaddate", "2024-05-31 23:59"}});
    folder_.Add({{"name", "inside"}, {"loaddate", "2024-06-01 08:00"}});
    folder_.Add({{"name", "late"}, {"loaddate", "2024-06-03 00:00"}});
    // Both days belong to the range, so midnight of June 3 is the first moment outside it.
    const CliRun run = Run({"companies", "--where", "loaddate=2024-06-01..2024-06-02"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("1\tinside\t")) << run.out;
    EXPECT_EQ(run.err, "第 1/1 页\n共找到 [1] 条记录\n");
}

TEST_F(ResultsCommandsTest, CompaniesExplainsWhatItCannotShow) {
    folder_.AddMany(3, 2);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit code 2 marks a command line that is wrong in itself, such as a missing source, an
    // unknown field or page 0. Exit code 1 marks a proper request for something that the data does
    // not have. The last case succeeds with nothing to list.
    const std::vector<Case> cases = {
        {{"companies"}, 2, "choose one of"},
        {{"companies", "--engine", "3", "--folder", "1"}, 2, "choose one of"},
        {{"companies", "--where", "fax"}, 2, "FIELD=TEXT"},
        {{"companies", "--where", "favid=1"}, 2, "no such query field: favid"},
        {{"companies", "--where", "loaddate=2024-02-30"}, 2, "YYYY-MM-DD"},
        {{"companies", "--engine", "3", "--page", "0"}, 2, "--page"},
        {{"companies", "--engine", "3", "--page", "2"}, 1, "page 2 is beyond the last page (1)"},
        {{"companies", "--engine", "77"}, 1, "no engine 77"},
        {{"companies", "--folder", "77"}, 1, "no folder 77"},
        // An empty folder is no error: page 1 of 0.
        {{"companies", "--folder", "1"}, 0, "第 1/0 页\n共找到 [0] 条记录\n"},
    };
    for (const Case& c : cases) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Holds for the successful case too, because the page label and the count are not part of
        // standard output.
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(ResultsCommandsTest, FavFilesMovesAndDeletes) {
    const std::vector<std::int64_t> ids = folder_.AddMany(1, 3);
    const CliRun made = Run({"fav", "mkdir", "--parent", "1", "新 客户"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // Drops the line break after the printed id. It is 6 because a new data folder comes with five
    // folders.
    const std::string folder = made.out.substr(0, made.out.size() - 1);
    EXPECT_EQ(folder, "6");

    EXPECT_EQ(Run({"fav", "add", folder, "1", "2", "3"}).err, "3 filed in folder 6\n");
    // The first number is the target folder and the rest are company ids: company 3 moves to
    // folder 2. The next command takes company 2 out of its folder, so folder 6 keeps only company
    // 1.
    EXPECT_EQ(Run({"fav", "move", "2", "3"}).err, "1 moved to folder 2\n");
    EXPECT_EQ(Run({"fav", "remove", "2"}).err, "1 taken out of their folder\n");
    const CliRun list = Run({"fav", "list"});
    // The fourth value is the number of companies filed: none in folder 1, one each in 6 and 2.
    // The new folder follows its parent and is indented by its depth.
    EXPECT_NE(list.out.find("1\t0\t0\t0\t我的客户\n6\t1\t2\t1\t  新 客户\n2\t0\t1\t1\t意向客户\n"),
              std::string::npos)
        << list.out;

    // Company 1 is still filed there, so the deletion is refused until the option confirms that
    // the company goes as well.
    const CliRun refused = Run({"fav", "rmdir", folder});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("--with-companies"), std::string::npos);
    EXPECT_EQ(Run({"fav", "rmdir", "1"}).err, "corvane-cli fav: 该分类为系统分类，不能删除\n");
    EXPECT_EQ(Run({"fav", "rmdir", folder, "--with-companies"}).err, "1 companies deleted\n");
    EXPECT_EQ(folder_.Ids(), (std::vector<std::int64_t>{ids[1], ids[2]}));

    // Missing arguments and ids that are not numbers are all usage errors.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"fav"},
                                               {"fav", "add", "6"},
                                               {"fav", "add", "x", "1"},
                                               {"fav", "remove", "1", "y"},
                                               {"fav", "mkdir"},
                                               {"fav", "rename", "1"}}) {
        EXPECT_EQ(Run(args).exitCode, 2) << args.back();
    }
    EXPECT_NE(Run({"fav", "mkdir", " "}).err.find("名称不能为空"), std::string::npos);
}

} // namespace
} // namespace corvane::results
