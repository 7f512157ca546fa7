/*
 * Moves the option values between the settings table, the in-memory settings and the dialog.
 * LoadOptions fills the dialog, ValidateOptions judges what was entered, and StoreOptions writes
 * it to both places. StoreOptions does not validate, so the caller has to run ValidateOptions
 * first. An entry refused by the table does not stop the rest: its key is collected and the
 * in-memory value still changes.
 */
#include "shell/Options.h"

#include "shell/Autostart.h"
#include "shell/TaskScheduler.h"
#include "store/Settings.h"
#include "store/SettingsStore.h"

namespace corvane::shell {
namespace {

std::string Flag(bool on) {
    return on ? "1" : "0";
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

// Most values come from the in-memory settings, but those are not enough for the AutoSave choice:
// they hold the record count, while the dialog needs the list index, which only the table keeps.
OptionsValues LoadOptions(store::Database& cominfo, const store::Settings& settings) {
    OptionsValues values;
    values.maxThread = kMaxThreadRange.Clamp(settings.maxThread);
    values.maxPerPage = kMaxPerPageRange.Clamp(settings.maxPerPage);
    const int autoSave =
        store::ParseIntegerSetting(store::ReadSettingOrDefault(cominfo, "AutoSave"), 2);
    // An index outside 0 to 7 selects entry 2, the same choice as the default in OptionsValues.
    values.autoSaveIndex = autoSave >= 0 && autoSave < kAutoSaveChoices ? autoSave : 2;
    values.proxyOn = settings.pory;
    values.proxyAddress = settings.poryAddress;
    values.proxyPort = settings.poryPort;
    values.taskEngineIds = store::ReadSettingOrDefault(cominfo, "TeskEngineId");
    values.taskOn = settings.teskAuto;
    values.taskStopOn = settings.teskAutoEnd;
    values.taskStart = settings.teskStartTime;
    values.taskStop = settings.teskEndTime;
    for (int day = 1; day <= 7; ++day) {
        // ISO weekdays run from 1 to 7 and the array from 0 to 6, so Sunday (7) lands in element
        // 6.
        values.weekdays[static_cast<std::size_t>(day - 1)] =
            WeekdayListed(settings.teskAutoZone, day);
    }
    // Unlike the clamped numbers, an index outside the five power actions falls back to the first
    // one: 9 becomes 0, not 4.
    values.powerActionIndex =
        settings.autoGJIndex >= 0 && settings.autoGJIndex <= 4 ? settings.autoGJIndex : 0;
    values.powerActionOn = settings.autoGJTX;
    values.autoStart = store::ReadSettingOrDefault(cominfo, "AutoStart") == "1";
    values.maxSearch = kMaxSearchRange.Clamp(settings.maxSearch);
    values.searchTimeOut = kSearchTimeOutRange.Clamp(settings.searchTimeOut);
    values.pauseEvery = kPauseEveryRange.Clamp(settings.searchSLXZ);
    values.pauseSeconds = kPauseSecondsRange.Clamp(settings.searchTopSecond);
    values.pauseOn = settings.qyslxz;
    return values;
}

// Returns at the first problem, so the field named is the one to correct first. The limits here
// are looser than the spin ranges: a maxPerPage of 5 passes, and LoadOptions later shows it as 10.
std::optional<OptionsProblem> ValidateOptions(const OptionsValues& values) {
    if (values.maxThread <= 0) {
        return OptionsProblem{OptionsField::MaxThread, "搜索时的最大线程数必须大于0"};
    }
    if (values.maxPerPage <= 0) {
        return OptionsProblem{OptionsField::MaxPerPage, "搜索结果分页必须大于0"};
    }
    // Address and port matter only while the proxy is on; with it off they may stay blank and are
    // stored that way.
    if (values.proxyOn && IsBlank(values.proxyAddress)) {
        return OptionsProblem{OptionsField::ProxyAddress, "代理服务器地址不能为空"};
    }
    if (values.proxyOn && IsBlank(values.proxyPort)) {
        return OptionsProblem{OptionsField::ProxyPort, "代理服务器端口不能为空"};
    }
    return std::nullopt;
}

OptionsStoreResult StoreOptions(store::Database& cominfo, const OptionsValues& values,
                                store::Settings& settings,
                                const std::vector<std::string>& autostartCommand) {
    OptionsStoreResult result;
    // Records a refused key and carries on, so one failure does not keep later settings from being
    // written.
    const auto write = [&](std::string_view key, const std::string& value) {
        if (!store::WriteSetting(cominfo, key, value)) {
            result.failedKeys.emplace_back(key);
        }
    };
    settings.maxThread = values.maxThread;
    write("MaxThread", std::to_string(values.maxThread));
    write("AutoSave", std::to_string(values.autoSaveIndex));
    settings.maxPerPage = values.maxPerPage;
    write("MaxPerPage", std::to_string(values.maxPerPage));

    settings.poryAddress = values.proxyAddress;
    settings.poryPort = values.proxyPort;
    settings.pory = values.proxyOn;
    write("PoryAddress", values.proxyAddress);
    write("PoryPort", values.proxyPort);
    write("Pory", Flag(values.proxyOn));
    // The table gets the index, the in-memory settings the count that belongs to it. An index
    // without a count leaves the previous count in place.
    settings.autoSaveCount =
        store::AutoSaveCountForIndex(values.autoSaveIndex).value_or(settings.autoSaveCount);

    settings.teskEngineId = values.taskEngineIds;
    settings.teskAuto = values.taskOn;
    settings.teskAutoEnd = values.taskStopOn;
    settings.teskStartTime = values.taskStart;
    settings.teskEndTime = values.taskStop;
    // The same text goes to memory and to the table, and WeekdayListed reads it back in
    // LoadOptions. Monday and Sunday ticked give ",1,7,".
    settings.teskAutoZone = FormatWeekdayList(values.weekdays);
    write("TeskEngineId", values.taskEngineIds);
    write("TeskAuto", Flag(values.taskOn));
    write("TeskAutoEnd", Flag(values.taskStopOn));
    write("TeskStartTime", store::FormatTimeOfDay(values.taskStart));
    write("TeskEndTime", store::FormatTimeOfDay(values.taskStop));
    write("TeskAutoZone", settings.teskAutoZone);

    settings.autoGJIndex = values.powerActionIndex;
    settings.autoGJTX = values.powerActionOn;
    write("AutoGJIndex", std::to_string(values.powerActionIndex));
    write("AutoGJTX", Flag(values.powerActionOn));

    // LoadOptions compares this entry with "1" exactly, so it has to be written through Flag.
    write("AutoStart", Flag(values.autoStart));
    try {
        if (values.autoStart) {
            EnableAutostart(autostartCommand);
        } else {
            DisableAutostart();
        }
    } catch (const std::exception& error) {
        // The exception ends here as text, because the search settings below must still be stored.
        result.autostartError = error.what();
    }

    settings.maxSearch = values.maxSearch;
    settings.searchTimeOut = values.searchTimeOut;
    settings.searchSLXZ = values.pauseEvery;
    settings.searchTopSecond = values.pauseSeconds;
    settings.qyslxz = values.pauseOn;
    write("MaxSearch", std::to_string(values.maxSearch));
    write("SearchTimeOut", std::to_string(values.searchTimeOut));
    write("SearchSLXZ", std::to_string(values.pauseEvery));
    write("SearchTopSecond", std::to_string(values.pauseSeconds));
    write("QYSLXZ", Flag(values.pauseOn));
    return result;
}

} // namespace corvane::shell
