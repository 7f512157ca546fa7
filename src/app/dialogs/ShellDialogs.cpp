/*
 * Wires the shell's commands and signals to the windows and helpers in this folder. The
 * constructor builds the long-lived helpers first, then connects the actions to them, while
 * options and the tip of the day are created afresh on demand and free themselves on closing. When
 * a search ends, the settings decide whether the countdown to a power action opens. The power
 * backend is held here and lent to that countdown by reference.
 */
#include "app/dialogs/ShellDialogs.h"

#include "app/base/Shell.h"
#include "app/dialogs/EnginePickerDialog.h"
#include "app/dialogs/LogindPowerActions.h"
#include "app/dialogs/OptionsDialog.h"
#include "app/dialogs/PracticeSiteHost.h"
#include "app/dialogs/ScheduledSearch.h"
#include "app/dialogs/TMsgForm.h"
#include "app/dialogs/TfrmCloseSysHit.h"
#include "app/dialogs/TfrmHint.h"
#include "app/dialogs/TfrmTip.h"
#include "app/dialogs/ToastList.h"
#include "app/dialogs/VersionChecker.h"
#include "store/DataStore.h"
#include "store/Settings.h"

#include <QAction>
#include <QMainWindow>
#include <QTimer>

namespace corvane::app {

ShellDialogs::ShellDialogs(Shell& shell, std::unique_ptr<shell::PowerActions> powerActions)
    : QObject(&shell), shell_(shell), powerActions_(std::move(powerActions)) {
    setObjectName(QStringLiteral("shellDialogs"));
    schedule_ = new ScheduledSearch(shell_);
    versions_ = new VersionChecker(shell_);
    practice_ = new PracticeSiteHost(shell_);
    tip_ = std::make_unique<TfrmTip>(shell_);

    // The lambda captures nothing, so a toast can be presented without this object.
    shell_.SetToastPresenter([](const Toast& toast) {
        TMsgForm::ShowToast(toast.text, toast.kind, toast.seconds, toast.link);
    });
    connect(shell_.Action(Command::Options), &QAction::triggered, this, &ShellDialogs::OpenOptions);
    connect(shell_.Action(Command::TipOfDay), &QAction::triggered, this,
            &ShellDialogs::OpenTipOfTheDay);
    // Works in both directions: hiding the tip window by its own menu unticks this action from its
    // hideEvent, and the resulting setVisible(false) finds the window already hidden.
    connect(shell_.Action(Command::ViewSearchTip), &QAction::toggled, this,
            [this](bool on) { tip_->setVisible(on); });
    connect(shell_.Action(Command::OnlineUpdate), &QAction::triggered, this,
            [this] { RunUpdateScript(shell_); });
    connect(shell_.Action(Command::PracticeSite), &QAction::triggered, practice_,
            &PracticeSiteHost::StartAndImport);
    connect(&shell_, &Shell::SearchEnded, this, &ShellDialogs::SearchEnded);
    connect(&shell_, &Shell::Closing, this, [this] {
        // Hiding goes through the tip window's hideEvent, which stores its position and colour.
        tip_->hide();
        ToastList::CloseAll();
    });
    if (ShowHintAtStartUp(shell_)) {
        // A zero timer fires once the event loop runs, so the hint opens after this constructor
        // has returned.
        QTimer::singleShot(0, this, &ShellDialogs::OpenTipOfTheDay);
    }
}

// With the shell as parent, this can run from QObject's destructor, after Shell's own members are
// gone, so it must not go through shell_.
ShellDialogs::~ShellDialogs() {
    ToastList::CloseAll();
}

// The old backend is destroyed here, so swap it while no countdown opened by SearchEnded still
// refers to it.
void ShellDialogs::UsePowerActions(std::unique_ptr<shell::PowerActions> powerActions) {
    powerActions_ = std::move(powerActions);
}

void ShellDialogs::OpenOptions() {
    auto* dialog = new OptionsDialog(
        shell_, keyring_, [this](const shell::OptionsValues&) { schedule_->Rearm(); },
        shell_.Window());
    dialog->SetEnginePicker(
        [this, dialog] { return EnginePickerDialog::Pick(shell_.Store().Main(), dialog); });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, which is why the dialog is on the heap and deletes itself on close.
    dialog->open();
}

void ShellDialogs::OpenTipOfTheDay() {
    auto* hint = new TfrmHint(shell_, shell_.Window());
    hint->setAttribute(Qt::WA_DeleteOnClose);
    hint->show();
}

void ShellDialogs::SearchEnded(bool finishedByItself) {
    const store::Settings& settings = shell_.Settings();
    const auto action = shell::PowerActionFromIndex(settings.autoGJIndex);
    // Three conditions must hold: the search was not stopped from outside, the option is on, and
    // the stored index maps to an action.
    if (finishedByItself && settings.autoGJTX && action) {
        CloseSys(*action, shell::kPowerCountdownSeconds, *powerActions_, shell_.Window());
    }
}

void InstallShellDialogs(Shell& shell) {
    // Not a leak: the object makes the shell its QObject parent, which deletes it.
    new ShellDialogs(shell, std::make_unique<LogindPowerActions>());
}

} // namespace corvane::app
