#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>

namespace corvane::app {

// The command line of corvane (after Qt took its own options).
struct AppArguments {
    std::optional<std::filesystem::path> dataDir; // --data DIR
    std::optional<std::string> databaseUrl;       // --db URL
    bool help = false;
    QString problem; // not empty for a usage error
};

AppArguments ParseAppArguments(const QStringList& arguments);

inline constexpr char kAppUsage[] =
    "usage: corvane [--data DIR] [--db postgresql://USER@HOST/DBNAME]\n"
    "The data folder is --data DIR, else $CORVANE_HOME, else ~/.local/share/Corvane.\n"
    "The data are kept in the shared database of --db, else of $CORVANE_DB, else of\n"
    "db.conf in the data folder, else in the data folder itself.\n";

} // namespace corvane::app
