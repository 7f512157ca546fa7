#pragma once

#include "mail/MailAccount.h"
#include "mail/MailDraft.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace corvane::store {
class Database;
}

namespace corvane::app {

class MailPasswords;
class SmtpCall;

// The window "发送邮件": sender, recipients, subject, attachment and body,
// sent with the account of the settings. The exchange with the server runs
// off the GUI thread; status panel 1 and a message box say how it ended.
class TFrm_SendMail : public QDialog {
    Q_OBJECT

public:
    // `mainWindow`: where named template items and the online indicator are read.
    TFrm_SendMail(store::Database& cominfo, MailPasswords& passwords, QWidget& mainWindow,
                  const mail::TMailDraft& draft, QWidget* parent = nullptr);

    QString StatusText(int panel) const;

private:
    void BuildToolbar();
    QWidget* BuildFields(const mail::TMailDraft& draft);
    void ShowAccount();
    void FillTemplates();
    void ChooseAttachment();
    void ApplyTemplate();
    void OpenSettings();
    void Send();
    // The own account's password from the keyring or the user; false when
    // the user cancels.
    bool AddPassword(mail::TMailAccount& account);
    void SendFinished();
    void SetProgress(const QString& text);
    void SetButtons(bool enabled);

    store::Database& cominfo_;
    MailPasswords& passwords_;
    QWidget& mainWindow_;
    SmtpCall* call_ = nullptr;
    QAction* actSend = nullptr;
    QAction* actSet = nullptr;
    QAction* actQuit = nullptr;
    QLineEdit* edtFrom = nullptr;
    QLineEdit* edtTo = nullptr;
    QLineEdit* edtNick = nullptr;
    QLineEdit* edtTitle = nullptr;
    QLineEdit* edtAttach = nullptr;
    QTextEdit* mmoBody = nullptr;
    QComboBox* cboTemplates = nullptr;
    QPushButton* btnApply = nullptr;
    QLabel* stsMode = nullptr;
    QLabel* stsProgress = nullptr;
};

} // namespace corvane::app
