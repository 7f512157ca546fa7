/*
 * Connects the shell's commands and its engine editor hook to the authoring windows. After
 * InstallEngineForms has run, the windows are made on demand, the test window and the editor with
 * a context from ContextOf, and OpenEngineEditor passes the saved engine's id back through the
 * hook.
 */
#include "engines/ui/EngineForms.h"

#include "app/base/Shell.h"
#include "engines/ui/BrowserFrm.h"
#include "engines/ui/MBTestFrm.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>

namespace corvane::engines::ui {
namespace {

// Reads the debug switch at the moment of the call, while the store and settings are held by
// reference.
AuthoringContext ContextOf(app::Shell& shell) {
    return {shell.Store(), shell.Settings(), shell.DebugMode()};
}

} // namespace

void InstallEngineForms(app::Shell& shell) {
    // The template test window lives as long as the main window, shown on demand.
    auto templateTest = std::make_shared<QPointer<TfrmMBTest>>();
    // The captured shared pointer keeps the QPointer alive after this function returns. If the
    // window is destroyed, the QPointer turns null and the next trigger makes a new one.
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
    shell.SetEngineEditor([&shell](QWidget* parent, const app::EngineEditRequest& request) {
        return OpenEngineEditor(
            shell, parent,
            {request.engineId, request.keywordEngine ? 1 : 0, request.region, request.industry});
    });
}

std::optional<std::int64_t> OpenEngineEditor(app::Shell& shell, QWidget* parent,
                                             const TfrmTesk::Request& request) {
    TfrmTesk editor(ContextOf(shell), request, parent);
    // Set before exec, which returns only when the dialog closes, so the lists can be reloaded
    // while it is still open.
    editor.SetEnginesChanged([&shell] { shell.ReloadEngineLists(); });
    if (editor.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return editor.SavedId();
}

} // namespace corvane::engines::ui
