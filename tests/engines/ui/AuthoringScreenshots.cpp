// Screenshots of the engine editor and the wizard for the documentation: a
// wizard run against a local directory site, its result in the editor and a
// match test on one company page. Usage: authoring_screenshots OUTPUT_DIR
#include "AuthoringFixture.h"
#include "DirectorySites.h"
#include "engines/ui/TaskGuidFrm.h"
#include "engines/ui/TeskFrm.h"
#include "support/LocalHttpServer.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <iostream>

namespace corvane::engines::ui::test {
namespace {

void Save(const QPixmap& picture, const QString& folder, const char* name) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (!picture.save(path)) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
    std::cout << "screenshots: " << path.toStdString() << '\n';
}

void WaitFor(const std::function<bool()>& done, const char* what) {
    if (!QTest::qWaitFor(done, 120000)) {
        throw std::runtime_error(std::string("timed out waiting for ") + what);
    }
}

void Shoot(const QString& folder) {
    AuthoringFixture fixture;
    corvane::test::LocalHttpServer server;
    const cli::test::DirectorySite site(server, cli::test::SiteStyle::LabelTable, "site");
    TfrmTesk editor(fixture.Context(), {std::nullopt, 0, 1, -1});
    editor.show();
    bool wizardEnded = false;
    QPixmap wizardShot;
    OnModal<TfrmTaskGuid>([&](TfrmTaskGuid& wizard) {
        wizard.Start(QString::fromStdString(site.ListAddress(1)));
        // No exception out of the modal loop: the run's end is checked after it.
        wizardEnded = QTest::qWaitFor([&wizard] { return !wizard.Running(); }, 120000);
        if (wizardEnded) {
            wizardShot = wizard.grab();
        }
        Child<QPushButton>(wizard, "btnOk").click();
    });
    Child<QPushButton>(editor, "btnWizard").click();
    if (!wizardEnded) {
        throw std::runtime_error("the wizard did not end");
    }
    Save(wizardShot, folder, "engine-wizard.png");
    Child<QLineEdit>(editor, "edtName").setText(QStringLiteral("示例黄页"));
    auto& tabs = Child<QTabWidget>(editor, "tabs");
    QTest::qWait(300); // let the window paint once
    Save(editor.grab(), folder, "engine-editor.png");
    tabs.setCurrentIndex(1);
    Save(editor.grab(), folder, "engine-editor-templates.png");
    tabs.setCurrentIndex(2);
    Child<QLineEdit>(editor, "edtTestUrl").setText(QString::fromStdString(site.CompanyAddress(0)));
    Child<QPushButton>(editor, "btnTest").click();
    WaitFor([&fixture] { return fixture.Boxes().Shown(QStringLiteral("测试完成")); },
            "the match test");
    Save(editor.grab(), folder, "engine-editor-test.png");
}

} // namespace
} // namespace corvane::engines::ui::test

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: authoring_screenshots OUTPUT_DIR\n";
        return 2;
    }
    try {
        corvane::engines::ui::test::Shoot(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& error) {
        std::cerr << "screenshots: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
