/*
 * Carries a search from the start command to its end. B1Click checks the input and asks the
 * controller to run; once that is accepted it empties the results and puts the window into its
 * busy state. S4Click only passes on the request to stop, and SearchEnded undoes the busy state
 * and tells the listeners of the shell.
 */
#include "app/EngineListModel.h"
#include "app/GroupBar.h"
#include "app/MainFrm.h"
#include "app/MainShell.h"
#include "app/SearchController.h"
#include "app/StatusPanels.h"
#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "app/base/ResultListModel.h"

#include <QAction>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>

// Starting and stopping the search from the window.
namespace corvane::app {
namespace {

// Must equal the text BuildPageControl puts into edtKey, or the untouched prompt would be searched
// for.
const char* const kKeyPrompt = "在这里输入关键字";

} // namespace

void TfrmMain::B1Click() {
    if (plnSort->OpenIndex() != kSearchGroup) {
        SwitchToSearchMode();
    }
    // Stays empty for a run from the plain engine list; only the keyword tab supplies a value.
    std::optional<std::string> keyword;
    if (KeywordListShown()) {
        const QString text = edtKey->text().trimmed();
        if (text.isEmpty() || text == QString::fromUtf8(kKeyPrompt)) {
            InfoBox(this, QStringLiteral("请先输入关键字"));
            edtKey->setFocus();
            edtKey->selectAll();
            return;
        }
        // Compared and remembered as GBK bytes, the form the controller receives. Repeating the
        // last keyword skips the reset, so the ticked engines keep their progress.
        keyword = ToGbk(text);
        if (*keyword != settings_.lastKey) {
            // A new keyword starts every ticked engine again from its first page.
            collect::ResetTickedEngines(*keywordEngines_->SharedItems());
            keywordEngines_->RowsChanged(0, keywordEngines_->Count() - 1);
        }
        settings_.lastKey = *keyword;
    }
    // When the controller refuses, the method leaves here, and the earlier results and the buttons
    // stay as they were.
    if (!search_->B1Click(CurrentEngineList(), keyword)) {
        return;
    }
    results_->Clear();
    SetSearchButtons(false);
    CurrentEngineView()->setFocus();
    QProgressBar* progress = StatusBar1->CreateProgressBar();
    progress->setMaximum(0); // busy while the run goes
}

void TfrmMain::S4Click() {
    search_->S4Click();
}

// Counterpart of the last steps of B1Click. The signal goes out last, so its receivers find the
// window ready for another run.
void TfrmMain::SearchEnded(bool finishedByItself) {
    StatusBar1->RemoveProgressBar();
    SetSearchButtons(true);
    // Schedules a repaint of both lists, whichever tab is in front, so they show the engines'
    // final state.
    lsvYX->viewport()->update();
    lsvYX2->viewport()->update();
    Q_EMIT shell_->SearchEnded(finishedByItself);
}

void TfrmMain::WireSearch() {
    connect(Action(Command::Start), &QAction::triggered, this, &TfrmMain::B1Click);
    connect(Action(Command::Stop), &QAction::triggered, this, &TfrmMain::S4Click);
    // The list is looked up when the command fires, so it acts on the list belonging to the tab
    // shown then.
    connect(Action(Command::TickAll), &QAction::triggered, this,
            [this] { CurrentEngineList().SetAllTicked(true); });
    connect(Action(Command::UntickAll), &QAction::triggered, this,
            [this] { CurrentEngineList().SetAllTicked(false); });
}

} // namespace corvane::app
