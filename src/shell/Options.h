#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::store {
class Database;
struct Settings;
} // namespace corvane::store

// The options dialog's values: what it shows, what it refuses, what it stores.
namespace corvane::shell {

struct SpinRange {
    int low;
    int high;
    int Clamp(int value) const { return value < low ? low : value > high ? high : value; }
};

inline constexpr SpinRange kMaxThreadRange{1, 32};
inline constexpr SpinRange kMaxSearchRange{1, 5};
inline constexpr SpinRange kSearchTimeOutRange{1, 20};
inline constexpr SpinRange kMaxPerPageRange{10, 10000};
inline constexpr SpinRange kPauseEveryRange{10, 100000};
inline constexpr SpinRange kPauseSecondsRange{1, 32};
inline constexpr int kAutoSaveChoices = 8; // "不限制" ... "2000条记录"

// Texts are GBK.
struct OptionsValues {
    bool autoStart = false;                   // AutoStart
    bool powerActionOn = false;               // AutoGJTX
    int powerActionIndex = 0;                 // AutoGJIndex
    bool pauseOn = false;                     // QYSLXZ
    int pauseEvery = 100;                     // SearchSLXZ
    int pauseSeconds = 20;                    // SearchTopSecond
    int maxThread = 10;                       // MaxThread
    int maxSearch = 5;                        // MaxSearch
    int searchTimeOut = 20;                   // SearchTimeOut
    int autoSaveIndex = 2;                    // AutoSave
    int maxPerPage = 200;                     // MaxPerPage
    bool proxyOn = false;                     // Pory
    std::string proxyAddress;                 // PoryAddress
    std::string proxyPort;                    // PoryPort
    bool taskOn = false;                      // TeskAuto
    std::chrono::seconds taskStart{5 * 3600}; // TeskStartTime
    bool taskStopOn = false;                  // TeskAutoEnd
    std::chrono::seconds taskStop{5 * 3600};  // TeskEndTime
    std::array<bool, 7> weekdays{};           // TeskAutoZone, Monday first
    std::string taskEngineIds;                // TeskEngineId

    bool operator==(const OptionsValues&) const = default;
};

// What the dialog shows: the in-memory settings, AutoSave, AutoStart and
// TeskEngineId read again from the table, numbers clamped to their fields.
OptionsValues LoadOptions(store::Database& cominfo, const store::Settings& settings);

enum class OptionsField { MaxThread, MaxPerPage, ProxyAddress, ProxyPort };

struct OptionsProblem {
    OptionsField field;
    std::string_view message; // UTF-8
};

// The first value the dialog must not accept, in the order the fields are checked.
std::optional<OptionsProblem> ValidateOptions(const OptionsValues& values);

inline constexpr std::string_view kOptionsDuringSearchMessage =
    "正在搜索中，不能进行系统设置，请先停止搜索";

struct OptionsStoreResult {
    std::vector<std::string> failedKeys; // settings the table refused
    std::string autostartError;          // why the autostart entry could not be changed
};

// Writes every setting and updates the in-memory settings at once. The
// autostart entry (for `command`) is written or removed on the way; a
// failure there is reported, and the other settings are still stored.
OptionsStoreResult StoreOptions(store::Database& cominfo, const OptionsValues& values,
                                store::Settings& settings,
                                const std::vector<std::string>& autostartCommand);

} // namespace corvane::shell
