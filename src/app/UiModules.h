#pragma once

namespace corvane::app {

class Shell;

// Lets the forms of every folder connect to the main window's commands.
void InstallUiModules(Shell& shell);

} // namespace corvane::app
