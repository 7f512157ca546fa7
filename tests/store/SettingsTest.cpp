/*
 * Checks how settings travel between the XTCS table and the Settings structure, on both database
 * engines. WriteSetting stores one text per key, ReadSetting gives it back or a fallback, and
 * LoadSettings turns the texts into typed values by rules that differ from key to key. The tests
 * cover defaults, odd texts, updates, and a table that cannot be read. The remaining ones cover
 * the template key looked up by folder and the time-of-day parser.
 */
#include "store/Settings.h"

#include "base/DebugLog.h"
#include "engines/TemplateKey.h"
#include "store/DataFolder.h"
#include "store/SettingKeys.h"
#include "store/SettingsStore.h"
#include "store/StoreBackends.h"
#include "store/TemplateKeySetting.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::store {
namespace {

// Each test gets a newly created data folder, so the table holds nothing but what creation put
// there.
class SettingsTest : public ::testing::TestWithParam<test::Backend> {
protected:
    void SetUp() override {
        result_ = place_.Open();
        ASSERT_EQ(result_.status, OpenStatus::Created) << result_.detail;
    }
    Database& Cominfo() { return result_.store->Cominfo(); }
    // CSMC holds the key; a count above 1 would mean that a write added a second row instead of
    // updating.
    std::size_t RowsOf(std::string_view key) {
        return Cominfo().Query("SELECT * FROM XTCS WHERE CSMC = ?", {std::string(key)}).size();
    }

    // Declared before result_, so the open store is destroyed first and the place it lives in
    // afterwards.
    test::StorePlace place_{GetParam()};
    OpenResult result_;
};

INSTANTIATE_TEST_SUITE_P(Backends, SettingsTest, test::kBothBackends, test::BackendName);

TEST_P(SettingsTest, AFreshFolderLoadsEveryDefaultAndWritesNothing) {
    // Counted before loading, because defaults must be filled in memory only and not written back.
    const auto rowsBefore = Cominfo().Query("SELECT * FROM XTCS").size();
    const Settings s = LoadSettings(Cominfo());
    EXPECT_EQ(Cominfo().Query("SELECT * FROM XTCS").size(), rowsBefore);
    EXPECT_EQ(s.maxThread, 10);
    EXPECT_EQ(s.maxSearch, 5);
    EXPECT_EQ(s.listAhead, 2);
    EXPECT_EQ(s.autoSaveCount, 200);
    EXPECT_EQ(s.maxPerPage, 200);
    EXPECT_EQ(s.searchTimeOut, 30);
    EXPECT_EQ(s.maxPageKB, 10240);
    EXPECT_EQ(s.searchSLXZ, 100);
    EXPECT_EQ(s.searchTopSecond, 20);
    EXPECT_FALSE(s.gl);
    EXPECT_FALSE(s.pory);
    EXPECT_FALSE(s.autoGJTX);
    EXPECT_EQ(s.teskStartTime, std::chrono::hours(5));
    EXPECT_EQ(s.teskAutoZone, "1,2,3,4,5,6,7,");
    EXPECT_EQ(s.exportFormat, Utf8ToGbk("<邮件地址>"));
    EXPECT_EQ(s.templateKey, kDefaultTemplateKey);
    EXPECT_EQ(s.mainDbPassword.size(), 12u);
    EXPECT_EQ(s.cominfoDbPassword.size(), 11u);
}

TEST_P(SettingsTest, StoredTextsFollowTheirParseRules) {
    // Each case stores one text and looks at the loaded settings through its own predicate, so a
    // case can also check a field other than the one stored.
    struct Case {
        const char* key;
        const char* stored;
        std::function<bool(const Settings&)> holds;
    };
    const Case cases[] = {
        {"AutoSave", "5",
         [](const Settings& s) {
             // AutoSave is stored as a choice number and not as the count itself: 5 stands for
             // 800, the unknown choice 9 gives 0, and a text that is no number gives the default
             // 200.
             return s.autoSaveCount == 800;
         }},
        {"AutoSave", "9",
         [](const Settings& s) {
             return s.autoSaveCount == 0;
         }},
        {"AutoSave", "x",
         [](const Settings& s) {
             return s.autoSaveCount == 200;
         }},
        {"MaxThread", "abc",
         [](const Settings& s) {
             return s.maxThread == 10;
         }},
        {"MaxThread", "7",
         [](const Settings& s) {
             return s.maxThread == 7;
         }},
        {"ListAhead", "0",
         [](const Settings& s) {
             return s.listAhead == 0;
         }},
        {"ListAhead", "-4",
         [](const Settings& s) {
             // A negative number is raised to 0 and not replaced by the default 2.
             return s.listAhead == 0;
         }},
        {"MaxPerPage", "1e3",
         [](const Settings& s) {
             // The whole text must be an integer, so "1e3" is neither 1 nor 1000 but falls back to
             // the default.
             return s.maxPerPage == 200;
         }},
        {"SearchSLXZ", "1a5",
         [](const Settings& s) {
             // Characters that are no digits are dropped for this key and the rest is read
             // together: "1a5" becomes 15. With no digit left, as in "ab", the result is 1 and not
             // the default 100.
             return s.searchSLXZ == 15;
         }},
        {"SearchSLXZ", "ab",
         [](const Settings& s) {
             return s.searchSLXZ == 1;
         }},
        {"SearchTimeOut", "99999999999",
         [](const Settings& s) {
             // The number does not fit into 32 bits; the result is then 1, not the default 30.
             return s.searchTimeOut == 1;
         }},
        {"MaxPageKB", "64",
         [](const Settings& s) {
             return s.maxPageKB == 64;
         }},
        {"MaxPageKB", "0",
         [](const Settings& s) {
             // Zero and negative sizes return to the default, since a page limit of nothing would
             // be of no use.
             return s.maxPageKB == 10240;
         }},
        {"MaxPageKB", "-5",
         [](const Settings& s) {
             return s.maxPageKB == 10240;
         }},
        {"gl", "word",
         [](const Settings& s) {
             // The two flags read differently: for gl a text other than "0" such as "word" counts
             // as on, while Pory stays off for "yes" and goes on for "1".
             return s.gl;
         }},
        {"gl", "0",
         [](const Settings& s) {
             return !s.gl;
         }},
        {"Pory", "yes",
         [](const Settings& s) {
             return !s.pory;
         }},
        {"Pory", "1",
         [](const Settings& s) {
             return s.pory;
         }},
        {"AutoGJTX", "1",
         [](const Settings& s) {
             return s.autoGJTX;
         }},
        {"TeskStartTime", "6:30",
         [](const Settings& s) {
             // Seconds may be left out: 6 * 3600 + 30 * 60 = 23400. An hour of 25 is refused and
             // gives the default of 18000, which is 5:00:00.
             return s.teskStartTime.count() == 23400;
         }},
        {"TeskStartTime", "25:00:00",
         [](const Settings& s) {
             return s.teskStartTime.count() == 18000;
         }},
        // A bad time no longer cuts the rest of the load short.
        {"TeskEndTime", "noon",
         [](const Settings& s) {
             return s.searchTopSecond == 20;
         }},
        {"lastKey", "  机床 ",
         [](const Settings& s) {
             return s.lastKey == Utf8ToGbk("机床");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = '" + c.stored + "'");
        // The literals are UTF-8 while settings are handed over as GBK, hence the conversion.
        ASSERT_TRUE(WriteSetting(Cominfo(), c.key, Utf8ToGbk(c.stored)));
        EXPECT_TRUE(c.holds(LoadSettings(Cominfo())));
        // Several cases share a key, and each must start from the defaults, so the row is removed
        // again.
        Cominfo().Exec("DELETE FROM XTCS WHERE CSMC = ?", {std::string(c.key)});
    }
}

TEST_P(SettingsTest, WriteInsertsOnceThenUpdatesAndKeepsQuotesAsTyped) {
    const std::string value = Utf8ToGbk("O'Brien's \"厂\"; DELETE FROM XTCS; --");
    ASSERT_TRUE(WriteSetting(Cominfo(), "glstring", "first"));
    // The key is spelled in another case and must still find the first row and update it.
    ASSERT_TRUE(WriteSetting(Cominfo(), "GLSTRING", value));
    EXPECT_EQ(RowsOf("glstring"), 1u);
    EXPECT_EQ(ReadSetting(Cominfo(), "glstring", "default"), value);
    EXPECT_EQ(ReadSetting(Cominfo(), "never-written", "default"), "default");
    // This variant takes its fallback from the built-in defaults instead of the caller; a key
    // without one gives an empty text.
    EXPECT_EQ(ReadSettingOrDefault(Cominfo(), "TeskStartTime"), "5:00:00");
    EXPECT_EQ(ReadSettingOrDefault(Cominfo(), "unknown"), "");
}

TEST_P(SettingsTest, FailuresGiveAnEmptyTextAndFalseAndGoToTheDebugLog) {
    Cominfo().Exec("DROP TABLE XTCS");
    std::vector<std::string> lines;
    const auto previous = SetDebugSink([&](std::string_view line) { lines.emplace_back(line); });
    // The fallback is for a missing row. When the read itself fails the answer is empty, even
    // though "10" was offered.
    EXPECT_EQ(ReadSetting(Cominfo(), "MaxThread", "10"), "");
    EXPECT_FALSE(WriteSetting(Cominfo(), "MaxThread", "3"));
    const Settings s = LoadSettings(Cominfo());
    SetDebugSink(previous);
    // The failed reads hand empty texts to the parse rules: maxThread falls back to 10, searchSLXZ
    // finds no digit and becomes 1, and gl is on because the text is not "0".
    EXPECT_EQ(s.maxThread, 10);
    EXPECT_EQ(s.searchSLXZ, 1);
    EXPECT_TRUE(s.gl);
    EXPECT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("MaxThread"), std::string::npos);
}

TEST(TemplateKeySettingTest, TheTemplateKeyComesFromTheFolderWhenItHasOne) {
    test::TempDir dir;
    OpenResult result = OpenDataFolder(dir.Path());
    ASSERT_EQ(result.status, OpenStatus::Created) << result.detail;
    EXPECT_EQ(TemplateKeyOfDataFolder(dir.Path()), kDefaultTemplateKey);
    // The lookup below knows only the folder path, so it has to see this write while the store is
    // still open here.
    ASSERT_TRUE(WriteSetting(result.store->Cominfo(), kTemplateKeySetting, "ABCDEFGH"));
    EXPECT_EQ(TemplateKeyOfDataFolder(dir.Path()), "ABCDEFGH");

    test::TempDir empty;
    // Asking about a folder that does not exist gives the default and must not create the folder
    // as a side effect.
    EXPECT_EQ(TemplateKeyOfDataFolder(empty / "none"), kDefaultTemplateKey);
    EXPECT_FALSE(std::filesystem::exists(empty / "none"));
}

TEST(SettingParseTest, TimesOfDay) {
    EXPECT_EQ(ParseTimeOfDay("5:00:00"), std::chrono::seconds(18000));
    EXPECT_EQ(ParseTimeOfDay("23:59:59"), std::chrono::seconds(86399));
    // Hours and minutes are required, with at most one further part for seconds. Values past the
    // end of their range, such as 24:00 or 5:60, are refused and not carried over.
    for (const char* bad : {"", "5", "5:", "24:00", "5:60", "5:00:00:00", "a:b", "-1:00"}) {
        EXPECT_FALSE(ParseTimeOfDay(bad)) << bad;
    }
    // Formatting pads minutes and seconds to two digits but not the hour, the same form in which
    // the default time is kept.
    EXPECT_EQ(FormatTimeOfDay(std::chrono::seconds(18000)), "5:00:00");
    EXPECT_EQ(FormatTimeOfDay(std::chrono::seconds(86399)), "23:59:59");
}

} // namespace
} // namespace corvane::store
