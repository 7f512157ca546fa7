#include "CliRun.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::cli {
namespace {

using test::CliRun;
using test::RunCommandLine;

class MatchCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string page = "<li>电话：0571-88886666</li><li>联系人：<b>王</b>先生</li>"
                                 "<li>电话：0571-1</li>";
        corvane::test::WriteFileBytes(gbkPage_, Utf8ToGbk(page));
        corvane::test::WriteFileBytes(utf8Page_, page);
    }

    corvane::test::TempDir dir_;
    const std::string gbkPage_ = (dir_ / "page-gbk.html").string();
    const std::string utf8Page_ = (dir_ / "page-utf8.html").string();
};

TEST_F(MatchCommandTest, MatchPrintsValuesAsUtf8) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"match", "电话：(.*?)</li>", gbkPage_}, "0571-88886666^0571-1\n"},
        {{"match", "电话：(.*?)</li>", utf8Page_, "--utf8"}, "0571-88886666^0571-1\n"},
        {{"match", "联系人：(:SP:)</li>", gbkPage_}, "王先生\n"},
        {{"match", "电话：(.*?)</li>", gbkPage_, "--limit", "4"}, "0571^0571\n"},
        {{"match", "传真：(.*?)</li>", gbkPage_}, "\n"},
    };
    for (const auto& [args, expected] : cases) {
        const CliRun run = RunCommandLine(args);
        EXPECT_EQ(run.exitCode, kExitOk) << args[1];
        EXPECT_EQ(run.out, expected) << args[1];
    }
}

TEST_F(MatchCommandTest, MatchErrors) {
    const CliRun missing = RunCommandLine({"match", "(x)", (dir_ / "missing.html").string()});
    EXPECT_EQ(missing.exitCode, kExitFailure);
    EXPECT_NE(missing.err.find("cannot read file"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");

    EXPECT_EQ(RunCommandLine({"match", "(x)", dir_.Path().string()}).exitCode, kExitFailure);
    EXPECT_EQ(RunCommandLine({"match", "(x)"}).exitCode, kExitUsage);
    EXPECT_EQ(RunCommandLine({"match", "(x)", gbkPage_, "--limit", "-1"}).exitCode, kExitUsage);
    const CliRun badOption = RunCommandLine({"match", "(x)", gbkPage_, "--limitt", "3"});
    EXPECT_EQ(badOption.exitCode, kExitUsage);
    EXPECT_TRUE(badOption.err.find("usage: corvane-cli match") != std::string::npos);
}

} // namespace
} // namespace corvane::cli
