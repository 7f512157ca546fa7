/*
 * Builds the parts that show stored companies and ties them to the shell's list, tabs and
 * commands. One ResultPage is shared by them: choosing an engine fills it, a starting search makes
 * it forget its result, and the query pane and the favourites receive a reference to it.
 * DetailFollower listens to the page and to the list's selection, and passes a newly current row
 * to the detail view.
 */
#include "results/ui/ResultsUi.h"

#include "app/base/ResultListModel.h"
#include "app/base/Shell.h"
#include "results/ResultSource.h"
#include "results/ui/DetailView.h"
#include "results/ui/FavouriteCommands.h"
#include "results/ui/FavouritesTree.h"
#include "results/ui/QueryPane.h"
#include "results/ui/ResultPage.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLayout>
#include <QTableView>

namespace corvane::app {
namespace {

// The detail view follows the selected row in customer management mode;
// the first selection after a fill always refreshes it.
class DetailFollower : public QObject {
public:
    // The connection is to the selection model the view has now, so the view needs its model
    // before this runs; a model set later would bring a new selection model that is not followed.
    // The page is the parent, so the follower is deleted with it.
    DetailFollower(Shell& shell, ResultPage& page, DetailView& view)
        : QObject(&page), shell_(shell), page_(page), view_(view) {
        connect(&page_, &ResultPage::Filled, this, [this] { lastDetailRow_ = -1; });
        connect(shell_.ResultView()->selectionModel(), &QItemSelectionModel::currentRowChanged,
                this, [this](const QModelIndex& current) { RowChanged(current); });
    }

private:
    void RowChanged(const QModelIndex& current) {
        // Changes of the current row during a fill are passed over, since the list is being
        // replaced. The row number alone cannot tell a new page from the old one: row 0 after row
        // 0 counts as a change only because Filled has set lastDetailRow_ back to -1.
        if (page_.Filling() || !current.isValid() || current.row() == lastDetailRow_) {
            return;
        }
        lastDetailRow_ = current.row();
        if (!shell_.Action(Command::ViewCustomerMode)->isChecked()) {
            return;
        }
        if (shell_.CurrentTab() != ShellTab::CustomerInfo) {
            shell_.ShowTab(ShellTab::CustomerInfo);
        }
        view_.ShowRow(shell_.ResultList().RowAt(current.row()));
    }

    Shell& shell_;
    ResultPage& page_;
    DetailView& view_;
    int lastDetailRow_ = -1;
};

void WireResultList(Shell& shell, ResultPage& page) {
    QTableView* list = shell.ResultView();
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->horizontalHeader()->setSectionsClickable(true);
    // The header's section index is passed on as the column, so list columns and result columns
    // must keep the same order.
    QObject::connect(list->horizontalHeader(), &QHeaderView::sectionClicked, &page,
                     &ResultPage::SortBy);
    QObject::connect(list, &QAbstractItemView::doubleClicked, &page,
                     [&page](const QModelIndex& index) { page.OpenSource(index.row()); });
    QObject::connect(&shell, &Shell::EngineChosen, &page, [&page](std::int64_t engineId) {
        page.Show(results::ResultSource::Engine(engineId));
    });
    QObject::connect(&shell, &Shell::SearchingChanged, &page, [&page](bool searching) {
        // Only the start of a search matters; when it ends the list still holds the search's rows,
        // and the page stays without a source.
        if (searching) {
            page.Forget();
        }
    });
    QObject::connect(&shell, &Shell::TabChanged, &page,
                     [&page] { page.SetQueryResultsShown(false); });
}

} // namespace

ResultPage& InstallResultsUi(Shell& shell) {
    // Created first because the parts below keep or use a reference to it; the shell is its parent
    // and deletes it.
    auto* page = new ResultPage(shell, &shell);
    WireResultList(shell, *page);

    auto* detail = new DetailView(shell.Pane(ShellPane::CustomerInfo));
    shell.Pane(ShellPane::CustomerInfo)->layout()->addWidget(detail);
    new DetailFollower(shell, *page, *detail);

    auto* query = new QueryPane(*page, shell.Pane(ShellPane::DataQuery));
    shell.Pane(ShellPane::DataQuery)->layout()->addWidget(query);
    QObject::connect(shell.Action(Command::Query), &QAction::triggered, page,
                     [&shell] { shell.ShowTab(ShellTab::DataQuery); });

    auto* tree = new FavouritesTree(shell, *page, page);
    QObject::connect(shell.Action(Command::NewFolder), &QAction::triggered, tree,
                     &FavouritesTree::NewFolder);
    QObject::connect(shell.Action(Command::EditFolder), &QAction::triggered, tree,
                     &FavouritesTree::EditFolder);
    QObject::connect(shell.Action(Command::DeleteFolder), &QAction::triggered, tree,
                     &FavouritesTree::DeleteFolder);
    new FavouriteCommands(shell, *page, page);
    return *page;
}

} // namespace corvane::app
