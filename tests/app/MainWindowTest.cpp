/*
 * Drives the main window through its menu actions, buttons and hand-made mouse events, then checks
 * what is visible, ticked or written in the status line. A slot that needs the window builds its
 * own MainWindowFixture and must pass Start() before it looks up widgets by object name or actions
 * by command. The status panel layout is tested on a bare StatusPanels widget instead. The slots
 * share no state, so they can run alone or in any order.
 */
#include "MainWindowFixture.h"

#include "app/GroupBar.h"
#include "app/StatusPanels.h"

#include <QEnterEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace corvane::test {

class MainWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void debugModeTwiceLeavesTheMemoHidden();
    void categoryPaneAndStatusPanelToggle();
    void widePanelsGrowNarrowOnesStay();
    void customerModeShowsItsTabAndGroup();
    void paneToggleHintClearsWhenTheMouseMovesOn();
    void theWindowComesBackFromTheTrayAsItWas();
};

void MainWindowTest::debugModeTwiceLeavesTheMemoHidden() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    QAction* debug = fixture.Action(app::Command::DebugMode);
    auto* memo = fixture.Find<QPlainTextEdit>("mmoErr");
    debug->trigger();
    QVERIFY(memo->isVisible());
    QVERIFY(fixture.window->DebugMode());
    // The caption names the mode the next trigger leads to, not the current one, so it offers
    // normal mode while debug mode is on.
    QCOMPARE(debug->text(), QStringLiteral("切换到正常模式"));
    // One trigger came before, so these make four in all: on, off, on, off. An even total must end
    // with the memo hidden.
    for (int i = 0; i < 3; ++i) {
        debug->trigger();
    }
    QVERIFY(!memo->isVisible());
    QVERIFY(!fixture.window->DebugMode());
    QCOMPARE(debug->text(), QStringLiteral("切换到调试模式"));
}

void MainWindowTest::categoryPaneAndStatusPanelToggle() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    auto* pane = fixture.Find<app::GroupBar>("plnSort");
    auto* splitter = fixture.Find<QSplitter>("Splitter1");
    QVERIFY(fixture.Action(app::Command::ViewCategoryPane)->isChecked());
    // Hidden by the button here and shown by the command below: both act on one pane, and the
    // command's tick has to follow whichever was used.
    fixture.Find<QToolButton>("paneToggle")->click();
    QVERIFY(!pane->isVisible());
    QVERIFY(!fixture.Action(app::Command::ViewCategoryPane)->isChecked());
    fixture.Action(app::Command::ViewCategoryPane)->trigger();
    QVERIFY(pane->isVisible());
    // Shown again, the pane stays left of the splitter handle.
    QCOMPARE(splitter->indexOf(pane), 0);
    QVERIFY(pane->geometry().right() < splitter->widget(1)->geometry().left());

    fixture.Action(app::Command::ViewStatusBar)->trigger();
    QVERIFY(!fixture.Find<QWidget>("pnlStatus")->isVisible());
    fixture.Action(app::Command::ViewStatusBar)->trigger();
    QVERIFY(fixture.Find<QWidget>("pnlStatus")->isVisible());
}

void MainWindowTest::widePanelsGrowNarrowOnesStay() {
    app::StatusPanels panels;
    panels.resize(480, 20);
    panels.show();
    // Lets pending resize and layout events run; widths read before that could be stale.
    QCoreApplication::processEvents();
    QCOMPARE(panels.PanelWidth(1), 50);
    QCOMPARE(panels.PanelWidth(2), 50);
    panels.resize(900, 20);
    QCoreApplication::processEvents();
    QCOMPARE(panels.PanelWidth(2), 120);
    QCOMPARE(panels.PanelWidth(3), 120);
    // At 900 the two panels of 120 leave 660 for panels 0 and 1, so with panel 1 above 400, panel
    // 0 gets at most 259.
    QVERIFY(panels.PanelWidth(1) > 400);
    QVERIFY(panels.PanelWidth(0) + panels.PanelWidth(1) + 240 <= 900);
}

void MainWindowTest::customerModeShowsItsTabAndGroup() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    auto* bar = fixture.Find<app::GroupBar>("plnSort");
    auto* tabs = fixture.Find<QTabWidget>("cxPageControl1");
    bar->Header(app::TfrmMain::kCustomerGroup)->click();
    QCOMPARE(bar->OpenIndex(), app::TfrmMain::kCustomerGroup);
    QCOMPARE(tabs->currentIndex(), app::TfrmMain::kCustomerTab);
    QVERIFY(!tabs->isTabVisible(app::TfrmMain::kEngineTab));
    QVERIFY(fixture.Action(app::Command::ViewCustomerMode)->isChecked());
    fixture.Action(app::Command::ViewSearchMode)->trigger();
    QCOMPARE(bar->OpenIndex(), app::TfrmMain::kSearchGroup);
    QCOMPARE(tabs->currentIndex(), app::TfrmMain::kEngineTab);
    QVERIFY(!tabs->isTabVisible(app::TfrmMain::kCustomerTab));
    QVERIFY(fixture.boxes.Texts().isEmpty());

    // The group's items carry the commands' full captions.
    QStringList items;
    // findChildren searches all levels below the bar, so buttons are gathered whichever group is
    // open.
    for (const auto* button : bar->findChildren<QToolButton*>()) {
        items << button->text();
    }
    QVERIFY(items.contains(QStringLiteral("查询条件")));
    QVERIFY(items.contains(QStringLiteral("导出查询结果")));
}

void MainWindowTest::paneToggleHintClearsWhenTheMouseMovesOn() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    const auto enter = [](QWidget* widget) {
        // Sent straight to the widget, so the result does not depend on where the real pointer is.
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(widget, &event);
    };
    enter(fixture.Find<QToolButton>("paneToggle"));
    QCOMPARE(fixture.window->StatusText(0), QStringLiteral("显示或隐藏分类栏"));
    enter(fixture.Find<QWidget>("lsvResult"));
    QCOMPARE(fixture.window->StatusText(0), QString());
    // Other messages stay.
    fixture.window->SetStatus(QStringLiteral("正在查询公司信息"), 0);
    // Hint and message share panel 0, so the clearing has to tell them apart and not just empty
    // the panel.
    enter(fixture.Find<QWidget>("trvSort"));
    QCOMPARE(fixture.window->StatusText(0), QStringLiteral("正在查询公司信息"));
}

void MainWindowTest::theWindowComesBackFromTheTrayAsItWas() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    // Maximised first, so that there is a state to lose: a restore to normal size would pass the
    // visibility checks and fail only the last one.
    fixture.window->showMaximized();
    fixture.Action(app::Command::HideToTray)->trigger();
    // Hidden to the tray, or minimised where the desktop has none.
    QVERIFY(!fixture.window->isVisible() || fixture.window->isMinimized());
    fixture.window->Shell().RestoreWindow();
    QVERIFY(fixture.window->isVisible());
    QVERIFY(!fixture.window->isMinimized());
    QVERIFY(fixture.window->isMaximized());
}

} // namespace corvane::test

QTEST_MAIN(corvane::test::MainWindowTest)
#include "MainWindowTest.moc"
