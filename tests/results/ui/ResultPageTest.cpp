/*
 * Drives the result list of a real main window through its widgets: a test fills a folder with
 * companies, opens ResultsWindow on it, picks an engine or runs a query, and compares what is then
 * shown. Companies go in before Open, and Open comes before the first use of w.window, which is
 * null until then. Small page sizes let a handful of companies cover several pages. The tests
 * share no state, since each builds its own ResultsWindow.
 */
#include "ResultsWindow.h"

#include "app/base/ResultListModel.h"
#include "results/ui/DetailView.h"
#include "results/ui/QueryPane.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUrl>

namespace corvane::test {
namespace {

using app::Command;

// Takes the addresses the desktop would open.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

// Both ends are included, and the list is empty when last is below first: Numbers(1, 0) is what an
// engine without companies must show.
QStringList Numbers(int first, int last) {
    QStringList numbers;
    for (int n = first; n <= last; ++n) {
        numbers << QString::number(n);
    }
    return numbers;
}

} // namespace

class ResultPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pagesOfAnEngine_data();
    void pagesOfAnEngine();
    void pageButtonsWalkThroughTheResult();
    void headerClickSortsThePageAndNumbersMoveWithRows();
    void queryPaneFindsByFieldsAndDays();
    void detailViewFollowsTheSelectionInCustomerMode();
    void doubleClickOpensOnlyWebSources();
};

// Qt Test pairs this slot with pagesOfAnEngine by its _data suffix and runs that test once per
// row. The counts sit around the page size of 3: with 0 the label still says page 1, of 0 pages; 3
// fills one page exactly; 4 needs a second one.
void ResultPageTest::pagesOfAnEngine_data() {
    QTest::addColumn<int>("companies");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("forward");
    QTest::newRow("none") << 0 << QStringLiteral("第 1/0 页") << false;
    QTest::newRow("exactly one page") << 3 << QStringLiteral("第 1/1 页") << false;
    QTest::newRow("one more than a page") << 4 << QStringLiteral("第 1/2 页") << true;
}

void ResultPageTest::pagesOfAnEngine() {
    QFETCH(int, companies);
    QFETCH(QString, label);
    QFETCH(bool, forward);
    ResultsWindow w;
    w.folder.AddMany(5, companies);
    // Two companies of another engine: if they leaked into the list, the label, the numbers and
    // the count in the status bar would be off.
    w.folder.AddMany(6, 2, "other");
    w.Open(3);
    w.ChooseEngine(5);

    QCOMPARE(w.PageLabel(), label);
    QCOMPARE(w.Column(0), Numbers(1, std::min(companies, 3)));
    QVERIFY(!w.Enabled("firstPageButton"));
    QVERIFY(!w.Enabled("previousPageButton"));
    QCOMPARE(w.Enabled("nextPageButton"), forward);
    QCOMPARE(w.Enabled("lastPageButton"), forward);
    // The status bar counts the whole result, not the page: with 4 companies it says 4 while the
    // list holds 3 rows.
    QCOMPARE(w.window->StatusText(0), QStringLiteral("共找到 [%1] 条记录").arg(companies));
}

void ResultPageTest::pageButtonsWalkThroughTheResult() {
    ResultsWindow w;
    const auto ids = w.folder.AddMany(5, 7);
    w.folder.AddMany(6, 3, "other");
    w.Open(3);
    w.ChooseEngine(5);

    w.Click("nextPageButton");
    QCOMPARE(w.PageLabel(), QStringLiteral("第 2/3 页"));
    // Column 0 runs on across pages: with 3 rows a page, the second page starts at 1 * 3 + 1 = 4.
    QCOMPARE(w.Column(0), Numbers(4, 6));
    QCOMPARE(w.Column(1), (QStringList{"c4", "c5", "c6"}));
    QVERIFY(w.Enabled("previousPageButton"));

    w.Click("lastPageButton");
    QCOMPARE(w.PageLabel(), QStringLiteral("第 3/3 页"));
    QCOMPARE(w.Column(0), QStringList{"7"});
    // 7 companies leave one row for page 3. Column 15 carries the record's id, so the last id
    // handed out by AddMany must stand there.
    QCOMPARE(w.Column(15), QStringList{QString::number(ids.back())});
    QVERIFY(!w.Enabled("nextPageButton"));

    w.Click("previousPageButton");
    QCOMPARE(w.Column(0), Numbers(4, 6));
    w.Click("firstPageButton");
    QCOMPARE(w.PageLabel(), QStringLiteral("第 1/3 页"));
    QCOMPARE(w.Column(1), (QStringList{"c1", "c2", "c3"}));
}

void ResultPageTest::headerClickSortsThePageAndNumbersMoveWithRows() {
    ResultsWindow w;
    // The order of adding gives the running numbers: beta 1, Alpha 2, gamma 3, alpha2 4.
    for (const char* name : {"beta", "Alpha", "gamma", "alpha2"}) {
        w.folder.Add({{"name", name}, {"engineid", "5"}});
    }
    w.folder.AddMany(5, 8, "n"); // running numbers 5 to 12 on the same page
    w.Open(20);
    w.ChooseEngine(5);
    QHeaderView* header = w.window->ResultView()->horizontalHeader();

    // Emits the header's signal directly, so no mouse position is needed. The expected order
    // ignores case, as alpha2 comes before beta, and the numbers 2, 4, 1, 3 show that a row keeps
    // its number when it moves. The "n" names sort behind gamma and stay out of the first four.
    header->sectionClicked(1);
    QCOMPARE(w.Column(1).mid(0, 4), (QStringList{"Alpha", "alpha2", "beta", "gamma"}));
    QCOMPARE(w.Column(0).mid(0, 4), (QStringList{"2", "4", "1", "3"}));

    header->sectionClicked(0); // numbers sort as text: 10 before 9
    const QStringList numbers = w.Column(0);
    QCOMPARE(numbers.mid(0, 4), (QStringList{"1", "10", "11", "12"}));
    QCOMPARE(numbers.last(), QStringLiteral("9"));
}

void ResultPageTest::queryPaneFindsByFieldsAndDays() {
    ResultsWindow w;
    // The apostrophe would end a quoted SQL text, so this name shows that the typed text reaches
    // the search intact. The load times lie on both sides of 1 June for the search by days below.
    w.folder.Add({{"name", "O'Brien 贸易"}, {"engineid", "1"}, {"loaddate", "2026-06-01 23:10"}});
    w.folder.Add({{"name", "  abc 公司"}, {"engineid", "1"}, {"loaddate", "2026-06-02 08:00"}});
    w.folder.Add({{"name", "abc 工厂"}, {"engineid", "2"}, {"loaddate", "2026-05-31 12:00"}});
    w.Open();
    w.window->Action(Command::Query)->trigger();
    auto* tabs = w.Find<QTabWidget>("cxPageControl1");
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("数据查询"));

    w.Find<QCheckBox>("chkName")->setChecked(true);
    w.Find<QLineEdit>("edtComName")->setText(QStringLiteral("O'Brien"));
    w.Click("btnQuery");
    QCOMPARE(w.Column(1), QStringList{QStringLiteral("O'Brien 贸易")});
    QVERIFY(w.Page().QueryResultsShown());

    // Blanks typed before the text are searched as typed.
    w.Find<QLineEdit>("edtComName")->setText(QStringLiteral("  abc"));
    w.Click("btnQuery");
    // The third company also contains "abc" but has no blanks before it; trimming the input would
    // bring it into the result.
    QCOMPARE(w.Column(1), QStringList{QStringLiteral("  abc 公司")});

    // Only the days: 1 June to 1 June takes the whole of 1 June.
    w.Click("BitBtn2");
    QVERIFY(w.Find<QLineEdit>("edtComName")->text().isEmpty());
    w.Find<QCheckBox>("chkLoadTime")->setChecked(true);
    w.Find<QDateEdit>("dtStart")->setDate(QDate(2026, 6, 1));
    w.Find<QDateEdit>("dtEnd")->setDate(QDate(2026, 6, 1));
    w.Click("btnQuery");
    // 23:10 on the end day is still inside, while 08:00 on 2 June and 12:00 on 31 May are outside.
    QCOMPARE(w.Column(1), QStringList{QStringLiteral("O'Brien 贸易")});

    // Going back to the engine tab ends the display of query results.
    tabs->setCurrentIndex(app::TfrmMain::kEngineTab);
    QVERIFY(!w.Page().QueryResultsShown());
}

void ResultPageTest::detailViewFollowsTheSelectionInCustomerMode() {
    ResultsWindow w;
    // Five companies and the one below make two pages of three, so line index 2 is c3 on the first
    // page and the sixth company on the second.
    w.folder.AddMany(5, 5);
    w.folder.Add({{"name", "详情公司"},
                  {"engineid", "5"},
                  {"tel", "010-1234567"},
                  {"jj", "简介文字"},
                  {"notefrom", "http://127.0.0.1/c/6.html"}});
    w.Open(3);
    QVERIFY(w.window->SwitchToCustomerMode());
    w.ChooseEngine(5);
    QTableView* list = w.window->ResultView();

    list->setCurrentIndex(list->model()->index(2, 1));
    QCOMPARE(w.Find<QLineEdit>("edtName")->text(), QStringLiteral("c3"));
    // The same line of the next page is another record: it is shown.
    w.Click("nextPageButton");
    list->setCurrentIndex(list->model()->index(2, 1));
    QCOMPARE(w.Find<QLineEdit>("edtName")->text(), QStringLiteral("详情公司"));
    QCOMPARE(w.Find<QLineEdit>("edtTel")->text(), QStringLiteral("010-1234567"));
    QCOMPARE(w.Find<QPlainTextEdit>("mmoJJ")->toPlainText(), QStringLiteral("简介文字"));
    QCOMPARE(w.window->findChild<app::DetailView*>()->Source(),
             QStringLiteral("http://127.0.0.1/c/6.html"));
    auto* tabs = w.Find<QTabWidget>("cxPageControl1");
    // Neither choosing an engine nor selecting rows may leave the customer tab.
    QCOMPARE(tabs->currentIndex(), static_cast<int>(app::TfrmMain::kCustomerTab));
}

void ResultPageTest::doubleClickOpensOnlyWebSources() {
    ResultsWindow w;
    w.folder.Add({{"name", "a"}, {"engineid", "5"}, {"notefrom", "http://127.0.0.1/a.html"}});
    w.folder.Add({{"name", "b"}, {"engineid", "5"}, {"notefrom", "HTTP://127.0.0.1/b.html"}});
    w.Open();
    UrlRecorder urls;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "open");
    w.ChooseEngine(5);
    QTableView* list = w.window->ResultView();

    for (int row : {0, 1}) {
        // visualRect is in viewport coordinates, which is why the mouse events go to the viewport
        // and not to the table.
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Comes before QCOMPARE, which returns from the slot on a mismatch and would skip a call
    // placed after it.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(urls.opened, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1/a.html"))});
}

} // namespace corvane::test

// Creates the QApplication the widgets need and runs the private slots. The .moc include below is
// needed because the Q_OBJECT classes are defined in a .cpp file.
QTEST_MAIN(corvane::test::ResultPageTest)
#include "ResultPageTest.moc"
