#pragma once

#include <QObject>

class QPoint;

namespace corvane::app {

class ResultPage;
class Shell;

// Filing the selected companies: AddToFavourites (or moving them when the
// list shows a folder), RemoveFromFavourites, and the result list's
// context menu that offers both.
class FavouriteCommands : public QObject {
    Q_OBJECT

public:
    FavouriteCommands(Shell& shell, ResultPage& page, QObject* parent = nullptr);

    void AddToFavourites();
    void RemoveFromFavourites();
    void ShowListMenu(const QPoint& at);
    // "移动该信息到..." while the list shows a folder, "收藏这条信息(&F)" otherwise.
    void UpdateCaption();

private:
    bool HasSelection() const;

    Shell& shell_;
    ResultPage& page_;
};

} // namespace corvane::app
