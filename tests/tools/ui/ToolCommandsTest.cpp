/*
 * Drives the tool commands from the main window's menu actions: contact lists, export of a query
 * result, and the search filter rules. Each test builds its own window and data folder, adds
 * companies before opening it, and triggers actions as the menu would. File questions are answered
 * by a replaced asker, and dialogs by handlers registered before the action that opens them.
 * Results are checked in the files written, the status bar, the message boxes and the window's
 * settings.
 */
#include "ResultsWindow.h"
#include "app/MainShell.h"
#include "tools/TableReader.h"
#include "tools/ui/ContactListCommands.h"
#include "tools/ui/TfrmExport.h"
#include "tools/ui/TfrmGLSet.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace corvane::test {
namespace {

namespace fs = std::filesystem;
using app::Command;

// Finds the menu by its object name and takes the captions a user could see, leaving out
// separators and hidden actions. Captions keep their & shortcut marks, so expected texts need them
// too.
QStringList MenuCaptions(const app::TfrmMain& window, const char* menuName) {
    QStringList captions;
    const auto* menu = window.findChild<QMenu*>(QString::fromLatin1(menuName));
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->isVisible()) {
            captions << action->text();
        }
    }
    return captions;
}

QByteArray FileBytes(const fs::path& file) {
    QFile read(QString::fromStdString(file.string()));
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray("<missing>");
}

} // namespace

class ToolCommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void menusOfferTheListsAndTheFilterRules();
    void contactListsTakeTheWholeResultShown();
    void exportFromTheQueryTabTakesTheQueryResult();
    void filterRulesReachTheSettingsOfTheNextSearch();
};

void ToolCommandsTest::menusOfferTheListsAndTheFilterRules() {
    ResultsWindow w;
    w.Open();
    const QStringList file = MenuCaptions(*w.window, "menuFile");
    for (const char* caption : {"导出邮件列表(&M)", "导出电话列表(&P)", "导出传真列表(&F)",
                                "导出手机号码列表(&M)", "导出自定义信息"}) {
        // The caption is passed as the message, so a failure names the missing entry.
        QVERIFY2(file.contains(QString::fromUtf8(caption)), caption);
    }
    QVERIFY(MenuCaptions(*w.window, "menuSettings").contains(QStringLiteral("搜索时过滤条件")));
}

void ToolCommandsTest::contactListsTakeTheWholeResultShown() {
    ResultsWindow w;
    // The blanks are deliberate: 乙 has an email of spaces and no tel, the tel of 甲 starts with a
    // space, and 丁 belongs to another engine.
    w.folder.Add({{"name", "甲"}, {"engineid", "5"}, {"email", "a@x.cn"}, {"tel", " 123"}});
    w.folder.Add({{"name", "乙"}, {"engineid", "5"}, {"email", "  "}});
    w.folder.Add({{"name", "丙"}, {"engineid", "5"}, {"email", "c@x.cn"}, {"tel", "456"}});
    w.folder.Add({{"name", "丁"}, {"engineid", "6"}, {"email", "d@x.cn"}});
    // With two records to a page, the three companies of engine 5 need a second page.
    w.Open(2);
    auto* lists = w.window->Shell().findChild<app::ContactListCommands*>();
    QVERIFY(lists != nullptr);
    QStringList answers;
    // Answers are handed out in order, one for each question. takeFirst needs a non-empty list, so
    // the first trigger below must be turned down before a file is asked for.
    lists->SetFileAsker([&answers](QWidget*) { return answers.takeFirst(); });

    // Nothing shown yet: nothing to take a list from.
    w.window->Action(Command::ExportEmailList)->trigger();
    QVERIFY(w.boxes.Shown(QStringLiteral("请先选择引擎、收藏夹或查询数据")));

    w.ChooseEngine(5); // two pages: the list takes both
    const fs::path emails = w.folder / "emails.txt";
    const fs::path tels = w.folder / "tels.txt";
    // The order has to match the two triggers that follow: emails first, then phone numbers.
    answers << QString::fromStdString(emails.string()) << QString::fromStdString(tels.string());
    w.window->Action(Command::ExportEmailList)->trigger();
    w.window->Action(Command::ExportTelList)->trigger();
    // The email made of spaces is skipped like a missing one, and the address under engine 6 stays
    // out.
    QCOMPARE(FileBytes(emails), QByteArray("a@x.cn\r\nc@x.cn\r\n"));
    // The leading space shows that a value is written as stored, without trimming.
    QCOMPARE(FileBytes(tels), QByteArray(" 123\r\n456\r\n"));
    // The status shows the last list written, which has two lines.
    QCOMPARE(w.window->StatusText(0), QStringLiteral("已导出 2 行"));
}

void ToolCommandsTest::exportFromTheQueryTabTakesTheQueryResult() {
    ResultsWindow w;
    w.folder.Add({{"name", "上海甲公司"}, {"engineid", "5"}});
    w.folder.Add({{"name", "北京乙公司"}, {"engineid", "5"}});
    w.Open();
    // The query has to be run before the export, since its result is what gets exported. Of the
    // two companies, only 上海甲公司 contains 上海.
    w.window->Action(Command::Query)->trigger();
    w.Find<QCheckBox>("chkName")->setChecked(true);
    w.Find<QLineEdit>("edtComName")->setText(QStringLiteral("上海"));
    w.Click("btnQuery");

    const fs::path out = w.folder / "query.xlsx";
    // Noted here and checked after the dialog has closed: a failing QVERIFY inside the handler
    // would return from the handler alone and leave the dialog open.
    bool queryGroupShown = false;
    WhenShown<app::TfrmExport>([&](app::TfrmExport& dialog) {
        queryGroupShown = dialog.findChild<QGroupBox*>(QStringLiteral("grpQuery"))->isVisible();
        dialog.findChild<QLineEdit*>(QStringLiteral("edtFile"))
            ->setText(QString::fromStdString(out.string()));
        dialog.findChild<QComboBox*>(QStringLiteral("cboFields"))
            ->setCurrentText(QStringLiteral("公司名称"));
        dialog.Export();
        dialog.reject();
    });
    // The handler above has run by the time trigger returns, so the flag, the message and the file
    // can be checked at once.
    w.window->Action(Command::ExportQueryResult)->trigger();
    QVERIFY(queryGroupShown);
    QVERIFY(w.boxes.Shown(QStringLiteral("数据导出操作完成")));
    const tools::test::Sheet expected = {{"公司名称"}, {"上海甲公司"}};
    QCOMPARE(tools::test::ReadWithRealReader(out).sheets.at(0), expected);
}

void ToolCommandsTest::filterRulesReachTheSettingsOfTheNextSearch() {
    ResultsWindow w;
    w.Open();
    // Fills in a single rule, the one for the phone number, and switches filtering on.
    WhenShown<app::TfrmGLSet>([](app::TfrmGLSet& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("chkOn"))->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("edtTel"))->setText(QStringLiteral("0755"));
        dialog.findChild<QComboBox*>(QStringLiteral("cboOp2"))->setCurrentIndex(1);
        dialog.accept();
    });
    w.window->Action(Command::FilterRules)->trigger();
    // Read from the window that is still open: the accepted rules apply without a restart.
    QVERIFY(w.window->Settings().gl);
    // Only edtTel was filled in, so the string holds one rule, for the tel field.
    QCOMPARE(w.window->Settings().glstring, std::string("1^tel^0755||"));
}

} // namespace corvane::test

QTEST_MAIN(corvane::test::ToolCommandsTest)
#include "ToolCommandsTest.moc"
