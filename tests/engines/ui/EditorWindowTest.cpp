// The engine editor with its copy dialog, batch URL list and wizard, on a
// real data folder and local sites.
#include "AuthoringFixture.h"
#include "DirectorySites.h"
#include "app/base/QtText.h"
#include "engines/DES.h"
#include "engines/EngineEditing.h"
#include "engines/TemplateTest.h"
#include "engines/ui/CopyFrm.h"
#include "engines/ui/InputFrm.h"
#include "engines/ui/PlUrlFrm.h"
#include "engines/ui/TaskGuidFrm.h"
#include "engines/ui/TeskFrm.h"
#include "store/Database.h"
#include "store/SettingsStore.h"
#include "support/LocalHttpServer.h"
#include "templates/GbkCodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <memory>

namespace corvane::engines::ui::test {
namespace {

using corvane::test::HttpResponse;
using corvane::test::LocalHttpServer;

// Positions in the editor's tables. The rows double as indexes into EditorEngine::fieldTemplates,
// as StoredEngine uses them, so a change in the order of the fields has to be followed here.
constexpr int kTemplateColumn = 2;
constexpr int kResultColumn = 3;
constexpr int kNameRow = 0;
constexpr int kContactRow = 1;
constexpr int kTelRow = 3;
constexpr int kFaxRow = 5;

// A cell without an item reads as an empty string, so a comparison with QString() holds for a
// missing item as well as for an empty one.
QString Cell(const QWidget& editor, const char* table, int row, int column) {
    const QTableWidgetItem* item = Child<QTableWidget>(editor, table).item(row, column);
    return item == nullptr ? QString() : item->text();
}

// Types a template into a row the way the user does: select, type, "保存(&S)".
void TypeTemplate(QWidget& editor, int row, const QString& text) {
    // The row is selected before the text is set, because the save button is told no row: the
    // selection decides where the template goes.
    Child<QTableWidget>(editor, "tblTemplates").selectRow(row);
    Child<QPlainTextEdit>(editor, "mmoTemplate").setPlainText(text);
    Child<QPushButton>(editor, "btnSaveTemplate").click();
}

} // namespace

// Drives the real windows by clicking their named controls and then checks the database rows, the
// recorded message boxes and the controls themselves. Windows opened modally are handled by a step
// armed with OnModal before the click that opens them. Every test works on its own data folder, so
// engine counts, settings and recorded boxes do not carry over.
class EditorWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function, and for a data-driven one before each data
    // row.
    void init() { fixture_ = std::make_unique<AuthoringFixture>(); }
    // Destroying the fixture releases its members in reverse order of declaration, so the store
    // goes before the temporary directory that holds its files.
    void cleanup() { fixture_.reset(); }

    void editedEngineComesBackAsSaved();
    void keywordEngineShowsItsPageParameter();
    void refusalsPointAtTheirControl_data();
    void refusalsPointAtTheirControl();
    void matchTestShowsWhatASearchCollects();
    void automaticSettingFillsOnlyEmptyBoxes();
    void batchListWritesItsUrlsBack();
    void copyDialogWritesTheTemplatesIntoTickedEngines();
    void wizardWritesWhatItDerived();
    void wizardAsksForPageTwoWhenNoLinkLeadsThere();

private:
    // Saves an engine with most of its settings filled in and returns its id. Texts with Chinese
    // characters are converted to GBK, the encoding in which the rows are stored. Repeated calls
    // give engines that differ in their id alone, which the copy test builds on.
    std::int64_t StoredEngine(int kind) {
        const std::vector<TCom> rows = LoadFieldRows(fixture_->Main());
        EditorEngine e = NewEditorEngine(rows, kind);
        e.name = app::ToGbk(QStringLiteral("旧引擎"));
        e.listUrl = "http://h/list_(PAGENUM).htm^http://h/b_(PAGENUM).htm";
        e.listTemplate = "co/(\\d+).htm";
        e.pageCount = "12";
        e.pageParameter = kind == 1 ? "&page=(PAGENUM)" : "";
        e.startPage = "2";
        e.referer = true;
        e.encoding = 1;
        e.cookie = "sid=1";
        e.fieldTemplates[kNameRow] = app::ToGbk(QStringLiteral("<h1>(.*?)</h1>"));
        e.fieldTemplates[kTelRow] = app::ToGbk(QStringLiteral("电话：(.*?)<"));
        // The CR LF inside this template is there for the tests that follow a line break through
        // the table, the memo and the database.
        e.fieldTemplates[kFaxRow] = app::ToGbk(QStringLiteral("传真：</td>\r\n<td>(.*?)<"));
        return SaveNewEngine(fixture_->Main(), e, rows, {1, -1}, TemplateKey());
    }

    store::Row EngineRow(std::int64_t id) {
        // The result is dereferenced unchecked, so the id must belong to a stored engine.
        return *fixture_->Main().QueryOne("select * from engine where id = ?", {id});
    }

    std::int64_t EngineCount() {
        // An aggregate without grouping returns one row even for an empty table, so the
        // dereference holds. The alias gives the count a column name to read it by.
        return fixture_->Main().QueryOne("select count(*) as n from engine")->Int("n");
    }

    // Comes from the same settings that the editor receives through its context, so the tests
    // decipher with the key the editor enciphered with.
    std::string TemplateKey() { return fixture_->Context().settings.templateKey; }

    std::unique_ptr<AuthoringFixture> fixture_;
};

// Follows one engine through the full circle: stored row, controls, edits, OK, stored row again,
// and a second editor opened on the result.
void EditorWindowTest::editedEngineComesBackAsSaved() {
    const std::int64_t id = StoredEngine(0);
    TfrmTesk editor(fixture_->Context(), {id, 0, -1, -1});
    QCOMPARE(editor.windowTitle(), QStringLiteral("引擎管理"));
    QCOMPARE(Child<QLineEdit>(editor, "edtName").text(), QStringLiteral("旧引擎"));
    QCOMPARE(Child<QComboBox>(editor, "cmbEncoding").currentText(), QStringLiteral("UTF-8"));
    // The combo box index is the number kept in the bm column: the stored 1 shows as UTF-8, and
    // index 4 chosen below is saved as 4.
    QCOMPARE(Child<QComboBox>(editor, "cmbEncoding").count(), 5);
    QCOMPARE(Child<QComboBox>(editor, "cmbEncoding").itemText(4), QStringLiteral("自动识别"));
    QCOMPARE(Child<QLineEdit>(editor, "edtListUrl").text(),
             QStringLiteral("http://h/list_(PAGENUM).htm^http://h/b_(PAGENUM).htm"));
    QCOMPARE(Child<QSpinBox>(editor, "spnPageCount").value(), 12);
    QCOMPARE(Child<QSpinBox>(editor, "spnStartPage").value(), 2);
    QVERIFY(Child<QCheckBox>(editor, "chkReferer").isChecked());
    QVERIFY(Child<QRadioButton>(editor, "rbCategory").isChecked());
    // A stored category engine cannot be turned into a keyword engine, whereas a new engine may
    // still change its kind.
    QVERIFY(!Child<QRadioButton>(editor, "rbKeyword").isEnabled());
    QCOMPARE(Child<QPlainTextEdit>(editor, "mmoCookie").toPlainText(), QStringLiteral("sid=1"));
    // The company-name template is shown deciphered.
    QCOMPARE(Cell(editor, "tblTemplates", kNameRow, kTemplateColumn),
             QStringLiteral("<h1>(.*?)</h1>"));
    QCOMPARE(Cell(editor, "tblTemplates", kNameRow, 1), QStringLiteral("公司名称"));
    // Debug-mode buttons stay hidden.
    QVERIFY(Child<QPushButton>(editor, "btnCopy").isHidden());
    QVERIFY(Child<QPushButton>(editor, "btnClearAll").isHidden());

    // A template with CR LF breaks (as the wizard writes them) shows on one
    // line and keeps its breaks when saved through the memo.
    QCOMPARE(Cell(editor, "tblTemplates", kFaxRow, kTemplateColumn),
             QStringLiteral("传真：</td>⏎<td>(.*?)<"));
    // The memo works with a bare LF. The stored template must have CR LF again, which the
    // comparison of comfax after the save confirms.
    TypeTemplate(editor, kFaxRow, QStringLiteral("传真：</td>\n<td>(.*?)</td>"));
    // The blanks around the name are deliberate: the saved name must come back without them.
    Child<QLineEdit>(editor, "edtName").setText(QStringLiteral("  新引擎 "));
    Child<QComboBox>(editor, "cmbEncoding").setCurrentIndex(4);
    TypeTemplate(editor, kNameRow, QStringLiteral("<h2>(.*?)</h2>"));
    Child<QTableWidget>(editor, "tblTemplates").selectRow(kContactRow);
    auto& memo = Child<QPlainTextEdit>(editor, "mmoTemplate");
    memo.setPlainText(QStringLiteral("联系人：</li>"));
    QTextCursor caret = memo.textCursor();
    // The text before "</li>" is four characters long, so position 4 puts the marker between the
    // label and the tag. textCursor() returns a copy, so the moved caret has no effect until it is
    // set back.
    caret.setPosition(4);
    memo.setTextCursor(caret);
    Child<QPushButton>(editor, "btnPairMarker").click();
    Child<QPushButton>(editor, "btnSaveTemplate").click();
    QCOMPARE(Cell(editor, "tblTemplates", kContactRow, kTemplateColumn),
             QStringLiteral("联系人：(:SP:)</li>"));
    // A site login's cookie text (up to 500 bytes) is kept whole.
    const QString cookie = QStringLiteral("sid=") + QString(400, QLatin1Char('x'));
    Child<QPlainTextEdit>(editor, "mmoCookie").setPlainText(cookie);
    Child<QPushButton>(editor, "btnOk").click();

    // The dialog was not opened with exec(). The click runs the save directly, so the result can
    // be read as soon as it returns.
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(EngineRow(id).Text("cookie")), cookie);
    QCOMPARE(editor.SavedId(), std::optional<std::int64_t>(id));
    const store::Row row = EngineRow(id);
    QCOMPARE(app::FromGbk(row.Text("name")), QStringLiteral("新引擎"));
    QCOMPARE(row.Int("bm"), 4);
    // The company-name template is stored enciphered. Finding it unlike the typed text and equal
    // after deciphering proves both halves, while the contact, telephone and fax templates below
    // are read from their columns as plain GBK.
    QVERIFY(row.Text("comname") != app::ToGbk(QStringLiteral("<h2>(.*?)</h2>")));
    QCOMPARE(app::FromGbk(DecryptTemplate(row.Text("comname"), TemplateKey())),
             QStringLiteral("<h2>(.*?)</h2>"));
    QCOMPARE(app::FromGbk(row.Text("comlxr")), QStringLiteral("联系人：(:SP:)</li>"));
    QCOMPARE(app::FromGbk(row.Text("comtel")), QStringLiteral("电话：(.*?)<"));
    QCOMPARE(app::FromGbk(row.Text("comfax")), QStringLiteral("传真：</td>\r\n<td>(.*?)</td>"));

    // Opened again, the editor shows what was saved.
    TfrmTesk again(fixture_->Context(), {id, 0, -1, -1});
    // The first editor still holds the name with its blanks, so the expected state takes the
    // trimmed name before the two are compared.
    EditorEngine expected = editor.Controls();
    expected.name = app::ToGbk(QStringLiteral("新引擎"));
    QVERIFY(again.Controls() == expected);
}

// Opens a new engine of the keyword kind, switches the kind back and forth, and saves it with the
// encoding and the page count left unset.
void EditorWindowTest::keywordEngineShowsItsPageParameter() {
    TfrmTesk editor(fixture_->Context(), {std::nullopt, 1, 3, -1});
    // isVisible() is true only if the ancestors are visible too, so the checks below need the
    // window on screen.
    editor.show();
    auto& pageCount = Child<QSpinBox>(editor, "spnPageCount");
    auto& parameter = Child<QLineEdit>(editor, "edtPageParameter");
    QVERIFY(Child<QRadioButton>(editor, "rbKeyword").isChecked());
    QVERIFY(Child<QRadioButton>(editor, "rbCategory").isEnabled());
    QVERIFY(!pageCount.isVisible());
    QVERIFY(parameter.isVisible());
    // A new engine's encoding is not chosen, and its page count box is empty.
    QCOMPARE(Child<QComboBox>(editor, "cmbEncoding").currentIndex(), -1);
    QCOMPARE(pageCount.cleanText(), QString());

    Child<QRadioButton>(editor, "rbCategory").click();
    QVERIFY(pageCount.isVisible());
    QVERIFY(!parameter.isVisible());
    // Back to the keyword kind before saving, since the radio button decides the stored bz value
    // and whether the page parameter applies.
    Child<QRadioButton>(editor, "rbKeyword").click();

    Child<QLineEdit>(editor, "edtName").setText(QStringLiteral("关键字引擎"));
    Child<QLineEdit>(editor, "edtListUrl").setText(QStringLiteral("http://h/s?k=(KEY)"));
    parameter.setText(QStringLiteral("&p=(PAGENUM)"));
    Child<QPushButton>(editor, "btnOk").click();
    // A refusal would leave its message in the recorder. Joining the texts makes a failure name
    // the reason.
    QVERIFY2(fixture_->Boxes().Texts().isEmpty(), qPrintable(fixture_->Boxes().Texts().join('|')));
    QVERIFY(editor.SavedId());
    const store::Row row = EngineRow(*editor.SavedId());
    QCOMPARE(row.Int("bz"), 1);
    // The page count box was left empty and is stored as 1. The encoding without a choice is
    // stored as -1, the index of a combo box with nothing selected, and dq takes the third value
    // the editor was opened with.
    QCOMPARE(row.Int("pagecount"), 1);
    QCOMPARE(row.Int("bm"), -1);
    QCOMPARE(row.Int("dq"), 3);
    QCOMPARE(row.Text("pagecs"), std::string("&p=(PAGENUM)"));
}

// Each row breaks one rule and keeps the others valid, so the message can have just one cause. A
// name or address made of blanks counts as empty. The last row tests the limit itself: 5 is not
// less than 5, so an equal start page is refused.
void EditorWindowTest::refusalsPointAtTheirControl_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("listUrl");
    QTest::addColumn<int>("startPage");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("control");
    const QString url = QStringLiteral("http://h/(PAGENUM)");
    QTest::newRow("no name") << QStringLiteral("  ") << url << 0 << 5
                             << QStringLiteral("引擎名称不能为空") << QStringLiteral("edtName");
    QTest::newRow("no list address")
        << QStringLiteral("a") << QStringLiteral(" ") << 0 << 5
        << QStringLiteral("企业列表模板不能为空") << QStringLiteral("edtListUrl");
    QTest::newRow("start page at the page count")
        << QStringLiteral("a") << url << 5 << 5 << QStringLiteral("起始页面必须小于最大页面")
        << QStringLiteral("spnStartPage");
}

// A refused save has to show one message, stay unsaved, and bring the user to the control at
// fault.
void EditorWindowTest::refusalsPointAtTheirControl() {
    QFETCH(QString, name);
    QFETCH(QString, listUrl);
    QFETCH(int, startPage);
    QFETCH(int, pageCount);
    QFETCH(QString, message);
    QFETCH(QString, control);
    const std::int64_t enginesBefore = EngineCount();
    TfrmTesk editor(fixture_->Context(), {std::nullopt, 0, 1, -1});
    Child<QLineEdit>(editor, "edtName").setText(name);
    Child<QLineEdit>(editor, "edtListUrl").setText(listUrl);
    Child<QSpinBox>(editor, "spnStartPage").setValue(startPage);
    Child<QSpinBox>(editor, "spnPageCount").setValue(pageCount);
    // Leaves the first tab before OK, so that finding tab 0 current afterwards proves that the
    // refusal switched back to it.
    Child<QTabWidget>(editor, "tabs").setCurrentIndex(1);
    Child<QPushButton>(editor, "btnOk").click();

    // Comparing the whole list also rules out a second message after the first.
    QCOMPARE(fixture_->Boxes().Texts(), QStringList{message});
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    QVERIFY(!editor.SavedId());
    QCOMPARE(Child<QTabWidget>(editor, "tabs").currentIndex(), 0);
    // focusWidget() names the child that last asked for the focus in this window, so it works
    // although the window is not shown.
    QCOMPARE(editor.focusWidget()->objectName(), control);
    QCOMPARE(EngineCount(), enginesBefore);
}

// Runs the match test on unsaved templates against one page served in two encodings, and expects
// the values a search would collect.
void EditorWindowTest::matchTestShowsWhatASearchCollects() {
    LocalHttpServer server;
    // The contact stands inside a b element, so a result of just the name shows that tags are
    // removed from the value.
    const QString page = QStringLiteral("<ul><li>联系人：<b>王先生</b></li><li>电话：0571-1<br>"
                                        "</li></ul>");
    server.Route("/gbk.htm", HttpResponse::Text(app::ToGbk(page)));
    server.Route("/utf8.htm", HttpResponse::Text(page.toStdString()));
    TfrmTesk editor(fixture_->Context(), {std::nullopt, 0, 1, -1});
    TypeTemplate(editor, kContactRow, QStringLiteral("联系人：(:SP:)</li>"));
    // Two alternatives joined by "||". The page has no mobile number, so the first finds nothing
    // and the second supplies 0571-1. The fax template below matches nothing and must leave an
    // empty result.
    TypeTemplate(editor, kTelRow, QStringLiteral("手机：(.*?)<||电话：(.*?)<"));
    TypeTemplate(editor, kFaxRow, QStringLiteral("传真：(.*?)<"));

    Child<QTabWidget>(editor, "tabs").setCurrentIndex(2);
    // The test table shows the templates as typed in the other tab, without the engine having been
    // saved.
    QCOMPARE(Cell(editor, "tblTest", kTelRow, kTemplateColumn),
             QStringLiteral("手机：(.*?)<||电话：(.*?)<"));
    // Without an address the click is refused at once, which is why the message can be checked
    // without waiting.
    Child<QPushButton>(editor, "btnTest").click();
    QCOMPARE(fixture_->Boxes().Texts(), QStringList{QStringLiteral("网址不能为空!")});

    const struct {
        const char* target;
        int encoding;
    } pages[] = {{"/gbk.htm", 0}, {"/utf8.htm", 1}};
    for (const auto& p : pages) {
        // Without clearing, the completion message of the first page would satisfy the wait for
        // the second at once.
        fixture_->Boxes().Clear();
        Child<QComboBox>(editor, "cmbEncoding").setCurrentIndex(p.encoding);
        Child<QLineEdit>(editor, "edtTestUrl")
            .setText(QString::fromStdString(server.Url(p.target)));
        Child<QPushButton>(editor, "btnTest").click();
        // The page is fetched while the event loop runs, so the check is repeated until the
        // message appears or the time runs out.
        QTRY_VERIFY_WITH_TIMEOUT(fixture_->Boxes().Shown(QStringLiteral("测试完成")), 60000);
        QCOMPARE(Cell(editor, "tblTest", kContactRow, kResultColumn), QStringLiteral("王先生"));
        QCOMPARE(Cell(editor, "tblTest", kTelRow, kResultColumn), QStringLiteral("0571-1"));
        QCOMPARE(Cell(editor, "tblTest", kFaxRow, kResultColumn), QString());
    }
    Child<QTableWidget>(editor, "tblTest").selectRow(kTelRow);
    QCOMPARE(Child<QPlainTextEdit>(editor, "mmoTestResult").toPlainText(),
             QStringLiteral("0571-1"));
}

// The automatic setting reads a list page and a company page, fills in the page count and the
// telephone template, and leaves alone what the user has already typed.
void EditorWindowTest::automaticSettingFillsOnlyEmptyBoxes() {
    LocalHttpServer server;
    const std::string company = app::ToGbk(QStringLiteral(
        "<html><body><table><tr><td>电话：0571-88</td></tr><tr><td>传真：0571-99</td></tr>"
        "</table></body></html>"));
    server.Route("/list_1.htm", HttpResponse::Text(app::ToGbk(QStringLiteral(
                                    "<html><body>共12页 <a href=\"co/5.htm\">甲公司</a>"))));
    server.Route("/co/5.htm", HttpResponse::Text(company));
    // The expression for the page count comes from the settings. Its group takes 12 from the list
    // page's text, and that is the value expected in the page count box at the end.
    store::WriteSetting(fixture_->Store().Cominfo(), "maxpagecs",
                        app::ToGbk(QStringLiteral("共(\\d+)页")));
    const std::int64_t enginesBefore = EngineCount();
    TfrmTesk editor(fixture_->Context(), {std::nullopt, 0, 1, -1});
    Child<QLineEdit>(editor, "edtListUrl")
        .setText(QString::fromStdString(server.Url("/list_(PAGENUM).htm")));
    Child<QPushButton>(editor, "btnAutoSet").click();
    // With no list template there is no way from the list page to a company page, so the first
    // attempt ends with a message and the focus on the empty box.
    QTRY_COMPARE_WITH_TIMEOUT(fixture_->Boxes().Texts(),
                              QStringList{QStringLiteral("企业页面不能为空，请重新输入")}, 60000);
    QCOMPARE(editor.focusWidget()->objectName(), QStringLiteral("edtListTemplate"));

    Child<QLineEdit>(editor, "edtListTemplate").setText(QStringLiteral("co/\\d+.htm"));
    // Typed before the second attempt. The company page does contain a fax number, so this text
    // would be replaced if filled boxes were not respected.
    TypeTemplate(editor, kFaxRow, QStringLiteral("已有模板"));
    Child<QPushButton>(editor, "btnAutoSet").click();
    // The telephone template starts out empty, so its appearance is the sign that the setting has
    // delivered its results.
    QTRY_VERIFY_WITH_TIMEOUT(!Cell(editor, "tblTemplates", kTelRow, kTemplateColumn).isEmpty(),
                             60000);
    // The derived template is judged by what it extracts, not by its wording, so the derivation
    // may change as long as the number still comes out.
    const std::string derived = app::ToGbk(Cell(editor, "tblTemplates", kTelRow, kTemplateColumn));
    QCOMPARE(app::FromGbk(TemplateTestResult(company, derived)), QStringLiteral("0571-88"));
    QCOMPARE(Cell(editor, "tblTemplates", kFaxRow, kTemplateColumn), QStringLiteral("已有模板"));
    QCOMPARE(Child<QSpinBox>(editor, "spnPageCount").value(), 12);
    // The setting fills the controls only. No engine is written before OK.
    QCOMPARE(EngineCount(), enginesBefore);
}

// The list box content is split at "^" for the dialog and joined again when the dialog closes.
void EditorWindowTest::batchListWritesItsUrlsBack() {
    TfrmTesk editor(fixture_->Context(), {std::nullopt, 0, 1, -1});
    auto& listUrl = Child<QLineEdit>(editor, "edtListUrl");
    listUrl.setText(QStringLiteral("http://a/1_(PAGENUM)^http://a/2_(PAGENUM)"));
    QStringList shown;
    // The step is armed before the click, because the click does not return until the modal window
    // has closed. A QVERIFY that fails inside the step leaves the lambda, not the test, and is
    // still recorded as a failure.
    OnModal<TfrmplUrl>([this, &shown](TfrmplUrl& list) {
        shown = list.Urls();
        Child<QLineEdit>(list, "edtUrl").setText(QStringLiteral("http://a/1_(PAGENUM)"));
        Child<QPushButton>(list, "btnAdd").click();
        QVERIFY(fixture_->Boxes().Shown(QStringLiteral("该网址已经在列表中存在")));
        // The blanks around the address must be gone in the joined text. The duplicate tried
        // before it must not appear there a second time.
        Child<QLineEdit>(list, "edtUrl").setText(QStringLiteral(" http://a/3_(PAGENUM) "));
        Child<QPushButton>(list, "btnAdd").click();
        Child<QPushButton>(list, "btnClose").click();
    });
    Child<QPushButton>(editor, "btnBatch").click();
    QCOMPARE(shown, (QStringList{QStringLiteral("http://a/1_(PAGENUM)"),
                                 QStringLiteral("http://a/2_(PAGENUM)")}));
    QCOMPARE(listUrl.text(),
             QStringLiteral("http://a/1_(PAGENUM)^http://a/2_(PAGENUM)^http://a/3_(PAGENUM)"));

    // Closed without a change, the list gives back what it was given.
    OnModal<TfrmplUrl>([](TfrmplUrl& list) { list.close(); });
    Child<QPushButton>(editor, "btnBatch").click();
    QCOMPARE(listUrl.text(),
             QStringLiteral("http://a/1_(PAGENUM)^http://a/2_(PAGENUM)^http://a/3_(PAGENUM)"));
}

// Copies the templates typed in the editor into a ticked engine, and checks that the unticked
// engine and the engine being edited keep their stored ones.
void EditorWindowTest::copyDialogWritesTheTemplatesIntoTickedEngines() {
    const std::int64_t source = StoredEngine(0);
    const std::int64_t first = StoredEngine(0);
    const std::int64_t other = StoredEngine(0);
    // All three engines were stored under the same name. Renaming one keeps it out of the query
    // below, so it serves as the engine that must not change.
    fixture_->Main().Exec("update engine set name = ? where id = ?",
                          {app::ToGbk(QStringLiteral("乙引擎")), other});
    // The context is built in debug mode here, since the copy button is hidden otherwise.
    TfrmTesk editor(fixture_->Context(true), {source, 0, -1, -1});
    QVERIFY(!Child<QPushButton>(editor, "btnCopy").isHidden());
    int changed = 0;
    editor.SetEnginesChanged([&changed] { ++changed; });
    // Neither template is saved to the source engine yet, so finding them in the target shows that
    // the copy takes the editor's current text.
    TypeTemplate(editor, kNameRow, QStringLiteral("<b>(.*?)</b>"));
    TypeTemplate(editor, kFaxRow, QStringLiteral("传真：(.*?)<"));

    QStringList listed;
    OnModal<TfrmCopy>([this, &listed, first](TfrmCopy& copy) {
        QCOMPARE(Child<QLineEdit>(copy, "edtKeyword").text(), QStringLiteral("旧引擎"));
        // OK before any query is refused with a message and leaves the dialog open, so the step
        // can go on with it.
        Child<QPushButton>(copy, "btnOk").click();
        QVERIFY(fixture_->Boxes().Shown(QStringLiteral("请先查询")));
        Child<QLineEdit>(copy, "edtKeyword").setText(QStringLiteral("旧"));
        Child<QPushButton>(copy, "btnQuery").click();
        auto& engines = Child<QListWidget>(copy, "lstEngines");
        for (int i = 0; i < engines.count(); ++i) {
            listed << engines.item(i)->text();
        }
        // Item 0 is the engine being edited and item 1 the second one stored. The next line
        // confirms the id before OK writes anything.
        engines.item(1)->setCheckState(Qt::Checked);
        QVERIFY(engines.item(1)->text().startsWith(QString::number(first) + QLatin1Char(',')));
        Child<QPushButton>(copy, "btnOk").click();
    });
    Child<QPushButton>(editor, "btnCopy").click();

    QCOMPARE(listed, (QStringList{QString::number(source) + QStringLiteral(",旧引擎"),
                                  QString::number(first) + QStringLiteral(",旧引擎")}));
    QVERIFY(fixture_->Boxes().Shown(QStringLiteral("完成")));
    // Counted before the editor's own OK, so the one notification belongs to the copy.
    QCOMPARE(changed, 1);
    const store::Row copied = EngineRow(first);
    // The company-name template has to be readable with the key in the target row too, so it must
    // be stored there enciphered like one saved by the editor.
    QCOMPARE(app::FromGbk(DecryptTemplate(copied.Text("comname"), TemplateKey())),
             QStringLiteral("<b>(.*?)</b>"));
    QCOMPARE(app::FromGbk(copied.Text("comfax")), QStringLiteral("传真：(.*?)<"));
    const QString stored = QStringLiteral("传真：</td>\r\n<td>(.*?)<");
    QCOMPARE(app::FromGbk(EngineRow(other).Text("comfax")), stored);
    // The edited engine itself is written only by its own OK.
    QCOMPARE(app::FromGbk(EngineRow(source).Text("comfax")), stored);
    // The editor's OK writes the same templates to its own engine, which until now still had the
    // stored fax template.
    Child<QPushButton>(editor, "btnOk").click();
    QCOMPARE(app::FromGbk(EngineRow(source).Text("comfax")), QStringLiteral("传真：(.*?)<"));
}

// Runs the wizard twice from one editor: first on a page that yields nothing, then on a complete
// directory site whose templates must reach the editor.
void EditorWindowTest::wizardWritesWhatItDerived() {
    LocalHttpServer server;
    const cli::test::DirectorySite site(server, cli::test::SiteStyle::LabelTable, "site");
    // The server answers this address with an empty body, which the wizard reports as a failed
    // download.
    server.Route("/empty.htm", HttpResponse::Text(""));
    TfrmTesk editor(fixture_->Context(), {std::nullopt, 0, 1, -1});
    auto& listUrl = Child<QLineEdit>(editor, "edtListUrl");
    listUrl.setText(QStringLiteral("typed by hand"));

    // A run that finds nothing leaves the editor as it was.
    QString log;
    OnModal<TfrmTaskGuid>([&log, &server](TfrmTaskGuid& wizard) {
        wizard.Start(QString::fromStdString(server.Url("/empty.htm")));
        // The run goes on while the event loop turns, so the wait both lets it work and notices
        // its end. OK is clicked afterwards, when there is a final result to take over.
        QVERIFY(QTest::qWaitFor([&wizard] { return !wizard.Running(); }, 60000));
        log = Child<QPlainTextEdit>(wizard, "mmoLog").toPlainText();
        Child<QPushButton>(wizard, "btnOk").click();
    });
    Child<QPushButton>(editor, "btnWizard").click();
    QVERIFY2(log.contains(QStringLiteral("下载页面失败，请检查您输入的网址或网络连接")),
             qPrintable(log));
    // OK was clicked in the wizard, yet the typed address stays, since there was no derived
    // template to replace it.
    QCOMPARE(listUrl.text(), QStringLiteral("typed by hand"));

    OnModal<TfrmTaskGuid>([&log, &site](TfrmTaskGuid& wizard) {
        QCOMPARE(wizard.windowTitle(), QStringLiteral("添加引擎向导"));
        wizard.Start(QString::fromStdString(site.ListAddress(1)));
        // Start() returns while the run is still going on. This has to hold for the close attempt
        // below to mean anything.
        QVERIFY(wizard.Running());
        // A window closed during a run stays until the run ends.
        wizard.close();
        QVERIFY(wizard.isVisible());
        QVERIFY(QTest::qWaitFor([&wizard] { return !wizard.Running(); }, 120000));
        // The log is copied out before OK ends the dialog, because the checks on it come after the
        // modal call.
        log = Child<QPlainTextEdit>(wizard, "mmoLog").toPlainText();
        Child<QPushButton>(wizard, "btnOk").click();
    });
    Child<QPushButton>(editor, "btnWizard").click();
    // Looks for each progress line separately, so their order and the text between them are left
    // open.
    for (const QString& line :
         {QStringLiteral("正在下载页面..."), QStringLiteral("下载页面完成!"),
          QStringLiteral("企业页面模板分析成功:"), QStringLiteral("企业列表模板分析成功:"),
          QStringLiteral("企业列表模板及企业页面模板验证成功!"), QStringLiteral("模板匹配完成!")}) {
        QVERIFY2(log.contains(line), qPrintable(line + QLatin1Char('\n') + log));
    }
    // The list page as read is kept in the data folder.
    QVERIFY(std::filesystem::file_size(fixture_->Store().Folder() / "temp.htm") > 0);
    // The address typed by hand is replaced this time. It must contain the page marker, while the
    // list, telephone and fax templates below are only required to be filled.
    QVERIFY2(listUrl.text().contains(QStringLiteral("(PAGENUM)")), qPrintable(listUrl.text()));
    QVERIFY(!Child<QLineEdit>(editor, "edtListTemplate").text().isEmpty());
    QVERIFY(!Cell(editor, "tblTemplates", kTelRow, kTemplateColumn).isEmpty());
    QVERIFY(!Cell(editor, "tblTemplates", kFaxRow, kTemplateColumn).isEmpty());
}

// Covers the path where the second list page has to come from the user, and then tests the derived
// telephone template on a company that is not part of the site.
void EditorWindowTest::wizardAsksForPageTwoWhenNoLinkLeadsThere() {
    // List pages without a pager: the wizard asks for page 2 from its worker.
    LocalHttpServer server;
    // One character for each company: 12 of them for 3 pages of 4. Page 2 takes the indexes 4 to
    // 7, so a change to the page count or size needs a name string of matching length.
    const QString names = QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑");
    constexpr int kPerPage = 4;
    for (int page = 1; page <= 3; ++page) {
        QString list = QStringLiteral("<html><body><ul>");
        for (int i = (page - 1) * kPerPage; i < page * kPerPage; ++i) {
            // The links carry the same indexes as the company pages routed below, so every link on
            // a list page leads somewhere.
            list += QStringLiteral("<li><a href=\"/co/%1.htm\">%2机械有限公司</a></li>")
                        .arg(i)
                        .arg(names[i]);
        }
        server.Route("/l/list_" + std::to_string(page) + ".htm",
                     HttpResponse::Text(app::ToGbk(list + QStringLiteral("</ul></body></html>"))));
    }
    // The company pages differ in the name and the number alone, from 0571-1000 to 0571-1011. The
    // shared markup around them is what a template can be built from.
    for (int i = 0; i < 3 * kPerPage; ++i) {
        server.Route(
            "/co/" + std::to_string(i) + ".htm",
            HttpResponse::Text(app::ToGbk(
                QStringLiteral("<html><body><h1>%1机械有限公司</h1><table><tr><td>联系电话："
                               "</td><td>0571-%2</td></tr></table></body></html>")
                    .arg(names[i])
                    .arg(1000 + i))));
    }
    TfrmTesk editor(fixture_->Context(), {std::nullopt, 0, 1, -1});
    bool asked = false;
    QString log;
    OnModal<TfrmTaskGuid>([&](TfrmTaskGuid& wizard) {
        // Armed inside the outer step and before the run starts, because the question comes up
        // during the run. Its timer ignores the wizard, which is the active modal window until
        // then, and acts when a TfrmInput takes its place.
        OnModal<TfrmInput>([&](TfrmInput& input) {
            asked = true;
            Child<QLineEdit>(input, "edtUrl")
                .setText(QString::fromStdString(server.Url("/l/list_2.htm")));
            Child<QPushButton>(input, "btnOk").click();
        });
        wizard.Start(QString::fromStdString(server.Url("/l/list_1.htm")));
        // This wait also turns the event loop that opens the question and fires the inner timer,
        // so the run can get past the question.
        QVERIFY(QTest::qWaitFor([&wizard] { return !wizard.Running(); }, 120000));
        log = Child<QPlainTextEdit>(wizard, "mmoLog").toPlainText();
        Child<QPushButton>(wizard, "btnOk").click();
    });
    Child<QPushButton>(editor, "btnWizard").click();
    // Without this check the test would also pass if the wizard had found page 2 by itself.
    QVERIFY(asked);
    QVERIFY2(log.contains(QStringLiteral("模板匹配完成!")), qPrintable(log));
    // The first address and the one typed in differ in 1 and 2, so that number becomes the plain
    // page marker.
    QCOMPARE(Child<QLineEdit>(editor, "edtListUrl").text(),
             QString::fromStdString(server.Url("/l/list_(PAGENUM).htm")));
    // A page with another name and number, and with its ending cut short. The template must give
    // 0571-7 here, which shows that it does not contain text of the sample companies.
    const std::string company = app::ToGbk(
        QStringLiteral("<html><body><h1>甲</h1><table><tr><td>联系电话：</td><td>0571-7</td></tr>"
                       "</table>"));
    QCOMPARE(app::FromGbk(TemplateTestResult(
                 company, app::ToGbk(Cell(editor, "tblTemplates", kTelRow, kTemplateColumn)))),
             QStringLiteral("0571-7"));
}

} // namespace corvane::engines::ui::test

// Supplies main() with the application object that the widgets need, and runs the test slots. The
// moc output is included below because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_MAIN(corvane::engines::ui::test::EditorWindowTest)
#include "EditorWindowTest.moc"
