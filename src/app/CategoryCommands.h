#pragma once

#include <QObject>

class QPoint;

namespace corvane::app {

class TfrmMain;

// New, edit and delete category on the category tree, and the tree's pop-up menu.
class CategoryCommands : public QObject {
    Q_OBJECT

public:
    explicit CategoryCommands(TfrmMain& window);

    void NewCategory();
    void EditCategory();
    void DeleteCategory();
    void ShowTreeMenu(const QPoint& at);

private:
    TfrmMain& window_;
};

} // namespace corvane::app
