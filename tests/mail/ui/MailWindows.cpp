/*
 * Drives the mail windows through their named child widgets, so a test acts on them as a user
 * would. ShowCompany opens the main window on demand, while SendWindow dereferences it and needs
 * it open already. Settings and SendWindow hand the same `passwords` object to their windows, so a
 * password given in one is there for the other.
 */
#include "MailWindows.h"

#include "templates/GbkCodec.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <stdexcept>

namespace corvane::test {

void MailWindows::ShowCompany(std::int64_t engineId, int line) {
    if (!window) {
        Open();
    }
    if (!window->SwitchToCustomerMode()) {
        throw std::runtime_error("customer mode refused");
    }
    ChooseEngine(engineId);
    QTableView* list = window->ResultView();
    list->setCurrentIndex(list->model()->index(line, 1));
}

std::unique_ptr<app::TFrm_MailSet> MailWindows::Settings() {
    return std::make_unique<app::TFrm_MailSet>(folder.Cominfo(), passwords, window.get());
}

std::unique_ptr<app::TFrm_SendMail> MailWindows::SendWindow(const mail::TMailDraft& draft) {
    auto send = std::make_unique<app::TFrm_SendMail>(window->Store().Cominfo(), passwords, *window,
                                                     draft, window.get());
    send->show();
    return send;
}

void MailWindows::SetOwnAccount(int port, const QString& login, const QString& password) {
    // The window lives for this call only; what outlasts it is what OK wrote and the shared
    // passwords.
    auto settings = Settings();
    settings->findChild<QRadioButton*>(QStringLiteral("rbOwn"))->setChecked(true);
    settings->findChild<QLineEdit*>(QStringLiteral("edtHost"))
        ->setText(QStringLiteral("127.0.0.1"));
    settings->findChild<QSpinBox*>(QStringLiteral("spnPort"))->setValue(port);
    settings->findChild<QLineEdit*>(QStringLiteral("edtUser"))->setText(login);
    settings->findChild<QLineEdit*>(QStringLiteral("edtPass"))->setText(password);
    settings->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
}

// The parameter hides the member of the same name. A send that ends inside trigger() has the
// action enabled already, and the wait passes at once.
void MailWindows::SendAndWait(app::TFrm_SendMail& window) {
    window.findChild<QAction*>(QStringLiteral("actSend"))->trigger();
    auto* send = window.findChild<QAction*>(QStringLiteral("actSend"));
    // Done when the buttons are back; the exchange runs off the GUI thread.
    QTRY_VERIFY_WITH_TIMEOUT(send->isEnabled(), 60000);
}

// Each row adds at least a line break, so an empty result means an empty table, not blank values.
std::string AllSettingValues(store::Database& cominfo) {
    std::string all;
    for (const store::Row& row : cominfo.Query("SELECT ZFCS FROM XTCS")) {
        all += GbkToUtf8(row.Text("ZFCS")) + "\n";
    }
    return all;
}

} // namespace corvane::test
