/*
 * Draws a small always-on-top bar that mirrors the search status and can be dragged about. Signals
 * from the shell start and stop the busy animation and refresh the caption, whose text is read
 * again from the shell and not taken from the signal. Showing the bar restores its position and
 * colour from the settings, and hiding it saves them and unticks the menu command. Mouse input on
 * the two labels arrives through eventFilter, which handles the drag, the menu and the double
 * click.
 */
#include "app/dialogs/TfrmTip.h"

#include "app/base/QtText.h"
#include "app/base/Shell.h"
#include "shell/ColourSetting.h"
#include "shell/TipWindowPlacement.h"
#include "store/DataStore.h"
#include "store/SettingsStore.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace corvane::app {
namespace {

// Both the number of dots and the number of frames, so the bright dot goes round once in 8 times
// 500 ms, or 4 seconds.
constexpr int kFrames = 8;
constexpr int kFrameMs = 500;
constexpr int kAnimationSize = 16;

// One frame of the busy animation: eight dots, one of them bright.
QPixmap AnimationFrame(int frame) {
    QPixmap pixmap(kAnimationSize, kAnimationSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the origin in the centre, the same ellipse can be drawn for all dots while the painter
    // turns 45 degrees between them. Dot 2, for example, lands at 90 degrees, straight below the
    // centre. The dots reach 5.5 + 1.6 = 7.1 pixels out, inside the 8 available.
    painter.translate(kAnimationSize / 2.0, kAnimationSize / 2.0);
    for (int dot = 0; dot < kFrames; ++dot) {
        painter.setBrush(dot == frame ? QColor(255, 255, 255) : QColor(120, 160, 200));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(5.5, 0), 1.6, 1.6);
        painter.rotate(360.0 / kFrames);
    }
    return pixmap;
}

// A key that was never saved comes back as an empty string, so PlaceTipWindow has to cope with
// that.
std::string Setting(Shell& shell, std::string_view key) {
    return store::ReadSetting(shell.Store().Cominfo(), key, "");
}

} // namespace

TfrmTip::TfrmTip(Shell& shell)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      shell_(shell) {
    setObjectName(QStringLiteral("frmTip"));
    setAccessibleName(QStringLiteral("搜索提示栏"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(shell::kTipWindowWidth, shell::kTipWindowHeight);

    animation_ = new QLabel(this);
    animation_->setObjectName(QStringLiteral("imgAnimation"));
    animation_->setPixmap(AnimationFrame(0));
    lblCaption = new QLabel(QStringLiteral("已搜索:0  搜索用时:0:0:0"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setAlignment(Qt::AlignCenter);
    // A starting colour; Place() replaces it when the window is shown.
    SetTextColour(Qt::white);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 0, 3, 0);
    layout->addWidget(animation_);
    layout->addWidget(lblCaption, 1);

    menu_ = new QMenu(this);
    QMenu* settings = menu_->addMenu(QStringLiteral("设置(&S)"));
    connect(settings->addAction(QStringLiteral("字体颜色(&F)...")), &QAction::triggered, this,
            &TfrmTip::ChooseColour);
    connect(menu_->addAction(QStringLiteral("隐藏该窗口(&H)")), &QAction::triggered, this,
            &QWidget::hide);
    lblCaption->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in the label's coordinates, while popup() wants it on the screen.
    connect(lblCaption, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(lblCaption->mapToGlobal(at)); });
    lblCaption->installEventFilter(this);
    animation_->installEventFilter(this);

    frames_ = new QTimer(this);
    frames_->setInterval(kFrameMs);
    connect(frames_, &QTimer::timeout, this, [this] {
        // Wraps from frame 7 back to 0.
        frame_ = (frame_ + 1) % kFrames;
        animation_->setPixmap(AnimationFrame(frame_));
    });
    // Covers changes from now on; a search already running when the bar is opened is picked up by
    // showEvent.
    connect(&shell_, &Shell::SearchingChanged, this, [this](bool searching) {
        if (searching) {
            frames_->start();
        } else {
            frames_->stop();
        }
    });
    connect(&shell_, &Shell::StatusChanged, this,
            [this](int panel, const QString&) { StatusChanged(panel); });
}

QString TfrmTip::Caption() const {
    return lblCaption->text();
}

QColor TfrmTip::TextColour() const {
    return lblCaption->palette().color(QPalette::WindowText);
}

void TfrmTip::SetTextColour(const QColor& colour) {
    QPalette palette = lblCaption->palette();
    palette.setColor(QPalette::WindowText, colour);
    lblCaption->setPalette(palette);
}

bool TfrmTip::Animating() const {
    return frames_->isActive();
}

// Position and colour are passed on as stored text together with the screen size, and the
// resulting placement is applied as it is.
void TfrmTip::Place() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const shell::TipPlacement placement =
        shell::PlaceTipWindow(Setting(shell_, "tipleft"), Setting(shell_, "tipTop"),
                              Setting(shell_, "fontcolor"), screen.width(), screen.height());
    move(placement.left, placement.top);
    // fromRgb ignores the alpha byte, so the text is opaque even though the stored colour has
    // none.
    SetTextColour(QColor::fromRgb(placement.rgb));
}

void TfrmTip::SaveSettings() {
    store::Database& cominfo = shell_.Store().Cominfo();
    store::WriteSetting(cominfo, "tipleft", std::to_string(x()));
    store::WriteSetting(cominfo, "tipTop", std::to_string(y()));
    // The mask drops the alpha byte: opaque white 0xFFFFFFFF is stored as 0xFFFFFF.
    store::WriteSetting(cominfo, "fontcolor",
                        shell::FormatColourSetting(TextColour().rgb() & 0xFFFFFF));
}

void TfrmTip::showEvent(QShowEvent* event) {
    Place();
    // Status changes are skipped while the bar is hidden, so the caption is brought up to date
    // here. Panel 2 is enough, as either panel rewrites both halves.
    StatusChanged(2);
    if (shell_.Searching()) {
        frames_->start();
    }
    QWidget::showEvent(event);
}

// The one place that saves the settings, so a move or a new colour is kept when the bar is hidden,
// not when it is made.
void TfrmTip::hideEvent(QHideEvent* event) {
    SaveSettings();
    frames_->stop();
    if (QAction* command = shell_.Action(Command::ViewSearchTip)) {
        // Emits toggled(false) if the command was ticked; the handler then asks to hide a window
        // that is already hidden, so nothing loops.
        command->setChecked(false);
    }
    QWidget::hideEvent(event);
}

void TfrmTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(70, 110, 170));
    fill.setColorAt(1, QColor(25, 55, 110));
    painter.fillRect(rect(), fill);
}

void TfrmTip::StatusChanged(int panel) {
    // The caption joins panels 2 and 3, so changes to other panels are ignored.
    if (isVisible() && (panel == 2 || panel == 3)) {
        lblCaption->setText(shell_.StatusText(2) + QStringLiteral("  ") + shell_.StatusText(3));
    }
}

void TfrmTip::ChooseColour() {
    const QColor chosen = QColorDialog::getColor(TextColour(), this);
    // Cancelling the colour dialog returns an invalid colour, and the present one stays.
    if (chosen.isValid()) {
        SetTextColour(chosen);
    }
}

bool TfrmTip::eventFilter(QObject* watched, QEvent* event) {
    // Null for events that are not mouse events, which the check below relies on before the
    // pointer is used.
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (watched == animation_ && event->type() == QEvent::MouseButtonPress) {
        // Opens the menu at the bar's lower left corner, whichever button was pressed on the
        // animation.
        menu_->popup(mapToGlobal(QPoint(0, height())));
        return true;
    }
    if (watched != lblCaption || mouse == nullptr) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (shell_.Window()->isHidden()) {
            shell_.RestoreWindow();
        }
        // Consumed even when the main window is already showing.
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        // Remembers where inside the bar it was grabbed. A press at (500, 300) on a bar at (480,
        // 290) gives (20, 10); moving the mouse to (520, 310) then puts the bar at (500, 300).
        // Other buttons fall through, so the context menu still works.
        dragOffset_ = mouse->globalPosition().toPoint() - pos();
        return true;
    }
    // Tests buttons(), the buttons held down, because a move event reports no single button of its
    // own.
    if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) != 0) {
        move(mouse->globalPosition().toPoint() - dragOffset_);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane::app
