/*
 * Turns a source of stored companies into a pager, reads one page of rows from it, and hands these
 * to the list model and the paging bar. Show, GoTo and Refresh meet in Fill, which replaces the
 * pager, the rows and the page number together once the query has worked. A null pager_ means that
 * no stored result is shown, and paging, sorting and row removal then do nothing. filling_ is set
 * while the list is replaced, and Filled follows after it is cleared.
 */
#include "results/ui/ResultPage.h"

#include "app/base/MessageBoxes.h"
#include "app/base/PagingBar.h"
#include "app/base/QtText.h"
#include "app/base/ResultListModel.h"
#include "app/base/Shell.h"
#include "base/DebugLog.h"
#include "results/ui/BusyCursor.h"
#include "store/DataStore.h"
#include "store/Settings.h"

#include <QDesktopServices>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <charconv>

namespace corvane::app {
namespace {

// Text that does not start with a number, or holds one too large for 64 bits, gives 0, since
// from_chars then leaves the value untouched; "12a" gives 12.
std::int64_t Number(const std::string& text) {
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A stored row as the list model holds it.
ResultListRow ToListRow(const results::ResultListRow& stored) {
    const auto& cells = stored.cells;
    ResultListRow row;
    collect::ResultRow& company = row.company;
    company.name = cells[1];
    company.tel = cells[2];
    company.fax = cells[3];
    company.address = cells[4];
    company.postcode = cells[5];
    company.contact = cells[6];
    company.position = cells[7];
    company.mobile = cells[8];
    company.scope = cells[9];
    company.email = cells[10];
    company.homePage = cells[11];
    company.intro = cells[12];
    company.source = cells[results::kSourceColumn];
    company.engineId = static_cast<int>(Number(cells[results::kEngineIdColumn]));
    for (std::size_t i = 0; i < company.extras.size(); ++i) {
        // The extra fields follow one another from cell 16, so extras[2] comes from cells[18]; a
        // stored row needs at least 16 + extras.size() cells.
        company.extras[i] = cells[16 + i];
    }
    row.id = stored.id;
    row.number = Number(cells[0]);
    return row;
}

} // namespace

ResultPage::ResultPage(Shell& shell, QObject* parent) : QObject(parent), shell_(shell) {
    PagingBar& paging = shell_.Paging();
    connect(&paging, &PagingBar::FirstPage, this, [this] { GoTo(1); });
    // No bounds check is needed here: GoTo refuses page 0 and a page past the last.
    connect(&paging, &PagingBar::PreviousPage, this, [this] { GoTo(page_ - 1); });
    connect(&paging, &PagingBar::NextPage, this, [this] { GoTo(page_ + 1); });
    connect(&paging, &PagingBar::LastPage, this, [this] { GoTo(PageCount()); });
}

ResultPage::~ResultPage() = default;

bool ResultPage::Show(const results::ResultSource& source, int page) {
    return Fill(source, [page](const results::ResultPager&) { return page; });
}

bool ResultPage::GoTo(int page) {
    if (!pager_ || page < 1 || page > pager_->PageCount()) {
        return false;
    }
    // A copy, so that the argument does not depend on the pager that Fill replaces.
    const results::ResultSource source = pager_->Source();
    return Show(source, page);
}

void ResultPage::Refresh() {
    if (!pager_) {
        return;
    }
    const results::ResultSource source = pager_->Source();
    const int page = page_;
    // The page is picked after the new count: with page 5 shown and 3 pages left it gives 3, and
    // with no pages at all it gives 1.
    Fill(source, [page](const results::ResultPager& pager) {
        return std::clamp(page, 1, std::max(pager.PageCount(), 1));
    });
}

bool ResultPage::Fill(const results::ResultSource& source,
                      const std::function<int(const results::ResultPager&)>& pageOf) {
    const BusyCursor busy;
    filling_ = true;
    shell_.SetStatus(QStringLiteral("导入分类公司信息"), 0);
    try {
        // The new pager stays local until its page has been read, so an exception in either step
        // leaves pager_, rows_ and page_ as they were. The page size is at least 1 whatever the
        // setting holds.
        auto pager = std::make_unique<results::ResultPager>(
            shell_.Store().Cominfo(), source, std::max(shell_.Settings().maxPerPage, 1));
        results::ResultPage shown = pager->Page(pageOf(*pager));
        pager_ = std::move(pager);
        rows_ = std::move(shown.rows);
        page_ = shown.page;
    } catch (const std::exception& error) {
        filling_ = false;
        DebugLog(std::string("result page refused: ") + error.what());
        shell_.SetStatus({}, 0);
        InfoBox(shell_.Window(), FromUtf8(error.what()));
        return false;
    }
    ShowRows();
    shell_.SetStatus(FromUtf8(results::FoundText(pager_->Total())), 0);
    filling_ = false;
    Q_EMIT Filled();
    return true;
}

void ResultPage::Forget() {
    pager_.reset();
    rows_.clear();
    page_ = 1;
    queryResultsShown_ = false;
}

const results::ResultSource* ResultPage::Source() const {
    return pager_ ? &pager_->Source() : nullptr;
}

std::int64_t ResultPage::ShownFolderId() const {
    const results::ResultSource* source = Source();
    return source != nullptr && source->kind == results::ResultSource::Kind::Folder ? source->id
                                                                                    : 0;
}

int ResultPage::PageCount() const {
    return pager_ ? pager_->PageCount() : 0;
}

// Needs a pager, since the page count comes from it. The two flags say whether there is a page
// before and one after: both are true on page 2 of 3.
void ResultPage::ShowRows() {
    std::vector<ResultListRow> rows;
    rows.reserve(rows_.size());
    for (const results::ResultListRow& stored : rows_) {
        rows.push_back(ToListRow(stored));
    }
    shell_.ResultList().SetRows(std::move(rows));
    shell_.Paging().ShowState(FromUtf8(results::PageLabel(page_, pager_->PageCount())), page_ >= 2,
                              page_ < pager_->PageCount());
}

std::vector<std::int64_t> ResultPage::SelectedIds() const {
    QModelIndexList selected = shell_.ResultView()->selectionModel()->selectedRows();
    // selectedRows promises no order, so the rows are sorted by line before their ids are
    // collected.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::int64_t> ids;
    for (const QModelIndex& index : selected) {
        const std::int64_t id = shell_.ResultList().RowAt(index.row()).id;
        if (id > 0) {
            ids.push_back(id);
        }
    }
    return ids;
}

void ResultPage::RemoveRows(const std::vector<std::int64_t>& ids) {
    if (!pager_) {
        return;
    }
    // rows_ changes first because ShowRows rebuilds the list from it. Nothing is counted again
    // here, so the page count stays the pager's until Refresh.
    std::erase_if(rows_, [&ids](const results::ResultListRow& row) {
        return std::find(ids.begin(), ids.end(), row.id) != ids.end();
    });
    filling_ = true;
    ShowRows();
    filling_ = false;
    Q_EMIT Filled();
}

void ResultPage::SortBy(int column) {
    if (!pager_ || column < 0 || column >= static_cast<int>(results::kResultListColumns)) {
        return;
    }
    results::SortRows(rows_, static_cast<std::size_t>(column));
    filling_ = true;
    ShowRows();
    filling_ = false;
    Q_EMIT Filled();
}

void ResultPage::OpenSource(int line) {
    const ResultListModel& list = shell_.ResultList();
    // The list may also hold the rows of a search, so the line is checked against the list and not
    // against rows_ or pager_.
    if (line < 0 || line >= list.rowCount()) {
        return;
    }
    const std::string address = results::AddressToOpen(list.RowAt(line).company.source);
    if (address.empty()) {
        return;
    }
    const QString shown = FromGbk(address);
    if (!QDesktopServices::openUrl(QUrl(shown))) {
        WarnBox(shell_.Window(), QStringLiteral("无法打开网页：") + shown);
    }
}

} // namespace corvane::app
