#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QProgressBar;

// StatusBar1: panel 0 messages, panel 1 the place of the progress bar,
// panel 2 the searched count, panel 3 the elapsed search time. Wider than
// 500 pixels, panels 2 and 3 are 120 wide and panel 1 takes the rest.
namespace corvane::app {

class StatusPanels : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPanelCount = 4;

    explicit StatusPanels(QWidget* parent = nullptr);

    // Any panel but 1.
    void SetText(int panel, const QString& text);
    QString Text(int panel) const;
    int PanelWidth(int panel) const;

    // A progress bar over panel 1 (minimum 0); replaces the previous one.
    QProgressBar* CreateProgressBar();
    void RemoveProgressBar();
    QProgressBar* ProgressBar() const { return progress_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<QLabel*, kPanelCount> panels_{};
    QProgressBar* progress_ = nullptr;
};

} // namespace corvane::app
