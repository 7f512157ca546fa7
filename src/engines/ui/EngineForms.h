#pragma once

#include "engines/ui/TeskFrm.h"

#include <cstdint>
#include <optional>

class QWidget;

namespace corvane::app {
class Shell;
}

namespace corvane::engines::ui {

// Connects the authoring windows to the main window: the template test
// window, the browser, and the editor behind new and edit engine.
void InstallEngineForms(app::Shell& shell);

// Opens the engine editor modally; the saved engine's id after OK, nullopt
// after cancel. The one hook the main window's engine commands call. Engines
// the copy dialog changed are read again into the main window's lists.
std::optional<std::int64_t> OpenEngineEditor(app::Shell& shell, QWidget* parent,
                                             const TfrmTesk::Request& request);

} // namespace corvane::engines::ui
