#pragma once

#include "shell/PowerActions.h"

// The power actions of this desktop: power off, reboot, hibernate and
// suspend through systemd-logind on the system bus (polkit may ask the user),
// the display through DPMS (xset on X11, else the GNOME display service).
namespace corvane::app {

class LogindPowerActions : public shell::PowerActions {
public:
    bool Perform(shell::PowerAction action) override;
};

} // namespace corvane::app
