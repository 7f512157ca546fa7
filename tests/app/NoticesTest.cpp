// Toasts, the search tip window and the tip of the day.
#include "MainWindowFixture.h"

#include "app/dialogs/ShellDialogs.h"
#include "app/dialogs/TMsgForm.h"
#include "app/dialogs/TfrmHint.h"
#include "app/dialogs/TfrmTip.h"
#include "app/dialogs/ToastList.h"
#include "shell/ToastLayout.h"
#include "store/DataFolder.h"
#include "store/SettingsStore.h"
#include "templates/GbkCodec.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace corvane::test {
namespace {

using Phase = shell::ToastMotion::Phase;

// The available area leaves out desktop panels and may not start at 0,0, which is why the checks
// add its x and y to its size.
QRect WorkArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Adds the height instead of calling QRect::bottom(), which is one pixel less: for y 0 and height
// 600 this gives 600, bottom() gives 599.
int WorkAreaBottom() {
    return WorkArea().y() + WorkArea().height();
}

// The menu command hands back no pointer, so the dialog is looked for among the top-level windows.
// Hidden ones are skipped, and null means that none is open.
app::TfrmHint* OpenHint() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* hint = qobject_cast<app::TfrmHint*>(widget);
            hint != nullptr && hint->isVisible()) {
            return hint;
        }
    }
    return nullptr;
}

// The "-" comes back when the key is missing, which keeps a setting never written apart from one
// stored as empty.
std::string Stored(MainWindowFixture& fixture, std::string_view key) {
    return store::ReadSetting(fixture.window->Store().Cominfo(), key, "-");
}

} // namespace

class NoticesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The list of open toasts belongs to the process, not to a fixture. Qt calls this after each
    // slot, failed ones too, so leftovers cannot upset the next slot's count.
    void cleanup() { app::ToastList::CloseAll(); }
    void toastSlidesInToTheCornerAndGrowsForALongText();
    void toastPaintsItsKindsGradient();
    void clickSendsAToastAwayAndFreesIt();
    void mainWindowToastsGoThroughTheNotifications();
    void tipWindowKeepsItsPlaceAndColour();
    void tipWindowMirrorsTheSearchCounters();
    void doubleClickOnTheTipBringsTheHiddenWindowBack();
    void tipOfTheDayContinuesAfterTheLastTip();
    void tipOfTheDayOpensAtStartUpWhenAskedTo();
};

void NoticesTest::toastSlidesInToTheCornerAndGrowsForALongText() {
    // Five characters repeated 60 times make 300, more than the standard height can hold.
    const QString longText = QStringLiteral("很长的消息").repeated(60);
    app::TMsgForm* shortToast = app::TMsgForm::ShowToast(QStringLiteral("短消息"), 1, 60);
    app::TMsgForm* longToast = app::TMsgForm::ShowToast(longText, 1, 60);
    QCOMPARE(app::ToastList::Open().size(), 2);
    QCOMPARE(shortToast->size(), QSize(shell::kToastWidth, shell::kToastHeight));
    QVERIFY(longToast->height() > shell::kToastHeight);
    QCOMPARE(longToast->width(), shell::kToastWidth);
    // It starts below the work area...
    QVERIFY(longToast->y() >= WorkAreaBottom() - 1);

    // ...and stops once its bottom edge is inside it, at the right edge.
    for (app::TMsgForm* toast : {shortToast, longToast}) {
        // Waits with the event loop running, since the slide needs it to advance. The position is
        // final only in this phase.
        QTRY_VERIFY(toast->Phase() == Phase::Showing);
        const QRect frame = toast->geometry();
        QCOMPARE(frame.x() + frame.width(), WorkArea().x() + WorkArea().width());
        QVERIFY(frame.y() + frame.height() <= WorkAreaBottom());
        // The slide moves in steps, so the toast may stop a little above the edge. With a work
        // area ending at 600, a bottom edge from 581 to 600 passes.
        QVERIFY(frame.y() + frame.height() >
                WorkAreaBottom() - 20); // the last step's length at most
    }
    QCOMPARE(shortToast->x(), longToast->x()); // two toasts share the corner
}

void NoticesTest::toastPaintsItsKindsGradient() {
    // Kind 7 is outside the known numbers and is expected to take the label of kind 1.
    const std::pair<int, QString> kinds[] = {{0, QStringLiteral("错误")},
                                             {1, QStringLiteral("提示")},
                                             {2, QStringLiteral("警告")},
                                             {7, QStringLiteral("提示")}};
    for (const auto& [kind, label] : kinds) {
        app::TMsgForm* toast = app::TMsgForm::ShowToast(QStringLiteral("消息"), kind, 60);
        QCOMPARE(toast->KindText(), label);
        // grab() renders the widget itself, so it works although the toast has only just begun its
        // slide from below the work area.
        const QImage image = toast->grab().toImage();
        // The gradient's colour depends on the column, so one column is enough: the last but one,
        // just inside the edge, read near the bottom.
        const int column = toast->width() - 2;
        const auto expected =
            shell::ToastGradientColumn(shell::ToastKindFor(kind), column, toast->width());
        QCOMPARE(image.pixelColor(column, toast->height() - 3),
                 QColor(expected[0], expected[1], expected[2]));
        QCOMPARE(image.pixelColor(0, 5), QColor(119, 119, 119)); // the frame
    }
}

void NoticesTest::clickSendsAToastAwayAndFreesIt() {
    // The toast deletes itself, so a QPointer is needed: it turns null at that moment, where a
    // plain pointer would dangle.
    QPointer<app::TMsgForm> toast = app::TMsgForm::ShowToast(QStringLiteral("点我"), 1, 60);
    QVERIFY(toast->Phase() == Phase::SlidingIn); // still coming in
    // The click goes to the label, not the form, so the toast has to react to clicks on its child
    // too. It turns round at once without finishing the way in.
    QTest::mouseClick(toast->findChild<QLabel*>(QStringLiteral("lblMessage")), Qt::LeftButton);
    QVERIFY(toast->Phase() == Phase::SlidingOut);
    QTRY_VERIFY(toast.isNull());
    QVERIFY(app::ToastList::Open().isEmpty());
}

void NoticesTest::mainWindowToastsGoThroughTheNotifications() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    fixture.window->Shell().ShowToast(
        {QStringLiteral("新版本"), 1, 15, QStringLiteral("http://x/")});
    fixture.window->Shell().ShowToast({QStringLiteral("已收藏"), 1, 5, {}});
    const QList<app::TMsgForm*> open = app::ToastList::Open();
    QCOMPARE(open.size(), 2);
    // Open() lists the toasts in the order they were shown. Only the first was given a link, so
    // only that one may show it.
    QCOMPARE(open[0]->Text(), QStringLiteral("新版本"));
    QVERIFY(open[0]->LinkShown());
    QVERIFY(!open[1]->LinkShown());
    QVERIFY(fixture.Close());
    QVERIFY(app::ToastList::Open().isEmpty()); // closed with the program
}

void NoticesTest::tipWindowKeepsItsPlaceAndColour() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    store::Database& cominfo = fixture.window->Store().Cominfo();
    // Place and colour are stored before the command is ticked, because the tip takes them up when
    // it opens.
    store::WriteSetting(cominfo, "tipleft", "-5");
    store::WriteSetting(cominfo, "tipTop", "200");
    store::WriteSetting(cominfo, "fontcolor", "clRed");
    QAction* view = fixture.Action(app::Command::ViewSearchTip);
    view->setChecked(true);
    app::TfrmTip& tip = fixture.window->Shell().findChild<app::ShellDialogs*>()->Tip();
    QVERIFY(tip.isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Only the unusable left edge is replaced, by one that leaves 20 pixels beside a width of 212:
    // on a screen 800 wide that is 568. The stored top of 200 stays.
    QCOMPARE(tip.pos(), QPoint(screen.width() - 212 - 20, 200)); // -5 is off the screen
    QCOMPARE(tip.TextColour(), QColor(Qt::red));

    tip.move(40, 60);
    tip.SetTextColour(QColor(0x33, 0x66, 0x99));
    // Unticking the command hides the tip and also stores its place and colour, so the settings
    // are read only after this.
    view->setChecked(false);
    QVERIFY(!tip.isVisible());
    QCOMPARE(Stored(fixture, "tipleft"), std::string("40"));
    QCOMPARE(Stored(fixture, "tipTop"), std::string("60"));
    // Colours are written with blue first: red 33, green 66, blue 99 becomes 996633 after the
    // leading 00. Reading also accepts names such as clRed.
    QCOMPARE(Stored(fixture, "fontcolor"), std::string("$00996633"));

    view->setChecked(true);
    QCOMPARE(tip.pos(), QPoint(40, 60));
    tip.hide(); // its own menu command hides it: the view command follows
    QVERIFY(!view->isChecked());
}

void NoticesTest::tipWindowMirrorsTheSearchCounters() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    app::Shell& shell = fixture.window->Shell();
    fixture.Action(app::Command::ViewSearchTip)->setChecked(true);
    app::TfrmTip& tip = shell.findChild<app::ShellDialogs*>()->Tip();
    shell.SetStatus(QStringLiteral("已搜索：12"), 2);
    shell.SetStatus(QStringLiteral("搜索用时：0:1:5"), 3);
    // The caption joins status panels 2 and 3, in that order, with two spaces between.
    QCOMPARE(tip.Caption(), QStringLiteral("已搜索：12  搜索用时：0:1:5"));
    QVERIFY(!tip.Animating());
    // The signal is emitted by hand, so the animation is tested without running a search.
    Q_EMIT shell.SearchingChanged(true);
    QVERIFY(tip.Animating());
    Q_EMIT shell.SearchingChanged(false);
    QVERIFY(!tip.Animating());
}

void NoticesTest::doubleClickOnTheTipBringsTheHiddenWindowBack() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    fixture.Action(app::Command::ViewSearchTip)->setChecked(true);
    auto* caption =
        fixture.window->Shell().findChild<app::ShellDialogs*>()->Tip().findChild<QLabel*>(
            QStringLiteral("lblCaption"));
    QTest::mouseDClick(caption, Qt::LeftButton); // the window is shown: nothing happens
    QVERIFY(fixture.window->isVisible());
    fixture.window->hide(); // as in the tray (this platform has none)
    QTest::mouseDClick(caption, Qt::LeftButton);
    QVERIFY(fixture.window->isVisible());
}

void NoticesTest::tipOfTheDayContinuesAfterTheLastTip() {
    MainWindowFixture fixture;
    QVERIFY(fixture.Start());
    // The tip file is GBK with CRLF line ends. It is replaced before the command runs, so the
    // dialog finds exactly three tips.
    WriteFileBytes(fixture.data / "hint.txt", Utf8ToGbk("第一条\r\n第二条\r\n第三条\r\n"));
    // HitIndex counts from 0 and holds the tip last shown. 2 is the last of three, so the dialog
    // wraps to 0, the first tip; one press of Next moves to 1, which is what gets stored.
    store::WriteSetting(fixture.window->Store().Cominfo(), "HitIndex", "2");
    fixture.Action(app::Command::TipOfDay)->trigger();
    app::TfrmHint* hint = OpenHint();
    QVERIFY(hint != nullptr);
    QCOMPARE(hint->windowTitle(), QStringLiteral("小提示"));
    QCOMPARE(hint->TipText(), QStringLiteral("第一条"));
    hint->findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
    QCOMPARE(hint->TipText(), QStringLiteral("第二条"));
    hint->findChild<QCheckBox*>(QStringLiteral("chkShowHint"))->setChecked(false);
    // The dialog frees itself after OK, so from here on only the QPointer may be asked about it,
    // not hint.
    QPointer<app::TfrmHint> watched(hint);
    hint->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    QTRY_VERIFY(watched.isNull());
    QCOMPARE(Stored(fixture, "HitIndex"), std::string("1"));
    QCOMPARE(Stored(fixture, "ShowHint"), std::string("0"));
}

void NoticesTest::tipOfTheDayOpensAtStartUpWhenAskedTo() {
    for (const char* showHint : {"0", "1"}) {
        MainWindowFixture fixture;
        {
            // The setting must be in the data folder before Start() reads it. The inner scope
            // closes this store again before the window opens the same folder.
            auto opened = store::OpenDataFolder(fixture.data);
            QVERIFY(opened.store != nullptr);
            store::WriteSetting(opened.store->Cominfo(), "ShowHint", showHint);
        }
        QVERIFY(fixture.Start());
        // Gives anything queued during start-up a chance to run before the dialog is looked for.
        QCoreApplication::processEvents();
        QCOMPARE(OpenHint() != nullptr, std::string(showHint) == "1");
        if (app::TfrmHint* hint = OpenHint()) {
            QVERIFY(!hint->TipText().isEmpty()); // the installed hint.txt
            // Nobody presses OK here, so the dialog is removed by hand and cannot be found by a
            // later look-up.
            delete hint;
        }
    }
}

} // namespace corvane::test

QTEST_MAIN(corvane::test::NoticesTest)
#include "NoticesTest.moc"
