/*
 * Runs the get command, with set to prepare values, and compares exit code, output and error text.
 * Each test has its own temporary data folder, which RunData names with --data in front of the
 * words, so a value set in one call is there for the next.
 */
#include "CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace corvane::cli {
namespace {

using test::CliRun;

class GetCommandTest : public ::testing::Test {
protected:
    CliRun RunData(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", dir_.Path().string()});
        return test::RunCommandLine(std::move(args));
    }

    corvane::test::TempDir dir_;
};

TEST_F(GetCommandTest, UnknownKeysAreAnErrorAndStoredOnesAreFound) {
    const CliRun unknown = RunData({"get", "MaxThreads"});
    EXPECT_EQ(unknown.exitCode, kExitFailure);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "corvane-cli get: no setting MaxThreads (get --list shows every key)\n");
    ASSERT_EQ(RunData({"set", "MyNote", "记住"}).exitCode, kExitOk);
    // Set as MyNote and read as mynote: the lookup ignores case.
    EXPECT_EQ(RunData({"get", "mynote"}).out, "记住\n");
    EXPECT_EQ(RunData({"get", "MaxThread"}).out, "10\n");
    EXPECT_EQ(RunData({"get", "--all"}).exitCode, kExitUsage);
}

TEST_F(GetCommandTest, ListShowsEveryKeyWithValueAndDefault) {
    ASSERT_EQ(RunData({"set", "MaxThread", "4"}).exitCode, kExitOk);
    ASSERT_EQ(RunData({"set", "MyNote", "x"}).exitCode, kExitOk);
    const CliRun list = RunData({"get", "--list"});
    EXPECT_EQ(list.exitCode, kExitOk);
    // The columns are key, current value and default, here 4 over 10.
    EXPECT_NE(list.out.find("MaxThread\t4\t10\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("ExportFormat\t<邮件地址>\t<邮件地址>\n"), std::string::npos);
    // A key without a default still gets its tab, so the third column is empty.
    EXPECT_NE(list.out.find("\nMyNote\tx\t\n"), std::string::npos);
    EXPECT_EQ(list.out.find("\nmaxthread\t"), std::string::npos);
}

} // namespace
} // namespace corvane::cli
