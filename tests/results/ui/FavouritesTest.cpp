/*
 * Drives the favourites commands through the real main window and its dialogs. Each test opens its
 * own ResultsWindow on its own data folder, switches to customer mode where the commands need it,
 * triggers actions and then checks both the widgets and the stored rows. Dialogs and message boxes
 * appear while an action runs, so the code that answers them is set up before the trigger.
 */
#include "ResultsWindow.h"

#include "results/ui/TfrmAddToFav.h"
#include "results/ui/TfrmFavFl.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace corvane::test {
namespace {

using app::Command;

// Searches all levels and returns the first match. A null result means that no such folder is in
// the tree, which the deletion test relies on.
QTreeWidgetItem* FolderNamed(QTreeWidget& tree, const QString& name) {
    const auto found = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Makes a folder through the folder dialog under the folder chosen.
void NewFolderThroughDialog(ResultsWindow& w, const QString& name) {
    // Registered before the trigger, since the dialog opens during it. Callers check the results
    // as soon as the helper returns.
    WhenShown<app::TfrmFavFl>([name](app::TfrmFavFl& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(name);
        dialog.accept();
    });
    w.window->Action(Command::NewFolder)->trigger();
}

// Files the selected rows into the folder through the picker.
void FileThroughPicker(ResultsWindow& w, const QString& folder) {
    WhenShown<app::TfrmAddToFav>([folder](app::TfrmAddToFav& picker) {
        // The picker has a tree of its own, so the folder is looked up there and not in the
        // window's tree.
        picker.Tree()->setCurrentItem(FolderNamed(*picker.Tree(), folder));
        picker.accept();
    });
    w.window->Action(Command::AddToFavourites)->trigger();
}

} // namespace

// Qt Test runs each private slot as one test, in the order of declaration. Nothing is kept in the
// class, so the tests do not depend on each other.
class FavouritesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void folderCommandsNeedCustomerMode();
    void newFolderUnderTheChosenOneAndItsRules();
    void fileMoveAndRemoveCompanies();
    void deletingAFolderDeletesItsCompaniesAndSystemFoldersStay();
};

// The window is deliberately left in the mode it opens in. Only a message appears, no dialog is
// answered, and the unchanged count of 5 shows that no folder was stored.
void FavouritesTest::folderCommandsNeedCustomerMode() {
    ResultsWindow w;
    w.Open();
    auto* tree = w.Find<QTreeWidget>("trvFav");
    QCOMPARE(tree->topLevelItemCount(), 5);
    tree->setCurrentItem(tree->topLevelItem(0));
    w.window->Action(Command::NewFolder)->trigger();
    QVERIFY(w.boxes.Shown(QStringLiteral("请先切换到[客户管理]模式")));
    QCOMPARE(w.folder.Cominfo().QueryOne("SELECT COUNT(*) AS n FROM fav")->Int("n"), 5);
}

void FavouritesTest::newFolderUnderTheChosenOneAndItsRules() {
    // The new folder goes under the tree's current item, so 我的客户 is chosen first and becomes the
    // parent.
    ResultsWindow w;
    w.Open();
    QVERIFY(w.window->SwitchToCustomerMode());
    auto* tree = w.Find<QTreeWidget>("trvFav");
    tree->setCurrentItem(FolderNamed(*tree, QStringLiteral("我的客户")));

    // A blank name is refused and the dialog stays open.
    WhenShown<app::TfrmFavFl>([&w](app::TfrmFavFl& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("  "));
        dialog.accept();
        QVERIFY(dialog.isVisible());
        // The refused accept leaves the dialog open, so it has to be closed here to let the action
        // finish.
        dialog.reject();
    });
    w.window->Action(Command::NewFolder)->trigger();
    QVERIFY(w.boxes.Shown(QStringLiteral("名称不能为空")));

    NewFolderThroughDialog(w, QStringLiteral("O'Neil 客户"));
    QTreeWidgetItem* made = FolderNamed(*tree, QStringLiteral("O'Neil 客户"));
    QVERIFY(made != nullptr);
    QCOMPARE(made->parent()->text(0), QStringLiteral("我的客户"));
    // The new folder becomes the current one, which is why the rename further down needs no
    // selection.
    QCOMPARE(tree->currentItem(), made);
    // The folders that come with the data are all at the top level, so the new one is the only row
    // with parent 1. Its id follows the existing five.
    const auto row =
        w.folder.Cominfo().QueryOne("SELECT id, parentid, imageindex FROM fav WHERE parentid = 1");
    QCOMPARE(row->Int("id"), 6);
    QCOMPARE(row->Int("imageindex"), 2);

    // Renaming keeps the folder where it is.
    WhenShown<app::TfrmFavFl>([](app::TfrmFavFl& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("edtName"));
        QCOMPARE(name->text(), QStringLiteral("O'Neil 客户"));
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("edtParent"))->text(),
                 QStringLiteral("我的客户"));
        name->setText(QStringLiteral("重要客户"));
        dialog.accept();
    });
    w.window->Action(Command::EditFolder)->trigger();
    // The same item pointer is read after the rename, so the tree has to update the item in place
    // and not rebuild it.
    QCOMPARE(made->text(0), QStringLiteral("重要客户"));
}

void FavouritesTest::fileMoveAndRemoveCompanies() {
    ResultsWindow w;
    // Companies are added before the window opens, so they are there when the engine is chosen.
    const auto ids = w.folder.AddMany(5, 4);
    w.Open();
    QVERIFY(w.window->SwitchToCustomerMode());
    w.ChooseEngine(5);

    // Row numbers start at 0, so these are c1, c3 and c4, matching ids[0], ids[2] and ids[3].
    w.SelectRows({0, 2, 3});
    FileThroughPicker(w, QStringLiteral("意向客户"));
    QCOMPARE(w.folder.Ids("favid = 2"), (std::vector<std::int64_t>{ids[0], ids[2], ids[3]}));
    QCOMPARE(w.Column(1).size(), 4); // filing from an engine's list keeps the rows

    // Choosing the folder lists its companies; filing from there moves them.
    auto* tree = w.Find<QTreeWidget>("trvFav");
    tree->setCurrentItem(FolderNamed(*tree, QStringLiteral("意向客户")));
    QCOMPARE(w.Column(1), (QStringList{"c1", "c3", "c4"}));
    QCOMPARE(w.window->Action(Command::AddToFavourites)->text(), QStringLiteral("移动该信息到..."));
    // Rows now count within the folder's list: row 1 is c3, which is ids[2]. Moving it to another
    // folder removes it from the list on show.
    w.SelectRows({1});
    FileThroughPicker(w, QStringLiteral("供应商"));
    QCOMPARE(w.Column(1), (QStringList{"c1", "c4"}));
    QCOMPARE(w.folder.Value(ids[2], "favid"), "4");

    // Removing asks first; then the records leave the folder and the list.
    w.SelectRows({0});
    w.window->Action(Command::RemoveFromFavourites)->trigger(); // answered No
    QCOMPARE(w.folder.Value(ids[0], "favid"), "2");
    // The answer is set before the trigger because the question is asked while the action runs.
    // The row selected before the refusal is still selected, so it is not chosen again.
    w.boxes.AnswerNext(true);
    w.window->Action(Command::RemoveFromFavourites)->trigger();
    // A record taken out of its folder stays stored with a favid of 0.
    QCOMPARE(w.folder.Value(ids[0], "favid"), "0");
    QCOMPARE(w.Column(1), QStringList{"c4"});
    QVERIFY(w.boxes.Shown(QStringLiteral("确定要从收藏夹中删除吗？")));
}

void FavouritesTest::deletingAFolderDeletesItsCompaniesAndSystemFoldersStay() {
    ResultsWindow w;
    const auto ids = w.folder.AddMany(5, 3);
    w.Open();
    QVERIFY(w.window->SwitchToCustomerMode());
    auto* tree = w.Find<QTreeWidget>("trvFav");
    tree->setCurrentItem(FolderNamed(*tree, QStringLiteral("待跟进")));
    w.window->Action(Command::DeleteFolder)->trigger();
    QVERIFY(w.boxes.Shown(QStringLiteral("该分类为系统分类，不能删除")));

    NewFolderThroughDialog(w, QStringLiteral("旧客户"));
    w.ChooseEngine(5);
    w.SelectRows({0, 1});
    FileThroughPicker(w, QStringLiteral("旧客户"));
    // The new folder became the current item when it was made, and Qt signals no change when the
    // current item is set again. Going to another folder first makes sure that the return loads
    // the folder's companies in place of the engine's.
    tree->setCurrentItem(FolderNamed(*tree, QStringLiteral("待跟进")));
    tree->setCurrentItem(FolderNamed(*tree, QStringLiteral("旧客户")));
    QCOMPARE(w.Column(1).size(), 2);

    w.boxes.AnswerNext(true);
    w.window->Action(Command::DeleteFolder)->trigger();
    QVERIFY(FolderNamed(*tree, QStringLiteral("旧客户")) == nullptr);
    // The two companies filed in the folder are deleted with it; ids[2] was never filed and stays.
    QCOMPARE(w.folder.Ids(), std::vector<std::int64_t>{ids[2]});
    QVERIFY(w.Column(1).isEmpty());
    QVERIFY(FolderNamed(*tree, QStringLiteral("待跟进")) != nullptr);
}

} // namespace corvane::test

// Supplies main() with an application object, which widgets need. The generated moc code is
// included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(corvane::test::FavouritesTest)
#include "FavouritesTest.moc"
