#include "mail/ui/MailPasswords.h"

#include "base/DebugLog.h"
#include "mail/MailAccount.h"

#include <QEventLoop>
#include <QInputDialog>
#include <QLineEdit>

#include <qt6keychain/keychain.h>

namespace corvane::app {
namespace {

QString Service() {
    return QString::fromUtf8(mail::kKeyringService.data(),
                             static_cast<qsizetype>(mail::kKeyringService.size()));
}

// Runs a keyring job to its end; some back ends finish inside start().
QKeychain::Error RunJob(QKeychain::Job& job, const std::string& key) {
    job.setAutoDelete(false);
    job.setKey(QString::fromStdString(key));
    bool done = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&done, &loop] {
        done = true;
        loop.quit();
    });
    job.start();
    if (!done) {
        loop.exec();
    }
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) {
        DebugLog("keyring: " + job.errorString().toStdString());
    }
    return job.error();
}

} // namespace

std::optional<QString> MailPasswords::Find(const std::string& key) {
    if (const auto known = memory_.find(key); known != memory_.end()) {
        return known->second;
    }
    QKeychain::ReadPasswordJob job(Service());
    if (RunJob(job, key) != QKeychain::NoError) {
        return std::nullopt;
    }
    memory_[key] = job.textData();
    return job.textData();
}

bool MailPasswords::Keep(const std::string& key, const QString& password) {
    memory_[key] = password;
    QKeychain::WritePasswordJob job(Service());
    job.setTextData(password);
    return RunJob(job, key) == QKeychain::NoError;
}

std::optional<QString> MailPasswords::Obtain(QWidget* parent, const std::string& key,
                                             const QString& login) {
    if (auto found = Find(key)) {
        return found;
    }
    QInputDialog ask(parent);
    ask.setObjectName(QStringLiteral("passwordPrompt"));
    ask.setWindowTitle(QStringLiteral("邮箱登录密码"));
    ask.setLabelText(QStringLiteral("请输入邮箱 %1 的登录密码：").arg(login));
    ask.setTextEchoMode(QLineEdit::Password);
    if (ask.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    Keep(key, ask.textValue());
    return ask.textValue();
}

} // namespace corvane::app
