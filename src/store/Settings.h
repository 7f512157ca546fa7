#pragma once

#include "store/Database.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::store {

// The settings loaded at start-up, one member per key of XTCS; texts are GBK.
// A plain value handed to whoever needs it; dialogs that change a setting
// write it with WriteSetting and update their copy.
struct Settings {
    // Proxy of the connectivity checker.
    bool pory = false;
    std::string poryAddress;
    std::string poryPort;

    int maxThread = 10;
    std::string exportFormat;
    // Records per automatic save (AutoSave is an index into a table); 0 = never.
    int autoSaveCount = 0;
    std::string lastKey;
    int maxSearch = 5;
    // List pages a crawler may fetch ahead of the oldest unfinished one.
    int listAhead = 2;
    // Seconds without a heartbeat after which another worker takes over an
    // engine a worker claimed (ClaimTimeout).
    int claimTimeout = 60;
    int maxPerPage = 200;
    // Search-time filter: on unless stored as exactly "0".
    bool gl = false;
    int glbz = 0;
    std::string glstring;

    // Scheduled search.
    std::string teskEngineId;
    bool teskAuto = false;
    bool teskAutoEnd = false;
    std::chrono::seconds teskStartTime{5 * 3600};
    std::chrono::seconds teskEndTime{5 * 3600};
    std::string teskAutoZone;

    // Power action after a search.
    int autoGJIndex = 0;
    bool autoGJTX = false;

    int searchTimeOut = 30;
    // Largest page kept, in KB after decompression; always positive.
    int maxPageKB = 10240;
    int searchSLXZ = 100;
    int searchTopSecond = 20;
    bool qyslxz = false;

    // Values that used to be compiled in.
    std::string templateKey;
    std::string mainDbPassword;
    std::string cominfoDbPassword;
};

// Reads the settings in start-up order. Unreadable values take their
// fallbacks; nothing is written.
Settings LoadSettings(Database& cominfo);

// ReadSetting with the key's built-in default.
std::string ReadSettingOrDefault(Database& cominfo, std::string_view key);

// Parse rules of the stored texts.
// Whole decimal integer, else the fallback.
int ParseIntegerSetting(std::string_view text, int fallback);
// Only the digits of the text, in order; 1 when there are none or too many.
int ParseDigitsSetting(std::string_view text);
// Records of an AutoSave index 0-7; nullopt outside (the count stays as it was).
std::optional<int> AutoSaveCountForIndex(int index);
// "H:MM:SS" or "H:MM" within one day.
std::optional<std::chrono::seconds> ParseTimeOfDay(std::string_view text);
// The stored form, such as "5:00:00".
std::string FormatTimeOfDay(std::chrono::seconds time);

} // namespace corvane::store
