#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QTimer;

namespace corvane::app {

class Shell;

// The search tip window: a small strip on top of every window that mirrors
// the searched count and the search time of the status bar, so progress
// stays in sight while the main window is hidden. Drag it by its text; its
// place and text colour are kept in the settings tipleft, tipTop, fontcolor.
class TfrmTip : public QWidget {
    Q_OBJECT

public:
    explicit TfrmTip(Shell& shell);

    QString Caption() const;
    QColor TextColour() const;
    void SetTextColour(const QColor& colour);
    bool Animating() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    void SaveSettings();
    void StatusChanged(int panel);
    void ChooseColour();

    Shell& shell_;
    QLabel* animation_ = nullptr;
    QLabel* lblCaption = nullptr;
    QMenu* menu_ = nullptr;
    QTimer* frames_ = nullptr;
    int frame_ = 0;
    QPoint dragOffset_;
};

} // namespace corvane::app
