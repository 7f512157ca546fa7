/*
 * Opens the main window on the test's folder and turns widget lookups into short calls for tests.
 * Open creates the window that the other methods dereference, so it has to run first. Clicks and
 * engine choices go through the window's own buttons and signals, and the readers return what its
 * models and labels hold at that moment. Modal dialogs are reached through zero timers that keep
 * looking while the dialog's own event loop runs.
 */
#include "ResultsWindow.h"

#include "app/MainShell.h"
#include "app/base/PagingBar.h"
#include "app/base/ResultListModel.h"
#include "store/DataFolder.h"
#include "store/SettingsStore.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <stdexcept>

namespace corvane::test {

void ResultsWindow::Open(int pageSize) {
    store::OpenResult opened = store::OpenDataFolder(folder.Folder());
    if (!opened.store) {
        throw std::runtime_error("the data folder does not open: " + opened.detail);
    }
    // No connectivity check: this machine has no network, and a window that
    // shows itself offline asks before sending mail.
    store::WriteSetting(opened.store->Cominfo(), "OnlineCheckPages", "");
    // The store moves into the window here, so the setting above has to be written before this
    // line.
    window = std::make_unique<app::TfrmMain>(std::move(opened.store));
    // Set before an engine is chosen, so that the first listing already uses this page size.
    window->Settings().maxPerPage = pageSize;
    window->resize(1100, 760);
    window->show();
}

app::ResultPage& ResultsWindow::Page() const {
    auto* page = window->Shell().findChild<app::ResultPage*>();
    if (page == nullptr) {
        throw std::logic_error("no result page installed");
    }
    return *page;
}

// Emits the shell's signal on its behalf, so the listeners react as they would to a choice in an
// engine list.
void ResultsWindow::ChooseEngine(std::int64_t engineId) const {
    Q_EMIT window->Shell().EngineChosen(engineId);
}

QStringList ResultsWindow::Column(int column) const {
    const app::ResultListModel& list = window->ResultList();
    QStringList cells;
    for (int row = 0; row < list.rowCount(); ++row) {
        cells << list.index(row, column).data().toString();
    }
    return cells;
}

QString ResultsWindow::PageLabel() const {
    return window->Paging().Label();
}

bool ResultsWindow::Enabled(const char* buttonName) const {
    return Find<QPushButton>(buttonName)->isEnabled();
}

void ResultsWindow::Click(const char* buttonName) const {
    Find<QPushButton>(buttonName)->click();
}

void ResultsWindow::SelectRows(std::initializer_list<int> lines) const {
    QTableView* list = window->ResultView();
    list->clearSelection();
    // The flags add to the selection without clearing it, so the lines add up; the old selection
    // is dropped once, above.
    for (int line : lines) {
        list->selectionModel()->select(list->model()->index(line, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

namespace {

// Turns of the event loop to wait for a dialog before giving up on it.
constexpr int kModalTurns = 500;

// Each zero timer is one turn of the event loop. If no dialog shows up within the turns, act is
// never called and no error is raised, so a test has to check that act ran.
void LookForModal(std::function<void(QWidget&)> act, int turnsLeft) {
    QTimer::singleShot(0, [act = std::move(act), turnsLeft] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr) {
            act(*modal);
        } else if (turnsLeft > 0) {
            LookForModal(act, turnsLeft - 1); // not shown yet: look again
        }
    });
}

} // namespace

// Call this before the step that opens the dialog: exec() blocks its caller, and act then runs
// from inside the dialog's event loop.
void WhenModalShown(std::function<void(QWidget&)> act) {
    LookForModal(std::move(act), kModalTurns);
}

} // namespace corvane::test
