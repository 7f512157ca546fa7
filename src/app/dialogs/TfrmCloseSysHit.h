#pragma once

#include "shell/PowerActions.h"

#include <QDialog>

class QLabel;
class QTimer;

namespace corvane::app {

// The countdown before the power action: the remaining seconds, counting
// down once a second, and "取消". It cannot be closed otherwise while it
// counts; at 0 it hides and the action is performed.
class TfrmCloseSysHit : public QDialog {
    Q_OBJECT

public:
    TfrmCloseSysHit(shell::PowerAction action, int seconds, shell::PowerActions& actions,
                    QWidget* parent = nullptr);

    int Remaining() const { return countdown_.Remaining(); }
    bool Counting() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Escape

private:
    void Tick();
    void Cancel();

    shell::PowerCountdown countdown_;
    QLabel* lblTime = nullptr;
    QTimer* timer_ = nullptr;
    bool cancelled_ = false;
};

// Opens the countdown window modal and centred (it frees itself when it closes).
void CloseSys(shell::PowerAction action, int seconds, shell::PowerActions& actions,
              QWidget* parent);

} // namespace corvane::app
