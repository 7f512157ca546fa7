/*
 * Checks the eval command: the value on standard output, errors and notes on the error stream, and
 * the exit code that goes with each.
 */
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
    // The words after eval form one expression, so it may be split over several arguments; 大于
    // compares like a greater-than sign, and a true result prints as 1.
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
    EXPECT_EQ(RunCommandLine({"eval", " "}).exitCode, kExitUsage);
    // Positions count from 1: "page" and the space take 1 to 5, so "size" starts at 6.
    const CliRun words = RunCommandLine({"eval", "page size"});
    EXPECT_EQ(words.exitCode, kExitFailure);
    EXPECT_EQ(words.err, "corvane-cli eval: missing operator before 'size' at position 6\n");
}

TEST(EvalCommandTest, UnknownNamesAreNamed) {
    // "pagenum" without its brackets is an unknown name: empty, so 0 here.
    const CliRun unknown = RunCommandLine({"eval", "pagenum*2+len(1)"});
    EXPECT_EQ(unknown.exitCode, kExitOk);
    EXPECT_EQ(unknown.out, "0\n");
    EXPECT_EQ(unknown.err, "corvane-cli eval: note: unknown name(s) 'pagenum', 'len' give the "
                           "empty text (neither variables nor functions)\n");
    // Both names here are known, and the assignment below defines its own, so neither run prints a
    // note.
    EXPECT_EQ(RunCommandLine({"eval", "str(2)+pi*0"}).err, "");
    EXPECT_EQ(RunCommandLine({"eval", "a:=3"}).err, "");
}

} // namespace
} // namespace corvane::cli
