/*
 * Shows web pages in a dialog and offers one call for opening an address outside or inside the
 * program. An address typed or passed in goes through the address box into Browse, which completes
 * it with BrowsableAddress, remembers it in the list and loads it; the view's urlChanged then
 * writes the address really reached back into the box. OpenWebAddress tries the desktop first and
 * falls back on this dialog.
 */
#include "engines/ui/BrowserFrm.h"

#include "engines/ui/WebEngineSetup.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

namespace corvane::engines::ui {

TfrmBrowser::TfrmBrowser(QWidget* parent)
    : QDialog(parent), cmbAddress_(new QComboBox(this)), view_(MakeWebView(this)) {
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("浏览器"));
    cmbAddress_->setObjectName(QStringLiteral("cmbAddress"));
    cmbAddress_->setAccessibleName(QStringLiteral("地址"));
    cmbAddress_->setEditable(true);
    // Browse adds the entries itself in their completed form; the combo box's own insertion would
    // also store the text as typed.
    cmbAddress_->setInsertPolicy(QComboBox::NoInsert);
    auto* back = new QPushButton(QStringLiteral("后退"), this);
    back->setObjectName(QStringLiteral("btnBack"));
    auto* forward = new QPushButton(QStringLiteral("前进"), this);
    forward->setObjectName(QStringLiteral("btnForward"));
    auto* browse = new QPushButton(QStringLiteral("浏览"), this);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setDefault(true);
    auto* bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addWidget(new QLabel(QStringLiteral("地址："), this));
    bar->addWidget(cmbAddress_, 1);
    bar->addWidget(browse);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);
    resize(900, 640);
    connect(browse, &QPushButton::clicked, this, &TfrmBrowser::Browse);
    connect(cmbAddress_->lineEdit(), &QLineEdit::returnPressed, this, &TfrmBrowser::Browse);
    connect(back, &QPushButton::clicked, view_, &QWebEngineView::back);
    connect(forward, &QPushButton::clicked, view_, &QWebEngineView::forward);
    // Back, forward and clicked links change the page without Browse, so the box has to follow the
    // view. Setting the text does not start a load.
    connect(view_, &QWebEngineView::urlChanged, this,
            [this](const QUrl& url) { cmbAddress_->setEditText(url.toString()); });
    connect(view_, &QWebEngineView::titleChanged, this, &QWidget::setWindowTitle);
}

void TfrmBrowser::Open(const QString& address) {
    cmbAddress_->setEditText(address);
    Browse();
}

void TfrmBrowser::Browse() {
    const QString typed = cmbAddress_->currentText().trimmed();
    if (typed.isEmpty()) {
        return;
    }
    const QString address = BrowsableAddress(typed);
    if (cmbAddress_->findText(address) < 0) {
        cmbAddress_->addItem(address);
    }
    cmbAddress_->setEditText(address);
    view_->load(QUrl(address));
}

QString BrowsableAddress(const QString& typed) {
    const bool web = typed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                     typed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    return web ? typed : QStringLiteral("http://") + typed;
}

void OpenWebAddress(QWidget* parent, const QString& address) {
    if (QDesktopServices::openUrl(QUrl(BrowsableAddress(address)))) {
        return;
    }
    TfrmBrowser browser(parent);
    browser.Open(address);
    browser.exec();
}

} // namespace corvane::engines::ui
