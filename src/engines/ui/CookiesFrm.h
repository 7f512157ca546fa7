#pragma once

#include "engines/CookieText.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QNetworkCookie;
class QWebEngineView;

namespace corvane::engines::ui {

// "登录网站": the user logs in to a site in a browser view; the cookies the
// site sets for the address become the engine's cookie.
class TfrmCookies : public QDialog {
    Q_OBJECT

public:
    explicit TfrmCookies(QWidget* parent = nullptr);

    // The cookie text captured for the address (may be empty).
    const QString& CookieText() const { return cookie_; }

    QWebEngineView* View() const { return view_; }
    void Visit(const QString& address);

private:
    void Capture();
    void Keep(const QNetworkCookie& cookie);
    void Drop(const QNetworkCookie& cookie);

    QLineEdit* edtUrl_;
    QWebEngineView* view_;
    std::vector<SiteCookie> cookies_;
    bool loadedOnce_ = false;
    QString cookie_;
};

} // namespace corvane::engines::ui
