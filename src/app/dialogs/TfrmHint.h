#pragma once

#include "shell/TipOfTheDay.h"

#include <QDialog>

class QCheckBox;
class QLabel;

namespace corvane::app {

class Shell;

// The tip of the day "小提示": one line of hint.txt at a time. On close it
// keeps the tip shown (HitIndex) and whether to show it at start-up (ShowHint).
class TfrmHint : public QDialog {
    Q_OBJECT

public:
    explicit TfrmHint(Shell& shell, QWidget* parent = nullptr);

    QString TipText() const;

protected:
    void done(int result) override;

private:
    void ShowCurrent();

    Shell& shell_;
    shell::TipOfTheDay tips_;
    QLabel* tip_ = nullptr;
    QCheckBox* showAtStart_ = nullptr;
};

// Whether the tip of the day opens at start-up (ShowHint is "1").
bool ShowHintAtStartUp(Shell& shell);

} // namespace corvane::app
