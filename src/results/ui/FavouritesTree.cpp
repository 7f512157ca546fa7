/*
 * Keeps the favourites tree in step with the stored folders and lists a folder's companies when it
 * becomes the current item. A change of the current item leads to FolderChosen, which has the
 * result page show that folder. The new, edit and delete commands first pass through
 * FolderForCommand, then work by folder id through a dialog or the database. Code that rebuilds
 * the tree blocks its signals, because each change of the current item would otherwise start a
 * query.
 */
#include "results/ui/FavouritesTree.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "app/base/ResultListModel.h"
#include "app/base/Shell.h"
#include "base/DebugLog.h"
#include "results/Favourites.h"
#include "results/ResultSource.h"
#include "results/ui/FolderTreeItems.h"
#include "results/ui/ResultPage.h"
#include "results/ui/TfrmFavFl.h"
#include "store/DataStore.h"

#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QTableView>
#include <QTreeWidget>

namespace corvane::app {

FavouritesTree::FavouritesTree(Shell& shell, ResultPage& page, QObject* parent)
    : QObject(parent), shell_(shell), page_(page) {
    QWidget* pane = shell_.Pane(ShellPane::FavouritesTree);
    trvFav = new QTreeWidget(pane);
    trvFav->setObjectName(QStringLiteral("trvFav"));
    trvFav->setAccessibleName(QStringLiteral("我的收藏夹"));
    trvFav->setHeaderHidden(true);
    trvFav->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pane->layout()->addWidget(trvFav);
    connect(trvFav, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { FolderChosen(current); });
    Load();
}

void FavouritesTree::Load() {
    // Remembered as an id, because filling the tree destroys the items.
    const auto chosen = FolderIdOf(trvFav->currentItem());
    const QSignalBlocker rebuilding(trvFav);
    try {
        // The folders are read before the tree is cleared, so a failed read leaves the old items
        // in place.
        FillFolderTree(*trvFav, results::LoadFavouriteTree(shell_.Store().Cominfo()));
    } catch (const std::exception& error) {
        DebugLog(std::string("favourite folders not read: ") + error.what());
        WarnBox(shell_.Window(), QStringLiteral("读取收藏夹失败：") + FromUtf8(error.what()));
        return;
    }
    if (chosen) {
        // Still under the signal blocker, so restoring the choice doesn't query again. If the
        // folder is gone, the null item leaves nothing chosen.
        trvFav->setCurrentItem(FindFolderItem(*trvFav, *chosen));
    }
}

void FavouritesTree::FolderChosen(QTreeWidgetItem* item) {
    const auto folder = FolderIdOf(item);
    // No current item means nothing to list, and while a search runs the choice is ignored.
    if (!folder || shell_.Searching()) {
        return;
    }
    if (shell_.CurrentTab() != ShellTab::CustomerInfo) {
        shell_.ShowTab(ShellTab::CustomerInfo);
    }
    shell_.SetStatus(QStringLiteral("正在查询公司信息"), 0);
    if (page_.Show(results::ResultSource::Folder(*folder)) && shell_.ResultList().rowCount() > 0) {
        QTableView* list = shell_.ResultView();
        // Selects the first row and moves the focus to the list, but only if the page was shown
        // and has rows.
        list->selectRow(0);
        list->setFocus();
    }
}

QTreeWidgetItem* FavouritesTree::FolderForCommand() {
    if (!shell_.Action(Command::ViewCustomerMode)->isChecked()) {
        InfoBox(shell_.Window(), QStringLiteral("请先切换到[客户管理]模式"));
        return nullptr;
    }
    return trvFav->currentItem();
}

void FavouritesTree::NewFolder() {
    QTreeWidgetItem* item = FolderForCommand();
    if (item == nullptr) {
        return;
    }
    // The chosen folder becomes the parent of the new one. The id can be dereferenced because
    // FolderIdOf is empty only for a null item.
    TfrmFavFl dialog(shell_.Store().Cominfo(), TfrmFavFl::Mode::New, *FolderIdOf(item), 0,
                     shell_.Window());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    Load();
    // The blocker in Load has ended by now, so this choice does emit the signal and lists the new
    // folder.
    trvFav->setCurrentItem(FindFolderItem(*trvFav, dialog.FolderId()));
}

void FavouritesTree::EditFolder() {
    QTreeWidgetItem* item = FolderForCommand();
    if (item == nullptr) {
        return;
    }
    // A top-level folder has no parent item and passes 0 as its parent id.
    const std::int64_t parentId = item->parent() != nullptr ? *FolderIdOf(item->parent()) : 0;
    TfrmFavFl dialog(shell_.Store().Cominfo(), TfrmFavFl::Mode::Edit, parentId, *FolderIdOf(item),
                     shell_.Window());
    if (dialog.exec() == QDialog::Accepted) {
        item->setText(0, dialog.FolderName());
    }
}

void FavouritesTree::DeleteFolder() {
    QTreeWidgetItem* item = FolderForCommand();
    if (item == nullptr) {
        return;
    }
    // Read now, since the item is deleted before the id is last used.
    const std::int64_t id = *FolderIdOf(item);
    store::Database& cominfo = shell_.Store().Cominfo();
    if (!results::CanDeleteFolder(cominfo, id)) {
        InfoBox(shell_.Window(), QStringLiteral("该分类为系统分类，不能删除"));
        return;
    }
    if (id == 0 ||
        !AskYesNo(shell_.Window(),
                  QStringLiteral("删除分类将删除该分类下的所有公司信息, 您确定要删除吗？"))) {
        return;
    }
    try {
        results::DeleteFolder(cominfo, id);
    } catch (const std::exception& error) {
        WarnBox(shell_.Window(), FromUtf8(error.what()));
        return;
    }
    {
        // Deleting the current item makes Qt choose another one, which would start a query for
        // that folder; the blocker prevents it.
        const QSignalBlocker rebuilding(trvFav);
        delete item;
    }
    Load();
    // The result page still lists the deleted folder's companies, so it has to read them again.
    if (page_.ShownFolderId() == id) {
        page_.Refresh();
    }
}

} // namespace corvane::app
