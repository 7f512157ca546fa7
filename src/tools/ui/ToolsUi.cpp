/*
 * Connects the data-tool commands to modal dialogs. Each dialog lives on the stack of its handler,
 * gets the shell's store and runs to its end before the handler goes on. The duplicate filter and
 * the formatter refuse to open during a search, and afterwards they refresh the result page only
 * if they report changed rows. Both export commands share one handler, which looks at the current
 * tab itself.
 */
#include "tools/ui/ToolsUi.h"

#include "app/base/MessageBoxes.h"
#include "app/base/Shell.h"
#include "results/ResultSource.h"
#include "results/ui/ResultPage.h"
#include "store/DataStore.h"
#include "tools/ui/ContactListCommands.h"
#include "tools/ui/TfrmExport.h"
#include "tools/ui/TfrmFormat.h"
#include "tools/ui/TfrmGL.h"
#include "tools/ui/TfrmGLSet.h"
#include "tools/ui/ToolScope.h"

#include <QAction>
#include <QMainWindow>

namespace corvane::app {
namespace {

// A clean-up writes in one transaction on the GUI thread; a search saving
// its rows meanwhile would meet it half-way.
bool RefusedDuringSearch(Shell& shell) {
    if (shell.Searching()) {
        InfoBox(shell.Window(), QStringLiteral("正在搜索中，请先停止搜索"));
        return true;
    }
    return false;
}

// ShowExportDialog: the query result when the query tab shows one.
void ShowExportDialog(Shell& shell, ResultPage& page) {
    std::optional<results::SqlCondition> query;
    const results::ResultSource* source = page.Source();
    // A source alone is not enough: unless the query tab is in front and shows query results, the
    // condition stays empty.
    if (shell.CurrentTab() == ShellTab::DataQuery && page.QueryResultsShown() &&
        source != nullptr) {
        query = results::SourceCondition(*source);
    }
    TfrmExport dialog(shell.Store(), CurrentToolScope(shell, true), std::move(query),
                      shell.Window());
    dialog.exec();
}

void ShowDuplicateFilter(Shell& shell, ResultPage& page) {
    if (RefusedDuringSearch(shell)) {
        return;
    }
    TfrmGL window(shell.Store(), CurrentToolScope(shell, false), shell.Window());
    window.exec();
    if (window.Deleted() > 0) {
        shell.ReloadEngineLists(); // the engines' result counts changed
        page.Refresh();
    }
}

void ShowFormatter(Shell& shell, ResultPage& page) {
    if (RefusedDuringSearch(shell)) {
        return;
    }
    TfrmFormat window(shell.Store(), CurrentToolScope(shell, true), shell.Window());
    window.exec();
    // The engine lists are not reloaded here, unlike after the duplicate filter, which removes
    // rows and so changes their counts.
    if (window.Updated() > 0) {
        page.Refresh();
    }
}

} // namespace

void InstallToolsUi(Shell& shell, ResultPage& page) {
    const auto on = [&shell](Command command, auto&& handler) {
        // The shell is the context object, so the connections end with it. The page is only
        // captured by reference and must live as long as the actions can fire.
        QObject::connect(shell.Action(command), &QAction::triggered, &shell, handler);
    };
    on(Command::ExportData, [&shell, &page] { ShowExportDialog(shell, page); });
    on(Command::ExportQueryResult, [&shell, &page] { ShowExportDialog(shell, page); });
    on(Command::Dedupe, [&shell, &page] { ShowDuplicateFilter(shell, page); });
    on(Command::FormatRecords, [&shell, &page] { ShowFormatter(shell, page); });
    on(Command::FilterRules, [&shell] {
        TfrmGLSet dialog(shell.Store().Cominfo(), shell.Settings(), shell.Window());
        dialog.exec();
    });
    new ContactListCommands(shell, page, &shell);
}

} // namespace corvane::app
