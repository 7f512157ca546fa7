/*
 * Follows an update check from the page text to the ini file: dates are read from markers in a
 * page, compared with the stored ones, and the time of the check is written back. The fixture uses
 * a local HTTP server and a temporary folder, so CheckVersion runs with a real download and a real
 * file. A test first writes the ini file and sets up the page, then calls Check. The last test
 * covers the ini file by itself.
 */
#include "shell/VersionCheck.h"

#include "fetch/DownUrl.h"
#include "shell/IniFile.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace corvane::shell {
namespace {

using namespace std::chrono_literals;

// A fixed moment replaces the clock, so the age of each stored check time is known exactly.
const LocalTime kNow = MakeLocalTime(2024, 6, 1, 12, 0);

TEST(VersionMarkersTest, ReadsBothDatesFromThePage) {
    const auto both =
        ReadVersionMarkers("<p><!--date2024-05-01Main --></p><!--SJStart2024-05-20 08:30SjEnd -->");
    EXPECT_EQ(both.program, MakeLocalTime(2024, 5, 1));
    EXPECT_EQ(both.data, MakeLocalTime(2024, 5, 20, 8, 30));

    // The data date is not read once the program date failed.
    const auto noProgram = ReadVersionMarkers("<!--SJStart2024-05-20 08:30SjEnd -->");
    EXPECT_FALSE(noProgram.program);
    EXPECT_FALSE(noProgram.data);
    // A marker whose text is not a date counts the same as a missing one.
    const auto badProgram =
        ReadVersionMarkers("<!--dateSoonMain --><!--SJStart2024-05-20SjEnd -->");
    EXPECT_FALSE(badProgram.program);
    EXPECT_FALSE(badProgram.data);
    EXPECT_FALSE(ReadVersionMarkers("").program);
}

TEST(VersionMarkersTest, DueAfterMoreThanTwelveWholeHoursEitherWay) {
    EXPECT_FALSE(VersionCheckDue(kNow - 11h, kNow));
    // The difference is cut to whole hours first: 12 h 59 min counts as 12, which is not more than
    // 12, while 13 h is.
    EXPECT_FALSE(VersionCheckDue(kNow - 12h - 59min, kNow));
    EXPECT_TRUE(VersionCheckDue(kNow - 13h, kNow));
    // The distance counts in both directions. Otherwise a stored time in the future would hold
    // back checks until the clock caught up with it.
    EXPECT_TRUE(VersionCheckDue(kNow + 13h, kNow)); // a clock set back
    // The repeated slashes are part of the expected address, and ServePage routes the same path,
    // so the two must change together.
    EXPECT_EQ(VersionPageAddress("http://v.example/"),
              "http://v.example/yz///getver.asp?soft=Corvane");
}

class VersionCheckTest : public ::testing::Test {
protected:
    void WriteIni(const std::string& lastCheck) {
        // These dates are what the served pages are compared with. The [other] section is there to
        // show that saving leaves unrelated content alone.
        test::WriteFileBytes(ini, "[other]\r\nkeep=me\r\n[main]\r\nLastUpdate=2024-05-01\r\n"
                                  "LastDataUpdate=2024-05-20 08:30\r\nLastCheck=" +
                                      lastCheck + "\r\n");
    }

    // An empty service means the local test server. The lambda borrows the session by reference,
    // so the session has to outlive the CheckVersion call.
    VersionCheckResult Check(std::string_view service = {}) {
        FetchSession session(FetchOptions{});
        return CheckVersion(
            ini, service.empty() ? server.BaseUrl() : service, kNow,
            [&](const std::string& address) { return DownloadPage(session, address); });
    }

    void ServePage(const std::string& page) {
        server.Route("/yz///getver.asp?soft=Corvane", test::HttpResponse::Text(page));
    }

    // Opens the file anew, so it sees what was really saved. The changed letter case relies on
    // lookups that ignore case.
    std::optional<std::string> LastCheck() { return IniFile(ini).Value("MAIN", "lastcheck"); }

    test::LocalHttpServer server;
    test::TempDir dir;
    // Must stay below dir: members are initialised in the order of declaration, and this path is
    // built from dir.
    std::filesystem::path ini = dir / "Update.ini";
};

TEST_F(VersionCheckTest, ARecentCheckAsksNothingAndWritesNothing) {
    // This is 11 hours before kNow, so no check is due yet.
    WriteIni("2024-06-01 01:00");
    const std::string before = test::ReadFileBytes(ini);
    EXPECT_FALSE(Check().asked);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(test::ReadFileBytes(ini), before);
}

TEST_F(VersionCheckTest, WithoutAServiceNothingIsAskedOrWritten) {
    // The callback fails the test if it is called at all, and the missing ini file must not be
    // created either.
    EXPECT_FALSE(CheckVersion(ini, "", kNow, [](const std::string&) -> std::string {
                     ADD_FAILURE() << "asked without a service";
                     return {};
                 }).asked);
    EXPECT_FALSE(std::filesystem::exists(ini));
}

TEST_F(VersionCheckTest, NewerDatesAreNotedAndTheCheckTimeWritten) {
    // This is 14 hours before kNow, so the check is due.
    WriteIni("2024-05-31 22:00");
    // The program date is a day newer than the stored one, the data date only half an hour newer
    // on the same day.
    ServePage("<!--date2024-05-02Main --><!--SJStart2024-05-20 09:00SjEnd -->");
    const VersionCheckResult result = Check();
    EXPECT_TRUE(result.asked);
    EXPECT_TRUE(result.newProgram);
    EXPECT_TRUE(result.newData);
    EXPECT_EQ(server.Requests().at(0).target, "/yz///getver.asp?soft=Corvane");
    EXPECT_EQ(LastCheck(), "2024-06-01 12:00");
    IniFile kept(ini);
    EXPECT_EQ(kept.Value("other", "keep"), "me");
    // A check reports newer dates but does not store them. If it did, the next check would find
    // nothing new.
    EXPECT_EQ(kept.Value("main", "LastUpdate"), "2024-05-01");
}

TEST_F(VersionCheckTest, EqualDatesAreNothingNew) {
    WriteIni("2024-05-31 22:00");
    ServePage("<!--date2024-05-01Main --><!--SJStart2024-05-20 08:30SjEnd -->");
    const VersionCheckResult result = Check();
    EXPECT_TRUE(result.asked);
    EXPECT_FALSE(result.newProgram);
    EXPECT_FALSE(result.newData);
    EXPECT_EQ(LastCheck(), "2024-06-01 12:00");
}

TEST_F(VersionCheckTest, AMissingFileAndAnUnreachableServiceStillRecordTheCheck) {
    // Nothing listens there once the temporary server is gone.
    std::string gone;
    {
        test::LocalHttpServer closed;
        gone = closed.BaseUrl();
    }
    // No ini file was written, so there is no last check time and the check counts as due. The
    // failed download must yield no news rather than an error, and the file is created to hold the
    // check time.
    const VersionCheckResult result = Check(gone);
    EXPECT_TRUE(result.asked);
    EXPECT_FALSE(result.newProgram);
    EXPECT_FALSE(result.newData);
    EXPECT_EQ(LastCheck(), "2024-06-01 12:00");
}

TEST(IniFileTest, SetsValuesInPlaceAndAddsMissingOnes) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "a.ini",
                         "; note\r\n[Main]\r\nLastCheck = old\r\n\r\n[x]\r\ny=1\r\n");
    IniFile file(dir / "a.ini");
    // The spaces around the equals sign are not part of the key or the value.
    EXPECT_EQ(file.Value("main", "lastcheck"), "old");
    file.SetValue("MAIN", "LastCheck", "new");
    file.SetValue("main", "Added", "2");
    // A section that does not exist yet is appended at the end of the file.
    file.SetValue("fresh", "k", "v");
    file.Save();
    // The comment, the blank line and the spelling of [Main] survive. The changed line loses its
    // spaces, and the added key goes at the very end of its section, after the blank line and
    // right before [x].
    EXPECT_EQ(
        test::ReadFileBytes(dir / "a.ini"),
        "; note\r\n[Main]\r\nLastCheck=new\r\n\r\nAdded=2\r\n[x]\r\ny=1\r\n[fresh]\r\nk=v\r\n");
    EXPECT_FALSE(IniFile(dir / "missing.ini").Value("main", "LastCheck"));
}

} // namespace
} // namespace corvane::shell
