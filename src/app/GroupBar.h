#pragma once

#include <QWidget>

#include <vector>

class QToolButton;
class QVBoxLayout;

// An Outlook-style group bar: a column of groups, each a header button over
// its content; one group is open at a time and fills the free height.
// Clicking a closed header asks to open it (OpenRequested); the owner decides
// and calls OpenGroup, so a refused switch leaves the bar as it was.
namespace corvane::app {

class GroupBar : public QWidget {
    Q_OBJECT

public:
    explicit GroupBar(QWidget* parent = nullptr);

    // Returns the index of the new group.
    int AddGroup(const QString& caption, QWidget* content);
    void OpenGroup(int index);
    int OpenIndex() const { return open_; }
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    QToolButton* Header(int index) const;

Q_SIGNALS:
    void OpenRequested(int index);
    void GroupOpened(int index);

private:
    struct Group {
        QToolButton* header;
        QWidget* content;
    };

    void ShowOpenState();

    QVBoxLayout* layout_;
    std::vector<Group> groups_;
    int open_ = -1;
};

} // namespace corvane::app
