// The windows on a real web view. Site login: the cookies a local site sets
// become the engine's cookie text (which cookies go with an address is
// tested in the core, CookieTextTest). Browser: typed addresses and history.
#include "AuthoringFixture.h"
#include "engines/ui/BrowserFrm.h"
#include "engines/ui/CookiesFrm.h"
#include "engines/ui/WebEngineSetup.h"
#include "support/LocalHttpServer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

namespace corvane::engines::ui::test {

using corvane::test::HttpResponse;
using corvane::test::LocalHttpServer;

class WebWindowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void closedBeforeAnyPageGivesNoCookie();
    void cookiesOfTheAddressAfterALogin();
    void browserOpensTypedAddressesAndGoesBack();
};

// An address is typed but never visited, so closing the window must give empty cookie text; typing
// alone loads nothing.
void WebWindowsTest::closedBeforeAnyPageGivesNoCookie() {
    TfrmCookies login;
    QCOMPARE(login.windowTitle(), QStringLiteral("登录网站"));
    Child<QLineEdit>(login, "edtUrl").setText(QStringLiteral("http://127.0.0.1:9/"));
    login.reject();
    QCOMPARE(login.CookieText(), QString());
}

// The server sets two cookies, and the page address is /member/login.htm. Path=/ covers it and
// /elsewhere does not, so only sid=abc may remain, without its attributes. The final check calls
// reject() again before each read, so that cookies reported late are still picked up.
void WebWindowsTest::cookiesOfTheAddressAfterALogin() {
    LocalHttpServer server;
    HttpResponse answer = HttpResponse::Text("<html><body>welcome</body></html>");
    // The assignment replaces the whole header list, so the content type is given again next to
    // the cookies.
    answer.headers = {{"Content-Type", "text/html"},
                      {"Set-Cookie", "sid=abc; Path=/"},
                      {"Set-Cookie", "other=1; Path=/elsewhere"}};
    server.Route("/member/login.htm", answer);
    TfrmCookies login;
    login.show();
    // The spy is created before the click so that even a very quick load is recorded.
    QSignalSpy loaded(login.View(), &QWebEngineView::loadFinished);
    Child<QLineEdit>(login, "edtUrl")
        .setText(QString::fromStdString(server.Url("/member/login.htm")));
    Child<QPushButton>(login, "btnVisit").click();
    // wait() only notices a signal that arrives while it is waiting; the second condition accepts
    // a load that had already finished.
    QVERIFY(loaded.wait(120000) || !loaded.isEmpty());
    // loadFinished carries a success flag, and a failed load emits it as well, so the arrival of
    // the signal is not proof enough.
    QCOMPARE(loaded.last().at(0).toBool(), true);
    QVERIFY(server.RequestCount() >= 1);
    // The cookie store reports its cookies shortly after the page.
    QTRY_VERIFY_WITH_TIMEOUT((login.reject(), login.CookieText() == QStringLiteral("sid=abc")),
                             30000);
}

void WebWindowsTest::browserOpensTypedAddressesAndGoesBack() {
    QCOMPARE(BrowsableAddress(QStringLiteral("www.site.cn/a")),
             QStringLiteral("http://www.site.cn/a"));
    QCOMPARE(BrowsableAddress(QStringLiteral("HTTPS://site.cn/")),
             QStringLiteral("HTTPS://site.cn/"));
    LocalHttpServer server;
    server.Route("/a.htm", HttpResponse::Text("<html><head><title>Page A</title></head></html>"));
    server.Route("/b.htm", HttpResponse::Text("<html><head><title>Page B</title></head></html>"));
    TfrmBrowser browser;
    browser.show();
    auto& address = Child<QComboBox>(browser, "cmbAddress");
    const QString a = QString::fromStdString(server.Url("/a.htm"));
    // The first seven characters are cut off, so Open() receives only host, port and path. The
    // address box must then show the complete address a.
    browser.Open(a.mid(int(std::string_view("http://").size())));
    QTRY_COMPARE_WITH_TIMEOUT(browser.windowTitle(), QStringLiteral("Page A"), 60000);
    QCOMPARE(address.currentText(), a);
    address.setEditText(QString::fromStdString(server.Url("/b.htm")));
    Child<QPushButton>(browser, "btnBrowse").click();
    QTRY_COMPARE_WITH_TIMEOUT(browser.windowTitle(), QStringLiteral("Page B"), 60000);
    // Two different pages were visited, so the list holds two addresses.
    QCOMPARE(address.count(), 2);
    // Going back has to restore the address box as well as the page; otherwise it would still show
    // b.htm.
    Child<QPushButton>(browser, "btnBack").click();
    QTRY_COMPARE_WITH_TIMEOUT(browser.windowTitle(), QStringLiteral("Page A"), 60000);
    QCOMPARE(address.currentText(), a);
}

} // namespace corvane::engines::ui::test

int main(int argc, char** argv) {
    // As required by Qt WebEngine, this comes before the QApplication is constructed.
    corvane::engines::ui::PrepareWebEngine();
    QApplication app(argc, argv);
    corvane::engines::ui::test::WebWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "WebWindowsTest.moc"
