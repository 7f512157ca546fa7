/*
 * Saves a mail password through the command line, then sends a mail without giving it again, so
 * the send can only log in with what the keyring returns. The settings, the save and the send are
 * separate commands that share one data folder and one keyring entry, and a local SMTP server
 * plays the mail host. The order counts: the key must be absent before the save, and the login
 * changes only after the successful send.
 */
#include "cli/CliRun.h"
#include "cli/SecretKeyring.h"
#include "support/LocalSmtpServer.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

// Runs inside tests/support/with-keyring.sh: a private D-Bus session with an
// unlocked keyring.
namespace corvane::cli::test {
namespace {

using ::testing::HasSubstr;

constexpr const char* kLogin = "sender@corvane.test";
constexpr const char* kPassword = "kept-in-the-keyring";

// What the keyring's own command-line tool finds under these attributes.
std::string SecretToolLookup(const std::string& key) {
    // The key stands between single quotes in the shell command, so it may contain none itself.
    const std::string command =
        "secret-tool lookup user '" + key + "' server Corvane type plaintext";
    FILE* pipe = popen(command.c_str(), "r");
    std::string found;
    char buffer[256];
    // A long line arrives in pieces of up to 255 characters. If popen fails, the result stays
    // empty.
    while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr) {
        found += buffer;
    }
    if (pipe != nullptr) {
        pclose(pipe);
    }
    return found;
}

TEST(KeyringMailTest, ASavedPasswordServesLaterSends) {
    corvane::test::TempDir dir;
    corvane::test::SmtpServerConfig config;
    config.auth = std::string(kLogin) + ":" + kPassword;
    corvane::test::LocalSmtpServer server(config);
    const std::string data = (dir / "data").string();
    const auto run = [&](std::vector<std::string> words, const std::string& input = "") {
        words.insert(words.begin(), {"--data", data});
        return RunCommandLineWithInput(std::move(words), input);
    };
    ASSERT_EQ(run({"set", "yhSMailType", "1"}).exitCode, 0);
    ASSERT_EQ(run({"set", "yhSMailHost", "127.0.0.1"}).exitCode, 0);
    ASSERT_EQ(run({"set", "yhSMailPort", std::to_string(server.Port())}).exitCode, 0);
    ASSERT_EQ(run({"set", "yhSMailUser", kLogin}).exitCode, 0);

    const std::string key = std::string("smtp/") + kLogin + "@127.0.0.1";
    EXPECT_EQ(LookupSecret("Corvane", key).status, KeyringLookup::Status::NotFound);
    const CliRun saved = run({"mail", "--save-password"}, std::string(kPassword) + "\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    // The input ended in a line break, and this exact comparison shows that the break was not
    // stored with the password.
    EXPECT_EQ(SecretToolLookup(key), kPassword);

    corvane::test::WriteFileBytes(dir / "body.txt", "hello");
    const CliRun sent = run({"mail", "--to", "to@corvane.test", "--subject", "s", "--body",
                             (dir / "body.txt").string()});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(server.ReceivedCount(), 1);
    EXPECT_THAT(server.Events(), ::testing::Contains(HasSubstr("AUTH LOGIN")));

    // Another login on the same server has no password yet.
    ASSERT_EQ(run({"set", "yhSMailUser", "other@corvane.test"}).exitCode, 0);
    const CliRun missing = run({"mail", "--to", "to@corvane.test", "--subject", "s", "--body",
                                (dir / "body.txt").string()});
    // The key is built from login and host, so the entry saved for the first login does not serve
    // this one.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.err, HasSubstr("no password for other@corvane.test"));
}

} // namespace
} // namespace corvane::cli::test
