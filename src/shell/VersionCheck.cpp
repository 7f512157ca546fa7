/*
 * Decides whether the version service must be asked, and whether its page names newer dates than
 * the ini file holds. CheckVersion drives the rest: it stops early without a service or a due
 * check, otherwise passes the page address to the caller's download function and reads the markers
 * from the answer. The ini object is shared by all these steps, and its new LastCheck reaches the
 * disk only with the final Save.
 */
#include "shell/VersionCheck.h"

#include "base/DebugLog.h"
#include "shell/IniFile.h"
#include "templates/Regex.h"
#include "templates/TextClean.h"

namespace corvane::shell {
namespace {

constexpr std::string_view kSection = "main";
constexpr std::size_t kMarkerLimit = 255;

// Unreadable or missing dates count as 1 January 2005.
LocalTime IniTime(const IniFile& ini, std::string_view key) {
    const auto text = ini.Value(kSection, key);
    const auto time = text ? ParseLocalTime(*text) : std::nullopt;
    // So old a fallback makes a first check due and lets a marker with a later date count as new.
    return time.value_or(MakeLocalTime(2005, 1, 1));
}

std::optional<LocalTime> MarkerTime(std::string_view pattern, std::string_view page) {
    try {
        RegexScan scan(pattern, page);
        if (!scan.Next()) {
            return std::nullopt;
        }
        return ParseLocalTime(CleanValue(scan.Group(1), kMarkerLimit));
    } catch (const RegexError& error) {
        DebugLog(std::string("version page: ") + error.what());
        return std::nullopt;
    }
}

std::string TrimmedService(std::string_view service) {
    std::string text(service);
    // Strips any mix at the end, so "host/ /" becomes "host"; a text of only slashes and blanks
    // becomes empty, which CheckVersion takes as no service.
    while (!text.empty() && (text.back() == '/' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

} // namespace

std::string VersionPageAddress(std::string_view service) {
    return TrimmedService(service) + "/yz///getver.asp?soft=" + std::string(kProgramId);
}

std::string NewFeaturesAddress(std::string_view service) {
    return TrimmedService(service) + "/yz/newver.asp?soft=" + std::string(kProgramId);
}

bool VersionCheckDue(LocalTime lastCheck, LocalTime now) {
    // Subtracting the earlier from the later keeps a LastCheck in the future from blocking checks
    // until that time has passed.
    const auto apart = now > lastCheck ? now - lastCheck : lastCheck - now;
    // The cast drops the minutes: 12 h 59 min counts as 12 and is not due, 13 h is.
    return std::chrono::duration_cast<std::chrono::hours>(apart).count() > 12;
}

VersionMarkers ReadVersionMarkers(std::string_view page) {
    VersionMarkers markers;
    markers.program = MarkerTime(R"(<!--date(\S+)Main -->)", page);
    if (markers.program) {
        markers.data = MarkerTime(R"(<!--SJStart(\S+\s*\S*)SjEnd -->)", page);
    }
    return markers;
}

VersionCheckResult CheckVersion(const std::filesystem::path& iniFile, std::string_view service,
                                LocalTime now, const PageDownload& download) {
    VersionCheckResult result;
    if (TrimmedService(service).empty()) {
        return result;
    }
    IniFile ini(iniFile);
    if (!VersionCheckDue(IniTime(ini, "LastCheck"), now)) {
        return result;
    }
    const VersionMarkers markers = ReadVersionMarkers(download(VersionPageAddress(service)));
    result.asked = true;
    // An equal date is not newer, and a missing marker leaves the flag false.
    result.newProgram = markers.program && *markers.program > IniTime(ini, "LastUpdate");
    result.newData = markers.data && *markers.data > IniTime(ini, "LastDataUpdate");
    // Set only after the download returned, so an exception from it leaves the old LastCheck in
    // place.
    ini.SetValue(kSection, "LastCheck", FormatLocalMinute(now));
    ini.Save();
    return result;
}

} // namespace corvane::shell
