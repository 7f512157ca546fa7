#pragma once

#include "results/ResultList.h"
#include "results/ResultPager.h"
#include "results/ResultSource.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvane::app {

class Shell;

// ShowResultPage and what goes with it: the stored companies of an engine,
// a favourites folder or a query, one page at a time in the main window's
// result list, with the paging bar, header sorting and the double click
// that opens a record's source page.
class ResultPage : public QObject {
    Q_OBJECT

public:
    explicit ResultPage(Shell& shell, QObject* parent = nullptr);
    ~ResultPage() override;

    // Replaces the list with page `page` of the source. A refused page or a
    // failed query shows its message, keeps the list as it was and gives false.
    bool Show(const results::ResultSource& source, int page = 1);
    // Another page of the result shown; false when nothing is shown.
    bool GoTo(int page);
    // Counts the result again and shows the same page, or the last one when
    // it has gone (after a tool deleted records).
    void Refresh();
    // The list no longer shows stored companies (a search took it over).
    void Forget();

    bool Showing() const { return pager_ != nullptr; }
    const results::ResultSource* Source() const;
    // ShownFolderId: the folder shown, 0 otherwise.
    std::int64_t ShownFolderId() const;
    int CurrentPage() const { return page_; }
    int PageCount() const;

    // QueryResultsShown: the last fill came from the query pane and the
    // page control has not changed tab since.
    bool QueryResultsShown() const { return queryResultsShown_; }
    void SetQueryResultsShown(bool shown) { queryResultsShown_ = shown; }

    // Record ids of the selected rows in list order, rows without one skipped.
    std::vector<std::int64_t> SelectedIds() const;
    // Takes these records' rows out of the page shown.
    void RemoveRows(const std::vector<std::int64_t>& ids);

    // Sorts the rows of the page by one column (running numbers move with
    // their rows); the list of a search is left as it is.
    void SortBy(int column);
    // The double click: opens the row's source page when it is a web address.
    void OpenSource(int line);

    // FillingResults: set while a fill runs.
    bool Filling() const { return filling_; }

Q_SIGNALS:
    // A fill ended; the rows of the list are new.
    void Filled();

private:
    // Counts the source and shows the page `pageOf` picks from the count.
    bool Fill(const results::ResultSource& source,
              const std::function<int(const results::ResultPager&)>& pageOf);
    void ShowRows();

    Shell& shell_;
    std::unique_ptr<results::ResultPager> pager_;
    std::vector<results::ResultListRow> rows_;
    int page_ = 1;
    bool queryResultsShown_ = false;
    bool filling_ = false;
};

} // namespace corvane::app
