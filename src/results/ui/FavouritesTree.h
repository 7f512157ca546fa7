#pragma once

#include <QObject>

class QTreeWidget;
class QTreeWidgetItem;

namespace corvane::app {

class ResultPage;
class Shell;

// The tree "我的收藏夹" (trvFav): choosing a folder lists its companies;
// new, edit and delete folder act on the folder chosen.
class FavouritesTree : public QObject {
    Q_OBJECT

public:
    FavouritesTree(Shell& shell, ResultPage& page, QObject* parent = nullptr);

    QTreeWidget* Tree() const { return trvFav; }
    // LoadFavouriteTree: reads the folders again, keeping the folder chosen.
    void Load();

    void NewFolder();
    void EditFolder();
    void DeleteFolder();

private:
    // The folder commands need the customer management mode and a folder.
    QTreeWidgetItem* FolderForCommand();
    void FolderChosen(QTreeWidgetItem* item);

    Shell& shell_;
    ResultPage& page_;
    QTreeWidget* trvFav = nullptr;
};

} // namespace corvane::app
