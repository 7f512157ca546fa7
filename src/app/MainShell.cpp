/*
 * Answers the Shell interface by passing each call to the member of the same name in TfrmMain;
 * only Window returns the window itself. No state is kept here, so callers always see the window's
 * current values.
 */
#include "app/MainShell.h"

#include "app/MainFrm.h"

namespace corvane::app {

QMainWindow* MainShell::Window() {
    return &window_;
}

store::DataStore& MainShell::Store() {
    return window_.Store();
}

store::Settings& MainShell::Settings() {
    return window_.Settings();
}

QAction* MainShell::Action(Command command) {
    return window_.Action(command);
}

QTimer* MainShell::Timer(ShellTimer timer) {
    return window_.Timer(timer);
}

QWidget* MainShell::Pane(ShellPane pane) {
    return window_.Pane(pane);
}

ResultListModel& MainShell::ResultList() {
    return window_.ResultList();
}

PagingBar& MainShell::Paging() {
    return window_.Paging();
}

QTableView* MainShell::ResultView() {
    return window_.ResultView();
}

ShellTab MainShell::CurrentTab() const {
    return window_.CurrentTab();
}

void MainShell::ShowTab(ShellTab tab) {
    window_.ShowTab(tab);
}

void MainShell::SetStatus(const QString& text, int panel) {
    window_.SetStatus(text, panel);
}

QString MainShell::StatusText(int panel) const {
    return window_.StatusText(panel);
}

bool MainShell::Searching() const {
    return window_.Searching();
}

// True only if a run is going afterwards; a missing keyword, for example, ends in false.
bool MainShell::StartSearch() {
    return window_.StartSearch();
}

void MainShell::StopSearch() {
    window_.StopSearch();
}

std::optional<engines::TEngineSort> MainShell::SelectedCategory() const {
    return window_.SelectedCategory();
}

// Gives false for an unknown node and also during a search, when the window tells the user and
// keeps the old node.
bool MainShell::SelectCategory(std::int64_t id, engines::SortKind kind) {
    return window_.SelectCategory(id, kind);
}

std::optional<std::int64_t> MainShell::SelectedEngine() const {
    return window_.SelectedEngine();
}

bool MainShell::KeywordListShown() const {
    return window_.KeywordListShown();
}

void MainShell::ReloadEngineLists() {
    window_.ReloadEngineLists();
}

// Includes the engine lists, so a call to ReloadEngineLists afterwards is not needed.
void MainShell::ReloadCategoryTree() {
    window_.ReloadCategoryTree();
}

} // namespace corvane::app
