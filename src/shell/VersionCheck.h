#pragma once

#include "shell/LocalTime.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The check for a newer program or newer engine data: at most once every
// twelve hours, against the version service named in the settings.
namespace corvane::shell {

inline constexpr std::string_view kUpdateIniFile = "Update.ini";
inline constexpr std::string_view kUpdateScript = "update.sh";
inline constexpr std::string_view kEngineUpdateScript = "Engupdate.sh";
inline constexpr std::string_view kVersionServiceSetting = "UpdateServer";
inline constexpr std::string_view kProgramId = "Corvane";
// UTF-8; the four leading blanks belong to the text.
inline constexpr std::string_view kNewVersionMessage =
    "    系统检测到最新版本，您可以点击[帮助]-[在线升级]菜单升级到最新版本！";
inline constexpr std::string_view kNewFeaturesLink = "点击查看新功能提示";

// The service's page for this program: service + "/yz///getver.asp?soft=Corvane".
std::string VersionPageAddress(std::string_view service);
// The page describing the new version's features.
std::string NewFeaturesAddress(std::string_view service);

// Due when the whole hours between the two times (either way) exceed twelve.
bool VersionCheckDue(LocalTime lastCheck, LocalTime now);

struct VersionMarkers {
    std::optional<LocalTime> program; // "<!--date...Main -->"
    std::optional<LocalTime> data;    // "<!--SJStart...SjEnd -->"
};

// The dates the version page carries. The data date is only read when the
// program date was found and readable.
VersionMarkers ReadVersionMarkers(std::string_view page);

struct VersionCheckResult {
    bool asked = false;      // the service was asked (and LastCheck written)
    bool newProgram = false; // a newer program than LastUpdate
    bool newData = false;    // newer engine data than LastDataUpdate
};

// Address in, page bytes out; the empty text when it could not be fetched.
using PageDownload = std::function<std::string(const std::string& address)>;

// Reads Update.ini (section "main"), asks the service when a check is due and
// a service is set, and writes LastCheck even when the page gave nothing.
// Throws std::runtime_error when Update.ini cannot be written.
VersionCheckResult CheckVersion(const std::filesystem::path& iniFile, std::string_view service,
                                LocalTime now, const PageDownload& download);

} // namespace corvane::shell
