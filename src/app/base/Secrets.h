#pragma once

#include <QString>

#include <optional>
#include <string>

namespace corvane::app {

// Where passwords are kept: the system keyring in the program, a map in tests.
class Secrets {
public:
    virtual ~Secrets() = default;

    // The secret kept under the key; none when there is none or no keyring answers.
    virtual std::optional<QString> Find(const std::string& key) = 0;
    // False when it could not be kept.
    virtual bool Keep(const std::string& key, const QString& secret) = 0;
};

} // namespace corvane::app
