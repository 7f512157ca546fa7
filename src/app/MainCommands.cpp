/*
 * Connects the engine lists, the category tree and the shell's menu actions to their handlers, and
 * carries out the database, help and query commands. Selecting an engine refreshes the list
 * commands and, when no search runs, announces the engine's id through the shell. An event filter
 * on several widgets keeps the commands and the pane hint in the status bar current. The wiring
 * methods use actions and widgets directly, so these must exist before they run.
 */
#include "app/CategoryCommands.h"
#include "app/EngineListCommands.h"
#include "app/EngineListModel.h"
#include "app/MainFrm.h"
#include "app/MainShell.h"
#include "app/OnlineIndicator.h"
#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "base/DebugLog.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QItemSelectionModel>
#include <QProcess>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

// The engine lists' selection and menus, and the shell's own commands.
namespace corvane::app {
namespace {

// Also used by eventFilter to recognise its own text in the status bar, so setting and clearing
// must use the same string.
const char* const kPaneHint = "显示或隐藏分类栏";

// The address in an Internet shortcut file ("URL=..." under [InternetShortcut]).
QString ShortcutAddress(const QString& file) {
    QFile shortcut(file);
    if (!shortcut.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    while (!shortcut.atEnd()) {
        const QString line = QString::fromUtf8(shortcut.readLine()).trimmed();
        // Takes the first matching line, whatever section it stands in, and cuts off the four
        // characters of "URL=". A file without such a line gives an empty string.
        if (line.startsWith(QStringLiteral("URL="), Qt::CaseInsensitive)) {
            return line.mid(4).trimmed();
        }
    }
    return {};
}

} // namespace

// The command objects come first because the connections below use them. Each view must already
// have its model: setting another one later would replace the selection model connected here.
void TfrmMain::WireEngineLists() {
    engineCommands_ = new EngineListCommands(*this);
    categoryCommands_ = new CategoryCommands(*this);
    for (QTableView* view : {lsvYX, lsvYX2}) {
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { EngineBecameCurrent(current); });
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& at) { engineCommands_->ShowListMenu(view, at); });
        connect(view, &QAbstractItemView::doubleClicked, Action(Command::EditEngine),
                &QAction::trigger);
        view->installEventFilter(this);
    }
    connect(trvSort, &QWidget::customContextMenuRequested, categoryCommands_,
            &CategoryCommands::ShowTreeMenu);
    connect(cxPageControl1, &QTabWidget::currentChanged, engineCommands_,
            &EngineListCommands::UpdateListCommands);
    for (QWidget* widget : {static_cast<QWidget*>(paneToggle_), pnlStatus,
                            static_cast<QWidget*>(trvSort), static_cast<QWidget*>(lsvResult)}) {
        widget->installEventFilter(this);
    }
}

void TfrmMain::EngineBecameCurrent(const QModelIndex& current) {
    // Runs before the early return, so the commands are also refreshed when no row is current or a
    // search is running.
    engineCommands_->UpdateListCommands();
    if (!current.isValid() || Searching()) {
        return;
    }
    const std::int64_t id = CurrentEngineList().Item(current.row()).engine.id;
    SetStatus(QStringLiteral("正在查询公司信息"), 0);
    // Slots connected directly run inside this emit, so the status text stands while they work and
    // is cleared once they return.
    Q_EMIT shell_->EngineChosen(id);
    SetStatus({}, 0);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == lsvYX || watched == lsvYX2)) {
        engineCommands_->UpdateListCommands();
    } else if (event->type() == QEvent::Enter) {
        const QString hint = QString::fromUtf8(kPaneHint);
        if (watched == paneToggle_) {
            SetStatus(hint, 0);
        } else if (StatusText(0) == hint) {
            SetStatus({}, 0);
        }
    }
    // Passes the event on, so watching these widgets doesn't consume their input.
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::WireShellCommands() {
    connect(Action(Command::CompactDatabase), &QAction::triggered, this,
            &TfrmMain::CompactDatabase);
    connect(Action(Command::Help), &QAction::triggered, this, &TfrmMain::OpenHelp);
    connect(Action(Command::IntegratedQuery), &QAction::triggered, this,
            &TfrmMain::StartIntegratedQuery);
}

void TfrmMain::StartOnlineIndicator() {
    // The setting is a comma-separated list; empty entries are dropped, so "a,,b" gives two pages.
    const QStringList pages =
        FromGbk(store::ReadSettingOrDefault(store_->Cominfo(), "OnlineCheckPages"))
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    online_ = new OnlineIndicator(*shell_, *onlineIcon_, *lblOnline, pages, this);
    connect(timChkOnline, &QTimer::timeout, online_, &OnlineIndicator::Tick);
}

void TfrmMain::CompactDatabase() {
    if (!AskYesNo(this,
                  QStringLiteral("压缩数据库将回收被已删除数据占用的磁盘空间，确实要压缩吗?"))) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetStatus(QStringLiteral("正在压缩数据库"), 0);
    // The error text is kept until the cursor and status are restored, so the message box never
    // opens under a wait cursor.
    QString failure;
    try {
        store_->Cominfo().CompactDatabaseFile();
    } catch (const std::exception& error) {
        failure = FromUtf8(error.what());
    }
    SetStatus({}, 0);
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        DebugLog("compaction failed: " + failure.toStdString());
        WarnBox(this, QStringLiteral("压缩数据库失败：") + failure);
    }
}

void TfrmMain::OpenHelp() {
    const QString file = QString::fromStdString((store_->Folder() / "help.url").string());
    const QString address = ShortcutAddress(file);
    // An empty address stops before openUrl; an unreadable shortcut and a failed launch thus give
    // the same message.
    if (address.isEmpty() || !QDesktopServices::openUrl(QUrl(address))) {
        InfoBox(this, QStringLiteral("找不到帮助文件：") + file);
    }
}

void TfrmMain::StartIntegratedQuery() {
    const QString program = QString::fromStdString((store_->Folder() / "dirquery").string());
    // Started detached, so the query program keeps running after this window closes.
    if (!QFile::exists(program) || !QProcess::startDetached(program, {})) {
        WarnBox(this, QStringLiteral("当前目录找不到综合查询模板，请更新程序"));
    }
}

} // namespace corvane::app
