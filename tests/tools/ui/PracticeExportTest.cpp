// From collection to file: the practice site is collected by the headless
// twin into a data folder, the window lists the engine's companies, and the
// export dialog opened from the menu writes them to .xlsx, read back with
// openpyxl.
#include "ResultsWindow.h"
#include "cli/CliRun.h"
#include "practice/PracticeCompanies.h"
#include "practice/PracticeEngine.h"
#include "practice/PracticeSite.h"
#include "templates/GbkCodec.h"
#include "tools/TableReader.h"
#include "tools/ui/TfrmExport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace corvane::test {
namespace {

namespace fs = std::filesystem;

// Puts --data first, so that every command of the test works on the folder passed in.
cli::test::CliRun Cli(const fs::path& data, std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", data.string()});
    return cli::test::RunCommandLine(std::move(args));
}

} // namespace

// QTest runs each private slot as a test, which is why the one test method is declared as a slot.
class PracticeExportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void collectedCompaniesGoThroughTheExportDialog();
};

void PracticeExportTest::collectedCompaniesGoThroughTheExportDialog() {
    const auto site = practice::StartPracticeSite(0);
    ResultsWindow w;
    // The commands write into the window's own data folder, so the window finds what they
    // collected.
    const fs::path data = w.folder.Folder();
    // The engine files need the address of the running site, so the site has to be started first.
    const auto files = practice::WritePracticeEngineFiles(data, site->BaseUrl());
    const auto added = Cli(data, {"category", "add", "--industry", "--parent", "0", "练习"});
    QCOMPARE(added.exitCode, 0);
    // The command prints the new category's ID on its first line; the import and the search both
    // need it.
    const std::string industry = added.out.substr(0, added.out.find('\n'));
    QCOMPARE(
        Cli(data, {"engine", "import", files.category.string(), "--industry", industry}).exitCode,
        0);
    const auto search = Cli(data, {"search", "--industry", industry, "--threads", "4"});
    QVERIFY2(search.exitCode == 0, search.err.c_str());
    // The engine imported last has the highest ID.
    const std::int64_t engine =
        w.folder.Main().QueryOne("SELECT MAX(id) AS id FROM engine")->Int("id");

    w.Open();
    w.ChooseEngine(engine);
    // Checked ahead of the export, so that companies missed by the search show up here and not as
    // a wrong file.
    const int total = static_cast<int>(practice::PracticeCompanies().size());
    QCOMPARE(w.window->StatusText(0), QStringLiteral("共找到 [%1] 条记录").arg(total));

    const fs::path out = data / "练习公司.xlsx";
    // Set up before the action is triggered, because this handler fills in the dialog and closes
    // it again.
    WhenShown<app::TfrmExport>([&out](app::TfrmExport& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edtFile"))
            ->setText(QString::fromStdString(out.string()));
        dialog.findChild<QComboBox*>(QStringLiteral("cboFields"))
            ->addItem(QStringLiteral("公司名称,联系人,联系电话,邮件地址"));
        // Index 6 is the entry just added, behind the six that the list starts with.
        dialog.findChild<QComboBox*>(QStringLiteral("cboFields"))->setCurrentIndex(6);
        dialog.Export();
        dialog.reject();
    });
    w.window->Action(app::Command::ExportData)->trigger();
    QVERIFY(w.boxes.Shown(QStringLiteral("数据导出操作完成")));

    tools::test::Sheet expected;
    // The practice names are GBK while the reader gives UTF-8, so they are converted before
    // comparing.
    for (const practice::PracticeCompany& company : practice::PracticeCompanies()) {
        expected.push_back(
            {GbkToUtf8(company.name), GbkToUtf8(company.lxr), company.tel, company.email});
    }
    tools::test::Sheet rows = tools::test::ReadWithRealReader(out).sheets.at(0);
    // The field chosen as 邮件地址 gets the heading 电子邮件.
    QCOMPARE(rows.front(),
             (std::vector<std::string>{"公司名称", "联系人", "联系电话", "电子邮件"}));
    // The heading row goes first, or sorting would mix it in with the companies. Both sides are
    // then sorted, so the order in which the search stored them doesn't matter.
    rows.erase(rows.begin());
    std::sort(rows.begin(), rows.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(rows, expected);
}

} // namespace corvane::test

QTEST_MAIN(corvane::test::PracticeExportTest)
#include "PracticeExportTest.moc"
