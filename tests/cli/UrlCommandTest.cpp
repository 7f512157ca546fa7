/*
 * Checks the url command, which fills the placeholders of an address template from --page,
 * --keyword and --region. No data folder is needed, since everything comes from the arguments.
 */
#include "CliRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::cli {
namespace {

using test::CliRun;
using test::RunCommandLine;

TEST(UrlCommandTest, BuildsAddresses) {
    // On page 3 the expression gives 3*60-1 = 179. KEY2 is percent-encoded GBK and KEY3
    // percent-encoded UTF-8; DQ1 inserts the region as it is and DQ2 as percent-encoded GBK.
    // Without --region, (DQ1) stays in the address unchanged.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"url", "/l?k=(KEY2)&u=(KEY3)&p=<(PAGENUM)*60-1>", "--page", "3", "--keyword", "企业"},
         "/l?k=%c6%f3%d2%b5&u=%e4%bc%81%e4%b8%9a&p=179\n"},
        {{"url", "/l?dq=(DQ)&n=(DQ1)&e=(DQ2)", "--page", "1", "--region", "杭州"},
         "/l?dq=&n=杭州&e=%ba%bc%d6%dd\n"},
        {{"url", "/l?n=(DQ1)&k=(KEY)", "--page", "1", "--keyword", "a"}, "/l?n=(DQ1)&k=a\n"},
        {{"url", "/list_(PAGENUM).html", "--page", "12"}, "/list_12.html\n"},
    };
    for (const auto& [args, expected] : cases) {
        const CliRun run = RunCommandLine(args);
        EXPECT_EQ(run.exitCode, kExitOk) << args[1] << run.err;
        EXPECT_EQ(run.out, expected) << args[1];
    }
}

TEST(UrlCommandTest, Errors) {
    const CliRun bad = RunCommandLine({"url", "/l?p=<(PAGENUM)*>", "--page", "1"});
    EXPECT_EQ(bad.exitCode, kExitFailure);
    EXPECT_TRUE(bad.err.starts_with("corvane-cli url: ")) << bad.err;
    // The first line break is also the last character, so the message is exactly one line.
    EXPECT_EQ(bad.err.find('\n'), bad.err.size() - 1) << bad.err;
    EXPECT_EQ(bad.out, "");

    EXPECT_EQ(RunCommandLine({"url", "/l"}).exitCode, kExitUsage);
    EXPECT_EQ(RunCommandLine({"url", "/l", "--page", "x"}).exitCode, kExitUsage);
    EXPECT_EQ(RunCommandLine({"url", "--page", "1"}).exitCode, kExitUsage);
}

} // namespace
} // namespace corvane::cli
