/*
 * Checks ParseAppArguments against a table of command lines. Each row holds the arguments without
 * the program name, the expected folder and database URL, and the expected problem text, which is
 * empty when parsing should succeed. The problem is compared first, and the values only when none
 * is expected.
 */
#include "app/AppArguments.h"

#include <QTest>

namespace corvane::test {

class AppArgumentsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesTheDataFolderAndTheDatabase_data();
    void parsesTheDataFolderAndTheDatabase();
};

void AppArgumentsTest::parsesTheDataFolderAndTheDatabase_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("dataDir");  // "-" for none
    QTest::addColumn<QString>("database"); // "-" for none
    QTest::addColumn<QString>("problem");
    QTest::newRow("nothing") << QStringList() << "-"
                             << "-" << QString();
    QTest::newRow("both, separate values")
        << QStringList({"--data", "/d", "--db", "postgresql://u@h/x"}) << "/d"
        << "postgresql://u@h/x" << QString();
    QTest::newRow("both, joined values")
        << QStringList({"--db=postgresql://u@h/x", "--data=/d"}) << "/d"
        << "postgresql://u@h/x" << QString();
    QTest::newRow("--db without a value") << QStringList({"--db"}) << "-"
                                          << "-"
                                          << "--db needs a URL";
    // An empty string after --data counts as a missing folder, although an argument is present.
    QTest::newRow("--data without a value") << QStringList({"--data", ""}) << "-"
                                            << "-"
                                            << "--data needs a folder";
    QTest::newRow("unknown") << QStringList({"--dbx"}) << "-"
                             << "-"
                             << "unexpected argument --dbx";
}

void AppArgumentsTest::parsesTheDataFolderAndTheDatabase() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, dataDir);
    QFETCH(QString, database);
    QFETCH(QString, problem);
    // The rows leave out the program name, which the parser is given first, as in argv.
    arguments.prepend(QStringLiteral("corvane"));
    const app::AppArguments parsed = app::ParseAppArguments(arguments);
    QCOMPARE(parsed.problem, problem);
    // The "-" entries of the three failing rows are therefore never compared.
    if (!problem.isEmpty()) {
        return;
    }
    // An absent optional becomes "-", so it cannot be confused with a value that is present but
    // empty.
    QCOMPARE(parsed.dataDir ? QString::fromStdString(parsed.dataDir->string())
                            : QStringLiteral("-"),
             dataDir);
    QCOMPARE(parsed.databaseUrl ? QString::fromStdString(*parsed.databaseUrl) : QStringLiteral("-"),
             database);
}

} // namespace corvane::test

QTEST_GUILESS_MAIN(corvane::test::AppArgumentsTest)
#include "AppArgumentsTest.moc"
