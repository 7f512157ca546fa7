#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvane::app {

struct ResultListRow;

// The tab "客户信息": the whole record of the selected row, read-only, with
// its source address as a link.
class DetailView : public QWidget {
    Q_OBJECT

public:
    explicit DetailView(QWidget* parent = nullptr);

    void ShowRow(const ResultListRow& row);
    void Clear();
    QString Source() const;
    // "发送邮件": the mail forms connect to it.
    QPushButton* MailButton() const { return btnEmail; }

private:
    QLineEdit* AddField(const char* caption, const char* objectName, int row, int column);

    QLineEdit* edtName = nullptr;
    QLineEdit* edtLXR = nullptr;
    QLineEdit* edtZW = nullptr;
    QLineEdit* edtJYFW = nullptr;
    QLineEdit* edtTel = nullptr;
    QLineEdit* edtMobile = nullptr;
    QLineEdit* edtFAX = nullptr;
    QLineEdit* edtAddress = nullptr;
    QLineEdit* edtEmail = nullptr;
    QLineEdit* edtHomePage = nullptr;
    QLineEdit* edtPostCode = nullptr;
    QPlainTextEdit* mmoJJ = nullptr;
    QLabel* lblFrom = nullptr;
    QPushButton* btnEmail = nullptr;
};

} // namespace corvane::app
