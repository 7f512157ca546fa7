/*
 * Answers from a memory map first and from the keyring second, and copies a keyring hit into the
 * map so that later lookups in the same run skip the keyring. Obtain adds a masked prompt as the
 * last step and stores the answer through Keep.
 */
#include "mail/ui/MailPasswords.h"

#include <QInputDialog>
#include <QLineEdit>

namespace corvane::app {

std::optional<QString> MailPasswords::Find(const std::string& key) {
    if (const auto known = memory_.find(key); known != memory_.end()) {
        return known->second;
    }
    auto kept = keyring_.Find(key);
    if (kept) {
        memory_[key] = *kept;
    }
    return kept;
}

bool MailPasswords::Keep(const std::string& key, const QString& password) {
    memory_[key] = password;
    return keyring_.Keep(key, password);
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
    // The result of Keep is ignored: when no keyring takes the password, memory_ still has it for
    // this run.
    Keep(key, ask.textValue());
    return ask.textValue();
}

} // namespace corvane::app
