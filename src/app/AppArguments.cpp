/*
 * Turns the argument list into an AppArguments record in one pass from left to right, ending at
 * the first usage error. Each argument is tried as help, then as either option through
 * OptionValue, which may move the index past a separate value.
 */
#include "app/AppArguments.h"

namespace corvane::app {
namespace {

// The value of "--name VALUE" or "--name=VALUE" at arguments[i] (i moves past
// a separate value); none when the argument is not this option. A missing
// value sets the problem.
std::optional<QString> OptionValue(const QStringList& arguments, qsizetype& i, const QString& name,
                                   const QString& what, QString& problem) {
    const QString& argument = arguments[i];
    if (argument.startsWith(name + QLatin1Char('='))) {
        // For "--data=/tmp/x" the name has 6 characters, so mid(7) gives "/tmp/x".
        return argument.mid(name.size() + 1);
    }
    if (argument != name) {
        return std::nullopt;
    }
    if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
        problem = name + QStringLiteral(" needs ") + what;
        // Empty but not nullopt: the caller then stays in this option's branch and does not
        // overwrite the problem with "unexpected argument".
        return QString();
    }
    return arguments[++i];
}

} // namespace

AppArguments ParseAppArguments(const QStringList& arguments) {
    AppArguments parsed;
    // Item 0 is the program name. When an option is repeated, the last value wins.
    for (qsizetype i = 1; i < arguments.size() && parsed.problem.isEmpty(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            parsed.help = true;
        } else if (const auto folder = OptionValue(arguments, i, QStringLiteral("--data"),
                                                   QStringLiteral("a folder"), parsed.problem)) {
            parsed.dataDir = std::filesystem::path(folder->toStdString());
        } else if (const auto url = OptionValue(arguments, i, QStringLiteral("--db"),
                                                QStringLiteral("a URL"), parsed.problem)) {
            parsed.databaseUrl = url->toStdString();
        } else {
            parsed.problem = QStringLiteral("unexpected argument ") + argument;
        }
    }
    return parsed;
}

} // namespace corvane::app
