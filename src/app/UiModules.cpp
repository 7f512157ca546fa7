#include "app/UiModules.h"

#include "app/base/Shell.h"
#include "app/dialogs/ShellDialogs.h"
#include "engines/ui/EngineForms.h"
#include "mail/ui/MailUi.h"
#include "results/ui/ResultsUi.h"
#include "tools/ui/ToolsUi.h"

// Each form library has one install function, called here once the main
// window stands: it connects the library's forms to their commands
// (shell.Action(Command::X)), timers and signals. One line per library.
namespace corvane::app {

void InstallUiModules(Shell& shell) {
    InstallShellDialogs(shell);
    InstallToolsUi(shell, InstallResultsUi(shell));
    engines::ui::InstallEngineForms(shell);
    InstallMailUi(shell);
}

} // namespace corvane::app
