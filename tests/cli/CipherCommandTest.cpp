/*
 * Runs the whole command-line program in process to encrypt template text and decrypt it again.
 * The checks compare its output with the engine's own DES and GBK functions, with a fixed vector,
 * and with exact exit codes and messages.
 */
#include "CliRun.h"
#include "engines/DES.h"
#include "engines/TemplateKey.h"
#include "templates/GbkCodec.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace corvane::cli {
namespace {

using test::CliRun;

// Runs in an empty data folder, so the user's own stored key never leaks in.
class CipherCommandTest : public ::testing::Test {
protected:
    CliRun RunCommandLine(std::vector<std::string> args) const {
        // The folder option goes before the subcommand word; test::RunCommandLine then puts the
        // program name before both.
        args.insert(args.begin(), {"--data", dataDir_.Path().string()});
        return test::RunCommandLine(std::move(args));
    }

private:
    corvane::test::TempDir dataDir_;
};

TEST_F(CipherCommandTest, EncryptsGbkBytesAndDecryptsBackToUtf8) {
    const CliRun encrypted = RunCommandLine({"encrypt", "<td>公司名称</td>(.*)</td>"});
    ASSERT_EQ(encrypted.exitCode, kExitOk) << encrypted.err;
    // Drops the newline printed after the hex. The exit code is asserted first, so a failed run
    // never gets here.
    const std::string hex = encrypted.out.substr(0, encrypted.out.size() - 1);
    EXPECT_EQ(hex, DesEncryptHex(Utf8ToGbk("<td>公司名称</td>(.*)</td>"), kDefaultTemplateKey));
    const CliRun decrypted = RunCommandLine({"decrypt", hex});
    EXPECT_EQ(decrypted.exitCode, kExitOk);
    EXPECT_EQ(decrypted.out, "<td>公司名称</td>(.*)</td>\n");
}

TEST_F(CipherCommandTest, KeyOptionSelectsTheKey) {
    // A published vector: key "12345678", plain "abcdefgh".
    const CliRun run = RunCommandLine({"encrypt", "abcdefgh", "--key", "12345678"});
    EXPECT_EQ(run.out, "94D4436BC3B5B693\n");
    EXPECT_EQ(RunCommandLine({"decrypt", "94d4436bc3b5b693", "--key", "12345678"}).out,
              "abcdefgh\n");
    // Without --key the default template key applies, so the same cipher text must not give this
    // plain text.
    EXPECT_NE(RunCommandLine({"decrypt", "94D4436BC3B5B693"}).out, "abcdefgh\n");
}

TEST_F(CipherCommandTest, ReportsErrorsAndUsage) {
    // The explicit length 3 keeps the NUL in the string; from the literal alone it would end after
    // "ab".
    const CliRun nulEnding = RunCommandLine({"encrypt", std::string("ab\0", 3)});
    EXPECT_EQ(nulEnding.exitCode, kExitFailure);
    EXPECT_EQ(nulEnding.err, "corvane-cli encrypt: Error: the last char is NULL char.\n");
    const CliRun notHex = RunCommandLine({"decrypt", "<title>(.*)</"});
    EXPECT_EQ(notHex.exitCode, kExitFailure);
    EXPECT_NE(notHex.err.find("not a cipher text"), std::string::npos);
    // Missing text, one word too many and an option without its value each print the usage of
    // their own subcommand.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"encrypt"}, {"decrypt"}, {"encrypt", "a", "b"}, {"decrypt", "00", "--key"}}) {
        const CliRun usage = RunCommandLine(args);
        EXPECT_EQ(usage.exitCode, kExitUsage) << args.size();
        EXPECT_NE(usage.err.find("usage: corvane-cli " + args[0]), std::string::npos);
    }
}

} // namespace
} // namespace corvane::cli
