#pragma once

#include "shell/OnlineStatus.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QLabel;

namespace corvane {
class TInetChecker;
}

namespace corvane::app {

class Shell;

// The online indicator at the right of the status panel: on every tick of
// timChkOnline the first page is checked; a failure is checked again at once
// against the second page. Shows "网络已连接" or "网络已断开" and, when a
// connection is lost, the toast "您的网络连接已经断开".
class OnlineIndicator : public QObject {
    Q_OBJECT

public:
    // pages: the two test pages; none: no check is made.
    OnlineIndicator(Shell& shell, QLabel& icon, QLabel& label, QStringList pages,
                    QObject* parent = nullptr);
    ~OnlineIndicator() override;

    // The timer's tick.
    void Tick();
    // A check result (the checker's completion event).
    void Completed(bool connected);

    const shell::OnlineStatus& Status() const { return status_; }

private:
    void Check(const QString& page);
    void Show();

    Shell& shell_;
    QLabel& icon_;
    QLabel& label_;
    QStringList pages_;
    shell::OnlineStatus status_;
    std::unique_ptr<TInetChecker> checker_;
};

} // namespace corvane::app
