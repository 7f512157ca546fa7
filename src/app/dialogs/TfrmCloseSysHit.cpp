/*
 * Counts down in a dialog before a power action. timer_ ticks once a second and drives countdown_,
 * which holds the remaining seconds and was given the action and its backend; the window itself
 * never calls the backend. An active timer_ also serves as the lock that makes closeEvent and
 * reject refuse to close, so both ways out, running down and Cancel, stop it before calling
 * done().
 */
#include "app/dialogs/TfrmCloseSysHit.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::app {

TfrmCloseSysHit::TfrmCloseSysHit(shell::PowerAction action, int seconds,
                                 shell::PowerActions& actions, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      countdown_(action, seconds, actions) {
    setObjectName(QStringLiteral("frmCloseSysHit"));
    setWindowTitle(QString::fromLatin1(kProductTitle));
    auto* caption = new QLabel(FromUtf8(shell::CountdownCaption(action)), this);
    caption->setObjectName(QStringLiteral("lblCaption"));
    lblTime = new QLabel(QString::number(seconds), this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setAccessibleName(QStringLiteral("剩余秒数"));
    QFont big = lblTime->font();
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    lblTime->setFont(big);
    auto* unit = new QLabel(QStringLiteral("秒"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* count = new QHBoxLayout;
    count->addWidget(caption);
    count->addWidget(lblTime);
    count->addWidget(unit);
    count->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(count);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);

    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TfrmCloseSysHit::Tick);
    connect(cancel, &QPushButton::clicked, this, &TfrmCloseSysHit::Cancel);
    // The first tick comes a full second later, so the starting number is shown for its whole
    // second.
    timer_->start();
}

bool TfrmCloseSysHit::Counting() const {
    return timer_->isActive();
}

void TfrmCloseSysHit::Tick() {
    const int left = countdown_.Tick();
    if (countdown_.Running()) {
        lblTime->setText(QString::number(left));
        // Draws the new number at once instead of waiting for a later paint event.
        lblTime->repaint();
        return;
    }
    // Must come before done(), because closeEvent turns down a close while the timer is active.
    timer_->stop();
    hide();
    done(QDialog::Accepted);
}

// The countdown is cancelled before the window goes, and done() is called directly, so the guard
// in reject() is not involved.
void TfrmCloseSysHit::Cancel() {
    cancelled_ = true;
    countdown_.Cancel();
    timer_->stop();
    done(QDialog::Rejected);
}

// Catches a close request from the window manager, which the missing title bar button alone would
// not prevent.
void TfrmCloseSysHit::closeEvent(QCloseEvent* event) {
    if (timer_->isActive()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape arrives here and is dropped while the seconds run.
void TfrmCloseSysHit::reject() {
    if (cancelled_ || !timer_->isActive()) {
        QDialog::reject();
    }
}

// Returns as soon as the window is shown, so the backend has to outlive the window, not just this
// call.
void CloseSys(shell::PowerAction action, int seconds, shell::PowerActions& actions,
              QWidget* parent) {
    auto* window = new TfrmCloseSysHit(action, seconds, actions, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    // The size must be settled before centring. With a screen centre of (960, 540) and a window
    // centre of (150, 60), the window moves to (810, 480).
    window->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window->move(screen->availableGeometry().center() - window->rect().center());
    }
    window->show();
}

} // namespace corvane::app
