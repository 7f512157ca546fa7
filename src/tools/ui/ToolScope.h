#pragma once

#include "tools/DialogScope.h"

namespace corvane::app {

class Shell;

// The engine and category a data-tool window is opened for, from what the
// main window shows. `keywordCategory`: on the keyword tab the category
// means the keyword engines (export, formatter), else nothing (duplicate filter).
tools::DialogScope CurrentToolScope(Shell& shell, bool keywordCategory);

} // namespace corvane::app
