#pragma once

#include "app/base/Keyring.h"

#include <QObject>
#include <QString>

#include <map>
#include <optional>
#include <string>

class QWidget;

namespace corvane::app {

// The own account's password: in the system keyring (QtKeychain, the entry
// corvane-cli reads too), and in memory for the rest of the run. Where no
// keyring answers it is asked for once and kept in memory only.
class MailPasswords : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The password this run already knows, else the keyring's; nothing is asked.
    std::optional<QString> Find(const std::string& key);
    // Keeps it for this run and in the keyring; false when no keyring took it.
    bool Keep(const std::string& key, const QString& password);
    // Find, else asks for it (masked) and keeps what was typed; nullopt when
    // the user cancels.
    std::optional<QString> Obtain(QWidget* parent, const std::string& key, const QString& login);

private:
    Keyring keyring_;
    std::map<std::string, QString> memory_;
};

} // namespace corvane::app
