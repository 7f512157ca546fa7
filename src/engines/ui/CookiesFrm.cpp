/*
 * Collects the cookies a site sets while the user logs in and turns them into one cookie text.
 * Keep and Drop make cookies_ follow the profile's cookie store, Visit loads the address in the
 * box, and Capture rebuilds cookie_ from cookies_ for that address. Capture runs when a load
 * starts or ends and when the dialog finishes, so the final text is there once the dialog has
 * closed.
 */
#include "engines/ui/CookiesFrm.h"

#include "engines/ui/BrowserFrm.h"
#include "engines/ui/WebEngineSetup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkCookie>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace corvane::engines::ui {
namespace {

SiteCookie FromQt(const QNetworkCookie& cookie) {
    return {cookie.name().toStdString(), cookie.value().toStdString(),
            cookie.domain().toStdString(), cookie.path().toStdString(), cookie.isSecure()};
}

} // namespace

TfrmCookies::TfrmCookies(QWidget* parent)
    : QDialog(parent), edtUrl_(new QLineEdit(this)), view_(MakeWebView(this)) {
    setObjectName(QStringLiteral("frmCookies"));
    setWindowTitle(QStringLiteral("登录网站"));
    edtUrl_->setObjectName(QStringLiteral("edtUrl"));
    edtUrl_->setAccessibleName(QStringLiteral("网址"));
    auto* visit = new QPushButton(QStringLiteral("访问"), this);
    visit->setObjectName(QStringLiteral("btnVisit"));
    visit->setDefault(true);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("网址："), this));
    bar->addWidget(edtUrl_, 1);
    bar->addWidget(visit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);
    resize(900, 640);

    QWebEngineCookieStore* store = view_->page()->profile()->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, &TfrmCookies::Keep);
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, &TfrmCookies::Drop);
    // Reports the stored cookies through cookieAdded, so the connections above must exist first.
    store->loadAllCookies();
    connect(visit, &QPushButton::clicked, this, [this] { Visit(edtUrl_->text()); });
    connect(view_, &QWebEngineView::loadStarted, this, &TfrmCookies::Capture);
    // Also after each complete load, so cookies a login answer sets are kept
    // even when no navigation follows it.
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        // Once true it stays true. The blank start page has the scheme "about" and does not count;
        // until a web page has loaded, Capture leaves cookie_ empty.
        loadedOnce_ =
            loadedOnce_ || (ok && view_->url().scheme().startsWith(QLatin1String("http")));
        Capture();
    });
    // The signal comes for accept and reject alike, so simply closing the window also takes the
    // cookies.
    connect(this, &QDialog::finished, this, &TfrmCookies::Capture);
    view_->setUrl(QUrl(QStringLiteral("about:blank")));
}

void TfrmCookies::Visit(const QString& address) {
    if (address.trimmed().isEmpty()) {
        return;
    }
    edtUrl_->setText(BrowsableAddress(address.trimmed()));
    view_->load(QUrl(edtUrl_->text()));
}

void TfrmCookies::Capture() {
    if (loadedOnce_ && !edtUrl_->text().trimmed().isEmpty()) {
        // The address is the box's, not the view's, so a redirect to another site does not change
        // which address the cookies are chosen for.
        cookie_ = QString::fromStdString(
            CookieTextFor(edtUrl_->text().trimmed().toStdString(), cookies_));
    }
}

void TfrmCookies::Keep(const QNetworkCookie& cookie) {
    KeepCookie(cookies_, FromQt(cookie));
}

void TfrmCookies::Drop(const QNetworkCookie& cookie) {
    DropCookie(cookies_, FromQt(cookie));
}

} // namespace corvane::engines::ui
