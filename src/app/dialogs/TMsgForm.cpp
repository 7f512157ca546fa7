/*
 * Shows a toast and moves it through its life with three timers. ShowToast builds the window,
 * registers it in ToastList and starts slideIn_; when motion_ reports that it is fully up,
 * display_ takes over, and its timeout or a click starts slideOut_. The last step closes the
 * window, which deletes it and takes it off the list. motion_ decides the phase and the top edge,
 * and the window copies that edge in its steps.
 */
#include "app/dialogs/TMsgForm.h"

#include "app/base/QtText.h"
#include "app/dialogs/ToastList.h"
#include "shell/VersionCheck.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QUrl>

namespace corvane::app {
namespace {

constexpr int kIconSize = 32;
constexpr int kLinkHeight = 18;

QStyle::StandardPixmap IconFor(shell::ToastIcon icon) {
    switch (icon) {
    case shell::ToastIcon::Error:
        return QStyle::SP_MessageBoxCritical;
    case shell::ToastIcon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case shell::ToastIcon::Information:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

// The available geometry leaves out panels and docks, so the toast rests above them. The fixed
// rectangle stands in when there is no screen.
QRect WorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

// The returned pointer dangles once the toast has slid out, because closing deletes the window.
TMsgForm* TMsgForm::ShowToast(const QString& text, int kind, int seconds, const QString& link) {
    auto* toast = new TMsgForm(text, kind, seconds, link);
    ToastList::Add(toast);
    toast->show();
    toast->slideIn_->start();
    return toast;
}

TMsgForm::TMsgForm(const QString& text, int kind, int seconds, const QString& link)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      kind_(shell::ToastKindFor(kind)), workArea_(WorkArea()) {
    setObjectName(QStringLiteral("MsgForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Keeps the keyboard focus where the user is typing when a toast appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAccessibleName(FromUtf8(kind_.label));

    icon_ = new QLabel(this);
    icon_->setPixmap(style()->standardIcon(IconFor(kind_.icon)).pixmap(kIconSize, kIconSize));
    icon_->setGeometry(shell::kToastTextLeft, shell::kToastTextLeft, kIconSize, kIconSize);
    kindLabel_ = new QLabel(FromUtf8(kind_.label), this);
    kindLabel_->setObjectName(QStringLiteral("lblKind"));
    kindLabel_->move(70, 26);
    kindLabel_->adjustSize();
    message_ = new QLabel(text, this);
    message_->setObjectName(QStringLiteral("lblMessage"));
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    link_ = new QLabel(QStringLiteral("<u>%1</u>").arg(FromUtf8(shell::kNewFeaturesLink)), this);
    link_->setObjectName(QStringLiteral("lblLink"));
    link_->setCursor(Qt::PointingHandCursor);
    link_->setVisible(!link.isEmpty());
    // The label shows fixed text, so the real target travels with it as a property that
    // eventFilter reads back.
    link_->setProperty("address", link);
    for (QWidget* part : {static_cast<QWidget*>(icon_), static_cast<QWidget*>(kindLabel_),
                          static_cast<QWidget*>(message_), static_cast<QWidget*>(link_)}) {
        // The labels cover much of the window, so presses on them are caught here and not just in
        // mousePressEvent.
        part->installEventFilter(this);
    }

    // A long text grows the window downwards by what it needs.
    const int textHeight =
        message_->fontMetrics()
            .boundingRect(QRect(0, 0, shell::kToastTextWidth, 100000), Qt::TextWordWrap, text)
            .height();
    const int height = shell::ToastHeightFor(textHeight);
    // The label takes all the extra height: if the window is 40 pixels taller than kToastHeight,
    // the label is 40 taller than kToastTextHeight.
    message_->setGeometry(shell::kToastTextLeft, shell::kToastTextTop, shell::kToastTextWidth,
                          height - shell::kToastHeight + shell::kToastTextHeight);
    // Pinned to the bottom edge: with a height of 150 the link spans 128 to 146, leaving 4 pixels
    // free.
    link_->setGeometry(shell::kToastTextLeft, height - kLinkHeight - 4, shell::kToastTextWidth,
                       kLinkHeight);
    setFixedSize(shell::kToastWidth, height);
    // Must follow setFixedSize, since the image is made in the window's current size.
    PaintBackground();

    // Built this late because the motion needs the final height; the first argument is the bottom
    // of the work area, 768 for the fallback rectangle.
    motion_.emplace(workArea_.y() + workArea_.height(), height);
    move(workArea_.x() + workArea_.width() - shell::kToastWidth, motion_->Top());

    slideIn_ = new QTimer(this);
    slideIn_->setInterval(shell::kToastStepMs);
    connect(slideIn_, &QTimer::timeout, this, &TMsgForm::SlideIn);
    display_ = new QTimer(this);
    display_->setSingleShot(true);
    // Seconds become milliseconds, so 5 gives 5000. A negative value counts as 0, and the toast
    // then leaves as soon as it is fully up.
    display_->setInterval(std::max(seconds, 0) * 1000);
    connect(display_, &QTimer::timeout, this, &TMsgForm::StartSlideOut);
    slideOut_ = new QTimer(this);
    slideOut_->setInterval(shell::kToastStepMs);
    connect(slideOut_, &QTimer::timeout, this, &TMsgForm::SlideOut);
}

TMsgForm::~TMsgForm() {
    ToastList::Remove(this);
}

QString TMsgForm::Text() const {
    return message_->text();
}

QString TMsgForm::KindText() const {
    return kindLabel_->text();
}

// Asks isHidden() because isVisible() would also be false while the toast itself is not yet on the
// screen.
bool TMsgForm::LinkShown() const {
    return !link_->isHidden();
}

// Draws the gradient once into an image, one vertical line per column, so that paintEvent only has
// to copy it while the window moves.
void TMsgForm::PaintBackground() {
    background_ = QImage(size(), QImage::Format_RGB888);
    QPainter painter(&background_);
    for (int column = 0; column < width(); ++column) {
        const auto rgb = shell::ToastGradientColumn(kind_, column, width());
        painter.setPen(QColor(rgb[0], rgb[1], rgb[2]));
        painter.drawLine(column, 0, column, height() - 1);
    }
    const auto frame = shell::kToastFrameColour;
    painter.setPen(QColor(frame[0], frame[1], frame[2]));
    // A one-pixel outline extends one pixel past the given size, so width() - 1 puts the right
    // edge on the last column.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void TMsgForm::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, background_);
}

void TMsgForm::SlideIn() {
    if (motion_->SlideInStep() == shell::ToastMotion::Phase::Showing) {
        slideIn_->stop();
        display_->start();
    }
    // Also runs on the step that ends the slide, so the final position is applied.
    move(x(), motion_->Top());
}

// Reached from display_ or from a click in any phase. Both earlier timers are stopped so that a
// click during the slide-in cannot leave two timers pulling the window in opposite directions.
void TMsgForm::StartSlideOut() {
    slideIn_->stop();
    display_->stop();
    motion_->StartSlideOut();
    slideOut_->start();
}

void TMsgForm::SlideOut() {
    const auto phase = motion_->SlideOutStep();
    move(x(), motion_->Top());
    if (phase == shell::ToastMotion::Phase::Done) {
        slideOut_->stop();
        close();
    }
}

void TMsgForm::mousePressEvent(QMouseEvent* event) {
    StartSlideOut();
    event->accept();
}

bool TMsgForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) {
        return QWidget::eventFilter(watched, event);
    }
    if (watched == link_) {
        // Opening the link does not start the slide-out; the toast carries on with its timers.
        QDesktopServices::openUrl(QUrl(link_->property("address").toString()));
    } else {
        StartSlideOut();
    }
    // Consuming the press keeps it from reaching mousePressEvent of the window as well.
    return true;
}

} // namespace corvane::app
