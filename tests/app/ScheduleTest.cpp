// The scheduled search on the main window's task timer, the power action
// after a search and its countdown window.
#include "MainWindowFixture.h"

#include "app/dialogs/ScheduledSearch.h"
#include "app/dialogs/TfrmCloseSysHit.h"
#include "store/Settings.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

app::TfrmCloseSysHit* OpenCountdown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* countdown = qobject_cast<app::TfrmCloseSysHit*>(widget);
            countdown != nullptr && countdown->isVisible()) {
            return countdown;
        }
    }
    return nullptr;
}

QString LabelText(QWidget* window, const char* name) {
    return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

} // namespace

class ScheduleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scheduleStartsAtItsMinuteOnceUntilRearmed();
    void timerRunsOnlyWhileTheScheduleIsOn();
    void countdownCancelledNeverActs();
    void countdownRunsOutAndActsOnce();
    void searchEndedByItselfOpensTheCountdownOfTheChosenAction();
};

void ScheduleTest::scheduleStartsAtItsMinuteOnceUntilRearmed() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    app::Shell& shell = fixture.window->Shell();
    store::Settings& settings = shell.Settings();
    settings.teskStartTime = 5h;
    settings.teskAutoZone = "1,2,3,4,5,6,7,";
    shell::LocalTime now = shell::MakeLocalTime(2024, 5, 6, 4, 59, 59);
    app::ScheduledSearch schedule(shell, [&now] { return now; });
    QSignalSpy starts(shell.Action(app::Command::Start), &QAction::triggered);

    schedule.Tick();
    QCOMPARE(starts.count(), 0);
    now += 1s; // 05:00:00
    schedule.Tick();
    QCOMPARE(starts.count(), 1);
    QCOMPARE(shell.SelectedCategory()->Kind, engines::SortKind::ScheduledTask);
    for (const std::chrono::seconds later : {1s, 30s, std::chrono::seconds(24h)}) {
        now = shell::MakeLocalTime(2024, 5, 6, 5, 0, 0) + later;
        schedule.Tick();
    }
    QCOMPARE(starts.count(), 1);

    schedule.Rearm(); // the options were confirmed
    now = shell::MakeLocalTime(2024, 5, 8, 5, 0, 10);
    schedule.Tick();
    QCOMPARE(starts.count(), 2);
}

void ScheduleTest::timerRunsOnlyWhileTheScheduleIsOn() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    app::Shell& shell = fixture.window->Shell();
    QTimer* timer = shell.Timer(app::ShellTimer::Task);
    QVERIFY(!timer->isActive()); // TeskAuto is off in a fresh folder
    app::ScheduledSearch schedule(shell);
    shell.Settings().teskAuto = true;
    schedule.Rearm();
    QVERIFY(timer->isActive());
    shell.Settings().teskAuto = false;
    schedule.Rearm();
    QVERIFY(!timer->isActive());
}

void ScheduleTest::countdownCancelledNeverActs() {
    RecordingPowerActions power;
    app::TfrmCloseSysHit countdown(shell::PowerAction::Reboot, 4, power);
    countdown.show();
    QCOMPARE(LabelText(&countdown, "lblCaption"), QStringLiteral("离重启时间还有："));
    QCOMPARE(LabelText(&countdown, "lblTime"), QStringLiteral("4"));
    QTRY_COMPARE_WITH_TIMEOUT(LabelText(&countdown, "lblTime"), QStringLiteral("3"), 10000);

    QVERIFY(!countdown.close()); // no other way out while it counts
    QVERIFY(countdown.isVisible());
    QTest::mouseClick(countdown.findChild<QPushButton*>(QStringLiteral("btnCancel")),
                      Qt::LeftButton);
    QVERIFY(!countdown.isVisible());
    QVERIFY(!countdown.Counting());
    QCOMPARE(countdown.result(), int(QDialog::Rejected));
    QVERIFY(power.performed.empty());
}

void ScheduleTest::countdownRunsOutAndActsOnce() {
    RecordingPowerActions power;
    app::TfrmCloseSysHit countdown(shell::PowerAction::DisplayOff, 2, power);
    countdown.show();
    QTRY_VERIFY_WITH_TIMEOUT(!countdown.isVisible(), 15000);
    QCOMPARE(power.performed, std::vector<shell::PowerAction>{shell::PowerAction::DisplayOff});
    QVERIFY(!countdown.Counting());
}

void ScheduleTest::searchEndedByItselfOpensTheCountdownOfTheChosenAction() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    app::Shell& shell = fixture.window->Shell();
    shell.Settings().autoGJIndex = 3;

    Q_EMIT shell.SearchEnded(false); // stopped by the user: nothing
    QVERIFY(OpenCountdown() == nullptr);
    shell.Settings().autoGJTX = false;
    Q_EMIT shell.SearchEnded(true);
    QVERIFY(OpenCountdown() == nullptr);

    shell.Settings().autoGJTX = true;
    Q_EMIT shell.SearchEnded(true);
    app::TfrmCloseSysHit* countdown = OpenCountdown();
    QVERIFY(countdown != nullptr);
    QCOMPARE(LabelText(countdown, "lblCaption"), QStringLiteral("离待机时间还有："));
    QCOMPARE(LabelText(countdown, "lblTime"), QStringLiteral("20"));
    QPointer<app::TfrmCloseSysHit> watched(countdown);
    countdown->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    QTRY_VERIFY(watched.isNull()); // freed once closed
    QVERIFY(fixture.power->performed.empty());
}

} // namespace corvane::test

QTEST_MAIN(corvane::test::ScheduleTest)
#include "ScheduleTest.moc"
