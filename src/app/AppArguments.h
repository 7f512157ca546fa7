#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

namespace corvane::app {

// The command line of corvane (after Qt took its own options).
struct AppArguments {
    std::optional<std::filesystem::path> dataDir; // --data DIR
    bool help = false;
    QString problem; // not empty for a usage error
};

AppArguments ParseAppArguments(const QStringList& arguments);

inline constexpr char kAppUsage[] = "usage: corvane [--data DIR]\n"
                                    "The data folder is --data DIR, else $CORVANE_HOME, else "
                                    "~/.local/share/Corvane.\n";

} // namespace corvane::app
