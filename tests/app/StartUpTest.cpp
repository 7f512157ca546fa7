#include "MainWindowFixture.h"

#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/SettingsStore.h"
#include "store/SharedDatabase.h"
#include "store/StoreChoice.h"
#include "support/PgServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

namespace corvane::test {
namespace {

namespace fs = std::filesystem;

QStringList Captions(const QList<QAction*>& actions, bool iconText) {
    QStringList captions;
    for (const QAction* action : actions) {
        if (!action->isSeparator()) {
            captions << (iconText ? action->iconText() : action->text());
        }
    }
    return captions;
}

QStringList TopLevelNodes(const QTreeWidget& tree) {
    QStringList names;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        names << tree.topLevelItem(i)->text(0);
    }
    return names;
}

QStringList VisibleTabs(const QTabWidget& tabs) {
    QStringList names;
    for (int i = 0; i < tabs.count(); ++i) {
        if (tabs.isTabVisible(i)) {
            names << tabs.tabText(i);
        }
    }
    return names;
}

} // namespace

class StartUpTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void freshFolderOpensTheWindowInSearchMode();
    void pendingUpgradeOpensNothingAndStartsTheScript();
    void unusableDatabaseEndsTheStartWithItsMessage_data();
    void unusableDatabaseEndsTheStartWithItsMessage();
    void errorAfterOpeningIsShownAndTheWindowStillOpens();
    void sharedDatabaseOfTheOptionOrDbConfOpensTheWindow_data();
    void sharedDatabaseOfTheOptionOrDbConfOpensTheWindow();
    void sharedDatabaseThatCannotBeOpenedIsNamedWithoutItsPassword_data();
    void sharedDatabaseThatCannotBeOpenedIsNamedWithoutItsPassword();
};

void StartUpTest::freshFolderOpensTheWindowInSearchMode() {
    MainWindowFixture fixture;
    QVERIFY(fixture.StartAsIs());
    QVERIFY(fs::exists(fixture.data / "main.jdb"));
    QVERIFY(fs::exists(fixture.data / "cominfo.jdb"));
    QVERIFY(fixture.boxes.Texts().isEmpty());
    QVERIFY(fixture.window->windowTitle().startsWith(QStringLiteral("Corvane ")));

    QCOMPARE(Captions(fixture.window->menuBar()->actions(), false),
             QStringList({"导出(&F)", "查看(&V)", "分类(&S)", "收藏夹(&A)", "引擎(&L)", "搜索(&E)",
                          "设置(&S)", "工具(&T)", "帮助(&H)"}));
    QCOMPARE(Captions(fixture.Find<QToolBar>("toolBar")->actions(), true),
             QStringList({"复制", "粘贴", "编辑", "全选", "全清", "上移", "下移", "搜索", "停止",
                          "过滤", "查询", "导出数据", "退出"}));

    auto* tree = fixture.Find<QTreeWidget>("trvSort");
    QCOMPARE(TopLevelNodes(*tree),
             QStringList({"按关键字搜索", "计划任务", "按行业搜索", "按地区搜索"}));
    // The first industry category is selected and its (empty) list shown.
    QVERIFY(tree->currentItem() != nullptr);
    QCOMPARE(tree->currentItem()->parent(), tree->topLevelItem(2));
    QCOMPARE(tree->currentItem(), tree->topLevelItem(2)->child(0));

    auto* tabs = fixture.Find<QTabWidget>("cxPageControl1");
    QCOMPARE(VisibleTabs(*tabs), QStringList({"搜索引擎列表", "按关键字搜索"}));
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(fixture.Action(app::Command::ViewSearchMode)->isChecked());
    QVERIFY(!fixture.Action(app::Command::ViewCustomerMode)->isChecked());
    QVERIFY(!fixture.Find<QPlainTextEdit>("mmoErr")->isVisible());
    QVERIFY(fixture.Action(app::Command::Start)->isEnabled());
    QVERIFY(!fixture.Action(app::Command::Stop)->isEnabled());
    QVERIFY(fixture.Close());
}

void StartUpTest::pendingUpgradeOpensNothingAndStartsTheScript() {
    MainWindowFixture fixture;
    fs::create_directories(fixture.data);
    WriteFileBytes(fixture.data / "olddata.jdb", "old");
    WriteFileBytes(fixture.data / "dataupdate.sh", "touch upgraded\n");
    QVERIFY(!fixture.StartAsIs());
    QCOMPARE(fixture.boxes.Texts(),
             QStringList({"系统检测到升级程序包，请先运行数据升级程序升级"}));
    QVERIFY(!fs::exists(fixture.data / "main.jdb"));
    QVERIFY(!fs::exists(fixture.data / "cominfo.jdb"));
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(fixture.data / "upgraded"), 20000);
}

void StartUpTest::unusableDatabaseEndsTheStartWithItsMessage_data() {
    QTest::addColumn<QByteArray>("mainBytes");
    QTest::addColumn<bool>("withCominfo");
    QTest::newRow("main.jdb is no database") << QByteArray("this is not a database file") << true;
    QTest::newRow("cominfo.jdb missing") << QByteArray() << false;
}

void StartUpTest::unusableDatabaseEndsTheStartWithItsMessage() {
    QFETCH(QByteArray, mainBytes);
    QFETCH(bool, withCominfo);
    MainWindowFixture fixture;
    {
        // A working folder first, then one file spoilt.
        auto opened = store::OpenDataFolder(fixture.data);
        QVERIFY(opened.store != nullptr);
    }
    if (mainBytes.isEmpty()) {
        mainBytes = QByteArray::fromStdString(ReadFileBytes(fixture.data / "main.jdb"));
    } else {
        WriteFileBytes(fixture.data / "main.jdb", mainBytes.toStdString());
    }
    if (!withCominfo) {
        fs::remove(fixture.data / "cominfo.jdb");
    }
    QVERIFY(!fixture.StartAsIs());
    QCOMPARE(fixture.boxes.Texts().size(), 1);
    QVERIFY2(fixture.boxes.Texts().front().startsWith(
                 QStringLiteral("数据库连接失败，请重新安装本软件!")),
             qPrintable(fixture.boxes.Texts().front()));
    // The user's file is left as it was.
    QCOMPARE(QByteArray::fromStdString(ReadFileBytes(fixture.data / "main.jdb")), mainBytes);
    QCOMPARE(fs::exists(fixture.data / "cominfo.jdb"), withCominfo);
}

void StartUpTest::errorAfterOpeningIsShownAndTheWindowStillOpens() {
    MainWindowFixture fixture;
    {
        auto opened = store::OpenDataFolder(fixture.data);
        QVERIFY(opened.store != nullptr);
        opened.store->Main().Exec("DROP TABLE hyb");
    }
    QVERIFY(fixture.StartAsIs());
    QCOMPARE(fixture.boxes.Texts().size(), 1);
    QVERIFY2(fixture.boxes.Texts().front().contains(QStringLiteral("hyb")),
             qPrintable(fixture.boxes.Texts().front()));
    QVERIFY(fixture.window->isVisible());
}

void StartUpTest::sharedDatabaseOfTheOptionOrDbConfOpensTheWindow_data() {
    QTest::addColumn<bool>("inDbConf");
    QTest::newRow("--db") << false;
    QTest::newRow("db.conf") << true;
}

void StartUpTest::sharedDatabaseOfTheOptionOrDbConfOpensTheWindow() {
    QFETCH(bool, inDbConf);
    const ScopedEnv unset("CORVANE_DB", "");
    MainWindowFixture fixture;
    const std::string url = PgServer::Shared().NewDatabase();
    {
        auto opened = store::OpenSharedDatabase(url, fixture.data);
        QVERIFY2(opened.store != nullptr, opened.detail.c_str());
        store::WriteSetting(opened.store->Cominfo(), "OnlineCheckPages", "");
        store::WriteSetting(opened.store->Cominfo(), "lastKey", "team keyword");
    }
    if (inDbConf) {
        WriteFileBytes(fixture.data / store::kDatabaseConfFile, url + "\n");
    } else {
        fixture.databaseUrl = url;
    }
    QVERIFY(fixture.StartAsIs());
    QVERIFY2(fixture.boxes.Texts().isEmpty(), qPrintable(fixture.boxes.Texts().join('\n')));
    QCOMPARE(fixture.window->Store().Main().File().filename(), fs::path(store::kSharedStandIn));
    QVERIFY(!fs::exists(fixture.data / "main.jdb"));
    // What the window loaded is the shared database's.
    QCOMPARE(fixture.window->LastKey(), std::string("team keyword"));
    QVERIFY(fixture.Close());
}

void StartUpTest::sharedDatabaseThatCannotBeOpenedIsNamedWithoutItsPassword_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("inDbConf");
    // Nothing listens on port 1.
    QTest::newRow("--db with a password")
        << QStringLiteral("postgresql://team:geheim@127.0.0.1:1/shared") << QString();
    QTest::newRow("db.conf, keyring password")
        << QString() << QStringLiteral("postgresql://team@127.0.0.1:1/shared");
}

void StartUpTest::sharedDatabaseThatCannotBeOpenedIsNamedWithoutItsPassword() {
    QFETCH(QString, given);
    QFETCH(QString, inDbConf);
    const ScopedEnv unset("CORVANE_DB", "");
    MainWindowFixture fixture;
    fs::create_directories(fixture.data);
    if (!inDbConf.isEmpty()) {
        WriteFileBytes(fixture.data / store::kDatabaseConfFile, inDbConf.toStdString());
        fixture.secrets.kept[store::PasswordKey(inDbConf.toStdString())] = QStringLiteral("geheim");
    } else {
        fixture.databaseUrl = given.toStdString();
    }
    QVERIFY(!fixture.StartAsIs());
    QCOMPARE(fixture.boxes.Texts().size(), 1);
    const QString message = fixture.boxes.Texts().front();
    QVERIFY2(message.startsWith(QStringLiteral("无法打开共享数据库")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("postgresql://team@127.0.0.1:1/shared")),
             qPrintable(message));
    QVERIFY2(!message.contains(QStringLiteral("geheim")), qPrintable(message));
    QVERIFY(!fs::exists(fixture.data / "main.jdb"));
}

} // namespace corvane::test

QTEST_MAIN(corvane::test::StartUpTest)
#include "StartUpTest.moc"
