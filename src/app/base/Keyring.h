#pragma once

#include "app/base/Secrets.h"

namespace corvane::app {

// The system keyring through QtKeychain, service "Corvane": the entries
// corvane-cli reads too. Failures are logged, never shown.
class Keyring final : public Secrets {
public:
    std::optional<QString> Find(const std::string& key) override;
    bool Keep(const std::string& key, const QString& secret) override;
};

} // namespace corvane::app
