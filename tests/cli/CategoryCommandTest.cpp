#include "CliRun.h"
#include "store/DataFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace corvane::cli {
namespace {

using test::CliRun;

class CategoryCommandTest : public ::testing::Test {
protected:
    CliRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", dir_.Path().string(), "category"});
        return test::RunCommandLine(std::move(args));
    }

    // Adds a category and returns its id as printed.
    std::string Add(const std::string& kind, const std::string& parent, const std::string& name) {
        const CliRun run = Run({"add", kind, "--parent", parent, name});
        EXPECT_EQ(run.exitCode, kExitOk) << run.err;
        EXPECT_TRUE(run.out.ends_with("\n"));
        return run.out.substr(0, run.out.size() - 1);
    }

    corvane::test::TempDir dir_;
};

TEST_F(CategoryCommandTest, AddedCategoriesShowInTheTreeAsTyped) {
    const std::string top = Add("--region", "0", "O'Brien 区");
    const std::string child = Add("--region", top, "子 区");
    const std::string industry = Add("--industry", "0", "行业'x");

    const CliRun list = Run({"list"});
    ASSERT_EQ(list.exitCode, kExitOk);
    EXPECT_TRUE(list.out.starts_with("-1\t0\t-1\t按关键字搜索\n-2\t0\t-2\t计划任务\n"));
    EXPECT_NE(
        list.out.find(top + "\t0\t1\t  O'Brien 区\n" + child + "\t" + top + "\t1\t    子 区\n"),
        std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find(industry + "\t0\t0\t  行业'x\n"), std::string::npos);
}

TEST_F(CategoryCommandTest, RefusedAddsExplainWhy) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"add", "--region", "--parent", "0", "  "}, kExitFailure, "名称不能为空"},
        {{"add", "--region", "--parent", "99999", "x"}, kExitFailure, "找不到该上级分类"},
        {{"add", "--parent", "0", "x"}, kExitUsage, "--region and --industry"},
        {{"add", "--region", "--industry", "--parent", "0", "x"}, kExitUsage, "--region"},
        {{"add", "--region", "x"}, kExitUsage, "--parent"},
        {{"add", "--region", "--parent", "0"}, kExitUsage, "NAME"},
        {{"rename", "1"}, kExitUsage, "unknown subcommand"},
        {{}, kExitUsage, "needs list, add or delete"},
    };
    for (const Case& c : cases) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(CategoryCommandTest, DeleteFindsTheTableOrAsksWhichOne) {
    const std::string region = Add("--region", "0", "r");
    EXPECT_EQ(Run({"delete", region}).exitCode, kExitOk);
    EXPECT_EQ(Run({"list"}).out.find("\t  r\n"), std::string::npos);
    EXPECT_EQ(Run({"delete", region}).exitCode, kExitFailure);

    // Region and industry ids are counted apart, so one id can name both.
    {
        store::OpenResult opened = store::OpenDataFolder(dir_.Path());
        ASSERT_TRUE(opened.store);
        opened.store->Main().Exec("insert into dqb (id, name, parentid) values (5000, 'r', 0)");
        opened.store->Main().Exec("insert into hyb (id, name, parentid) values (5000, 'i', 0)");
    }
    const std::string both = "5000";
    const CliRun ambiguous = Run({"delete", both});
    EXPECT_EQ(ambiguous.exitCode, kExitUsage);
    EXPECT_NE(ambiguous.err.find("--industry"), std::string::npos);
    EXPECT_EQ(Run({"delete", "--industry", both}).exitCode, kExitOk);
    EXPECT_EQ(Run({"delete", both}).exitCode, kExitOk) << "only the region is left";
    EXPECT_EQ(Run({"delete", "x"}).exitCode, kExitUsage);
}

} // namespace
} // namespace corvane::cli
