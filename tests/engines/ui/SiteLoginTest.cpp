// The site-login window on a real web view: the cookies a local site sets
// become the engine's cookie text. The rules of which cookies go with an
// address are tested in the core (CookieTextTest).
#include "AuthoringFixture.h"
#include "engines/ui/CookiesFrm.h"
#include "engines/ui/WebEngineSetup.h"
#include "support/LocalHttpServer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

namespace corvane::engines::ui::test {

using corvane::test::HttpResponse;
using corvane::test::LocalHttpServer;

class SiteLoginTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void closedBeforeAnyPageGivesNoCookie();
    void cookiesOfTheAddressAfterALogin();
};

void SiteLoginTest::closedBeforeAnyPageGivesNoCookie() {
    TfrmCookies login;
    QCOMPARE(login.windowTitle(), QStringLiteral("登录网站"));
    Child<QLineEdit>(login, "edtUrl").setText(QStringLiteral("http://127.0.0.1:9/"));
    login.reject();
    QCOMPARE(login.CookieText(), QString());
}

void SiteLoginTest::cookiesOfTheAddressAfterALogin() {
    LocalHttpServer server;
    HttpResponse answer = HttpResponse::Text("<html><body>welcome</body></html>");
    answer.headers = {{"Content-Type", "text/html"},
                      {"Set-Cookie", "sid=abc; Path=/"},
                      {"Set-Cookie", "other=1; Path=/elsewhere"}};
    server.Route("/member/login.htm", answer);
    TfrmCookies login;
    login.show();
    QSignalSpy loaded(login.View(), &QWebEngineView::loadFinished);
    Child<QLineEdit>(login, "edtUrl")
        .setText(QString::fromStdString(server.Url("/member/login.htm")));
    Child<QPushButton>(login, "btnVisit").click();
    QVERIFY(loaded.wait(120000) || !loaded.isEmpty());
    QCOMPARE(loaded.last().at(0).toBool(), true);
    QVERIFY(server.RequestCount() >= 1);
    // The cookie store reports its cookies shortly after the page.
    QTRY_VERIFY_WITH_TIMEOUT((login.reject(), login.CookieText() == QStringLiteral("sid=abc")),
                             30000);
}

} // namespace corvane::engines::ui::test

int main(int argc, char** argv) {
    corvane::engines::ui::PrepareWebEngine();
    QApplication app(argc, argv);
    corvane::engines::ui::test::SiteLoginTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "SiteLoginTest.moc"
