/*
 * Checks how the resolve command joins a link to the address of its page, first through the test
 * runner and then by starting the built program in a shell and reading its output from a pipe.
 */
#include "CliRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace corvane::cli {
namespace {

using test::CliRun;
using test::RunCommandLine;

TEST(ResolveCommandTest, ResolvesAndChecksArguments) {
    const CliRun run =
        RunCommandLine({"resolve", "https://a.example/x/list.asp", "//cdn.example/b.html"});
    EXPECT_EQ(run.exitCode, kExitOk);
    EXPECT_EQ(run.out, "https://cdn.example/b.html\n");
    const CliRun usage = RunCommandLine({"resolve", "http://a.example/"});
    EXPECT_EQ(usage.exitCode, kExitUsage);
    EXPECT_TRUE(usage.err.find("usage: corvane-cli resolve") != std::string::npos);
}

TEST(ResolveCommandBinaryTest, RealProgramResolvesALink) {
    const std::string command = (corvane::test::BinDir() / "corvane-cli").string() +
                                " resolve http://a.example/x/y/list.asp ../co/5.html";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    const int status = pclose(pipe);
    // WEXITSTATUS means something only after a normal exit, so this has to be checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The page lies in /x/y/, and ../ climbs to /x/ before co/5.html is added.
    EXPECT_EQ(out, "http://a.example/x/co/5.html\n");
}

} // namespace
} // namespace corvane::cli
