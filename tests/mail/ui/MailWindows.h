#pragma once

#include "ResultsWindow.h"
#include "mail/MailDraft.h"
#include "mail/ui/MailPasswords.h"
#include "mail/ui/TFrm_MailSet.h"
#include "mail/ui/TFrm_SendMail.h"

#include <QString>

#include <memory>
#include <string>

// The main window over a folder of companies, with the mail windows opened
// on it the way the program opens them.
namespace corvane::test {

inline constexpr char kLogin[] = "sender@corvane.test";
inline constexpr char kPassword[] = "s3cret-pass";

struct MailWindows : ResultsWindow {
    app::MailPasswords passwords;

    // Opens the window and shows the company in the detail view.
    void ShowCompany(std::int64_t engineId, int line);

    std::unique_ptr<app::TFrm_MailSet> Settings();
    std::unique_ptr<app::TFrm_SendMail> SendWindow(const mail::TMailDraft& draft);

    // The own account on the loopback server, written by the settings window
    // (OK), the password given in it.
    void SetOwnAccount(int port, const QString& login = QString::fromLatin1(kLogin),
                       const QString& password = QString::fromLatin1(kPassword));
    // Sends and waits until the window says it is done.
    static void SendAndWait(app::TFrm_SendMail& window);
};

// Every value of the settings table (UTF-8).
std::string AllSettingValues(store::Database& cominfo);

} // namespace corvane::test
