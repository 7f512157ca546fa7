// Renders the result windows to PNG files for a person to look at: the main
// window in customer management mode with a folder's companies, the query
// pane, and the export dialog. Usage: results_screenshots OUTPUT_DIR
#include "ResultsWindow.h"
#include "Screenshot.h"
#include "app/MainShell.h"
#include "results/Favourites.h"
#include "store/DataFolder.h"
#include "store/DataStore.h"
#include "tools/DialogScope.h"
#include "tools/ui/TfrmExport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>

#include <iostream>

namespace {

using corvane::app::Command;

// Values derive from the counter alone, so each run gives the same companies. For i = 7: city 7 %
// 5 = 2 is 深圳, trade 7 % 4 = 3 is 化工原料, the phone is 022-6712345, the engine 1 + 7 % 3 = 2 and the
// load day 2026-12-13.
void Fill(corvane::results::test::CompanyFolder& folder) {
    const char* const cities[] = {"上海", "北京", "深圳", "杭州", "广州"};
    const char* const trades[] = {"机械设备", "电子元件", "纺织服装", "化工原料"};
    for (int i = 1; i <= 45; ++i) {
        const std::string n = std::to_string(i);
        const std::string city = cities[i % 5];
        folder.Add({{"name", city + trades[i % 4] + "有限公司" + n},
                    {"tel", "0" + std::to_string(20 + i % 5) + "-6" + n + "12345"},
                    {"fax", "021-5" + n + "0000"},
                    {"address", city + "市工业路" + n + "号"},
                    {"postcode", "2000" + n},
                    {"lxr", i % 2 == 0 ? "王先生" : "李女士"},
                    {"zw", "经理"},
                    {"mobile", "1381234" + std::to_string(1000 + i)},
                    {"jyfw", trades[i % 4]},
                    {"email", "sales" + n + "@example.cn"},
                    {"url", "http://www.example" + n + ".cn"},
                    {"jj", "本公司成立于2001年，专业生产" + std::string(trades[i % 4]) + "。"},
                    {"notefrom", "http://127.0.0.1:8080/company/" + n + ".html"},
                    {"engineid", std::to_string(1 + i % 3)},
                    {"loaddate", "2026-12-1" + std::to_string(i % 4) + " 10:00"}});
    }
    std::vector<std::int64_t> filed;
    // Takes 2, 5, 8 and so on up to 38, 13 ids in all, so filed and unfiled companies are mixed.
    // This counts on the folder numbering its companies from 1.
    for (std::int64_t id = 2; id <= 40; id += 3) {
        filed.push_back(id);
    }
    corvane::results::FileCompanies(folder.Cominfo(), 1, filed);
}

} // namespace

// Returns 0 when the three pictures are saved, 1 when customer mode is refused or a picture fails,
// and 2 for a wrong number of arguments.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: results_screenshots OUTPUT_DIR\n";
        return 2;
    }
    // The folder has to exist already, because saving a picture does not create it.
    const QString out = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/");
    corvane::test::ResultsWindow w;
    // Filled before Open, which shows the folder as it stands.
    Fill(w.folder);
    w.Open(20);
    w.window->resize(1280, 800);
    if (!w.window->SwitchToCustomerMode()) {
        return 1;
    }
    auto* tree = w.Find<QTreeWidget>("trvFav");
    tree->setCurrentItem(tree->topLevelItem(0));
    QTableView* list = w.window->ResultView();
    // The row is picked after the tree's item became current, since that choice can change what
    // the list holds. The current row gives the detail view something to show.
    list->setCurrentIndex(list->model()->index(2, 1));
    bool ok =
        corvane::test::SaveScreenshot(*w.window, out + QStringLiteral("results-customer.png"));

    w.window->Action(Command::Query)->trigger();
    w.Find<QCheckBox>("chkName")->setChecked(true);
    w.Find<QLineEdit>("edtComName")->setText(QStringLiteral("上海"));
    w.Click("btnQuery");
    // The call stands left of && so that this picture is still taken when an earlier one failed;
    // ok stays false in that case.
    ok = corvane::test::SaveScreenshot(*w.window, out + QStringLiteral("results-query.png")) && ok;

    corvane::app::TfrmExport dialog(w.window->Store(), {}, std::nullopt, w.window.get());
    // The path is just text for the picture: no button is clicked, so no export starts.
    dialog.findChild<QLineEdit*>(QStringLiteral("edtFile"))
        ->setText(QStringLiteral("/home/user/公司信息.xlsx"));
    // show() returns at once, unlike exec(), so the picture can be taken from here.
    dialog.show();
    ok = corvane::test::SaveScreenshot(dialog, out + QStringLiteral("results-export.png")) && ok;
    return ok ? 0 : 1;
}
