/*
 * Follows the options from the stored settings to the field values and back. LoadOptions brings
 * stored values into the field ranges, ValidateOptions names the first field that blocks saving,
 * and StoreOptions writes the database, the in-memory settings and the autostart entry. The
 * fixture gives each test a new data folder and its own config folder, so neither settings nor
 * autostart entries carry over between tests.
 */
#include "shell/Options.h"

#include "shell/Autostart.h"
#include "store/DataFolder.h"
#include "store/Settings.h"
#include "store/SettingsStore.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::shell {
namespace {

using namespace std::chrono_literals;

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        opened = store::OpenDataFolder(dir / "data");
        ASSERT_TRUE(opened.store) << opened.detail;
        // A copy taken now: a test that writes settings to the database afterwards has to load
        // them again to see them.
        settings = store::LoadSettings(cominfo());
    }

    store::Database& cominfo() { return opened.store->Cominfo(); }
    // The fallback "-" tells a missing key from one stored as an empty text.
    std::string Stored(std::string_view key) { return store::ReadSetting(cominfo(), key, "-"); }

    // Every field away from its default.
    static OptionsValues Edited() {
        OptionsValues values;
        values.autoStart = true;
        values.powerActionOn = false;
        values.powerActionIndex = 3;
        values.pauseOn = true;
        values.pauseEvery = 250;
        values.pauseSeconds = 7;
        values.maxThread = 16;
        values.maxSearch = 2;
        values.searchTimeOut = 12;
        values.autoSaveIndex = 5;
        values.maxPerPage = 500;
        values.proxyOn = true;
        // Held in GBK like the stored text, so that the comparison after reloading is byte for
        // byte.
        values.proxyAddress = Utf8ToGbk("代理.example");
        values.proxyPort = "3128";
        values.taskOn = true;
        values.taskStart = 5h + 30min;
        values.taskStopOn = true;
        values.taskStop = 23h + 5min;
        // Index 0 is day 1 and index 6 is day 7, which gives ",1,7," when stored.
        values.weekdays = {true, false, false, false, false, false, true};
        values.taskEngineIds = "4,9,4";
        return values;
    }

    // Has to stay ahead of configHome, whose initialiser uses it: members are initialised in the
    // order of declaration.
    test::TempDir dir;
    test::ScopedEnv configHome{"XDG_CONFIG_HOME", (dir / "config").string()};
    store::OpenResult opened;
    store::Settings settings;
};

TEST_F(OptionsTest, AFreshDataFolderShowsTheDefaultsWithinTheFieldRanges) {
    const OptionsValues shown = LoadOptions(cominfo(), settings);
    EXPECT_EQ(shown.searchTimeOut, 20); // stored 30, the field stops at 20
    EXPECT_EQ(shown.autoSaveIndex, 2);
    EXPECT_EQ(shown.maxThread, 10);
    EXPECT_EQ(shown.maxPerPage, 200);
    EXPECT_FALSE(shown.powerActionOn);
    EXPECT_FALSE(shown.autoStart);
    EXPECT_EQ(shown.weekdays, (std::array<bool, 7>{true, true, true, true, true, true, true}));
    EXPECT_EQ(shown.taskStart, 5h);
}

TEST_F(OptionsTest, OutOfRangeStoredValuesAreShownInsideTheirRanges) {
    store::WriteSetting(cominfo(), "MaxThread", "99");
    store::WriteSetting(cominfo(), "MaxPerPage", "3");
    store::WriteSetting(cominfo(), "AutoSave", "9");
    store::WriteSetting(cominfo(), "SearchSLXZ", "1x5");
    store::WriteSetting(cominfo(), "AutoGJIndex", "7");
    // Numbers outside a range move to its nearer end: 99 threads become 32, 3 rows a page become
    // 10. An AutoSave index of 9 is shown as 2, the choice a new folder shows, and not as the last
    // entry.
    const OptionsValues shown = LoadOptions(cominfo(), store::LoadSettings(cominfo()));
    EXPECT_EQ(shown.maxThread, 32);
    EXPECT_EQ(shown.maxPerPage, 10);
    EXPECT_EQ(shown.autoSaveIndex, 2);
    EXPECT_EQ(shown.pauseEvery, 15);
    EXPECT_EQ(shown.powerActionIndex, 0);
}

TEST_F(OptionsTest, ValidationRefusesInTheOrderOfTheFields) {
    struct Case {
        void (*edit)(OptionsValues&);
        std::optional<OptionsField> field;
        std::string_view message;
    };
    // Each case starts from Edited(), which is valid and has the proxy on. In the proxy address
    // case both texts are blank and the address is reported, so it is checked before the port.
    // Texts of blanks and tabs count as empty, and with the proxy off an empty address is
    // accepted.
    const Case cases[] = {
        {[](OptionsValues&) {}, std::nullopt, ""},
        {[](OptionsValues& v) { v.maxThread = 0; }, OptionsField::MaxThread,
         "搜索时的最大线程数必须大于0"},
        {[](OptionsValues& v) {
             v.maxPerPage = 0;
             v.proxyOn = true;
         },
         OptionsField::MaxPerPage, "搜索结果分页必须大于0"},
        {[](OptionsValues& v) {
             v.proxyOn = true;
             v.proxyAddress = "  ";
             v.proxyPort = "";
         },
         OptionsField::ProxyAddress, "代理服务器地址不能为空"},
        {[](OptionsValues& v) {
             v.proxyOn = true;
             v.proxyAddress = "proxy";
             v.proxyPort = " \t";
         },
         OptionsField::ProxyPort, "代理服务器端口不能为空"},
        {[](OptionsValues& v) {
             v.proxyOn = false;
             v.proxyAddress = "";
         },
         std::nullopt, ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        OptionsValues values = Edited();
        cases[i].edit(values);
        const auto problem = ValidateOptions(values);
        // ASSERT ends the test on a mismatch, so the field of the case can be dereferenced below.
        ASSERT_EQ(problem.has_value(), cases[i].field.has_value()) << i;
        if (problem) {
            EXPECT_EQ(problem->field, *cases[i].field) << i;
            EXPECT_EQ(problem->message, cases[i].message) << i;
        }
    }
}

TEST_F(OptionsTest, StoreWritesEverySettingAndTheNextLoadShowsThemAgain) {
    const OptionsValues edited = Edited();
    // settings is passed along to be updated as well, so the running program sees the new values
    // without a reload.
    const OptionsStoreResult result =
        StoreOptions(cominfo(), edited, settings, {"/usr/bin/corvane"});
    EXPECT_TRUE(result.failedKeys.empty());
    EXPECT_EQ(result.autostartError, "");

    // The stored forms.
    EXPECT_EQ(Stored("TeskAutoZone"), ",1,7,");
    EXPECT_EQ(Stored("TeskStartTime"), "5:30:00");
    EXPECT_EQ(Stored("TeskEndTime"), "23:05:00");
    EXPECT_EQ(Stored("TeskEngineId"), "4,9,4");
    EXPECT_EQ(Stored("AutoSave"), "5");
    EXPECT_EQ(Stored("Pory"), "1");
    EXPECT_EQ(Stored("AutoGJTX"), "0");
    EXPECT_EQ(Stored("AutoStart"), "1");
    EXPECT_EQ(Stored("QYSLXZ"), "1");

    // The in-memory settings changed at once, the same as a fresh load.
    EXPECT_EQ(settings.autoSaveCount, 800);
    EXPECT_EQ(settings.teskAutoZone, ",1,7,");
    const store::Settings reloaded = store::LoadSettings(cominfo());
    // Both ways back must give the edited values: through the database and through the settings
    // already in memory.
    EXPECT_EQ(LoadOptions(cominfo(), reloaded), edited);
    EXPECT_EQ(LoadOptions(cominfo(), settings), edited);
    EXPECT_EQ(reloaded.maxThread, settings.maxThread);
    EXPECT_EQ(reloaded.poryAddress, settings.poryAddress);
    EXPECT_EQ(reloaded.searchTopSecond, settings.searchTopSecond);
    EXPECT_EQ(reloaded.teskEndTime, settings.teskEndTime);

    EXPECT_TRUE(std::filesystem::exists(AutostartEntryPath()));
    OptionsValues off = edited;
    off.autoStart = false;
    // Without any day the stored text is empty, not a lone comma.
    off.weekdays = {};
    // Storing again with autostart off also has to delete the entry file written by the first
    // call.
    StoreOptions(cominfo(), off, settings, {"/usr/bin/corvane"});
    EXPECT_FALSE(std::filesystem::exists(AutostartEntryPath()));
    EXPECT_EQ(Stored("TeskAutoZone"), "");
    EXPECT_EQ(Stored("AutoStart"), "0");
}

TEST_F(OptionsTest, AFailingAutostartEntryIsReportedAndTheRestIsStillStored) {
    // configHome points at this path, so the autostart folder cannot be created below it. The
    // failure must come back as text in the result, not as an exception, and must not keep the
    // other values from the database or from settings.
    test::WriteFileBytes(dir / "config", "a file where the folder should be");
    OptionsValues values = Edited();
    const OptionsStoreResult result =
        StoreOptions(cominfo(), values, settings, {"/usr/bin/corvane"});
    EXPECT_NE(result.autostartError, "");
    EXPECT_EQ(Stored("MaxSearch"), "2");
    EXPECT_EQ(Stored("QYSLXZ"), "1");
    EXPECT_EQ(settings.maxSearch, 2);
}

} // namespace
} // namespace corvane::shell
