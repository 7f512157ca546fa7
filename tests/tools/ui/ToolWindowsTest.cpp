/*
 * Tests the tool dialogs one by one, without a main window: export, field chooser, duplicate
 * filter, formatter and filter rules. Each test builds a company folder if the dialog needs one,
 * creates a message box recorder ahead of the dialog, sets child widgets found by object name and
 * then presses a button or calls the dialog's method. The outcome is read from the recorded
 * messages, the dialog's state, the stored records and the exported file.
 */
#include "CompanyFolder.h"
#include "app/base/MessageBoxes.h"
#include "app/dialogs/EnginePickerDialog.h"
#include "store/Settings.h"
#include "store/SettingsStore.h"
#include "tools/DialogScope.h"
#include "tools/TableReader.h"
#include "tools/ui/TfrmExport.h"
#include "tools/ui/TfrmExportField.h"
#include "tools/ui/TfrmFormat.h"
#include "tools/ui/TfrmGL.h"
#include "tools/ui/TfrmGLSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace corvane::test {
namespace {

namespace fs = std::filesystem;
using results::test::CompanyFolder;

// Looks up a child by type and object name. qFatal ends the whole test program when there is none,
// so callers use the result without a null check.
template <typename T> T* Child(QWidget& parent, const char* name) {
    auto* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
        qFatal("no child %s", name);
    }
    return child;
}

QStringList Items(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) {
        items << list.item(i)->text();
    }
    return items;
}

// Picks the field by its exact caption and moves it over. The caption must still be among the
// fields not yet chosen, since first() needs a match.
void Choose(app::TfrmExportField& chooser, const QString& caption) {
    auto* fields = Child<QListWidget>(chooser, "lstFields");
    fields->setCurrentItem(fields->findItems(caption, Qt::MatchExactly).first());
    chooser.Choose();
}

} // namespace

class ToolWindowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exportDialogWritesTheChosenFieldsAndRecords();
    void exportDialogRefusesWhatCannotBeExported_data();
    void exportDialogRefusesWhatCannotBeExported();
    void exportOfAQueryResultOffersOnlyItsRange();
    void engineButtonPutsThePickedEnginesInTheInput();
    void fieldChooserKeepsTheOrderChosen();
    void duplicateFilterDeletesAndReportsTheCount();
    void formatterNeedsAChoiceThenRewrites();
    void filterRulesAreStoredAndShownAgain();
};

void ToolWindowsTest::exportDialogWritesTheChosenFieldsAndRecords() {
    CompanyFolder folder;
    folder.Add({{"name", "上海贸易公司"}, {"email", "a@b.cn"}, {"engineid", "3"}});
    folder.Add({{"name", "Other"}, {"email", "x@y.cn"}, {"engineid", "4"}});
    folder.Add({{"name", "北京工厂"}, {"engineid", "3"}});
    // Created before the dialog, so that each message the dialog puts up is recorded and can be
    // compared.
    app::MessageBoxRecorder boxes;
    tools::DialogScope scope;
    // Naming a current engine is what makes the dialog start with rbEngine checked; with an empty
    // scope that button is disabled.
    scope.currentEngineId = 3;
    // The last argument is the query whose result is exported; nullopt means that the range comes
    // from the dialog's own choices.
    app::TfrmExport dialog(folder.Store(), scope, std::nullopt);
    QVERIFY(Child<QRadioButton>(dialog, "rbEngine")->isChecked());

    const fs::path out = folder / "公司.xlsx";
    Child<QLineEdit>(dialog, "edtFile")->setText(QString::fromStdString(out.string()));
    Child<QComboBox>(dialog, "cboFields")->addItem(QStringLiteral("公司名称,邮件地址"));
    // Six entries are there from the start, so the one just added has index 6.
    Child<QComboBox>(dialog, "cboFields")->setCurrentIndex(6);
    Child<QPushButton>(dialog, "okButton")->click();

    QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("数据导出操作完成")});
    const tools::test::ReadTable table = tools::test::ReadWithRealReader(out);

    // Only the companies of engine 3 are written, in the order they were added. 北京工厂 has no email
    // and still gets an empty cell, so each row keeps both columns.
    const tools::test::Sheet expected = {
        {"公司名称", "电子邮件"}, {"上海贸易公司", "a@b.cn"}, {"北京工厂", ""}};
    QCOMPARE(table.sheets.at(0), expected);
    // Each record written is marked as exported.
    QCOMPARE(folder.Ids("LastExport IS NOT NULL").size(), std::size_t{2});
}

// Supplies the rows for the test of the same name without _data; QTest runs that test once for
// each row. An empty file or engineIds means that the input is left untouched.
void ToolWindowsTest::exportDialogRefusesWhatCannotBeExported_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("engineIds");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file") << QString() << QString() << QStringLiteral("导出文件不能为空!");
    // A single space is not empty, so it does get typed, and the dialog has to see that it names
    // no engine.
    QTest::newRow("no engines named")
        << QStringLiteral("out.csv") << QStringLiteral(" ")
        << QStringLiteral("您选择了按指定引擎导出，请选择您要导出的引擎");
    QTest::newRow("engine ids that are no list")
        << QStringLiteral("out.csv") << QStringLiteral("1) OR (1=1")
        << QStringLiteral("指定引擎只能是以逗号分隔的引擎编号，例如 1,2,3");
    QTest::newRow("folder that is not there")
        << QStringLiteral("missing/out.csv") << QString()
        << QStringLiteral("数据导出操作失败，请检查该文件是否正在使用中");
}

void ToolWindowsTest::exportDialogRefusesWhatCannotBeExported() {
    QFETCH(QString, file);
    QFETCH(QString, engineIds);
    QFETCH(QString, message);
    CompanyFolder folder;
    // The folder must hold companies, or the check for export marks at the end would prove
    // nothing.
    folder.AddMany(1, 3);
    app::MessageBoxRecorder boxes;
    app::TfrmExport dialog(folder.Store(), {}, std::nullopt);
    // The scope is empty, so there is no current engine to offer.
    QVERIFY(!Child<QRadioButton>(dialog, "rbEngine")->isEnabled());
    if (!file.isEmpty()) {
        const fs::path path = folder / file.toStdString();
        Child<QLineEdit>(dialog, "edtFile")->setText(QString::fromStdString(path.string()));
    }
    if (!engineIds.isEmpty()) {
        // Typed key by key as a user would do it: the typing alone has to switch the range to
        // rbEngines, which the next line checks.
        QTest::keyClicks(Child<QLineEdit>(dialog, "edtEngineIds"), engineIds);
        QVERIFY(Child<QRadioButton>(dialog, "rbEngines")->isChecked());
    }
    Child<QPushButton>(dialog, "okButton")->click();
    // Exactly one message: a refusal must not be followed by a second one or by a report of
    // success.
    QCOMPARE(boxes.Texts().size(), 1);
    // Compared by its beginning, because the message may go on after the expected text.
    QVERIFY2(boxes.Texts().first().startsWith(message), qPrintable(boxes.Texts().first()));
    // A refused export marks no record, so a later export of new records would still find them
    // all.
    QVERIFY(folder.Ids("LastExport IS NOT NULL").empty());
    QVERIFY(!fs::exists(folder / "out.csv"));
}

void ToolWindowsTest::exportOfAQueryResultOffersOnlyItsRange() {
    CompanyFolder folder;
    folder.Add({{"name", "甲"}, {"engineid", "1"}});
    folder.Add({{"name", "乙"}, {"engineid", "2"}});
    app::MessageBoxRecorder boxes;
    results::SqlCondition query;
    // The value is bound to the placeholder apart from the SQL text; it selects 乙 alone.
    query.And("engineid = ?", {std::int64_t{2}});
    app::TfrmExport dialog(folder.Store(), {}, query);
    // isVisible is false for the children of a window that isn't shown, so the group checks need
    // show first.
    dialog.show();
    QVERIFY(Child<QGroupBox>(dialog, "grpQuery")->isVisible());
    QVERIFY(!Child<QGroupBox>(dialog, "grpSite")->isVisible());
    QVERIFY(!Child<QGroupBox>(dialog, "grpRange")->isVisible());

    const fs::path out = folder / "q.csv";
    Child<QLineEdit>(dialog, "edtFile")->setText(QString::fromStdString(out.string()));
    Child<QComboBox>(dialog, "cboFields")->setCurrentText(QStringLiteral("公司名称"));
    Child<QPushButton>(dialog, "okButton")->click();
    const tools::test::Sheet expected = {{"公司名称"}, {"乙"}};
    QCOMPARE(tools::test::ReadWithRealReader(out).sheets.at(0), expected);
}

// Covers both ways out of the engine picker: OK replaces the text of the input, Cancel leaves it
// alone.
void ToolWindowsTest::engineButtonPutsThePickedEnginesInTheInput() {
    CompanyFolder folder;
    folder.AddEngine(7, 1, 0);
    folder.AddEngine(9, 2, 0);
    app::MessageBoxRecorder boxes;
    app::TfrmExport dialog(folder.Store(), {}, std::nullopt);
    dialog.show();
    auto* choose = Child<QPushButton>(dialog, "btnChooseEngines");
    // The button depends on the range: it is enabled once rbEngines is checked.
    QVERIFY(!choose->isEnabled());
    Child<QRadioButton>(dialog, "rbEngines")->setChecked(true);
    QVERIFY(choose->isEnabled());

    // The picker the dialog opens by itself: tick the second engine listed.
    const auto listed = folder.Store().Main().Query("select id from engine order by bz,dq,hy");
    QCOMPARE(listed.size(), std::size_t{2});
    const QString second = QString::number(listed[1].Int("id"));
    // Queued before the click, because the click doesn't return until the picker is closed. The
    // timer fires inside the picker's own event loop, where the picker is the active modal window.
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<app::EnginePickerDialog*>(QApplication::activeModalWidget());
        QVERIFY(picker != nullptr);
        auto* model = qobject_cast<QStandardItemModel*>(picker->List()->model());
        model->item(1, 0)->setCheckState(Qt::Checked);
        Child<QPushButton>(*picker, "btnOk")->click();
    });
    choose->click();
    QCOMPARE(Child<QLineEdit>(dialog, "edtEngineIds")->text(), second);

    // Cancelling the picker keeps what was there.
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<app::EnginePickerDialog*>(QApplication::activeModalWidget());
        QVERIFY(picker != nullptr);
        Child<QPushButton>(*picker, "btnCancel")->click();
    });
    // The input still holds the ID from the first round, so a cancel that cleared or changed it
    // would show.
    choose->click();
    QCOMPARE(Child<QLineEdit>(dialog, "edtEngineIds")->text(), second);
}

void ToolWindowsTest::fieldChooserKeepsTheOrderChosen() {
    app::MessageBoxRecorder boxes;
    // The text passed in fills the list of chosen fields, so an earlier choice can be edited
    // further.
    app::TfrmExportField chooser(QStringLiteral("邮件地址"));
    auto* chosen = Child<QListWidget>(chooser, "lstChosen");
    QCOMPARE(Items(*chosen), QStringList{QStringLiteral("邮件地址")});

    Choose(chooser, QStringLiteral("公司名称"));
    Choose(chooser, QStringLiteral("联系电话"));
    // The list is now 邮件地址, 公司名称, 联系电话. Moving row 1 up by one swaps the first two.
    chosen->setCurrentRow(1);
    chooser.Move(-1);
    QCOMPARE(chooser.Fields(), QStringLiteral("公司名称,邮件地址,联系电话"));

    // Takes 公司名称 out again; the other two keep their order.
    chosen->setCurrentRow(0);
    chooser.Unchoose();
    QCOMPARE(chooser.Fields(), QStringLiteral("邮件地址,联系电话"));
    // Adds what is left to the two already chosen. There are 13 fields in all, and none may remain
    // on the other side.
    chooser.ChooseAll();
    QCOMPARE(Items(*chosen).size(), 13);
    QVERIFY(Items(*Child<QListWidget>(chooser, "lstFields")).isEmpty());

    chooser.UnchooseAll();
    // With nothing chosen, accept shows a message and doesn't finish the dialog, so the result
    // stays at 0 and not at Accepted.
    chooser.accept();
    QVERIFY(boxes.Shown(QStringLiteral("请至少选择一个字段")));
    QCOMPARE(chooser.result(), 0);
}

void ToolWindowsTest::duplicateFilterDeletesAndReportsTheCount() {
    CompanyFolder folder;
    folder.AddEngine(7, 0, 0);
    // Case doesn't count in the comparison: a repeats A and the second B repeats the first, so two
    // of the five go and A, B and C remain.
    for (const char* name : {"A", "B", "a", "B", "C"}) {
        folder.Add({{"name", name}, {"engineid", "7"}});
    }
    app::MessageBoxRecorder boxes;
    tools::DialogScope scope;
    scope.currentEngineId = 7;
    app::TfrmGL window(folder.Store(), scope);
    QVERIFY(Child<QRadioButton>(window, "rbEngine")->isEnabled());
    // The scope names an engine but no category, so just the matching range can be chosen.
    QVERIFY(!Child<QRadioButton>(window, "rbCategory")->isEnabled());

    // No field is picked yet, so Next shows a message and stays on this step.
    window.Next();
    QVERIFY(boxes.Shown(QStringLiteral("请选择过滤字段")));
    auto* fields = Child<QComboBox>(window, "cboField");
    fields->setCurrentIndex(fields->findText(QStringLiteral("公司名称")));
    // findText gives -1 for an unknown caption, and the filter would then run without a field.
    QVERIFY(fields->currentIndex() >= 0);
    Child<QRadioButton>(window, "rbEngine")->setChecked(true);
    // This time Next does the deleting. It also turns the button into 完成, so the call after that
    // closes the window.
    window.Next();

    QCOMPARE(window.Deleted(), 2);
    QCOMPARE(Child<QLabel>(window, "lblResult")->text(), QStringLiteral("共删除[2]条重复记录"));
    QCOMPARE(Child<QPushButton>(window, "btnNext")->text(), QStringLiteral("完成(&C)"));
    QCOMPARE(folder.Ids().size(), std::size_t{3});
    window.Next();
    QCOMPARE(window.result(), static_cast<int>(QDialog::Accepted));
}

void ToolWindowsTest::formatterNeedsAChoiceThenRewrites() {
    CompanyFolder folder;
    const auto tel =
        folder.Add({{"name", "x"}, {"tel", "755 12345678"}, {"email", "Info@EXAMPLE.cn"}});
    const auto mobile = folder.Add({{"name", "y"}, {"tel", "13812345678"}});
    app::MessageBoxRecorder boxes;
    app::TfrmFormat window(folder.Store(), {});
    window.Run();
    // The first run has nothing to do and says so; the same window can then be used again.
    QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("请至少选择一个格式化条件")});

    // The entry is a sample of the layout. The record's own digits are kept and its area code is
    // completed: 755 12345678 becomes 0755-12345678.
    Child<QComboBox>(window, "cboTel")->setCurrentText(QStringLiteral("010-99996666"));
    Child<QCheckBox>(window, "chkEmail")->setChecked(true);
    window.Run();
    QVERIFY(boxes.Shown(QStringLiteral("格式化记录完成")));
    QCOMPARE(folder.Value(tel, "tel"), "0755-12345678");
    QCOMPARE(folder.Value(tel, "email"), "info@example.cn");
    // A mobile number has no area code to set apart, so it stays as it was.
    QCOMPARE(folder.Value(mobile, "tel"), "13812345678");
    // The record with the mobile number has no email either, so nothing in it changes and it isn't
    // counted.
    QCOMPARE(window.Updated(), 1);
}

void ToolWindowsTest::filterRulesAreStoredAndShownAgain() {
    CompanyFolder folder;
    store::Settings settings;
    app::MessageBoxRecorder boxes;
    {
        // The inner block ends this dialog's life before the second one is built, so what that one
        // shows must come from the settings and not from leftover widgets.
        app::TfrmGLSet dialog(folder.Cominfo(), settings);
        Child<QCheckBox>(dialog, "chkOn")->setChecked(true);
        // Filtering is on but no rule is filled in: accept is refused and the stored gl stays 0.
        // The same dialog is then completed and accepted.
        dialog.accept();
        QVERIFY(boxes.Shown(QStringLiteral("您选择了开启搜索时过滤功能，请至少输入一项过滤条件!")));
        QCOMPARE(store::ReadSettingOrDefault(folder.Cominfo(), "gl"), "0");

        Child<QRadioButton>(dialog, "rbSkip")->setChecked(true);
        // The spaces around the word are there to be trimmed; the second dialog shows 贸易 without
        // them.
        Child<QLineEdit>(dialog, "edtName")->setText(QStringLiteral(" 贸易 "));
        Child<QLineEdit>(dialog, "edtAddress")->setText(QStringLiteral("上海;北京"));
        Child<QComboBox>(dialog, "cboOp3")->setCurrentIndex(1);
        dialog.accept();
        QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
    }
    // The accepted rules reach both the settings object passed in and the stored values. rbSkip is
    // kept as glbz 1.
    QVERIFY(settings.gl);
    QCOMPARE(settings.glbz, 1);
    QCOMPARE(store::ReadSettingOrDefault(folder.Cominfo(), "glbz"), "1");

    app::TfrmGLSet again(folder.Cominfo(), settings);
    QVERIFY(Child<QCheckBox>(again, "chkOn")->isChecked());
    QVERIFY(Child<QRadioButton>(again, "rbSkip")->isChecked());
    QCOMPARE(Child<QLineEdit>(again, "edtName")->text(), QStringLiteral("贸易"));
    // The two words come back as one text, with the semicolon between them.
    QCOMPARE(Child<QLineEdit>(again, "edtAddress")->text(), QStringLiteral("上海;北京"));
    QCOMPARE(Child<QComboBox>(again, "cboOp3")->currentIndex(), 1);
    // cboOp1 was left alone and keeps index 0, so the choice made in cboOp3 has not spread to
    // another rule.
    QCOMPARE(Child<QComboBox>(again, "cboOp1")->currentIndex(), 0);
}

} // namespace corvane::test

QTEST_MAIN(corvane::test::ToolWindowsTest)
#include "ToolWindowsTest.moc"
