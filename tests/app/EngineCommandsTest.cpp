/*
 * Triggers the engine and category commands of a real main window and checks their effect in the
 * list model, in the table and in the database rows. EngineFixture opens the window on a temporary
 * folder and writes an engine file that Import can load. Answers to message boxes, file dialogs
 * and modal dialogs are queued before the action that needs them is triggered. One test plays a
 * second computer by claiming an engine directly in the main database.
 */
#include "MainWindowFixture.h"

#include "app/EngineListModel.h"
#include "app/MoveEngineDialog.h"
#include "app/SortDialog.h"
#include "app/base/FileDialogs.h"
#include "app/base/QtText.h"
#include "collect/EngineClaims.h"
#include "practice/PracticeEngine.h"
#include "store/Database.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace corvane::test {
namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The query must return a row with its number in column n. A COUNT without GROUP BY gives one row
// even on an empty table, so the result is dereferenced directly.
std::int64_t Count(store::Database& db, const std::string& sql,
                   const store::SqlParams& params = {}) {
    return db.QueryOne(sql, params)->Int("n");
}

// A window with the practice engine file at hand (no site is needed: no
// search runs here).
struct EngineFixture : MainWindowFixture {
    app::FileDialogRecorder files;
    fs::path engineFile;
    // A copy of the category selected at start-up, so its ID can still be compared after the
    // selection has moved.
    engines::TEngineSort node;

    // Must succeed before the other helpers are used, because they all go through the window or
    // the engine file. The URL is only written into that file.
    bool Open() {
        if (!Start()) {
            return false;
        }
        engineFile =
            practice::WritePracticeEngineFiles(dir / "files", "http://127.0.0.1:1/").category;
        node = *window->SelectedCategory();
        return true;
    }
    // The argument false picks the category list, not the keyword list.
    app::EngineListModel& List() { return window->EngineList(false); }
    QTableView* View() { return Find<QTableView>("lsvYX"); }
    // Makes the row current, which is what copy, export, move and delete act on. The tick in
    // column 0 is a separate state.
    void SelectRow(int row) { View()->setCurrentIndex(View()->model()->index(row, 0)); }
    void Import() {
        files.AnswerNext(Q(engineFile));
        Action(app::Command::ImportEngine)->trigger();
    }
    store::Database& Main() { return window->Store().Main(); }
    store::Database& Cominfo() { return window->Store().Cominfo(); }
};

} // namespace

class EngineCommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void importExportCopyPasteMoveAndDeleteEngines();
    void moveToCategoryRemovesTheEngineFromTheList();
    void clearDataAndResetAllEmptyTheEngines();
    void categoriesAreAddedRenamedAndDeleted();
    void newEngineAsksTheEditorForTheSelectedCategory();
    void anEngineSearchedElsewhereIsMarkedAndCannotBeTicked();
};

void EngineCommandsTest::importExportCopyPasteMoveAndDeleteEngines() {
    EngineFixture fixture;
    QVERIFY(fixture.Open());
    fixture.Import();
    QCOMPARE(fixture.boxes.Texts(), QStringList({"引擎导入成功!"}));
    QCOMPARE(fixture.List().Count(), 1);
    const std::int64_t first = fixture.List().Item(0).engine.id;
    // The engine is filed under the category that was selected when it was imported, and its ID is
    // in hy.
    QCOMPARE(
        fixture.Main().QueryOne("SELECT hy, dq, bz FROM engine WHERE id = ?", {first})->Int("hy"),
        fixture.node.ID);

    fixture.boxes.Clear();
    // A file that does not exist gives the failure box alone and leaves the list at one engine.
    fixture.files.AnswerNext(Q(fixture.dir / "missing.cpt"));
    fixture.Action(app::Command::ImportEngine)->trigger();
    QCOMPARE(fixture.boxes.Texts(), QStringList({"引擎导入失败!"}));
    QCOMPARE(fixture.List().Count(), 1);

    // Paste is offered once an engine is copied, and makes a new engine each time.
    QVERIFY(!fixture.Action(app::Command::PasteEngine)->isEnabled());
    fixture.SelectRow(0);
    fixture.Action(app::Command::CopyEngine)->trigger();
    QVERIFY(fixture.Action(app::Command::PasteEngine)->isEnabled());
    fixture.Action(app::Command::PasteEngine)->trigger();
    fixture.Action(app::Command::PasteEngine)->trigger();
    // One imported engine and two pastes of the same copy make three.
    QCOMPARE(fixture.List().Count(), 3);
    const std::int64_t pasted = fixture.List().Item(2).engine.id;
    QVERIFY(pasted != first && pasted != fixture.List().Item(1).engine.id);
    // The database agrees with the list: the pasted engines went into the same category as the
    // first.
    QCOMPARE(
        Count(fixture.Main(), "SELECT COUNT(*) AS n FROM engine WHERE hy = ?", {fixture.node.ID}),
        3);

    // Export proposes the engine's name and writes one line.
    fixture.boxes.Clear();
    fixture.SelectRow(0);
    fixture.files.AnswerNext(Q(fixture.dir / "out.cpt"));
    fixture.Action(app::Command::ExportEngine)->trigger();
    QCOMPARE(fixture.boxes.Texts(), QStringList({"引擎导出成功!"}));
    QCOMPARE(fixture.files.LastProposed(), QStringLiteral("练习黄页（本机）.cpt"));
    const std::string line = ReadFileBytes(fixture.dir / "out.cpt");
    QVERIFY(line.ends_with("\r\n"));
    // Ending in CRLF would also hold for several lines. A single '\n' in the file shows that the
    // closing one is the only line break.
    QCOMPARE(std::count(line.begin(), line.end(), '\n'), 1);

    // Up and down move the row with its number; the ends cannot move further.
    fixture.SelectRow(2);
    fixture.Action(app::Command::MoveUp)->trigger();
    QCOMPARE(fixture.List().Item(1).engine.id, pasted);
    // The engine was third, so its cell still reads 3 at row 1: the number travels with the engine
    // and is not its position.
    QCOMPARE(fixture.View()->model()->index(1, 0).data().toString(), QStringLiteral("  3"));
    // The selection follows the engine, so the second MoveUp acts on the same one without another
    // SelectRow. It goes from row 2 to 1 to 0.
    QCOMPARE(fixture.View()->currentIndex().row(), 1);
    fixture.Action(app::Command::MoveUp)->trigger();
    QCOMPARE(fixture.List().Item(0).engine.id, pasted);
    // At row 0 only the way down is left.
    QVERIFY(!fixture.Action(app::Command::MoveUp)->isEnabled());
    QVERIFY(fixture.Action(app::Command::MoveDown)->isEnabled());

    // Delete asks first.
    fixture.boxes.Clear();
    fixture.boxes.AnswerNext(false);
    // The current row is still 0, the pasted engine. Answering no must leave all three engines in
    // place.
    fixture.Action(app::Command::DeleteEngine)->trigger();
    QCOMPARE(fixture.List().Count(), 3);
    fixture.boxes.AnswerNext(true);
    fixture.Action(app::Command::DeleteEngine)->trigger();
    // The recorder was cleared once before both attempts, so the refused and the accepted question
    // are both listed.
    QCOMPARE(fixture.boxes.Texts(),
             QStringList({"您确定要删除该记录吗?", "您确定要删除该记录吗?"}));
    QCOMPARE(fixture.List().Count(), 2);
    QCOMPARE(Count(fixture.Main(), "SELECT COUNT(*) AS n FROM engine WHERE id = ?", {pasted}), 0);
}

void EngineCommandsTest::moveToCategoryRemovesTheEngineFromTheList() {
    EngineFixture fixture;
    QVERIFY(fixture.Open());
    fixture.Import();
    // Importing the same file twice adds a second engine and does not replace the first.
    fixture.Import();
    QCOMPARE(fixture.List().Count(), 2);
    const std::int64_t moved = fixture.List().Item(0).engine.id;
    fixture.SelectRow(0);
    fixture.boxes.Clear();

    std::int64_t regionId = 0;
    // This is queued before the command is triggered, because the modal dialog blocks inside
    // trigger() until it closes. The locals captured by reference are still alive while it runs.
    MainWindowFixture::AnswerNextDialog<app::TfrmMoveEngine>([&](app::TfrmMoveEngine& dialog) {
        // A root is no target.
        MainWindowFixture::Press(dialog, QStringLiteral("确定(&O)"));
        QTreeWidget* tree = dialog.Tree();
        // The fourth root holds the regions. Its first child is a real target, and the child's ID
        // is read from the item's data under UserRole + 1.
        QTreeWidgetItem* regions = tree->topLevelItem(3);
        tree->setCurrentItem(regions->child(0));
        regionId = regions->child(0)->data(0, Qt::UserRole + 1).toLongLong();
        MainWindowFixture::Press(dialog, QStringLiteral("确定(&O)"));
    });
    fixture.Action(app::Command::MoveEngine)->trigger();
    // One box in total: the first press was refused and left the dialog open, the second was
    // accepted.
    QCOMPARE(fixture.boxes.Texts(), QStringList({"选定类别不能为空，请重新选择"}));
    // This also proves that the dialog appeared, since regionId stays 0 if the handler never runs.
    QVERIFY(regionId > 0);
    const auto stored = fixture.Main().QueryOne("SELECT hy, dq FROM engine WHERE id = ?", {moved});
    QCOMPARE(stored->Int("dq"), regionId);
    // The move sets dq and clears hy, so the engine does not stay in its old category as well.
    QCOMPARE(stored->Int("hy"), 0);
    QCOMPARE(fixture.List().Count(), 1);
    // The engine that stays behind had number 2 and becomes number 1 once the gap is closed.
    QCOMPARE(fixture.View()->model()->index(0, 0).data().toString(), QStringLiteral("  1"));
}

void EngineCommandsTest::clearDataAndResetAllEmptyTheEngines() {
    EngineFixture fixture;
    QVERIFY(fixture.Open());
    fixture.Import();
    fixture.Import();
    // Makes both engines look finished with two stored rows each, so cominfo holds 2 x 2 = 4 rows.
    for (int row = 0; row < 2; ++row) {
        const std::int64_t id = fixture.List().Item(row).engine.id;
        fixture.Main().Exec("UPDATE engine SET zt = 3, resultcount = 2, wcpage = 2 WHERE id = ?",
                            {id});
        for (int i = 0; i < 2; ++i) {
            // COALESCE turns the NULL that MAX gives on an empty table into 0, so the first row
            // gets id 1.
            fixture.Cominfo().Exec(
                "INSERT INTO cominfo(id, name, engineid) VALUES((SELECT COALESCE(MAX(id), 0) + 1 "
                "FROM cominfo), 'x', ?)",
                {id});
        }
    }
    // The updates went straight to the database, so the list shows them only after a reload.
    fixture.window->ReloadEngineLists();
    QCOMPARE(app::FromGbk(fixture.List().Item(0).stateText), QStringLiteral("搜索完成"));

    fixture.boxes.Clear();
    fixture.SelectRow(0);
    fixture.Action(app::Command::ClearData)->trigger();
    QCOMPARE(app::FromGbk(fixture.List().Item(0).stateText), QStringLiteral("待搜索"));
    QCOMPARE(fixture.List().Item(0).engine.resultCount, 0);
    // Clearing takes the two rows of the selected engine out of four. The other engine keeps its
    // two rows and its finished state.
    QCOMPARE(Count(fixture.Cominfo(), "SELECT COUNT(*) AS n FROM cominfo"), 2);
    QCOMPARE(app::FromGbk(fixture.List().Item(1).stateText), QStringLiteral("搜索完成"));

    fixture.boxes.AnswerNext(true);
    fixture.Action(app::Command::ResetAll)->trigger();
    // The recorder was cleared before ClearData, so this single text also shows that clearing one
    // engine asks nothing, while resetting all of them does.
    QCOMPARE(fixture.boxes.Texts(), QStringList({"您确定重置当前类别所有引擎吗？"}));
    QCOMPARE(app::FromGbk(fixture.List().Item(1).stateText), QStringLiteral("待搜索"));
    QCOMPARE(fixture.View()->model()->index(1, 4).data().toString(), QStringLiteral("0/2"));
    QCOMPARE(Count(fixture.Cominfo(), "SELECT COUNT(*) AS n FROM cominfo"), 0);
    QCOMPARE(Count(fixture.Main(), "SELECT COUNT(*) AS n FROM engine WHERE zt <> 0"), 0);
}

void EngineCommandsTest::categoriesAreAddedRenamedAndDeleted() {
    EngineFixture fixture;
    QVERIFY(fixture.Open());
    auto* tree = fixture.Find<QTreeWidget>("trvSort");
    // The item selected at start-up becomes the parent of the new category.
    QTreeWidgetItem* parent = tree->currentItem();

    MainWindowFixture::AnswerNextDialog<app::TfrmSort>([](app::TfrmSort& dialog) {
        // The dialog stays open after the refusal, so the same handler can enter a name and press
        // again.
        MainWindowFixture::Press(dialog, QStringLiteral("确定(&O)")); // no name yet
        dialog.NameField()->setText(QStringLiteral("  数控机床 "));
        MainWindowFixture::Press(dialog, QStringLiteral("确定(&O)"));
    });
    fixture.Action(app::Command::NewCategory)->trigger();
    QCOMPARE(fixture.boxes.Texts(), QStringList({"名称不能为空"}));
    QTreeWidgetItem* added = tree->currentItem();
    QCOMPARE(added->parent(), parent);
    // The spaces around the typed name are trimmed before it is stored and shown.
    QCOMPARE(added->text(0), QStringLiteral("数控机床"));
    // The new category is selected right after it is added, so this is its node, and the import
    // below files its engine there.
    const auto node = fixture.window->SelectedCategory();
    QCOMPARE(Count(fixture.Main(), "SELECT COUNT(*) AS n FROM hyb WHERE id = ? AND parentid = ?",
                   {node->ID, fixture.node.ID}),
             1);

    // An engine filed under the new category goes with it.
    fixture.Import();
    QCOMPARE(fixture.List().Count(), 1);
    MainWindowFixture::AnswerNextDialog<app::TfrmSort>([](app::TfrmSort& dialog) {
        // The edit dialog opens with the current name filled in.
        QCOMPARE(dialog.NameField()->text(), QStringLiteral("数控机床"));
        dialog.NameField()->setText(QStringLiteral("机床"));
        MainWindowFixture::Press(dialog, QStringLiteral("确定(&O)"));
    });
    fixture.Action(app::Command::EditCategory)->trigger();
    // Renaming changes the existing tree item, so the pointer taken before is still usable.
    QCOMPARE(added->text(0), QStringLiteral("机床"));

    fixture.boxes.Clear();
    fixture.boxes.AnswerNext(true);
    fixture.Action(app::Command::DeleteCategory)->trigger();
    QCOMPARE(fixture.boxes.Texts().size(), 1);
    // The check goes through the parent, because the deleted category's own item must not be
    // touched any more.
    QCOMPARE(parent->childCount(), 0);
    QCOMPARE(Count(fixture.Main(), "SELECT COUNT(*) AS n FROM hyb WHERE id = ?", {node->ID}), 0);
    // The imported engine was the only one, so the whole table must be empty now.
    QCOMPARE(Count(fixture.Main(), "SELECT COUNT(*) AS n FROM engine"), 0);
}

void EngineCommandsTest::newEngineAsksTheEditorForTheSelectedCategory() {
    EngineFixture fixture;
    QVERIFY(fixture.Open());
    std::vector<app::EngineEditRequest> asked;
    // Replaces the real editor with one that records the request and returns no ID, as if the user
    // had cancelled.
    fixture.window->Shell().SetEngineEditor(
        [&asked](QWidget*, const app::EngineEditRequest& request) -> std::optional<std::int64_t> {
            asked.push_back(request);
            return std::nullopt; // cancelled
        });
    fixture.Action(app::Command::NewEngine)->trigger();
    QCOMPARE(asked.size(), std::size_t{1});
    // A request without an engine ID asks for a new engine.
    QVERIFY(!asked[0].engineId);
    // The category may arrive as the region or as the industry; the test accepts either.
    QCOMPARE(asked[0].region == fixture.node.ID || asked[0].industry == fixture.node.ID, true);
    QVERIFY(fixture.boxes.Texts().isEmpty());
    // A cancelled editor leaves neither an engine nor a message.
    QCOMPARE(fixture.List().rowCount(), 0);
}

void EngineCommandsTest::anEngineSearchedElsewhereIsMarkedAndCannotBeTicked() {
    using namespace std::chrono_literals;
    EngineFixture fixture;
    QVERIFY(fixture.Open());
    fixture.Import();
    fixture.SelectRow(0);
    fixture.Action(app::Command::CopyEngine)->trigger();
    fixture.Action(app::Command::PasteEngine)->trigger();
    QCOMPARE(fixture.List().Count(), 2);
    const std::int64_t held = fixture.List().Item(1).engine.id;
    collect::EngineClaims elsewhere(fixture.Main(), "other-pc:42", 60s);
    // The claim is written to the shared database under another holder's name, so the window does
    // not know of it until it reloads.
    QVERIFY(elsewhere.Claim(held));
    fixture.window->ReloadEngineLists();

    app::EngineListModel& list = fixture.List();
    const int row = list.RowOf(held);
    // The list has exactly two rows, so the other one is 1 - row: if the held engine is at row 1,
    // the free one is at row 0.
    const int unheld = 1 - row;
    QVERIFY(row >= 0);
    const QModelIndex tick = list.index(row, 0);
    QCOMPARE(list.index(row, 2).data().toString(), QStringLiteral("其他电脑搜索中"));
    QVERIFY(list.index(row, 1)
                .data(Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("other-pc:42")));
    // An engine nobody else holds has no tooltip at all, not an empty one.
    QCOMPARE(list.index(unheld, 2).data(Qt::ToolTipRole), QVariant());
    QCOMPARE(tick.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    // The box is still drawn unticked, but the user cannot click it, and setData refuses the same
    // change when code asks for it.
    QVERIFY(!(list.flags(tick) & Qt::ItemIsUserCheckable));
    QVERIFY(!list.setData(tick, Qt::Checked, Qt::CheckStateRole));
    QVERIFY(!list.Item(row).ticked);

    // "Tick all" passes it over; the free engine is ticked.
    fixture.Action(app::Command::UntickAll)->trigger();
    fixture.Action(app::Command::TickAll)->trigger();
    QVERIFY(list.Item(unheld).ticked);
    QVERIFY(!list.Item(row).ticked);

    // Once released, the window's refresh frees it for ticking again.
    elsewhere.Release(held);
    auto* refresh = fixture.window->findChild<QTimer*>(QStringLiteral("timClaims"));
    QVERIFY(refresh != nullptr && refresh->isActive());
    // Restarting the timer with 10 ms replaces its usual interval, so the test need not wait for
    // the next regular refresh.
    refresh->start(10);
    QTRY_VERIFY(!list.HeldElsewhere(row));
    // Once free, the engine shows its own search state again in place of the note about the other
    // computer.
    QCOMPARE(list.index(row, 2).data().toString(), app::FromGbk(list.Item(row).stateText));
    QVERIFY(list.setData(tick, Qt::Checked, Qt::CheckStateRole));
    QVERIFY(list.Item(row).ticked);
}

} // namespace corvane::test

QTEST_MAIN(corvane::test::EngineCommandsTest)
#include "EngineCommandsTest.moc"
