#pragma once

#include "app/base/Keyring.h"
#include "shell/PowerActions.h"

#include <QObject>

#include <memory>

namespace corvane::app {

class PracticeSiteHost;
class ScheduledSearch;
class Shell;
class TfrmTip;
class VersionChecker;

// The shell's own windows wired to the main window: options, the scheduled
// search and the power action after a search, toasts, the search tip window,
// the tip of the day, the version check and the practice site.
class ShellDialogs : public QObject {
    Q_OBJECT

public:
    ShellDialogs(Shell& shell, std::unique_ptr<shell::PowerActions> powerActions);
    ~ShellDialogs() override;

    // Swaps the power backend (tests give a recording one).
    void UsePowerActions(std::unique_ptr<shell::PowerActions> powerActions);

    ScheduledSearch& Schedule() { return *schedule_; }
    VersionChecker& Versions() { return *versions_; }
    PracticeSiteHost& Practice() { return *practice_; }
    TfrmTip& Tip() { return *tip_; }

    void OpenOptions();
    void OpenTipOfTheDay();

private:
    void SearchEnded(bool finishedByItself);

    Shell& shell_;
    Keyring keyring_;
    std::unique_ptr<shell::PowerActions> powerActions_;
    ScheduledSearch* schedule_ = nullptr;
    VersionChecker* versions_ = nullptr;
    PracticeSiteHost* practice_ = nullptr;
    std::unique_ptr<TfrmTip> tip_;
};

// Installs the shell's windows with the desktop's power actions.
void InstallShellDialogs(Shell& shell);

} // namespace corvane::app
