/*
 * Turns the texts of the settings table into the typed members of Settings. LoadSettings fetches
 * one key at a time through ReadSettingOrDefault, which adds the built-in default, and passes the
 * text to a parser suited to that key. The parsers do not throw on malformed text: they give a
 * fallback or nullopt, so one bad row cannot stop the rest of the load. A read that fails arrives
 * here as an empty text, which the numeric and time parsers treat like any other malformed value.
 */
#include "store/Settings.h"

#include "base/DebugLog.h"
#include "store/SettingKeys.h"
#include "store/SettingsStore.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace corvane::store {
namespace {

// The position in this array is what AutoSave stores, so reordering changes the meaning of saved
// settings: the default "2" means 200 records, and 0 means never.
constexpr std::array kAutoSaveCounts = {0, 100, 200, 300, 500, 800, 1000, 2000};

bool IsFlagOn(std::string_view text) {
    return text == "1";
}

// A stored time the parser rejects falls back to the default rather than
// cutting the rest of the load short.
std::chrono::seconds TimeSetting(Database& cominfo, std::string_view key) {
    // Both dereferences in the last line need a key that KnownSettings lists with a parsable
    // default; the two keys used here have "5:00:00".
    const std::string text = ReadSettingOrDefault(cominfo, key);
    if (const auto time = ParseTimeOfDay(text)) {
        return *time;
    }
    DebugLog("setting " + std::string(key) + " is no time of day: " + text);
    return *ParseTimeOfDay(*BuiltInDefault(key));
}

// The whole text must be consumed: "-5" gives -5, while "", "+5", " 5", "5s" and a number too
// large for int give nullopt.
std::optional<int> ParseWhole(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string ReadSettingOrDefault(Database& cominfo, std::string_view key) {
    // The default replaces a missing row, not a stored empty text, which is returned as it is.
    return ReadSetting(cominfo, key, BuiltInDefault(key).value_or(""));
}

int ParseIntegerSetting(std::string_view text, int fallback) {
    return ParseWhole(text).value_or(fallback);
}

// "30s" gives 30, but a sign or separator is dropped too, so "1,5" gives 15.
int ParseDigitsSetting(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        }
    }
    return ParseWhole(digits).value_or(1);
}

std::optional<int> AutoSaveCountForIndex(int index) {
    if (index < 0 || index >= static_cast<int>(kAutoSaveCounts.size())) {
        return std::nullopt;
    }
    return kAutoSaveCounts[static_cast<std::size_t>(index)];
}

std::optional<std::chrono::seconds> ParseTimeOfDay(std::string_view text) {
    std::vector<int> parts;
    // The bound is <= so that a trailing colon still yields an empty last part, which ParseWhole
    // rejects; "5:" is therefore no time.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t colon = std::min(text.find(':', start), text.size());
        const std::string_view part = text.substr(start, colon - start);
        const auto value = ParseWhole(part);
        // The length test refuses "005"; the sign test is still needed because "-1" has just two
        // characters.
        if (!value || *value < 0 || part.size() > 2) {
            return std::nullopt;
        }
        parts.push_back(*value);
        start = colon + 1;
    }
    if (parts.size() < 2 || parts.size() > 3) {
        return std::nullopt;
    }
    // A missing seconds part becomes 0: "7:30" turns into 7, 30, 0 and gives 27000 seconds.
    parts.resize(3, 0);
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) {
        return std::nullopt;
    }
    return std::chrono::seconds(parts[0] * 3600 + parts[1] * 60 + parts[2]);
}

std::string FormatTimeOfDay(std::chrono::seconds time) {
    const long long total = time.count();
    char buffer[64];
    // Hours stay unpadded, as in the stored defaults: 18125 seconds become "5:02:05".
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
    return buffer;
}

Settings LoadSettings(Database& cominfo) {
    Settings s;
    const auto read = [&cominfo](std::string_view key) {
        return ReadSettingOrDefault(cominfo, key);
    };
    s.poryAddress = read("PoryAddress");
    s.poryPort = read("PoryPort");
    s.pory = IsFlagOn(read("Pory"));

    s.maxThread = ParseIntegerSetting(read("MaxThread"), 10);
    s.exportFormat = read("ExportFormat");
    // An index outside the table leaves the member's initial 0, so no automatic saves happen.
    s.autoSaveCount =
        AutoSaveCountForIndex(ParseIntegerSetting(read("AutoSave"), 2)).value_or(s.autoSaveCount);
    s.lastKey = read("lastKey");
    s.maxSearch = ParseIntegerSetting(read("MaxSearch"), 5);
    // The clamps keep a negative look-ahead out and a claim timeout at one second or more,
    // whatever is stored.
    s.listAhead = std::max(ParseIntegerSetting(read("ListAhead"), 2), 0);
    s.claimTimeout = std::max(ParseIntegerSetting(read("ClaimTimeout"), 60), 1);
    s.maxPerPage = ParseIntegerSetting(read("MaxPerPage"), 200);
    s.gl = read("gl") != "0";
    s.glbz = ParseIntegerSetting(read("glbz"), 0);
    s.glstring = read("glstring");

    s.teskEngineId = read("TeskEngineId");
    s.teskAuto = IsFlagOn(read("TeskAuto"));
    s.teskAutoEnd = IsFlagOn(read("TeskAutoEnd"));
    s.teskStartTime = TimeSetting(cominfo, "TeskStartTime");
    s.teskEndTime = TimeSetting(cominfo, "TeskEndTime");
    s.teskAutoZone = read("TeskAutoZone");

    s.autoGJIndex = ParseDigitsSetting(read("AutoGJIndex"));
    s.autoGJTX = IsFlagOn(read("AutoGJTX"));
    s.searchTimeOut = ParseDigitsSetting(read("SearchTimeOut"));
    // No limit at all is no choice: a hostile site would take all memory.
    if (const int kb = ParseIntegerSetting(read("MaxPageKB"), s.maxPageKB); kb > 0) {
        s.maxPageKB = kb;
    }
    s.searchSLXZ = ParseDigitsSetting(read("SearchSLXZ"));
    s.searchTopSecond = ParseDigitsSetting(read("SearchTopSecond"));
    s.qyslxz = IsFlagOn(read("QYSLXZ"));

    s.templateKey = read(kTemplateKeySetting);
    s.mainDbPassword = read(kMainDbPasswordSetting);
    s.cominfoDbPassword = read(kCominfoDbPasswordSetting);
    return s;
}

} // namespace corvane::store
