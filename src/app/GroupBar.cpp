/*
 * Stacks header buttons and their contents in one column and keeps a single group open through
 * open_. A click on a closed header only emits OpenRequested; the bar changes when OpenGroup is
 * called, which then emits GroupOpened. ShowOpenState redraws every header and content from open_.
 */
#include "app/GroupBar.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::app {

GroupBar::GroupBar(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(1);
}

int GroupBar::AddGroup(const QString& caption, QWidget* content) {
    const int index = GroupCount();
    auto* header = new QToolButton(this);
    header->setText(caption);
    header->setAccessibleName(caption);
    header->setCheckable(true);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setAutoRaise(false);
    QFont font = header->font();
    font.setBold(true);
    header->setFont(font);
    connect(header, &QToolButton::clicked, this, [this, index, header] {
        // The click has already toggled the checkable button, so its check is put back to match
        // open_ before anyone is asked.
        header->setChecked(index == open_); // the owner decides whether it opens
        if (index != open_) {
            Q_EMIT OpenRequested(index);
        }
    });
    content->setParent(this);
    layout_->addWidget(header);
    layout_->addWidget(content, 1);
    groups_.push_back({header, content});
    // The first group added opens at once, without a GroupOpened signal.
    if (open_ < 0) {
        open_ = index;
    }
    ShowOpenState();
    return index;
}

void GroupBar::OpenGroup(int index) {
    if (index < 0 || index >= GroupCount()) {
        return;
    }
    // Compared before open_ is overwritten; reopening the open group emits nothing.
    const bool changed = index != open_;
    open_ = index;
    ShowOpenState();
    if (changed) {
        Q_EMIT GroupOpened(index);
    }
}

QToolButton* GroupBar::Header(int index) const {
    return groups_.at(static_cast<std::size_t>(index)).header;
}

void GroupBar::ShowOpenState() {
    for (int i = 0; i < GroupCount(); ++i) {
        const Group& group = groups_[static_cast<std::size_t>(i)];
        const bool open = i == open_;
        group.header->setChecked(open);
        group.header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        group.content->setVisible(open);
    }
}

} // namespace corvane::app
