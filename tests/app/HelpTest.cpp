// The help menu's services: the version check, the upgrade script and the
// practice site.
#include "MainWindowFixture.h"

#include "app/dialogs/PracticeSiteHost.h"
#include "app/dialogs/ShellDialogs.h"
#include "app/dialogs/TMsgForm.h"
#include "app/dialogs/ToastList.h"
#include "app/dialogs/VersionChecker.h"
#include "engines/EngineList.h"
#include "fetch/DownUrl.h"
#include "shell/IniFile.h"
#include "shell/VersionCheck.h"
#include "store/SettingsStore.h"
#include "support/LocalHttpServer.h"
#include "templates/GbkCodec.h"

#include "app/EngineListModel.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace corvane::test {
namespace {

// Call this only after a successful Start, since the dialogs object is looked up among the
// children of the window's shell.
app::ShellDialogs& Dialogs(MainWindowFixture& fixture) {
    return *fixture.window->Shell().findChild<app::ShellDialogs*>();
}

} // namespace

class HelpTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function. Toasts are listed globally, so one left open
    // would spoil the count of the next test.
    void cleanup() { app::ToastList::CloseAll(); }
    void versionCheckAnnouncesANewProgramAndFetchesNewData();
    void versionCheckWithoutAServiceAsksNothing();
    void upgradeCommandNamesAMissingScript();
    void practiceSiteServesAndItsEngineLandsInTheSelectedCategory();
    void practiceSiteNeedsACategory();
};

void HelpTest::versionCheckAnnouncesANewProgramAndFetchesNewData() {
    LocalHttpServer service;
    // The reply carries one date for the program and one for the data. Both lie in 2099, so both
    // count as newer and the two reactions can be tested with one request.
    service.Route(
        "/yz///getver.asp?soft=Corvane",
        HttpResponse::Text("<!--date2099-01-01Main --><!--SJStart2099-01-01 08:00SjEnd -->"));
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    // The setting lives in the window's store, so it is written after the start and before the
    // check reads it.
    store::WriteSetting(fixture.window->Store().Cominfo(), "UpdateServer", service.BaseUrl());
    // The data script leaves a mark where it runs.
    WriteFileBytes(fixture.data / "Engupdate.sh", "echo ran > engupdate-ran.txt\n");

    app::VersionChecker& checker = Dialogs(fixture).Versions();
    QSignalSpy finished(&checker, &app::VersionChecker::Finished);
    // The window's own timer could start a check as well. Stopping it keeps the request count
    // exact.
    fixture.window->Timer(app::ShellTimer::CheckVersion)->stop();
    checker.Start();
    QVERIFY(finished.wait(30000));
    QCOMPARE(service.RequestCount(), std::size_t{1});

    const QList<app::TMsgForm*> toasts = app::ToastList::Open();
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts[0]->Text(), QString::fromUtf8(shell::kNewVersionMessage.data()));
    QVERIFY(toasts[0]->LinkShown());
    // The time of the check is kept here, and it is what silences the second check below.
    QVERIFY(shell::IniFile(fixture.data / "Update.ini").Value("main", "LastCheck").has_value());
    // The script runs apart from the check and may end after Finished, so its mark is waited for.
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(fixture.data / "engupdate-ran.txt"), 30000);

    // Within twelve hours nothing is asked again.
    checker.Start();
    // A skipped check still reports that it finished, but the request count stays at one.
    QVERIFY(finished.wait(30000));
    QCOMPARE(service.RequestCount(), std::size_t{1});
}

void HelpTest::versionCheckWithoutAServiceAsksNothing() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    app::VersionChecker& checker = Dialogs(fixture).Versions();
    checker.Start();
    // There is nothing to wait for: without a configured server the check does not start, and it
    // leaves no time of a last check behind.
    QVERIFY(!checker.Running());
    QVERIFY(!std::filesystem::exists(fixture.data / "Update.ini"));
}

void HelpTest::upgradeCommandNamesAMissingScript() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    fixture.Action(app::Command::OnlineUpdate)->trigger();
    QCOMPARE(fixture.boxes.Texts().size(), 1);
    // Only the start and the end are compared, because the temporary folder's path may stand
    // between them.
    QVERIFY(fixture.boxes.Texts()[0].startsWith(QStringLiteral("找不到升级程序：")));
    QVERIFY(fixture.boxes.Texts()[0].endsWith(QStringLiteral("update.sh")));
}

void HelpTest::practiceSiteServesAndItsEngineLandsInTheSelectedCategory() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    app::Shell& shell = fixture.window->Shell();
    const auto category = shell.SelectedCategory(); // the first industry at start-up
    QVERIFY(category && category->Kind == engines::SortKind::Industry);

    fixture.Action(app::Command::PracticeSite)->trigger();
    app::PracticeSiteHost& practice = Dialogs(fixture).Practice();
    const QString address = practice.Address();
    // Only the host is fixed; the port is not known beforehand.
    QVERIFY(address.startsWith(QStringLiteral("http://127.0.0.1:")));
    QCOMPARE(fixture.boxes.Texts().size(), 1);
    QVERIFY(fixture.boxes.Texts()[0].contains(address));
    QVERIFY(std::filesystem::exists(fixture.data / "practice.cpt"));

    // Reads the database with the filter of the selected category. Together with the row count
    // below, this shows that the engine was stored there and that the window's list was updated.
    const auto listed = engines::FilterEngineList(fixture.window->Store().Main(),
                                                  engines::FilterForNode(*category));
    QCOMPARE(listed.size(), std::size_t{1});
    // Names are stored as GBK and must be converted before they are compared with a UTF-8 literal.
    QCOMPARE(GbkToUtf8(listed[0].name), std::string("练习黄页（本机）"));
    QCOMPARE(fixture.window->CurrentEngineList().rowCount(), 1);

    FetchSession session(FetchOptions{});
    // Fetching the page over HTTP proves that the site really answers at the address it reports.
    QVERIFY(GbkToUtf8(DownloadPage(session, address.toStdString())).find("练习黄页") !=
            std::string::npos);
    // A second time keeps the one site and adds the engine again.
    fixture.Action(app::Command::PracticeSite)->trigger();
    QCOMPARE(practice.Address(), address);
}

void HelpTest::practiceSiteNeedsACategory() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    // The scheduled-task node can be selected but is no category an engine could be put in.
    QVERIFY(fixture.window->Shell().SelectCategory(-2, engines::SortKind::ScheduledTask));
    fixture.Action(app::Command::PracticeSite)->trigger();
    QCOMPARE(fixture.boxes.Texts().size(), 1);
    QVERIFY(fixture.boxes.Texts()[0].startsWith(QStringLiteral("请先在左侧选择")));
    // The category is checked before the site is started, so a refusal leaves no server running.
    QVERIFY(Dialogs(fixture).Practice().Address().isEmpty());
}

} // namespace corvane::test

QTEST_MAIN(corvane::test::HelpTest)
#include "HelpTest.moc"
