/*
 * Builds a row of flat buttons around a page label and turns clicks into signals, keeping no page
 * number of its own. A click changes nothing here: the label and buttons move only when the owner
 * calls ShowPage or ShowState.
 */
#include "app/base/PagingBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace corvane::app {

PagingBar::PagingBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pagingBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    first_ = AddButton(QStringLiteral("第一页"), "firstPageButton");
    previous_ = AddButton(QStringLiteral("前一页"), "previousPageButton");
    next_ = AddButton(QStringLiteral("后一页"), "nextPageButton");
    last_ = AddButton(QStringLiteral("最后一页"), "lastPageButton");
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("pageLabel"));
    label_->setAccessibleName(QStringLiteral("页码"));
    layout->addWidget(label_);
    layout->addStretch();
    favourite_ = AddButton(QStringLiteral("收藏该信息"), "favouriteButton");
    connect(first_, &QPushButton::clicked, this, &PagingBar::FirstPage);
    connect(previous_, &QPushButton::clicked, this, &PagingBar::PreviousPage);
    connect(next_, &QPushButton::clicked, this, &PagingBar::NextPage);
    connect(last_, &QPushButton::clicked, this, &PagingBar::LastPage);
    // Starts as "第 1/1 页" with the four page buttons disabled; the buttons and label must exist by
    // now.
    ShowPage(0, 1);
}

QPushButton* PagingBar::AddButton(const QString& caption, const char* objectName) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFlat(true);
    // Needs the layout installed first; the order of the calls is the order on the bar.
    layout()->addWidget(button);
    return button;
}

void PagingBar::ShowPage(int page, int pageCount) {
    // An empty result still counts as one page. Page 2 of 5 reads "第 3/5 页" with both directions
    // enabled.
    const int count = std::max(pageCount, 1);
    ShowState(QStringLiteral("第 %1/%2 页").arg(page + 1).arg(count), page > 0, page + 1 < count);
}

void PagingBar::ShowState(const QString& label, bool back, bool forward) {
    label_->setText(label);
    first_->setEnabled(back);
    previous_->setEnabled(back);
    next_->setEnabled(forward);
    last_->setEnabled(forward);
}

QString PagingBar::Label() const {
    return label_->text();
}

} // namespace corvane::app
