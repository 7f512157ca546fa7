/*
 * Shows whether the network is reachable by checking web pages and updating an icon and a text.
 * The constructor starts the first check and Tick starts later ones. Each result reaches
 * Completed, where status_ decides what is shown, whether to check again and whether to report a
 * lost connection.
 */
#include "app/OnlineIndicator.h"

#include "app/base/Shell.h"
#include "fetch/InetChecker.h"
#include "store/Settings.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QStyle>

namespace corvane::app {

OnlineIndicator::OnlineIndicator(Shell& shell, QLabel& icon, QLabel& label, QStringList pages,
                                 QObject* parent)
    : QObject(parent), shell_(shell), icon_(icon), label_(label), pages_(std::move(pages)) {
    // Tasks from the checker are queued to the thread of this object instead of running where they
    // were posted. Qt discards those still waiting when the object is destroyed.
    checker_ = std::make_unique<TInetChecker>([this](std::function<void()> task) {
        QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
    });
    const store::Settings& settings = shell_.Settings();
    if (settings.pory) {
        checker_->AccessType = TAccessType::atProxy;
        // Joined as host:port, so "proxy" and "8080" become "proxy:8080". The settings are read
        // only here; a later change does not reach this checker.
        checker_->Proxy = settings.poryAddress + ":" + settings.poryPort;
    } else {
        checker_->AccessType = TAccessType::atPreConfig;
    }
    checker_->OnComplete = [this](TInetChecker&, bool connected) {
        Completed(connected);
    };
    Show();
    if (!pages_.isEmpty()) {
        Check(pages_.front());
    }
}

OnlineIndicator::~OnlineIndicator() = default;

void OnlineIndicator::Tick() {
    // A tick during a running check is skipped, not queued; the next tick tries again.
    if (!pages_.isEmpty() && !checker_->Busy()) {
        Check(pages_.front());
    }
}

void OnlineIndicator::Check(const QString& page) {
    checker_->Url = page.toStdString();
    checker_->Check();
}

void OnlineIndicator::Completed(bool connected) {
    const auto change = status_.OnResult(connected, checker_->Busy());
    if (change.checkAgain && !pages_.isEmpty()) {
        // The repeat prefers the second page, so one unreachable site does not decide alone: with
        // pages A and B it asks B, with only A it asks A again.
        Check(pages_.size() > 1 ? pages_[1] : pages_.front());
    }
    Show();
    if (change.notifyLost) {
        shell_.ShowToast({QStringLiteral("您的网络连接已经断开"), 1, 5, {}});
    }
}

// Displays the state status_ has settled on, which need not be the latest raw result. The style's
// own icons step in when the theme lacks the named ones.
void OnlineIndicator::Show() {
    const bool online = status_.ShownConnected();
    QStyle* style = QApplication::style();
    const QIcon icon = online ? QIcon::fromTheme(QStringLiteral("network-transmit-receive"),
                                                 style->standardIcon(QStyle::SP_DriveNetIcon))
                              : QIcon::fromTheme(QStringLiteral("network-offline"),
                                                 style->standardIcon(QStyle::SP_MessageBoxWarning));
    icon_.setPixmap(icon.pixmap(16, 16));
    label_.setText(online ? QStringLiteral("网络已连接") : QStringLiteral("网络已断开"));
}

} // namespace corvane::app
