/*
 * Shows tips from a text file one at a time and remembers where the user was. The constructor
 * loads the lines and the stored index into tips_, the next button advances it, and ShowCurrent
 * copies the current line to the label. Closing passes through done(), which writes the index and
 * the start-up choice to the settings that ShowHintAtStartUp reads at the next start.
 */
#include "app/dialogs/TfrmHint.h"

#include "app/base/QtText.h"
#include "app/base/Shell.h"
#include "store/DataFolder.h"
#include "store/DataStore.h"
#include "store/SettingsStore.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace corvane::app {

TfrmHint::TfrmHint(Shell& shell, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), shell_(shell),
      tips_(shell::ReadHintLines(shell.Store().Folder() / store::kHintFile),
            store::ReadSetting(shell.Store().Cominfo(), "HitIndex", "0")) {
    setObjectName(QStringLiteral("frmHint"));
    setWindowTitle(QStringLiteral("小提示"));
    auto* heading = new QLabel(QStringLiteral("你知道吗？"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    heading->setFont(bold);
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    tip_ = new QLabel(this);
    tip_->setObjectName(QStringLiteral("lblTip"));
    tip_->setAccessibleName(QStringLiteral("提示内容"));
    tip_->setWordWrap(true);
    tip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A fixed size keeps the buttons in place from tip to tip; text that needs more room is cut
    // off.
    tip_->setFixedSize(297, 129);
    auto* next = new QPushButton(QStringLiteral("下一条(&N)"), this);
    next->setObjectName(QStringLiteral("btnNext"));
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    showAtStart_ = new QCheckBox(QStringLiteral("软件启动时显示本窗口"), this);
    showAtStart_->setObjectName(QStringLiteral("chkShowHint"));
    // Ticked whatever ShowHint holds, so closing the window with the box untouched stores "1".
    showAtStart_->setChecked(true);

    auto* text = new QVBoxLayout;
    text->addWidget(heading);
    text->addWidget(tip_);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(text);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(showAtStart_);
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(next, &QPushButton::clicked, this, [this] {
        tips_.Next();
        ShowCurrent();
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Needs tip_ and tips_ in place; without it the label would stay blank until the next button
    // is pressed.
    ShowCurrent();
}

QString TfrmHint::TipText() const {
    return tip_->text();
}

void TfrmHint::ShowCurrent() {
    // The lines are held as GBK bytes and converted just for display.
    tip_->setText(FromGbk(tips_.Current()));
}

// The OK button and Escape both end here, so overriding this one method saves the state for
// either. The writes come before the base call, which closes the window.
void TfrmHint::done(int result) {
    store::Database& cominfo = shell_.Store().Cominfo();
    store::WriteSetting(cominfo, "HitIndex", std::to_string(tips_.Index()));
    store::WriteSetting(cominfo, "ShowHint", showAtStart_->isChecked() ? "1" : "0");
    QDialog::done(result);
}

bool ShowHintAtStartUp(Shell& shell) {
    // Only an exact "1" counts. A missing key reads as empty, so the window does not open by
    // itself until it has been closed once with the box ticked.
    return store::ReadSetting(shell.Store().Cominfo(), "ShowHint", "") == "1";
}

} // namespace corvane::app
