#pragma once

#include "shell/ToastLayout.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QLabel;
class QTimer;

namespace corvane::app {

// A toast: a small window that slides up at the lower right corner of the
// screen, stays for its seconds and slides down again; a click anywhere on it
// sends it away at once. It frees itself when it has slid out.
class TMsgForm : public QWidget {
    Q_OBJECT

public:
    // Shows the toast at once. `link`, when not empty, is the address the
    // link label "点击查看新功能提示" opens.
    static TMsgForm* ShowToast(const QString& text, int kind, int seconds,
                               const QString& link = {});

    ~TMsgForm() override;

    shell::ToastMotion::Phase Phase() const { return motion_->CurrentPhase(); }
    QString Text() const;
    QString KindText() const;
    bool LinkShown() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMsgForm(const QString& text, int kind, int seconds, const QString& link);

    void PaintBackground();
    void SlideIn();
    void SlideOut();
    void StartSlideOut();

    shell::ToastKind kind_;
    QRect workArea_;
    std::optional<shell::ToastMotion> motion_;
    QImage background_;
    QLabel* icon_ = nullptr;
    QLabel* kindLabel_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* link_ = nullptr;
    QTimer* slideIn_ = nullptr;
    QTimer* display_ = nullptr;
    QTimer* slideOut_ = nullptr;
};

} // namespace corvane::app
