// corvane-cli practice-site as a user runs it: started, used, stopped with Ctrl-C.
#include "cli/CliRun.h"
#include "engines/EngineFileLine.h"
#include "fetch/DownUrl.h"
#include "practice/HttpServer.h"
#include "support/CliProcess.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace corvane::practice {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string ReadText(const std::filesystem::path& file) {
    return test::ReadFileBytes(file);
}

// Waits until the file holds `needle`; the file's text then.
std::string WaitForText(const std::filesystem::path& file, std::string_view needle) {
    // The limit only keeps a hang from lasting. When it passes, the text read last is returned
    // without the needle, and it is left to the caller's checks to fail on it.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    std::string text;
    while (std::chrono::steady_clock::now() < deadline) {
        // The file may not exist yet while the program is starting, so that counts as not found
        // and is tried again.
        if (std::filesystem::exists(file) &&
            (text = ReadText(file)).find(needle) != std::string::npos) {
            break;
        }
        std::this_thread::sleep_for(20ms);
    }
    return text;
}

TEST(PracticeSiteCommandTest, ServesTheSiteWritesItsEnginesAndStopsOnCtrlC) {
    test::TempDir data;
    test::TempDir output;
    // A process of its own, so that SIGINT reaches the program and not the test.
    test::CliProcess cli(output.Path(),
                         {"--data", data.Path().string(), "practice-site", "--port", "0"});
    ASSERT_TRUE(cli.Started());
    // The awaited words must be printed after the address and the engine files, since the checks
    // below read all of them from this one text.
    const std::string shown = WaitForText(output / "stdout.txt", "press Ctrl+C to stop");
    ASSERT_THAT(shown, StartsWith("practice site: http://127.0.0.1:")) << shown;
    // "practice site: " is 15 characters long, so the address runs from there to the end of the
    // line.
    const std::string base = shown.substr(15, shown.find('\n') - 15);

    FetchSession session(FetchOptions{});
    EXPECT_THAT(GbkToUtf8(DownloadPage(session, base)), HasSubstr("练习黄页"));
    for (const char* file : {"practice.cpt", "practice-keyword.cpt"}) {
        EXPECT_THAT(shown, HasSubstr((data / file).string()));
        // at(0) throws on a file without lines, which fails the test too.
        const auto record = engines::ParseEngineFileLine(
            engines::SplitEngineFileLines(ReadText(data / file)).at(0));
        ASSERT_TRUE(record) << file;
        EXPECT_THAT(record->listUrl, StartsWith(base)) << file;
    }

    cli.Signal(SIGINT);
    // Exit code 0 shows that the signal was handled; left to its default it would have killed the
    // process.
    EXPECT_EQ(cli.Wait(), 0);
    EXPECT_THAT(ReadText(output / "stdout.txt"), HasSubstr("practice site stopped"));
    // DownloadPage gives an empty text when nobody answers, so the port is closed.
    EXPECT_EQ(DownloadPage(session, base), "");
}

// Exit code 2 stands for a wrong command line, 1 for a correct one that could not be carried out.
TEST(PracticeSiteCommandTest, RefusesABadPortAndABusyOne) {
    test::TempDir data;
    const auto run = [&](std::vector<std::string> words) {
        words.insert(words.begin(), {"--data", data.Path().string(), "practice-site"});
        return cli::test::RunCommandLine(words);
    };
    // Ports end at 65535, so this is the first number out of range.
    EXPECT_EQ(run({"--port", "65536"}).exitCode, 2);
    EXPECT_EQ(run({"--port", "x"}).exitCode, 2);
    EXPECT_EQ(run({"extra"}).exitCode, 2);

    // Keeps its port until the test ends, so the command finds it taken.
    HttpServer busy(0, [](const HttpGet&) { return HttpReply{}; });
    const auto refused = run({"--port", std::to_string(busy.Port())});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.err,
                HasSubstr("cannot listen on 127.0.0.1:" + std::to_string(busy.Port())));
    // A refused start leaves no engine file behind that would point to a site not running.
    EXPECT_FALSE(std::filesystem::exists(data / "practice.cpt"));
}

} // namespace
} // namespace corvane::practice
