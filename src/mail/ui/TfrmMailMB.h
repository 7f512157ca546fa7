#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace corvane::store {
class Database;
}

namespace corvane::app {

// The dialog "邮件模板": the subject and body of the single-company mail
// template, with the merge words COMPANY_NAME and LINKNAME.
class TfrmMailMB : public QDialog {
    Q_OBJECT

public:
    explicit TfrmMailMB(store::Database& cominfo, QWidget* parent = nullptr);

    void accept() override;

private:
    store::Database& cominfo_;
    QLineEdit* edtTitle = nullptr;
    QPlainTextEdit* mmoNote = nullptr;
};

} // namespace corvane::app
