#include "CliRun.h"

#include <gtest/gtest.h>

namespace corvane::cli {
namespace {

using test::CliRun;
using test::RunCommandLine;

TEST(EvalCommandTest, PrintsTheValueAndConvertsChineseText) {
    const CliRun run = RunCommandLine({"eval", "(3-1)*20"});
    EXPECT_EQ(run.exitCode, kExitOk);
    EXPECT_EQ(run.out, "40\n");
    EXPECT_EQ(RunCommandLine({"eval", "3", "大于", "2"}).out, "1\n");
    EXPECT_EQ(RunCommandLine({"eval", "'企业' || 2"}).out, "企业2\n");
}

TEST(EvalCommandTest, ReportsErrorsAndUsage) {
    const CliRun failed = RunCommandLine({"eval", "1/0"});
    EXPECT_EQ(failed.exitCode, kExitFailure);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, "corvane-cli eval: division by zero\n");
    const CliRun usage = RunCommandLine({"eval"});
    EXPECT_EQ(usage.exitCode, kExitUsage);
    EXPECT_NE(usage.err.find("usage: corvane-cli eval EXPR"), std::string::npos);
}

} // namespace
} // namespace corvane::cli
