/*
 * Runs whole searches in a real main window against sites served on this computer. Each test puts
 * an engine into the database, reloads the lists, starts a search and lets the event loop run
 * until the search ends or enough rows have arrived. The outcome is then compared between the list
 * models, the stored rows and, in two tests, a second window started on the same folder.
 */
#include "MainWindowFixture.h"

#include "app/EngineListModel.h"
#include "app/GroupBar.h"
#include "app/base/QtText.h"
#include "app/base/ResultListModel.h"
#include "collect/GeneratedSite.h"
#include "engines/EngineFiles.h"
#include "engines/TemplateKey.h"
#include "practice/PracticeEngine.h"
#include "practice/PracticeSite.h"
#include "store/Database.h"
#include "store/SettingsStore.h"
#include "support/LocalHttpServer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace corvane::test {
namespace {

// An upper limit in milliseconds; the waits end as soon as their condition holds.
constexpr int kRunTimeout = 120000;
constexpr int kPracticeCompanies = 40;

// The practice site on a free port, its engine files in the data folder.
struct PracticeSiteFixture {
    // Port 0 lets the system pick a free one. The site is declared before the files because
    // members are initialised in this order and the files need its address.
    std::unique_ptr<practice::HttpServer> site = practice::StartPracticeSite(0);
    practice::PracticeEngineFiles files;

    explicit PracticeSiteFixture(const std::filesystem::path& folder)
        : files(practice::WritePracticeEngineFiles(folder, site->BaseUrl())) {}
};

// Names the industry alone as the target: no region, and not the keyword engines.
engines::EngineTarget IndustryOf(const engines::TEngineSort& node) {
    return engines::EngineTarget{node.ID, 0, false};
}

// Imports an engine file through the core and shows it in the window's lists.
void Import(MainWindowFixture& fixture, const std::filesystem::path& file,
            const engines::EngineTarget& target) {
    // The import goes straight to the database, so the window must be told to reload before the
    // engine appears.
    engines::ImportEngines(fixture.window->Store().Main(), file, target, kDefaultTemplateKey);
    fixture.window->ReloadEngineLists();
}

app::EngineListModel& CategoryList(MainWindowFixture& fixture) {
    return fixture.window->EngineList(false);
}

} // namespace

class MainWindowSearchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aRunRefusesCloseModeAndCategoryChangesAndItsCountsStay();
    void aKeywordRunNeedsAKeywordAndTheKeywordIsRemembered();
    void stoppingPausesTheEngineAndKeepsEveryRow();
};

void MainWindowSearchTest::aRunRefusesCloseModeAndCategoryChangesAndItsCountsStay() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    PracticeSiteFixture site(fixture.data);
    auto* tree = fixture.Find<QTreeWidget>("trvSort");
    // Remembered so that the refused change of category can be shown to return to the same item.
    QTreeWidgetItem* category = tree->currentItem();
    const auto node = fixture.window->SelectedCategory();
    QVERIFY(node && node->Kind == engines::SortKind::Industry);
    Import(fixture, site.files.category, IndustryOf(*node));
    QCOMPARE(CategoryList(fixture).Count(), 1);
    // An imported engine arrives ticked, so the search has something to run without further
    // clicks.
    QVERIFY(CategoryList(fixture).Item(0).ticked);

    fixture.Find<QPushButton>("B1")->click();
    QVERIFY(fixture.window->Searching());
    QVERIFY(!fixture.Find<QPushButton>("B1")->isEnabled());
    QVERIFY(!fixture.Action(app::Command::CompactDatabase)->isEnabled());

    // Closing, customer management and another category are all refused.
    QVERIFY(!fixture.Close());
    QVERIFY(fixture.window->isVisible());
    fixture.Action(app::Command::ViewCustomerMode)->trigger();
    fixture.Find<app::GroupBar>("plnSort")->Header(app::TfrmMain::kCustomerGroup)->click();
    tree->setCurrentItem(tree->topLevelItem(3));
    // The menu command and the group header both lead to customer mode, and each is refused with
    // its own box, which is why that text appears twice.
    QCOMPARE(fixture.boxes.Texts(),
             QStringList({"正在搜索过程中，不能关闭程序，请先结束搜索",
                          "正在搜索中，不能切换到客户管理模式",
                          "正在搜索中，不能切换到客户管理模式", "搜索过程中，请不要改变分类"}));
    auto* tabs = fixture.Find<QTabWidget>("cxPageControl1");
    // A refusal must also leave the view untouched: the tabs, the checked menu entry, the open
    // group and the selected category all still belong to the search mode.
    QVERIFY(tabs->isTabVisible(app::TfrmMain::kEngineTab));
    QVERIFY(!tabs->isTabVisible(app::TfrmMain::kCustomerTab));
    QVERIFY(fixture.Action(app::Command::ViewSearchMode)->isChecked());
    QVERIFY(!fixture.Action(app::Command::ViewCustomerMode)->isChecked());
    QCOMPARE(fixture.Find<app::GroupBar>("plnSort")->OpenIndex(), app::TfrmMain::kSearchGroup);
    QCOMPARE(tree->currentItem(), category);

    QTRY_VERIFY_WITH_TIMEOUT(!fixture.window->Searching(), kRunTimeout);
    QCOMPARE(app::FromGbk(CategoryList(fixture).Item(0).stateText), QStringLiteral("搜索完成"));
    // The list's count and the number of result rows must both match the companies of the practice
    // site.
    QCOMPARE(CategoryList(fixture).Item(0).engine.resultCount, kPracticeCompanies);
    QCOMPARE(fixture.window->ResultList().TotalRows(), std::size_t{kPracticeCompanies});

    // After the run the mode can change, and the window closes.
    QVERIFY(fixture.Action(app::Command::CompactDatabase)->isEnabled());
    fixture.boxes.Clear();
    fixture.Action(app::Command::ViewCustomerMode)->trigger();
    QVERIFY(fixture.boxes.Texts().isEmpty());
    QCOMPARE(tabs->currentIndex(), app::TfrmMain::kCustomerTab);
    fixture.Action(app::Command::ViewSearchMode)->trigger();
    QVERIFY(fixture.Close());
    // Closing leaves the window object and its store alive. Both are destroyed here before a
    // second window opens the same folder.
    fixture.window.reset();

    // Started again, the engine shows what it collected.
    QVERIFY(fixture.Start());
    // The category is selected by ID and kind, because the tree items of the first window no
    // longer exist.
    QVERIFY(fixture.window->SelectCategory(node->ID, node->Kind));
    QCOMPARE(CategoryList(fixture).Count(), 1);
    const QAbstractItemModel* model = fixture.Find<QTableView>("lsvYX")->model();
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("搜索完成"));
    QCOMPARE(model->index(0, 3).data().toInt(), kPracticeCompanies);
}

void MainWindowSearchTest::aKeywordRunNeedsAKeywordAndTheKeywordIsRemembered() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    PracticeSiteFixture site(fixture.data);
    // The keyword engines use -1 in the target, the same number by which their category is
    // selected on the next line.
    Import(fixture, site.files.keyword, engines::EngineTarget{0, -1, true});
    QVERIFY(fixture.window->SelectCategory(-1, engines::SortKind::Keyword));
    QVERIFY(fixture.window->KeywordListShown());
    QCOMPARE(fixture.window->EngineList(true).Count(), 1);

    auto* key = fixture.Find<QLineEdit>("edtKey");
    // The hint is ordinary text in the field, so starting a search has to recognise it as no
    // keyword.
    QCOMPARE(key->text(), QStringLiteral("在这里输入关键字"));
    fixture.Find<QPushButton>("B1")->click();
    QCOMPARE(fixture.boxes.Texts(), QStringList({"请先输入关键字"}));
    QVERIFY(!fixture.window->Searching());
    // The whole text is left selected, so that typing replaces the hint.
    QCOMPARE(key->selectedText(), key->text());

    // The spaces are there to be trimmed: the remembered value below is the bare word.
    key->setText(QStringLiteral("  机械 "));
    fixture.Find<QPushButton>("B1")->click();
    QVERIFY(fixture.window->Searching());
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.window->Searching(), kRunTimeout);
    const std::size_t found = fixture.window->ResultList().TotalRows();
    // Without this, the loop below would also pass on an empty result.
    QVERIFY(found > 0);
    for (int line = 0; line < static_cast<int>(found); ++line) {
        const QString name = app::FromGbk(fixture.window->ResultList().RowAt(line).company.name);
        QVERIFY2(name.contains(QStringLiteral("机械")), qPrintable(name));
    }
    // The window must be closed but not yet destroyed, because the setting is read through its
    // store.
    QVERIFY(fixture.Close());
    // The setting is kept as GBK bytes, so the expected text is converted as well.
    QCOMPARE(store::ReadSetting(fixture.window->Store().Cominfo(), "lastKey", ""),
             app::ToGbk(QStringLiteral("机械")));
    fixture.window.reset();

    QVERIFY(fixture.Start());
    QCOMPARE(fixture.Find<QLineEdit>("edtKey")->text(), QStringLiteral("机械"));
}

void MainWindowSearchTest::stoppingPausesTheEngineAndKeepsEveryRow() {
    LocalHttpServer server;
    ServeGeneratedSite(server);
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    const auto node = fixture.window->SelectedCategory();
    InsertGeneratedEngine(fixture.window->Store().Main(), server.Url("/"), 1, "list", 1000);
    // Files the inserted engine, which has id 1, under the selected category; otherwise the list
    // of that category would not show it.
    fixture.window->Store().Main().Exec("UPDATE engine SET dq = 0, hy = ? WHERE id = 1",
                                        {node->ID});
    fixture.window->ReloadEngineLists();
    QCOMPARE(CategoryList(fixture).Count(), 1);

    fixture.Find<QPushButton>("B1")->click();
    // Waiting for 50 rows makes sure that the stop falls into a running search that has already
    // delivered results.
    QTRY_VERIFY_WITH_TIMEOUT(fixture.window->ResultList().TotalRows() >= 50, kRunTimeout);
    QVERIFY(
        app::FromGbk(CategoryList(fixture).Item(0).stateText).startsWith(QStringLiteral("搜索中")));
    fixture.Find<QPushButton>("S4")->click();
    // No waiting is needed: the search has stopped by the time the click returns.
    QVERIFY(!fixture.window->Searching());
    QCOMPARE(app::FromGbk(CategoryList(fixture).Item(0).stateText), QStringLiteral("搜索暂停"));

    // Every row the list showed is stored, and the engine's count says so.
    const auto stored = fixture.window->Store().Cominfo().QueryOne(
        "SELECT COUNT(*) AS n FROM cominfo WHERE engineid = 1");
    // How many rows arrive before the stop depends on timing, so the stored count is compared with
    // the list and not with a fixed number.
    QCOMPARE(static_cast<std::size_t>(stored->Int("n")), fixture.window->ResultList().TotalRows());
    const auto engine =
        fixture.window->Store().Main().QueryOne("SELECT zt, resultcount FROM engine WHERE id = 1");
    // The paused state is stored too, as 2, while a finished engine has 3.
    QCOMPARE(engine->Int("zt"), 2);
    QCOMPARE(static_cast<std::size_t>(engine->Int("resultcount")),
             fixture.window->ResultList().TotalRows());
    QVERIFY(fixture.Close());
}

} // namespace corvane::test

QTEST_MAIN(corvane::test::MainWindowSearchTest)
#include "MainWindowSearchTest.moc"
