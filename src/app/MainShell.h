/*
 * Declares the adapter through which other forms use the main window without knowing its class.
 * They hold a Shell, and the calls end in the TfrmMain behind it.
 */
#pragma once

#include "app/base/Shell.h"

namespace corvane::app {

// A forward declaration is enough for the reference below, so users of this header do not pull in
// the main window's own header.
class TfrmMain;

// The Shell that forms of other folders see, answered by the main window.
class MainShell : public Shell {
    Q_OBJECT

public:
    // Only binds the reference and calls nothing on the window, so the adapter can be made while
    // the window is still being built.
    explicit MainShell(TfrmMain& window) : window_(window) {}

    QMainWindow* Window() override;
    store::DataStore& Store() override;
    store::Settings& Settings() override;
    QAction* Action(Command command) override;
    QTimer* Timer(ShellTimer timer) override;
    QWidget* Pane(ShellPane pane) override;
    ResultListModel& ResultList() override;
    PagingBar& Paging() override;
    QTableView* ResultView() override;
    ShellTab CurrentTab() const override;
    void ShowTab(ShellTab tab) override;
    void SetStatus(const QString& text, int panel) override;
    QString StatusText(int panel) const override;
    bool Searching() const override;
    bool StartSearch() override;
    void StopSearch() override;
    std::optional<engines::TEngineSort> SelectedCategory() const override;
    bool SelectCategory(std::int64_t id, engines::SortKind kind) override;
    std::optional<std::int64_t> SelectedEngine() const override;
    bool KeywordListShown() const override;
    void ReloadEngineLists() override;
    void ReloadCategoryTree() override;

private:
    // Not owned. The window has to outlive this object, as every override goes through it.
    TfrmMain& window_;
};

} // namespace corvane::app
