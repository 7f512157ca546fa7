#pragma once

#include "mail/MailAccount.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace corvane::store {
class Database;
}

namespace corvane::app {

class MailPasswords;
class SmtpCall;

// The window "邮件发送设置": which account sends, the own account's server,
// port, login and password (kept in the keyring, never in the settings) with
// "测试连接", and the hidden tab of named templates. Closing it during a
// connection test ends the test.
class TFrm_MailSet : public QDialog {
    Q_OBJECT

public:
    TFrm_MailSet(store::Database& cominfo, MailPasswords& passwords, QWidget* parent = nullptr);

    // The account as the inputs stand.
    mail::TAccountSettings Inputs() const;

private:
    QWidget* BuildAccountTab();
    void ShowStored();
    void Save();
    void TestConnection();
    void TestFinished();

    store::Database& cominfo_;
    MailPasswords& passwords_;
    SmtpCall* call_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QRadioButton* rbSystem = nullptr;
    QRadioButton* rbOwn = nullptr;
    QLineEdit* edtHost = nullptr;
    QSpinBox* spnPort = nullptr;
    QLineEdit* edtUser = nullptr;
    QLineEdit* edtPass = nullptr;
    QCheckBox* chkPlain = nullptr;
    QPushButton* btnTest = nullptr;
    QLabel* lblKeyring = nullptr;
    QLineEdit* edtCall = nullptr;
};

} // namespace corvane::app
