// The authoring windows in the main window: the commands they install and
// the editor hook the engine commands call.
#include "engines/ui/EngineForms.h"
#include "AuthoringFixture.h"
#include "app/MainShell.h"
#include "app/MainWindowFixture.h"
#include "app/base/QtText.h"
#include "engines/ui/BrowserFrm.h"
#include "engines/ui/MBTestFrm.h"
#include "engines/ui/WebEngineSetup.h"
#include "store/DataStore.h"
#include "store/Database.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace corvane::engines::ui::test {
namespace {

// Only visible windows are collected, so a window that was closed but still exists as an object
// does not count.
QList<TfrmMBTest*> TemplateTestWindows() {
    QList<TfrmMBTest*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<TfrmMBTest*>(widget); window && window->isVisible()) {
            windows << window;
        }
    }
    return windows;
}

} // namespace

class EngineFormsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void toolCommandsOpenTheirWindows();
    void editorHookSavesANewEngine();
};

void EngineFormsTest::toolCommandsOpenTheirWindows() {
    corvane::test::MainWindowFixture main;
    QVERIFY(main.Start());
    // The command is triggered, the window closed and the command triggered again. Exactly one
    // visible window must result each time, whether the second one is reused or new.
    main.Action(app::Command::TemplateTest)->trigger();
    QCOMPARE(TemplateTestWindows().size(), 1);
    TemplateTestWindows().front()->close();
    main.Action(app::Command::TemplateTest)->trigger();
    QCOMPARE(TemplateTestWindows().size(), 1);

    // The browser runs as a modal window, so its handler is registered before the trigger. The
    // flag proves that the handler ran.
    bool browserShown = false;
    OnModal<TfrmBrowser>([&browserShown](TfrmBrowser& browser) {
        browserShown = true;
        browser.close();
    });
    main.Action(app::Command::Browser)->trigger();
    QVERIFY(browserShown);
    QVERIFY(main.Close());
}

void EngineFormsTest::editorHookSavesANewEngine() {
    corvane::test::MainWindowFixture main;
    QVERIFY(main.Start());
    // Debug mode is switched on before the editor opens, because the handler then expects to find
    // the copy button.
    main.Action(app::Command::DebugMode)->trigger();
    bool copyShown = false;
    OnModal<TfrmTesk>([&copyShown](TfrmTesk& editor) {
        // isHidden() reports an explicit hide, whereas isVisible() would also be false if just a
        // parent, such as an unselected tab page, were not showing.
        copyShown = !Child<QPushButton>(editor, "btnCopy").isHidden();
        Child<QLineEdit>(editor, "edtName").setText(QStringLiteral("挂钩引擎"));
        Child<QLineEdit>(editor, "edtListUrl").setText(QStringLiteral("http://h/(PAGENUM).htm"));
        Child<QSpinBox>(editor, "spnPageCount").setValue(3);
        Child<QPushButton>(editor, "btnOk").click();
    });
    // Without an id the hook creates an engine. The 2 passed here must come back below as the dq
    // column of the saved row.
    const auto id =
        OpenEngineEditor(main.window->Shell(), main.window.get(), {std::nullopt, 0, 2, -1});
    QVERIFY(copyShown);
    QVERIFY(id);
    const auto row = main.window->Shell().Store().Main().QueryOne(
        "select name, dq, pagecount from engine where id = ?", {*id});
    QVERIFY(row);
    // The name is stored as GBK bytes and has to be converted before it is compared with a
    // QString.
    QCOMPARE(app::FromGbk(row->Text("name")), QStringLiteral("挂钩引擎"));
    QCOMPARE(row->Int("dq"), 2);
    QCOMPARE(row->Int("pagecount"), 3);

    OnModal<TfrmTesk>([](TfrmTesk& editor) { Child<QPushButton>(editor, "btnCancel").click(); });
    // Cancelling must give an empty result even though the id of an existing engine was passed in.
    QVERIFY(!OpenEngineEditor(main.window->Shell(), main.window.get(), {*id, 0, -1, -1}));
    QVERIFY(main.Close());
}

} // namespace corvane::engines::ui::test

int main(int argc, char** argv) {
    // Qt WebEngine needs its setup done before the application object is constructed, so these two
    // lines cannot be swapped.
    corvane::engines::ui::PrepareWebEngine(); // as the program does: the browser is a web view
    QApplication app(argc, argv);
    corvane::engines::ui::test::EngineFormsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "EngineFormsTest.moc"
