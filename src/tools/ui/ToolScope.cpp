/*
 * Maps the tab the main window shows to the tools' own tab value and leaves the choice of engine
 * and category to tools::DialogScopeFor.
 */
#include "tools/ui/ToolScope.h"

#include "app/base/Shell.h"

namespace corvane::app {

tools::DialogScope CurrentToolScope(Shell& shell, bool keywordCategory) {
    // Tabs other than the two engine lists keep this value.
    tools::OpenedFrom tab = tools::OpenedFrom::OtherTab;
    if (shell.CurrentTab() == ShellTab::EngineList) {
        tab = tools::OpenedFrom::EngineTab;
    } else if (shell.CurrentTab() == ShellTab::KeywordList) {
        tab = tools::OpenedFrom::KeywordTab;
    }
    return tools::DialogScopeFor(tab, shell.SelectedEngine(), shell.SelectedCategory(),
                                 keywordCategory);
}

} // namespace corvane::app
