// The options dialog and the engine picker on a real data folder.
#include "MainWindowFixture.h"

#include "app/dialogs/EnginePickerDialog.h"
#include "app/dialogs/OptionsDialog.h"
#include "shell/Autostart.h"
#include "store/DatabaseConf.h"
#include "store/Settings.h"
#include "store/SettingsStore.h"
#include "store/StoreChoice.h"
#include "support/PgServer.h"
#include "support/ScopedEnv.h"
#include "templates/GbkCodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <cstdlib>

namespace corvane::test {
namespace {

// Engines 1-3 in list order "甲", "乙", "丙" (industry 7).
void InsertEngines(store::Database& main) {
    // Empties the table first, so row counts and list order depend on the three engines below
    // alone.
    main.Exec("DELETE FROM engine");
    const std::pair<int, const char*> engines[] = {{1, "甲"}, {2, "乙"}, {3, "丙"}};
    for (const auto& [id, name] : engines) {
        // Names are stored as GBK bytes, so the UTF-8 literals are converted on the way in.
        main.Exec("INSERT INTO engine(id, name, bz, dq, hy, pagecount, resultcount) "
                  "VALUES(?, ?, 0, 0, 7, 2, 5)",
                  {std::int64_t{id}, Utf8ToGbk(name)});
    }
}

std::string Stored(MainWindowFixture& fixture, std::string_view key) {
    return store::ReadSetting(fixture.window->Store().Cominfo(), key, "-");
}

// Each cell of the column must hold an item, because item() returns null for an empty cell.
QStringList Column(const QTableWidget& table, int column) {
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row) {
        texts << table.item(row, column)->text();
    }
    return texts;
}

} // namespace

class OptionsDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void showsTheStoredSettings();
    void refusesABlankProxyAndKeepsTheDialogOpen();
    void storesEverySettingAndRearmsTheSchedule();
    void engineListAddsRemovesAndClears();
    void pickerRefusesNothingTickedAndReturnsTickedIdsInListOrder();
    void sharedDatabaseRefusesAPasswordInTheUrl();
    void sharedDatabaseUrlGoesToDbConfAndItsPasswordToTheKeyring();
    void testConnectionSaysWhetherTheDatabaseAnswers_data();
    void testConnectionSaysWhetherTheDatabaseAnswers();

private:
    // Finds a widget of the current dialog by object name and type. The result is null if either
    // does not match, and callers use it unchecked, so the names here must stay equal to those in
    // the dialog.
    template <typename T> T* Field(const char* name) {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    // Presses OK with a mouse click, which needs a visible dialog; init() shows it.
    void Confirm() { QTest::mouseClick(Field<QPushButton>("btnOk"), Qt::LeftButton); }
    std::filesystem::path DbConf() const { return fixture->data / store::kDatabaseConfFile; }
    // Brings the tab to the front and then fills both fields. Empty strings clear them, which is
    // how a test asks for the shared database to be dropped.
    void ShowSharedDatabaseTab(const QString& url, const QString& password) {
        Field<QTabWidget>("pgcOptions")->setCurrentWidget(Field<QWidget>("tabSharedDatabase"));
        Field<QLineEdit>("edtDatabaseUrl")->setText(url);
        Field<QLineEdit>("edtDatabasePassword")->setText(password);
    }

    // The dialog works on the fixture's shell and secrets, so the fixture has to outlive it.
    // Declared in this order, the members are also destroyed dialog first.
    std::unique_ptr<MainWindowFixture> fixture;
    std::unique_ptr<ScopedEnv> configHome;
    std::unique_ptr<app::OptionsDialog> dialog;
    // Counts the calls of the callback given to the dialog, which tells a stored confirmation from
    // a refused one.
    int storedCalls = 0;
};

void OptionsDialogTest::init() {
    fixture = std::make_unique<MainWindowFixture>();
    // Points the configuration folder into the fixture's own, so the autostart test does not touch
    // the user's. It has to be set before the window starts and the dialog opens.
    configHome = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", (fixture->dir / "config").string());
    QVERIFY(fixture->Start());
    // Possible only after Start(), when the window's store is open, and needed before the dialog,
    // which may list engines.
    InsertEngines(fixture->window->Store().Main());
    storedCalls = 0;
    dialog = std::make_unique<app::OptionsDialog>(
        fixture->window->Shell(), fixture->secrets,
        [this](const shell::OptionsValues&) { ++storedCalls; });
    dialog->show();
}

void OptionsDialogTest::cleanup() {
    // The dialog goes first because it refers to the fixture. The environment override goes last,
    // so that it still holds while the window is being taken down.
    dialog.reset();
    fixture.reset();
    configHome.reset();
}

void OptionsDialogTest::showsTheStoredSettings() {
    QCOMPARE(dialog->windowTitle(), QStringLiteral("选项"));
    // Nothing has stored MaxThread yet, so this is the default; the refusal test below finds the
    // key still missing.
    QCOMPARE(Field<QSpinBox>("spnMaxThread")->value(), 10);
    QCOMPARE(Field<QSpinBox>("spnTimeOut")->value(), 20); // 30 stored, 20 the most it shows
    QCOMPARE(Field<QComboBox>("cbAutoSave")->currentText(), QStringLiteral("200条记录"));
    QCOMPARE(Field<QComboBox>("cbPowerAction")->currentText(), QStringLiteral("关机"));
    QVERIFY(!Field<QCheckBox>("chkPowerAction")->isChecked()); // off until the user asks for it
    QVERIFY(Field<QCheckBox>("chkDay7")->isChecked());
    QCOMPARE(Field<QTimeEdit>("tmStart")->time(), QTime(5, 0));
    QCOMPARE(Field<QTableWidget>("lsvTaskEngines")->rowCount(), 0);
}

void OptionsDialogTest::refusesABlankProxyAndKeepsTheDialogOpen() {
    Field<QCheckBox>("chkProxy")->setChecked(true);
    // Blanks only: the address must count as empty although the field holds three characters. The
    // port is filled in, so the address alone can cause the refusal.
    Field<QLineEdit>("edtProxyAddress")->setText(QStringLiteral("   "));
    Field<QLineEdit>("edtProxyPort")->setText(QStringLiteral("8080"));
    // A valid change on another field, to show that a refusal stores nothing at all and not just
    // no proxy.
    Field<QSpinBox>("spnMaxThread")->setValue(3);
    Confirm();
    QVERIFY(fixture->boxes.Shown(QStringLiteral("代理服务器地址不能为空")));
    QVERIFY(dialog->isVisible());
    // focusWidget() of the dialog names the field that has or would get the focus, so this holds
    // even if the window is not active.
    QCOMPARE(dialog->focusWidget(), Field<QLineEdit>("edtProxyAddress"));
    QCOMPARE(storedCalls, 0);
    QCOMPARE(Stored(*fixture, "MaxThread"), std::string("-")); // nothing written
}

void OptionsDialogTest::storesEverySettingAndRearmsTheSchedule() {
    Field<QSpinBox>("spnMaxThread")->setValue(4);
    // The setting keeps the index of the choice, not the number of records: index 6 is stored as
    // "6" and read back as 1000.
    Field<QComboBox>("cbAutoSave")->setCurrentIndex(6);
    Field<QCheckBox>("chkProxy")->setChecked(true);
    // A non-ASCII address, so the check below also covers the conversion to GBK and back.
    Field<QLineEdit>("edtProxyAddress")->setText(QStringLiteral("代理.example"));
    Field<QLineEdit>("edtProxyPort")->setText(QStringLiteral("3128"));
    Field<QCheckBox>("chkTask")->setChecked(true);
    Field<QTimeEdit>("tmStart")->setTime(QTime(6, 45));
    // Unticks days 2 to 6, which leaves 1 and 7. They are stored as ",1,7,", with a comma at both
    // ends as well as between.
    for (int day = 2; day <= 6; ++day) {
        Field<QCheckBox>(QStringLiteral("chkDay%1").arg(day).toLatin1().constData())
            ->setChecked(false);
    }
    Field<QCheckBox>("chkAutoStart")->setChecked(true);
    QVERIFY(!fixture->window->Timer(app::ShellTimer::Task)->isActive());
    Confirm();

    QVERIFY(!dialog->isVisible());
    QCOMPARE(storedCalls, 1);
    QCOMPARE(Stored(*fixture, "MaxThread"), std::string("4"));
    QCOMPARE(Stored(*fixture, "AutoSave"), std::string("6"));
    QCOMPARE(GbkToUtf8(Stored(*fixture, "PoryAddress")), std::string("代理.example"));
    // The hour is written without a leading zero, so 06:45 becomes "6:45:00".
    QCOMPARE(Stored(*fixture, "TeskStartTime"), std::string("6:45:00"));
    QCOMPARE(Stored(*fixture, "TeskAutoZone"), std::string(",1,7,"));
    QCOMPARE(Stored(*fixture, "TeskAuto"), std::string("1"));
    // The next search uses them without a restart.
    const store::Settings& settings = fixture->window->Settings();
    // Checked on the window's own settings object as well, since a value that only reached the
    // database would not take effect until the next start.
    QCOMPARE(settings.maxThread, 4);
    QCOMPARE(settings.autoSaveCount, 1000);
    QVERIFY(settings.pory);
    QVERIFY(std::filesystem::exists(shell::AutostartEntryPath()));
    QVERIFY(fixture->boxes.Texts().isEmpty());
}

void OptionsDialogTest::engineListAddsRemovesAndClears() {
    // One answer for each press of the add button: two engines, a cancelled pick, then a repeat.
    // takeFirst() needs an entry, so a further press would require a fourth answer.
    QStringList picks = {QStringLiteral("3,1"), QString(), QStringLiteral("1")};
    dialog->SetEnginePicker([&picks] { return picks.takeFirst().toStdString(); });
    auto* add = Field<QPushButton>("btnAddEngines");
    auto* list = Field<QTableWidget>("lsvTaskEngines");
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(Column(*list, 1), QStringList({"甲", "丙"})); // list order, not pick order
    QTest::mouseClick(add, Qt::LeftButton);                // cancelled: nothing changes
    QTest::mouseClick(add, Qt::LeftButton);                // the same engine again
    // The id string keeps picks as they came, repeats included, while the table shows engine 1
    // once and in list order. The two therefore differ in order and in length.
    QCOMPARE(dialog->TaskEngineIds(), std::string("3,1,1"));
    QCOMPARE(Column(*list, 0), QStringList({"1", "3"}));

    // Row 0 is engine 1. Removing it must drop both of its entries, turning "3,1,1" into "3".
    list->setCurrentCell(0, 0);
    QTest::mouseClick(Field<QPushButton>("btnRemoveEngine"), Qt::LeftButton);
    QCOMPARE(dialog->TaskEngineIds(), std::string("3"));
    QCOMPARE(Column(*list, 0), QStringList({"3"}));
    Confirm();
    QCOMPARE(Stored(*fixture, "TeskEngineId"), std::string("3"));
    QCOMPARE(fixture->window->Settings().teskEngineId, std::string("3"));

    // A second dialog reads the list back from what was just stored. It is never confirmed, so it
    // gets an empty callback.
    app::OptionsDialog again(fixture->window->Shell(), fixture->secrets, {});
    QCOMPARE(again.findChild<QTableWidget*>(QStringLiteral("lsvTaskEngines"))->rowCount(), 1);
    // Uses click() because this dialog is not shown, and a simulated mouse click wants a visible
    // widget.
    again.findChild<QPushButton*>(QStringLiteral("btnClearEngines"))->click();
    QCOMPARE(again.TaskEngineIds(), std::string());
}

void OptionsDialogTest::pickerRefusesNothingTickedAndReturnsTickedIdsInListOrder() {
    app::EnginePickerDialog picker(fixture->window->Store().Main());
    picker.show();
    QCOMPARE(picker.windowTitle(), QStringLiteral("任务列表"));
    auto* model = qobject_cast<QStandardItemModel*>(picker.List()->model());
    QCOMPARE(model->rowCount(), 3);
    // Ids are padded to three characters, so they line up and also sort properly as text.
    QCOMPARE(model->item(0, 0)->text(), QStringLiteral("  1"));
    QCOMPARE(model->item(2, 1)->text(), QStringLiteral("丙"));
    auto* ok = picker.findChild<QPushButton*>(QStringLiteral("btnOk"));
    ok->click();
    QVERIFY(fixture->boxes.Shown(QStringLiteral("您未选中任何引擎")));
    QVERIFY(picker.isVisible());
    // Result() is the picked id list; result() further down is QDialog's own accept code. After a
    // refusal the list has to be empty.
    QCOMPARE(picker.Result(), std::string());

    // Ticked from the bottom up, so that "1,3" can only come from the order of the rows and not
    // from the order of ticking.
    model->item(2, 0)->setCheckState(Qt::Checked);
    model->item(0, 0)->setCheckState(Qt::Checked);
    ok->click();
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.Result(), std::string("1,3"));
}

void OptionsDialogTest::sharedDatabaseRefusesAPasswordInTheUrl() {
    ShowSharedDatabaseTab(QStringLiteral("postgresql://team:geheim@db/shared"), {});
    // Leaves the tab before confirming, so the refusal has to bring it back to the front for the
    // user to see the field at fault.
    Field<QTabWidget>("pgcOptions")->setCurrentIndex(0);
    Confirm();
    QCOMPARE(fixture->boxes.Texts().size(), 1);
    QVERIFY(fixture->boxes.Texts().front().contains(QStringLiteral("不能含有密码")));
    QVERIFY(dialog->isVisible());
    QCOMPARE(Field<QTabWidget>("pgcOptions")->currentWidget(), Field<QWidget>("tabSharedDatabase"));
    QVERIFY(!std::filesystem::exists(DbConf()));
    QCOMPARE(storedCalls, 0);
}

void OptionsDialogTest::sharedDatabaseUrlGoesToDbConfAndItsPasswordToTheKeyring() {
    const std::string url = "postgresql://team@db:5433/shared";
    ShowSharedDatabaseTab(QString::fromStdString(url), QStringLiteral("geheim"));
    Confirm();
    QVERIFY(!dialog->isVisible());
    // The file holds the URL and a line feed, nothing else; the password must not appear in it.
    QCOMPARE(ReadFileBytes(DbConf()), url + "\n");
    // Exactly read and write for the owner: any further permission bit fails the comparison.
    QCOMPARE(std::filesystem::status(DbConf()).permissions(),
             std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The password is kept under a key derived from the URL, so it can be found again from db.conf
    // alone.
    QCOMPARE(fixture->secrets.kept.at(store::PasswordKey(url)), QStringLiteral("geheim"));
    QCOMPARE(Stored(*fixture, "MaxThread"), std::string("10")); // the other tabs stored too

    // Shown again with the password left in the keyring; emptied, db.conf goes.
    dialog = std::make_unique<app::OptionsDialog>(fixture->window->Shell(), fixture->secrets,
                                                  [](const shell::OptionsValues&) {});
    // The URL is filled in again, but the password field stays empty and has only a placeholder
    // text.
    QCOMPARE(Field<QLineEdit>("edtDatabaseUrl")->text(), QString::fromStdString(url));
    QVERIFY(Field<QLineEdit>("edtDatabasePassword")->text().isEmpty());
    QVERIFY(!Field<QLineEdit>("edtDatabasePassword")->placeholderText().isEmpty());
    // An empty URL is a valid choice here, not an error: confirming it removes db.conf.
    ShowSharedDatabaseTab({}, {});
    Confirm();
    QVERIFY(!std::filesystem::exists(DbConf()));
}

void OptionsDialogTest::testConnectionSaysWhetherTheDatabaseAnswers_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("result");
    // A new database on the shared test server, so the row needs that server running.
    QTest::newRow("test server") << QString::fromStdString(PgServer::Shared().NewDatabase())
                                 << QStringLiteral("连接成功");
    // Nothing listens on port 1.
    QTest::newRow("dead port") << QStringLiteral("postgresql://team@127.0.0.1:1/shared")
                               << QStringLiteral("连接失败：");
}

void OptionsDialogTest::testConnectionSaysWhetherTheDatabaseAnswers() {
    QFETCH(QString, url);
    QFETCH(QString, result);
    ShowSharedDatabaseTab(url, QStringLiteral("geheim"));
    auto* button = Field<QPushButton>("btnTestConnection");
    auto* label = Field<QLabel>("lblConnectionResult");
    // The button is disabled while the attempt runs, so its being enabled again marks the result
    // as ready. The long limit leaves room for a slow connection.
    button->click();
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 15000);
    // Only the beginning is compared, because a failure adds its reason after the colon. The whole
    // text is printed if the check fails.
    QVERIFY2(label->text().startsWith(result), qPrintable(label->text()));
    // The reason may quote connection details, so the password must be absent from the label in
    // either case.
    QVERIFY(!label->text().contains(QStringLiteral("geheim")));
    QVERIFY(!std::filesystem::exists(DbConf())); // a test stores nothing
    // Optional: saves a picture for the successful row when the variable names a folder. The test
    // server's URL is replaced by an example first, so it does not end up in the image.
    if (const char* folder = std::getenv("CORVANE_SCREENSHOT_DIR");
        folder != nullptr && result == QStringLiteral("连接成功")) {
        Field<QLineEdit>("edtDatabaseUrl")
            ->setText(QStringLiteral("postgresql://team@db.example:5432/corvane"));
        QVERIFY(dialog->grab().save(QString::fromUtf8(folder) +
                                    QStringLiteral("/options-shared-database.png")));
    }
}

} // namespace corvane::test

QTEST_MAIN(corvane::test::OptionsDialogTest)
#include "OptionsDialogTest.moc"
