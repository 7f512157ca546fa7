#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The bar above the result list: first, previous, next and last page, the
// page label and "收藏该信息". Whoever fills the result list answers its
// requests and reports the page shown with ShowPage.
namespace corvane::app {

class PagingBar : public QWidget {
    Q_OBJECT

public:
    explicit PagingBar(QWidget* parent = nullptr);

    // page counts from 0.
    void ShowPage(int page, int pageCount);
    // A page of stored companies: its label ("第 1/0 页" for an empty result)
    // and whether the buttons back and forward have somewhere to go.
    void ShowState(const QString& label, bool back, bool forward);
    QString Label() const;
    QPushButton* FavouriteButton() const { return favourite_; }

Q_SIGNALS:
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();

private:
    QPushButton* AddButton(const QString& caption, const char* objectName);

    QPushButton* first_;
    QPushButton* previous_;
    QPushButton* next_;
    QPushButton* last_;
    QLabel* label_;
    QPushButton* favourite_;
};

} // namespace corvane::app
