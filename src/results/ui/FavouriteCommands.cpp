/*
 * Connects the shell's add and remove actions and the result list's context menu to the filing of
 * companies. The commands take the selected ids from the result page, change the database through
 * the picker dialog or UnfileCompanies, and only then take the rows off the page. Whether the page
 * shows a folder decides between adding and moving, both in the caption and in what happens to the
 * rows.
 */
#include "results/ui/FavouriteCommands.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "app/base/Shell.h"
#include "base/DebugLog.h"
#include "results/Favourites.h"
#include "results/ui/ResultPage.h"
#include "results/ui/TfrmAddToFav.h"
#include "store/DataStore.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QMenu>
#include <QTableView>

namespace corvane::app {
namespace {

const char* const kAddCaption = "收藏这条信息(&F)";
const char* const kMoveCaption = "移动该信息到...";

} // namespace

FavouriteCommands::FavouriteCommands(Shell& shell, ResultPage& page, QObject* parent)
    : QObject(parent), shell_(shell), page_(page) {
    connect(shell_.Action(Command::AddToFavourites), &QAction::triggered, this,
            &FavouriteCommands::AddToFavourites);
    connect(shell_.Action(Command::RemoveFromFavourites), &QAction::triggered, this,
            &FavouriteCommands::RemoveFromFavourites);
    // Qt emits this signal only while the view's context menu policy is Qt::CustomContextMenu.
    connect(shell_.ResultView(), &QWidget::customContextMenuRequested, this,
            &FavouriteCommands::ShowListMenu);
    connect(&page_, &ResultPage::Filled, this, &FavouriteCommands::UpdateCaption);
}

bool FavouriteCommands::HasSelection() const {
    return shell_.ResultView()->selectionModel()->hasSelection();
}

void FavouriteCommands::UpdateCaption() {
    // A shown folder id above 0 means the list is a folder's: id 7 gives the move caption, id 0
    // the add caption.
    shell_.Action(Command::AddToFavourites)
        ->setText(QString::fromUtf8(page_.ShownFolderId() > 0 ? kMoveCaption : kAddCaption));
}

void FavouriteCommands::AddToFavourites() {
    if (!HasSelection()) {
        return;
    }
    const std::vector<std::int64_t> ids = page_.SelectedIds();
    // Rows can be selected and still yield no ids; the message tells the user that such data may
    // have been found but not yet saved.
    if (ids.empty()) {
        shell_.ShowToast({QStringLiteral("该数据可能搜索出来了但还未保存,"
                                         "请点击点击上面的引擎列表中提取您需要的数据!"),
                          1,
                          5,
                          {}});
        return;
    }
    // Noted before the dialog runs, so the rows are handled according to the list the command was
    // started from.
    const bool moving = page_.ShownFolderId() > 0;
    TfrmAddToFav picker(shell_.Store().Cominfo(), ids, shell_.Window());
    // The picker receives the database and the ids, so no filing is done here. Moved companies
    // leave the folder on show; newly added ones stay in the list.
    if (picker.exec() == QDialog::Accepted && moving) {
        page_.RemoveRows(ids);
    }
}

void FavouriteCommands::RemoveFromFavourites() {
    if (!AskYesNo(shell_.Window(), QStringLiteral("确定要从收藏夹中删除吗？")) || !HasSelection()) {
        return;
    }
    const std::vector<std::int64_t> ids = page_.SelectedIds();
    if (ids.empty()) {
        shell_.ShowToast({QStringLiteral("该数据还未收藏!"), 1, 5, {}});
        return;
    }
    try {
        results::UnfileCompanies(shell_.Store().Cominfo(), ids);
    } catch (const std::exception& error) {
        DebugLog(std::string("companies not taken out of their folder: ") + error.what());
        WarnBox(shell_.Window(), FromUtf8(error.what()));
        return;
    }
    // Reached only after the database call succeeded; on an error the rows stay listed.
    page_.RemoveRows(ids);
}

void FavouriteCommands::ShowListMenu(const QPoint& at) {
    UpdateCaption();
    QMenu menu(shell_.Window());
    menu.setObjectName(QStringLiteral("resultListMenu"));
    // The menu borrows the shell's actions without owning them, so they outlive this local menu,
    // and choosing one runs the handler connected in the constructor.
    menu.addAction(shell_.Action(Command::AddToFavourites));
    menu.addSeparator();
    menu.addAction(shell_.Action(Command::RemoveFromFavourites));
    QTableView* list = shell_.ResultView();
    // The position arrives in the viewport's coordinates, while exec expects global ones.
    menu.exec(list->viewport()->mapToGlobal(at));
}

} // namespace corvane::app
