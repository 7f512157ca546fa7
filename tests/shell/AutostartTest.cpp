/*
 * Checks the text of the desktop autostart entry, where it is stored, and how it is switched on
 * and off. Tests that touch the disk first point XDG_CONFIG_HOME and HOME into a temporary folder,
 * so the user's own autostart folder stays untouched; that scope has to outlive the calls under
 * test.
 */
#include "shell/Autostart.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::shell {
namespace {

using ::testing::HasSubstr;

// XDG_CONFIG_HOME and HOME in a temporary folder.
struct ConfigHomeScope {
    explicit ConfigHomeScope(const std::filesystem::path& folder)
        : config("XDG_CONFIG_HOME", (folder / "config").string()),
          home("HOME", (folder / "home").string()) {}
    test::ScopedEnv config;
    test::ScopedEnv home;
};

TEST(AutostartTest, ExecLineQuotesWhatTheDesktopEntryFormatReserves) {
    // In the last case the path /x/a"b$c%d is quoted as a whole. The quote and the dollar sign
    // each get a backslash, which is doubled because the value is itself an escaped string, and %
    // becomes %% as a single one would start a field code.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"/usr/bin/corvane"}, "Exec=/usr/bin/corvane\n"},
        {{"/opt/my apps/corvane", "--data", "/home/u/data"},
         "Exec=\"/opt/my apps/corvane\" --data /home/u/data\n"},
        {{"/x/a\"b$c%d"}, "Exec=\"/x/a\\\\\"b\\\\$c%%d\"\n"},
    };
    for (const auto& [command, line] : cases) {
        const std::string text = AutostartEntryText(command);
        EXPECT_THAT(text, HasSubstr(line)) << command[0];
        EXPECT_THAT(text, ::testing::StartsWith("[Desktop Entry]\nType=Application\n"));
    }
}

TEST(AutostartTest, EnableWritesTheEntryAndDisableRemovesIt) {
    test::TempDir dir;
    const ConfigHomeScope scope(dir.Path());
    const auto entry = dir.Path() / "config" / "autostart" / "corvane.desktop";
    EXPECT_EQ(AutostartEntryPath(), entry);

    DisableAutostart(); // nothing there yet: no error
    EnableAutostart({"/usr/bin/corvane"});
    EXPECT_EQ(test::ReadFileBytes(entry), AutostartEntryText({"/usr/bin/corvane"}));
    DisableAutostart();
    EXPECT_FALSE(std::filesystem::exists(entry));
}

TEST(AutostartTest, WithoutAnAbsoluteConfigHomeTheEntryGoesUnderHome) {
    test::TempDir dir;
    const ConfigHomeScope scope(dir.Path());
    // Hides the absolute value set by scope while HOME keeps pointing into the temporary folder.
    // The XDG rules ignore a relative path, so the default .config under HOME applies.
    const test::ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(AutostartEntryPath(),
              dir.Path() / "home" / ".config" / "autostart" / "corvane.desktop");
}

TEST(AutostartTest, AnUnwritableFolderIsReported) {
    test::TempDir dir;
    const ConfigHomeScope scope(dir.Path());
    // A plain file in the folder's place stops the creation of autostart below it even for root,
    // whom missing write permission would not stop.
    test::WriteFileBytes(dir.Path() / "config", "a file where the folder should be");
    EXPECT_THROW(EnableAutostart({"/usr/bin/corvane"}), std::runtime_error);
}

} // namespace
} // namespace corvane::shell
