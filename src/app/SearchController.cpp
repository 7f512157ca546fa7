#include "app/SearchController.h"

#include "app/EngineListModel.h"
#include "app/MainFrm.h"
#include "app/MainShell.h"
#include "app/base/ResultListModel.h"
#include "collect/FetchSettings.h"
#include "collect/NetworkDownloader.h"
#include "collect/RunSettingsFrom.h"
#include "fetch/FetchSession.h"

namespace corvane::app {

SearchController::SearchController(TfrmMain& window) : window_(window) {}

SearchController::~SearchController() {
    if (Running()) {
        run_->S4Click(); // the buffered rows are saved, never dropped
    }
    if (host_) {
        host_->Close(); // workers waiting for a hand-off give up
    }
    if (session_) {
        session_->Cancel();
    }
    run_.reset(); // joins the threads before their host goes
}

bool SearchController::B1Click(EngineListModel& list, const std::optional<std::string>& keyword) {
    Retire();
    collect::RunRequest request;
    request.keyRegion.keywordRun = keyword.has_value();
    request.keyRegion.keyword = keyword.value_or(std::string());

    const store::Settings& settings = window_.Settings();
    auto host = std::make_unique<QtSearchHost>(*this);
    auto session = std::make_unique<FetchSession>(
        collect::FetchOptionsFrom(settings, window_.Store().Folder()));
    auto items = list.SharedItems();
    auto run = std::make_unique<collect::SearchRun>(
        *host, *items, window_.Store().Main(), window_.Store().Cominfo(),
        collect::RunSettingsFrom(settings, window_.DebugMode()), request,
        collect::NetworkDownloader(*session));
    if (!run->B1Click()) {
        return false; // no ticked engine left to search
    }
    list_ = &list;
    items_ = std::move(items);
    host_ = std::move(host);
    session_ = std::move(session);
    run_ = std::move(run);
    return true;
}

void SearchController::S4Click() {
    if (run_) {
        run_->S4Click();
    }
}

void SearchController::ListReloaded() {
    if (Running()) {
        run_->ListReloaded();
    }
}

void SearchController::Retire() {
    if (!run_) {
        return;
    }
    session_->Cancel();
    run_.reset();
    session_.reset();
    host_.reset();
    items_.reset();
    list_ = nullptr;
}

void SearchController::ShowStatus(const QString& text, int panel) {
    window_.SetStatus(text, panel);
}

void SearchController::ShowEngineRow(std::size_t row) {
    // Only while the list still shows the run's engines.
    if (list_ != nullptr && list_->SharedItems() == items_) {
        list_->RowChanged(static_cast<int>(row));
    }
}

void SearchController::ShowResults(std::vector<ResultListRow> rows) {
    window_.ResultList().Append(std::move(rows));
}

void SearchController::ShowDebugLines(const QStringList& lines) {
    for (const QString& line : lines) {
        window_.AddDebugLine(line);
    }
}

void SearchController::RunEnded(bool finishedByItself) {
    // The rows are saved: downloads still under way are moot.
    session_->Cancel();
    window_.SearchEnded(finishedByItself);
}

void SearchController::WorkersEnded() {
    // Not inside the host's own call: the host goes with the run.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (run_ && !run_->Running() && run_->ThreadsEnded()) {
                Retire();
            }
        },
        Qt::QueuedConnection);
}

} // namespace corvane::app
