// The logind power backend against stand-ins for logind and the GNOME display
// service on a private bus: what goes over D-Bus, with nothing powered off.
#include "app/dialogs/LogindPowerActions.h"
#include "support/ScopedEnv.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTest>

namespace corvane::test {
namespace {

// A dbus-daemon of this test alone.
class PrivateBus {
public:
    PrivateBus() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address")});
        if (daemon_.waitForStarted() && daemon_.waitForReadyRead(30000)) {
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        }
    }
    ~PrivateBus() {
        QDBusConnection::disconnectFromBus(QStringLiteral("corvane-test"));
        daemon_.terminate();
        daemon_.waitForFinished();
    }
    QDBusConnection Connect() const {
        return QDBusConnection::connectToBus(address_, QStringLiteral("corvane-test"));
    }

private:
    QProcess daemon_;
    QString address_;
};

} // namespace

class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    QStringList calls;

public Q_SLOTS:
    void PowerOff(bool interactive) { Note(QStringLiteral("PowerOff"), interactive); }
    void Reboot(bool interactive) { Note(QStringLiteral("Reboot"), interactive); }
    void Hibernate(bool interactive) { Note(QStringLiteral("Hibernate"), interactive); }
    void Suspend(bool interactive) { Note(QStringLiteral("Suspend"), interactive); }

private:
    void Note(const QString& method, bool interactive) {
        calls << method + (interactive ? QStringLiteral(" interactive") : QString());
    }
};

class FakeDisplayConfig : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.DisplayConfig")
    Q_PROPERTY(int PowerSaveMode READ PowerSaveMode WRITE SetPowerSaveMode)

public:
    int PowerSaveMode() const { return mode_; }
    void SetPowerSaveMode(int mode) { mode_ = mode; }

private:
    int mode_ = 0;
};

class PowerActionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void asksLogindForEachSystemAction();
    void turnsTheDisplayOffThroughTheDesktop();
    void aMissingServiceIsAFailureNotACrash();
};

void PowerActionsTest::asksLogindForEachSystemAction() {
    PrivateBus bus;
    QDBusConnection connection = bus.Connect();
    QVERIFY2(connection.isConnected(), "dbus-daemon did not start");
    FakeLogind logind;
    QVERIFY(connection.registerService(QStringLiteral("org.freedesktop.login1")));
    QVERIFY(connection.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                      QDBusConnection::ExportAllSlots));
    app::LogindPowerActions power(connection, connection);
    for (const auto action : {shell::PowerAction::PowerOff, shell::PowerAction::Reboot,
                              shell::PowerAction::Hibernate, shell::PowerAction::Suspend}) {
        QVERIFY(power.Perform(action));
    }
    QCOMPARE(logind.calls, QStringList({"PowerOff interactive", "Reboot interactive",
                                        "Hibernate interactive", "Suspend interactive"}));
}

void PowerActionsTest::turnsTheDisplayOffThroughTheDesktop() {
    const ScopedEnv noX("DISPLAY", ""); // no X server: the desktop's display service
    PrivateBus bus;
    QDBusConnection connection = bus.Connect();
    QVERIFY2(connection.isConnected(), "dbus-daemon did not start");
    FakeDisplayConfig display;
    QVERIFY(connection.registerService(QStringLiteral("org.gnome.Mutter.DisplayConfig")));
    QVERIFY(connection.registerObject(QStringLiteral("/org/gnome/Mutter/DisplayConfig"), &display,
                                      QDBusConnection::ExportAllProperties));
    app::LogindPowerActions power(connection, connection);
    QVERIFY(power.Perform(shell::PowerAction::DisplayOff));
    QCOMPARE(display.PowerSaveMode(), 3);
}

void PowerActionsTest::aMissingServiceIsAFailureNotACrash() {
    const ScopedEnv noX("DISPLAY", "");
    PrivateBus bus;
    QDBusConnection connection = bus.Connect();
    QVERIFY2(connection.isConnected(), "dbus-daemon did not start");
    app::LogindPowerActions power(connection, connection);
    QVERIFY(!power.Perform(shell::PowerAction::PowerOff));
    QVERIFY(!power.Perform(shell::PowerAction::DisplayOff));

    app::LogindPowerActions unconnected(QDBusConnection(QStringLiteral("no-such-bus")),
                                        QDBusConnection(QStringLiteral("no-such-bus")));
    QVERIFY(!unconnected.Perform(shell::PowerAction::Suspend));
}

} // namespace corvane::test

QTEST_MAIN(corvane::test::PowerActionsTest)
#include "PowerActionsTest.moc"
