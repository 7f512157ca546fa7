/*
 * Carries out a power action by handing it to the desktop's services and reports success as a
 * bool. Perform maps four actions to logind method names sent on the system bus, and the fifth to
 * DisplayOff, which tries the xset program first and the session bus second. Both D-Bus paths end
 * in Call, which logs an error reply and turns it into false.
 */
#include "app/dialogs/LogindPowerActions.h"

#include "base/DebugLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>

namespace corvane::app {
namespace {

// Sends the call and reports whether the bus answered without an error.
bool Call(const QDBusConnection& bus, const QDBusMessage& message) {
    // Blocks until a reply or a time-out; a time-out or a lost connection also comes back as an
    // error message, so the one type check covers those cases too.
    const QDBusMessage reply = bus.call(message);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        DebugLog("power action: " + reply.errorName().toStdString() + ": " +
                 reply.errorMessage().toStdString());
        return false;
    }
    return true;
}

} // namespace

bool LogindPowerActions::Logind(const QString& method) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), method);
    message << true; // interactive: polkit may ask for a password
    return Call(systemBus_, message);
}

bool LogindPowerActions::DisplayOff() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        const QString xset = QStandardPaths::findExecutable(QStringLiteral("xset"));
        // A missing xset, a failed start or a non-zero exit code falls through to the session bus
        // call below.
        if (!xset.isEmpty() &&
            QProcess::execute(xset, {QStringLiteral("dpms"), QStringLiteral("force"),
                                     QStringLiteral("off")}) == 0) {
            return true;
        }
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Mutter.DisplayConfig"),
        QStringLiteral("/org/gnome/Mutter/DisplayConfig"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    message << QStringLiteral("org.gnome.Mutter.DisplayConfig") << QStringLiteral("PowerSaveMode")
            << QVariant::fromValue(QDBusVariant(3)); // 3: off
    return Call(sessionBus_, message);
}

bool LogindPowerActions::Perform(shell::PowerAction action) {
    switch (action) {
    case shell::PowerAction::PowerOff:
        return Logind(QStringLiteral("PowerOff"));
    case shell::PowerAction::Reboot:
        return Logind(QStringLiteral("Reboot"));
    case shell::PowerAction::Hibernate:
        return Logind(QStringLiteral("Hibernate"));
    case shell::PowerAction::Suspend:
        return Logind(QStringLiteral("Suspend"));
    case shell::PowerAction::DisplayOff:
        return DisplayOff();
    }
    // Reached just for a value outside the enumerators; leaving out a default lets the compiler
    // warn about a new action without a case.
    return false;
}

} // namespace corvane::app
