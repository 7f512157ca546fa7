/*
 * Lays out four sunken labels as a status bar and places a progress bar inside the second. The
 * constructor fills panels_ from parallel constant arrays, and the panel number is the index into
 * all of them. progress_ points to the one current bar or is null, and resizeEvent shares out the
 * width once there is enough of it.
 */
#include "app/StatusPanels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>

namespace corvane::app {
namespace {

// These three arrays run in panel order and need an entry for each of the kPanelCount panels.
constexpr std::array kInitialWidths{160, 50, 50, 50};
constexpr std::array kNames{"statusPanel0", "statusPanel1", "statusPanel2", "statusPanel3"};
constexpr std::array kAccessibleNames{"状态", "进度", "已搜索", "搜索用时"};
constexpr int kWideFrom = 500;
constexpr int kCountWidth = 120;

} // namespace

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusBar1"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QString::fromLatin1(kNames[i]));
        panel->setAccessibleName(QString::fromUtf8(kAccessibleNames[i]));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setFixedWidth(kInitialWidths[i]);
        panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(panel);
        panels_[i] = panel;
    }
    // The progress bar fills panel 1 whatever its width.
    auto* progressPlace = new QHBoxLayout(panels_[1]);
    // CreateProgressBar finds this layout again through panels_[1], so it has to exist before the
    // first bar.
    progressPlace->setContentsMargins(1, 1, 1, 1);
    layout->addStretch(1);
}

void StatusPanels::SetText(int panel, const QString& text) {
    if (panel < 0 || panel >= kPanelCount || panel == 1) {
        return;
    }
    QLabel* label = panels_[static_cast<std::size_t>(panel)];
    label->setText(text);
    label->setToolTip(text);
    label->setAccessibleDescription(text); // the name says which panel it is
    // Draws at once rather than at the next pass of the event loop, so the text appears even while
    // the GUI thread stays busy.
    label->repaint();
}

QString StatusPanels::Text(int panel) const {
    if (panel < 0 || panel >= kPanelCount) {
        return {};
    }
    return panels_[static_cast<std::size_t>(panel)]->text();
}

int StatusPanels::PanelWidth(int panel) const {
    // Unlike Text, a bad number throws here: at() checks the range, and the cast turns a negative
    // number into a huge index.
    return panels_.at(static_cast<std::size_t>(panel))->width();
}

QProgressBar* StatusPanels::CreateProgressBar() {
    RemoveProgressBar();
    progress_ = new QProgressBar(panels_[1]);
    progress_->setObjectName(QStringLiteral("progressBar"));
    progress_->setAccessibleName(QStringLiteral("进度"));
    progress_->setMinimum(0);
    progress_->setTextVisible(false);
    panels_[1]->layout()->addWidget(progress_);
    return progress_;
}

void StatusPanels::RemoveProgressBar() {
    // Deleting null does nothing, so this also works without a bar; the reset keeps ProgressBar
    // from returning a dead pointer.
    delete progress_;
    progress_ = nullptr;
}

void StatusPanels::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int width = event->size().width();
    if (width > kWideFrom) {
        panels_[2]->setFixedWidth(kCountWidth);
        panels_[3]->setFixedWidth(kCountWidth);
        const int spacing = layout()->spacing() * (kPanelCount - 1);
        // At width 800 the rest is 800 - 160 - 240 - 6 = 394, the 6 being three gaps of 2.
        const int rest = width - panels_[0]->width() - 2 * kCountWidth - spacing;
        panels_[1]->setFixedWidth(std::max(rest, kInitialWidths[1]));
    }
}

} // namespace corvane::app
