#pragma once

#include "shell/PowerActions.h"

#include <QDBusConnection>

// The power actions of this desktop: power off, reboot, hibernate and
// suspend through systemd-logind on the system bus (polkit may ask the user),
// the display through DPMS (xset on X11, else the GNOME display service).
namespace corvane::app {

class LogindPowerActions : public shell::PowerActions {
public:
    LogindPowerActions(QDBusConnection systemBus = QDBusConnection::systemBus(),
                       QDBusConnection sessionBus = QDBusConnection::sessionBus())
        : systemBus_(std::move(systemBus)), sessionBus_(std::move(sessionBus)) {}

    bool Perform(shell::PowerAction action) override;

private:
    bool Logind(const QString& method);
    bool DisplayOff();

    QDBusConnection systemBus_;
    QDBusConnection sessionBus_;
};

} // namespace corvane::app
