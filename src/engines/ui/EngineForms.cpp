#include "engines/ui/EngineForms.h"

#include "app/base/Shell.h"
#include "engines/ui/BrowserFrm.h"
#include "engines/ui/MBTestFrm.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>

namespace corvane::engines::ui {
namespace {

AuthoringContext ContextOf(app::Shell& shell) {
    return {shell.Store(), shell.Settings(), shell.Action(app::Command::DebugMode)->isChecked()};
}

} // namespace

void InstallEngineForms(app::Shell& shell) {
    // The template test window lives as long as the main window, shown on demand.
    auto templateTest = std::make_shared<QPointer<TfrmMBTest>>();
    QObject::connect(shell.Action(app::Command::TemplateTest), &QAction::triggered, &shell,
                     [&shell, templateTest] {
                         if (!*templateTest) {
                             *templateTest = new TfrmMBTest(ContextOf(shell), shell.Window());
                         }
                         (*templateTest)->show();
                         (*templateTest)->raise();
                         (*templateTest)->activateWindow();
                     });
    QObject::connect(shell.Action(app::Command::Browser), &QAction::triggered, &shell, [&shell] {
        TfrmBrowser browser(shell.Window());
        browser.exec();
    });
}

} // namespace corvane::engines::ui
