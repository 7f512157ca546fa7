// The batch URL list and its generator, the manual input and the template
// test window.
#include "AuthoringFixture.h"
#include "engines/ui/InputFrm.h"
#include "engines/ui/MBTestFrm.h"
#include "engines/ui/PLAddFrm.h"
#include "engines/ui/PlUrlFrm.h"
#include "support/LocalHttpServer.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace corvane::engines::ui::test {

using corvane::test::HttpResponse;
using corvane::test::LocalHttpServer;

// Qt Test calls init() and cleanup() around each test function, and around each data row of
// generatorRefusals. Every run therefore starts with a new fixture and no recorded message boxes,
// which lets the tests compare the complete list of messages.
class SmallWindowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { fixture_ = std::make_unique<AuthoringFixture>(); }
    // The windows are locals of the test functions, so they are already destroyed when the fixture
    // they may use goes away.
    void cleanup() { fixture_.reset(); }

    void batchListAddsRemovesAndPastes();
    void generatorAppendsNumbersAndLetters();
    void generatorRefusals_data();
    void generatorRefusals();
    void manualInputNeedsAnAddress();
    void templateTestShowsWhatASearchCollects();
    void templateTestOnAPage();

private:
    // Set only between init() and cleanup(); handlers passed to OnModal reach it through the
    // captured this.
    std::unique_ptr<AuthoringFixture> fixture_;
};

void SmallWindowsTest::batchListAddsRemovesAndPastes() {
    TfrmplUrl list({QStringLiteral("http://a/1"), QStringLiteral("http://a/2")});
    auto& url = Child<QLineEdit>(list, "edtUrl");
    auto& add = Child<QPushButton>(list, "btnAdd");
    // Two refusals in a row: an address of blanks counts as empty, and one that is already listed
    // is not added twice. The messages must appear in the order of the clicks.
    url.setText(QStringLiteral("   "));
    add.click();
    url.setText(QStringLiteral("http://a/1"));
    add.click();
    QCOMPARE(fixture_->Boxes().Texts(), (QStringList{QStringLiteral("网址不能为空"),
                                                     QStringLiteral("该网址已经在列表中存在")}));
    url.setText(QStringLiteral("http://a/3"));
    add.click();
    // An accepted address empties the box, ready for the next one.
    QCOMPARE(url.text(), QString());

    // Double-clicking takes an item back into the box.
    auto& items = Child<QListWidget>(list, "lstUrl");
    Q_EMIT items.itemDoubleClicked(items.item(1));
    QCOMPARE(url.text(), QStringLiteral("http://a/2"));
    QCOMPARE(list.Urls(),
             (QStringList{QStringLiteral("http://a/1"), QStringLiteral("http://a/3")}));
    items.setCurrentRow(0);
    Child<QPushButton>(list, "btnDelete").click();
    QCOMPARE(list.Urls(), QStringList{QStringLiteral("http://a/3")});

    // The clipboard replaces the list, read as comma text.
    QApplication::clipboard()->setText(
        QStringLiteral("\"http://b/?q=1,2\",http://c/\r\nhttp://d/ \"http://e/\"\"x\"\"\""));
    Child<QPushButton>(list, "btnPaste").click();
    QCOMPARE(list.Urls(),
             (QStringList{QStringLiteral("http://b/?q=1,2"), QStringLiteral("http://c/"),
                          QStringLiteral("http://d/"), QStringLiteral("http://e/\"x\"")}));

    // The answer is queued before the click because the question is asked while the click is being
    // handled. A no must keep all four entries; only the yes below empties the list.
    fixture_->Boxes().AnswerNext(false);
    Child<QPushButton>(list, "btnClear").click();
    QCOMPARE(list.Urls().size(), 4);
    fixture_->Boxes().AnswerNext(true);
    Child<QPushButton>(list, "btnClear").click();
    QVERIFY(fixture_->Boxes().Shown(QStringLiteral("您确定全部清空该网址列表吗？")));
    QVERIFY(list.Urls().isEmpty());
}

// Runs the generator twice from the same list to show that each result is appended after what is
// already there, in order.
void SmallWindowsTest::generatorAppendsNumbersAndLetters() {
    TfrmplUrl list({QStringLiteral("http://a/first")});
    OnModal<TfrmPLAdd>([](TfrmPLAdd& generator) {
        QCOMPARE(generator.windowTitle(), QStringLiteral("批量添加"));
        Child<QLineEdit>(generator, "edtUrl").setText(QStringLiteral("http://a/(*)_(*).htm"));
        // From 1 to 10 in steps of 3 gives 1, 4, 7 and 10, with the end value included. Both
        // wildcards of an address receive the same number, padded to two digits by the width the
        // window starts with, as in 01_01.
        Child<QSpinBox>(generator, "spnStart").setValue(1);
        Child<QSpinBox>(generator, "spnEnd").setValue(10);
        Child<QSpinBox>(generator, "spnStep").setValue(3);
        Child<QPushButton>(generator, "btnOk").click();
    });
    Child<QPushButton>(list, "btnGenerate").click();
    OnModal<TfrmPLAdd>([](TfrmPLAdd& generator) {
        Child<QLineEdit>(generator, "edtUrl").setText(QStringLiteral("http://a/(*)"));
        // Choosing letters disables the number boxes and enables the letter boxes. Only the end
        // letter is set here, so the results a, b and c also check that the start letter is a by
        // default.
        Child<QRadioButton>(generator, "rbLetter").click();
        QVERIFY(!Child<QSpinBox>(generator, "spnStart").isEnabled());
        QVERIFY(Child<QLineEdit>(generator, "edtLetterStart").isEnabled());
        Child<QLineEdit>(generator, "edtLetterEnd").setText(QStringLiteral("c"));
        Child<QPushButton>(generator, "btnOk").click();
    });
    Child<QPushButton>(list, "btnGenerate").click();
    QCOMPARE(
        list.Urls(),
        (QStringList{QStringLiteral("http://a/first"), QStringLiteral("http://a/01_01.htm"),
                     QStringLiteral("http://a/04_04.htm"), QStringLiteral("http://a/07_07.htm"),
                     QStringLiteral("http://a/10_10.htm"), QStringLiteral("http://a/a"),
                     QStringLiteral("http://a/b"), QStringLiteral("http://a/c")}));
    // Neither run may have shown a message, since both inputs are valid.
    QVERIFY(fixture_->Boxes().Texts().isEmpty());
}

// Each row spoils one input and leaves the others valid, so the message and the focused box can be
// traced to that single mistake.
void SmallWindowsTest::generatorRefusals_data() {
    QTest::addColumn<QString>("url");
    // The order must match the boxes array in generatorRefusals(), which assigns these values by
    // index.
    QTest::addColumn<QList<int>>("numbers");  // start, end, width, step
    QTest::addColumn<QStringList>("letters"); // start, end; empty for the number mode
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString url = QStringLiteral("http://a/(*)");
    // Valid numbers: 1 to 2, width 2, step 1. Rows that test something else use them unchanged.
    const QList<int> numbers{1, 2, 2, 1};
    QTest::newRow("no address") << QStringLiteral(" ") << numbers << QStringList()
                                << QStringLiteral("网址不能为空，请重新输入")
                                << QStringLiteral("edtUrl");
    QTest::newRow("no wildcard") << QStringLiteral("http://a/1") << numbers << QStringList()
                                 << QStringLiteral("网址中必须包含通配符")
                                 << QStringLiteral("edtUrl");
    // The focus goes to the end box, not to the start box, although the message speaks of the
    // start value.
    QTest::newRow("end below start")
        << url << QList<int>{5, 4, 2, 1} << QStringList()
        << QStringLiteral("数字起始值必须小于结束值") << QStringLiteral("spnEnd");
    // QSpinBox clamps setValue() to its range, so this row and the next also require that the
    // width and step boxes accept 0. With a minimum of 1 the refusal could not be reached.
    QTest::newRow("no width") << url << QList<int>{1, 2, 0, 1} << QStringList()
                              << QStringLiteral("通配符长度必须大于0")
                              << QStringLiteral("spnWidth");
    QTest::newRow("no step") << url << QList<int>{1, 2, 2, 0} << QStringList()
                             << QStringLiteral("步进值必须大于0") << QStringLiteral("spnStep");
    // The start letter is left blank while the end letter is filled, so one missing letter is
    // enough for a refusal.
    QTest::newRow("no letter") << url << numbers << QStringList{QString(), QStringLiteral("c")}
                               << QStringLiteral("字母起始值或结束值不能为空")
                               << QStringLiteral("edtLetterStart");
    // x comes after c, so the range runs backwards; as in the number mode, the end box gets the
    // focus.
    QTest::newRow("letters backwards")
        << url << numbers << QStringList{QStringLiteral("x"), QStringLiteral("c")}
        << QStringLiteral("字母起始值必须小于结束值") << QStringLiteral("edtLetterEnd");
}

// Fills the generator from one data row and presses OK without ever showing the window.
void SmallWindowsTest::generatorRefusals() {
    QFETCH(QString, url);
    QFETCH(QList<int>, numbers);
    QFETCH(QStringList, letters);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TfrmPLAdd generator;
    Child<QLineEdit>(generator, "edtUrl").setText(url);
    const char* boxes[] = {"spnStart", "spnEnd", "spnWidth", "spnStep"};
    for (int i = 0; i < 4; ++i) {
        Child<QSpinBox>(generator, boxes[i]).setValue(numbers[i]);
    }
    // A row without letters stays in the number mode the window starts in.
    if (!letters.isEmpty()) {
        Child<QRadioButton>(generator, "rbLetter").click();
        Child<QLineEdit>(generator, "edtLetterStart").setText(letters[0]);
        Child<QLineEdit>(generator, "edtLetterEnd").setText(letters[1]);
    }
    Child<QPushButton>(generator, "btnOk").click();
    // Comparing the whole list also proves that checking stops at the first mistake, with one
    // message per click.
    QCOMPARE(fixture_->Boxes().Texts(), QStringList{message});
    QCOMPARE(generator.result(), int(QDialog::Rejected));
    // focusWidget() remembers which child asked for the focus even when the window is not shown or
    // active, so this works without a visible window.
    QCOMPARE(generator.focusWidget()->objectName(), focus);
    QVERIFY(generator.Urls().isEmpty());
}

void SmallWindowsTest::manualInputNeedsAnAddress() {
    // The first OK, with nothing typed, must show the message and leave the window open. The
    // second OK then succeeds in the same window, and only after that does Ask() return.
    OnModal<TfrmInput>([this](TfrmInput& input) {
        Child<QPushButton>(input, "btnOk").click();
        QVERIFY(fixture_->Boxes().Shown(QStringLiteral("网址不能为空，请重新输入")));
        QVERIFY(input.isVisible());
        Child<QLineEdit>(input, "edtUrl").setText(QStringLiteral(" http://a/list_2.htm "));
        Child<QPushButton>(input, "btnOk").click();
    });
    // The address was typed with a blank on both sides, and Ask() returns it trimmed.
    QCOMPARE(TfrmInput::Ask(nullptr), QStringLiteral("http://a/list_2.htm"));
    OnModal<TfrmInput>([](TfrmInput& input) {
        Child<QLineEdit>(input, "edtUrl").setText(QStringLiteral("http://a/"));
        Child<QPushButton>(input, "btnCancel").click();
    });
    // Cancel discards the address that was typed, so the caller can tell it from an accepted one
    // by the empty result.
    QCOMPARE(TfrmInput::Ask(nullptr), QString());
}

void SmallWindowsTest::templateTestShowsWhatASearchCollects() {
    TfrmMBTest window(fixture_->Context());
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The address box is not usable in the mode the window starts in, where the source text is
    // typed by hand.
    QVERIFY(!Child<QLineEdit>(window, "edtUrl").isEnabled());
    auto& source = Child<QPlainTextEdit>(window, "mmoSource");
    auto& fieldTemplate = Child<QPlainTextEdit>(window, "mmoTemplate");
    auto& result = Child<QPlainTextEdit>(window, "mmoResult");
    auto& test = Child<QPushButton>(window, "btnTest");

    // The first row captures with (:SP:) and drops the b tags around 0571-1. In the second, ||
    // separates alternatives: the first finds nothing, so the next gives 0571-2. Several matches
    // are joined by ^, and #10 in a template matches a line feed. A template without a match shows
    // a failure text in the result box, while blank input is refused with a message box and leaves
    // the result empty.
    const struct {
        QString source;
        QString fieldTemplate;
        QString shown;   // in the result box
        QString refusal; // the message instead
    } cases[] = {
        {QStringLiteral("<li>电话：<b>0571-1</b></li>"), QStringLiteral("电话：(:SP:)</li>"),
         QStringLiteral("0571-1"), QString()},
        {QStringLiteral("<li>传真：0571-2</li>"), QStringLiteral("手机：(.*?)<||传真：(.*?)<"),
         QStringLiteral("0571-2"), QString()},
        {QStringLiteral("<p>甲</p><p>乙</p>"), QStringLiteral("<p>(.*?)</p>"),
         QStringLiteral("甲^乙"), QString()},
        {QStringLiteral("a\nb"), QStringLiteral("a#10(.)"), QStringLiteral("b"), QString()},
        {QStringLiteral("<li>x</li>"), QStringLiteral("电话：(.*?)<"), QStringLiteral("匹配失败"),
         QString()},
        {QStringLiteral("  "), QStringLiteral("(.*)"), QString(),
         QStringLiteral("输入字符不能为空")},
        {QStringLiteral("x"), QStringLiteral(" "), QString(), QStringLiteral("采集模板不能为空")},
    };
    for (const auto& c : cases) {
        // One window serves all rows, so the messages and the result are cleared first. Otherwise
        // a refused row, which expects an empty result, would still see the text of the row before
        // it.
        fixture_->Boxes().Clear();
        result.clear();
        source.setPlainText(c.source);
        fieldTemplate.setPlainText(c.fieldTemplate);
        test.click();
        // A row without a refusal must show no message at all.
        QCOMPARE(fixture_->Boxes().Texts(),
                 c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        QCOMPARE(result.toPlainText(), c.shown);
    }
}

void SmallWindowsTest::templateTestOnAPage() {
    LocalHttpServer server;
    // The literal is split before 0571 because a hex escape takes in every hex digit that follows;
    // joined, the digits would become part of the last escape.
    server.Route("/co.htm", HttpResponse::Text("<li>\xE7\x94\xB5\xE8\xAF\x9D\xEF\xBC\x9A"
                                               "0571-3</li>")); // UTF-8 "电话："
    TfrmMBTest window(fixture_->Context());
    // Page mode without an address is refused before anything is fetched, and the focus moves to
    // the box that needs filling.
    Child<QRadioButton>(window, "rbPage").click();
    Child<QPushButton>(window, "btnTest").click();
    QCOMPARE(fixture_->Boxes().Texts(), QStringList{QStringLiteral("网址不能为空")});
    QCOMPARE(window.focusWidget()->objectName(), QStringLiteral("edtUrl"));

    Child<QLineEdit>(window, "edtUrl").setText(QString::fromStdString(server.Url("/co.htm")));
    // The served bytes are UTF-8, and both the template and the expected source contain Chinese
    // text, so the page has to be decoded accordingly.
    Child<QCheckBox>(window, "chkUtf8").setChecked(true);
    Child<QPlainTextEdit>(window, "mmoTemplate").setPlainText(QStringLiteral("电话：(.*?)<"));
    // Both ways of fetching must give the same result from the same page.
    for (const char* way : {"rbInet", "rbSocket"}) {
        Child<QRadioButton>(window, way).click();
        // Clearing the result keeps the second way from passing on the text the first one left
        // behind.
        Child<QPlainTextEdit>(window, "mmoResult").clear();
        Child<QPushButton>(window, "btnTest").click();
        // The comparison is retried for up to 60 seconds while events are processed, so the fetch
        // may finish after the click returns.
        QTRY_COMPARE_WITH_TIMEOUT(Child<QPlainTextEdit>(window, "mmoResult").toPlainText(),
                                  QStringLiteral("0571-3"), 60000);
        QCOMPARE(Child<QPlainTextEdit>(window, "mmoSource").toPlainText(),
                 QStringLiteral("<li>电话：0571-3</li>"));
    }
}

} // namespace corvane::engines::ui::test

// These windows are tested without a web view, so the standard main is enough and no setup is
// needed before the application object.
QTEST_MAIN(corvane::engines::ui::test::SmallWindowsTest)
#include "SmallWindowsTest.moc"
