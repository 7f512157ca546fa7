#pragma once

namespace corvane::app {
class Shell;
}

namespace corvane::engines::ui {

// Connects the authoring windows to the main window: the engine editor, the
// template test window and the browser.
void InstallEngineForms(app::Shell& shell);

} // namespace corvane::engines::ui
