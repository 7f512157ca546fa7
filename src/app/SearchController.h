#pragma once

#include "app/QtSearchHost.h"
#include "collect/MainThread.h"

#include <QObject>

#include <memory>

namespace corvane {
class FetchSession;
}

namespace corvane::app {

class EngineListModel;
class TfrmMain;

// The run hosted by the main window: B1Click starts it over the current
// engine list, S4Click stops it; rows, engine states, counters and debug
// lines arrive batched through a QtSearchHost.
class SearchController : public QObject, public RunView {
    Q_OBJECT

public:
    explicit SearchController(TfrmMain& window);
    ~SearchController() override;

    // Starts a run over the ticked engines of `list` (a keyword run when
    // `keyword` is set, GBK). False when nothing started.
    bool B1Click(EngineListModel& list, const std::optional<std::string>& keyword);
    void S4Click();
    bool Running() const { return run_ && run_->Running(); }
    // The run's engine list was refilled: the run leaves its rows alone.
    void ListReloaded();

    // What the run's host hands over.
    void ShowStatus(const QString& text, int panel) override;
    void ShowEngineRow(std::size_t row) override;
    void ShowResults(std::vector<ResultListRow> rows) override;
    void ShowDebugLines(const QStringList& lines) override;
    void RunEnded(bool finishedByItself) override;
    void WorkersEnded() override;

private:
    // Ends the previous run's threads (its downloads were cancelled).
    void Retire();

    TfrmMain& window_;
    EngineListModel* list_ = nullptr;
    std::shared_ptr<std::vector<collect::EngineItem>> items_;
    std::unique_ptr<QtSearchHost> host_;
    std::unique_ptr<FetchSession> session_;
    std::unique_ptr<collect::SearchRun> run_;
};

} // namespace corvane::app
