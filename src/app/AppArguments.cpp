#include "app/AppArguments.h"

namespace corvane::app {

AppArguments ParseAppArguments(const QStringList& arguments) {
    AppArguments parsed;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            parsed.help = true;
        } else if (argument == QStringLiteral("--data")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                parsed.problem = QStringLiteral("--data needs a folder");
                return parsed;
            }
            parsed.dataDir = std::filesystem::path(arguments[++i].toStdString());
        } else if (argument.startsWith(QStringLiteral("--data="))) {
            parsed.dataDir = std::filesystem::path(argument.mid(7).toStdString());
        } else {
            parsed.problem = QStringLiteral("unexpected argument ") + argument;
            return parsed;
        }
    }
    return parsed;
}

} // namespace corvane::app
