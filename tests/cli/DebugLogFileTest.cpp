#include "CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace corvane::cli {
namespace {

using corvane::test::ReadFileBytes;
using corvane::test::TempDir;
using corvane::test::WriteFileBytes;

// A field template that gives up matching (here: the backtracking limit) gives
// an empty value by design; the reason must still be readable afterwards in
// the data folder's debug.log.
TEST(DebugLogFileTest, SwallowedErrorsLandInTheDataFolder) {
    TempDir data;
    WriteFileBytes(data / "page.html", std::string(40, 'a') + "c");
    const auto run = test::RunCommandLine(
        {"--data", data.Path().string(), "match", "(a|a)+$", (data / "page.html").string()});
    EXPECT_EQ(run.exitCode, kExitOk);
    EXPECT_EQ(run.out, "\n");

    const std::string log = ReadFileBytes(data / "debug.log");
    EXPECT_NE(log.find("GetMatchMB: "), std::string::npos) << log;

    // A later command appends instead of starting the file again.
    test::RunCommandLine(
        {"--data", data.Path().string(), "match", "^(a|aa)+$", (data / "page.html").string()});
    const std::string longer = ReadFileBytes(data / "debug.log");
    EXPECT_EQ(longer.substr(0, log.size()), log);
    EXPECT_GT(longer.size(), log.size());
}

TEST(DebugLogFileTest, AFolderThatDoesNotExistIsNotCreated) {
    TempDir parent;
    const auto missing = parent / "not-yet";
    test::RunCommandLine({"--data", missing.string(), "eval", "1+1"});
    EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
} // namespace corvane::cli
