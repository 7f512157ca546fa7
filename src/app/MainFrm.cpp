/*
 * Builds the main window in fixed stages, loads the settings and category tree, and then switches
 * between search mode and customer mode. Menu actions hold much of the shared state: the Stop
 * action's enabled flag tells whether a search runs, and mode switching and closing are refused
 * while it is set. Buttons trigger the same actions as the menus, so both take one path. The shell
 * object passes status, tab, search and closing events on to other modules. Closing saves the last
 * keyword and stops the timers before the shell announces it.
 */
#include "app/MainFrm.h"

#include "app/CategoryTree.h"
#include "app/EngineListModel.h"
#include "app/GroupBar.h"
#include "app/MainShell.h"
#include "app/SearchController.h"
#include "app/StartUp.h"
#include "app/StatusPanels.h"
#include "app/UiModules.h"
#include "app/base/MessageBoxes.h"
#include "app/base/PagingBar.h"
#include "app/base/QtText.h"
#include "app/base/ResultListModel.h"
#include "base/DebugLog.h"
#include "engines/EngineSort.h"
#include "store/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace corvane::app {
namespace {

// Timer intervals in milliseconds: the online check runs every 6 seconds, the version check once
// after 30, the task timer every second and the held-engine check every 15 seconds.
constexpr int kOnlineInterval = 6000;
constexpr int kVersionDelay = 30000;
constexpr int kTaskInterval = 1000;
constexpr int kClaimsInterval = 15000;

// Menu texts name what the next click does, so kDebugOff is shown while debug mode is on.
const char* const kDebugOn = "切换到调试模式";
const char* const kDebugOff = "切换到正常模式";

} // namespace

std::unique_ptr<TfrmMain> TfrmMain::Create(const std::filesystem::path& dataFolder,
                                           const std::optional<std::string>& databaseUrl,
                                           Secrets& secrets) {
    // A null store ends here, because the constructor and the methods it calls dereference the
    // store without checking.
    auto store = OpenStoreForWindow(dataFolder, databaseUrl, secrets, nullptr);
    if (!store) {
        return nullptr;
    }
    return std::make_unique<TfrmMain>(std::move(store));
}

TfrmMain::TfrmMain(std::unique_ptr<store::DataStore> store)
    : store_(std::move(store)), shell_(std::make_unique<MainShell>(*this)),
      search_(std::make_unique<SearchController>(*this)) {
    setObjectName(QStringLiteral("TfrmMain"));
    setWindowTitle(QString::fromUtf8(kProductTitle));
    // Also the tray icon's picture: without one the tray shows nothing to click.
    setWindowIcon(QIcon::fromTheme(QStringLiteral("system-search")));
    // The order matters: wiring needs the menus, widgets and timers, FormCreate fills those
    // widgets and starts timers, and the modules are installed last, on a complete window.
    BuildMenus();
    BuildToolbar();
    BuildLayout();
    BuildTimers();
    WireCommands();
    FormCreate();
    InstallUiModules(*shell_);
}

TfrmMain::~TfrmMain() {
    search_.reset(); // a run still going saves its rows while the window stands
}

// Puts the controls in their initial state, then loads. Settings and tree share one try block, so
// a failure in the settings also skips the tree.
void TfrmMain::FormCreate() {
    Action(Command::ViewCategoryPane)->setChecked(true);
    Action(Command::ViewStatusBar)->setChecked(true);
    debugMode_ = false;
    mmoErr->hide();
    // An error in a start-up step is shown, and the window opens with what
    // was loaded before it.
    try {
        LoadSettings();
        ReloadCategoryTree();
        trvSort->scrollToTop();
    } catch (const std::exception& error) {
        DebugLog(std::string("start-up stopped: ") + error.what());
        ErrorBox(this, QStringLiteral("启动时出错：") + FromUtf8(error.what()));
    }
    // Outside the try block, so the window gets a valid mode and idle buttons even when loading
    // failed.
    SwitchToSearchMode();
    SetSearchButtons(true);
}

// Reads the store before any timer starts, so a failed read leaves them all stopped.
void TfrmMain::LoadSettings() {
    settings_ = store::LoadSettings(store_->Cominfo());
    if (!settings_.lastKey.empty()) {
        edtKey->setText(FromGbk(settings_.lastKey));
    }
    results_->SetPageSize(settings_.maxPerPage);
    setWindowTitle(QString::fromUtf8(kProductTitle) + QStringLiteral(" ") +
                   QStringLiteral(CORVANE_VERSION));
    // The task timer runs only when the setting asks for it; the other three start regardless.
    if (settings_.teskAuto) {
        timTask->start();
    }
    StartOnlineIndicator();
    timChkOnline->start();
    timCheckVer->start();
    timClaims->start();
}

// Creates the timers stopped; LoadSettings starts them. Parenting them to the window makes Qt
// delete them with it.
void TfrmMain::BuildTimers() {
    timChkOnline = new QTimer(this);
    timChkOnline->setObjectName(QStringLiteral("timChkOnline"));
    timChkOnline->setInterval(kOnlineInterval);
    timCheckVer = new QTimer(this);
    timCheckVer->setObjectName(QStringLiteral("timCheckVer"));
    timCheckVer->setInterval(kVersionDelay);
    timCheckVer->setSingleShot(true);
    timTask = new QTimer(this);
    timTask->setObjectName(QStringLiteral("timTask"));
    timTask->setInterval(kTaskInterval);
    timClaims = new QTimer(this);
    timClaims->setObjectName(QStringLiteral("timClaims"));
    timClaims->setInterval(kClaimsInterval);
    connect(timClaims, &QTimer::timeout, this, &TfrmMain::MarkEnginesHeldElsewhere);
}

void TfrmMain::WireCommands() {
    WireCategoryTree();
    WireSearch();
    WireEngineLists();
    WireShellCommands();
    connect(Action(Command::Exit), &QAction::triggered, this, &QWidget::close);
    // Connected to triggered, not toggled, so the setChecked calls in the mode switches don't lead
    // back here.
    connect(Action(Command::ViewSearchMode), &QAction::triggered, this,
            [this] { SwitchToSearchMode(); });
    connect(Action(Command::ViewCustomerMode), &QAction::triggered, this,
            [this] { SwitchToCustomerMode(); });
    // The bar only asks. A refused switch to customer mode never reaches OpenGroup, so the open
    // group stays as it was.
    connect(plnSort, &GroupBar::OpenRequested, this, [this](int group) {
        if (group == kSearchGroup) {
            SwitchToSearchMode();
        } else {
            SwitchToCustomerMode();
        }
    });
    connect(Action(Command::ViewCategoryPane), &QAction::triggered, this,
            &TfrmMain::ToggleCategoryPane);
    connect(paneToggle_, &QToolButton::clicked, this, &TfrmMain::ToggleCategoryPane);
    connect(Action(Command::ViewStatusBar), &QAction::triggered, this,
            &TfrmMain::ToggleStatusPanel);
    connect(Action(Command::DebugMode), &QAction::triggered, this, &TfrmMain::ToggleDebugMode);
    connect(Action(Command::HideToTray), &QAction::triggered, this, &TfrmMain::HideToTray);
    // Going through the action means its enabled state also guards the button: a disabled action
    // ignores trigger().
    connect(B1, &QPushButton::clicked, Action(Command::Start), &QAction::trigger);
    connect(S4, &QPushButton::clicked, Action(Command::Stop), &QAction::trigger);
    connect(mmoErr, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("清空调试信息"), mmoErr, &QPlainTextEdit::clear);
        menu.addAction(QStringLiteral("复制"), this, [this] {
            QApplication::clipboard()->setText(mmoErr->textCursor().selectedText());
        });
        menu.exec(mmoErr->mapToGlobal(at));
    });
    connect(&Paging(), &PagingBar::FirstPage, this, [this] { results_->SetPage(0); });
    connect(&Paging(), &PagingBar::PreviousPage, this,
            [this] { results_->SetPage(results_->Page() - 1); });
    connect(&Paging(), &PagingBar::NextPage, this,
            [this] { results_->SetPage(results_->Page() + 1); });
    // Pages count from 0, so with five pages the last one is 4.
    connect(&Paging(), &PagingBar::LastPage, this,
            [this] { results_->SetPage(results_->PageCount() - 1); });
    connect(results_, &ResultListModel::PageChanged, paging_, &PagingBar::ShowPage);
    connect(paging_->FavouriteButton(), &QPushButton::clicked, Action(Command::AddToFavourites),
            &QAction::trigger);
    connect(cxPageControl1, &QTabWidget::currentChanged, this,
            [this] { Q_EMIT shell_->TabChanged(CurrentTab()); });
}

QAction* TfrmMain::Action(Command command) const {
    // Throws std::out_of_range for a command without an action instead of returning null.
    return actions_.at(command);
}

QTimer* TfrmMain::Timer(ShellTimer timer) const {
    switch (timer) {
    case ShellTimer::CheckOnline:
        return timChkOnline;
    case ShellTimer::CheckVersion:
        return timCheckVer;
    case ShellTimer::Task:
        return timTask;
    }
    return nullptr;
}

QWidget* TfrmMain::Pane(ShellPane pane) const {
    return panes_.at(pane);
}

ShellTab TfrmMain::CurrentTab() const {
    // A plain cast, so ShellTab's values must follow the order of the pages in the tab widget.
    return static_cast<ShellTab>(cxPageControl1->currentIndex());
}

void TfrmMain::ShowTab(ShellTab tab) {
    const int index = static_cast<int>(tab);
    // The tab may be hidden, as the query tab is in search mode, so it is made visible before it
    // becomes current.
    cxPageControl1->setTabVisible(index, true);
    cxPageControl1->setCurrentIndex(index);
}

void TfrmMain::SetStatus(const QString& text, int panel) {
    StatusBar1->SetText(panel, text);
    Q_EMIT shell_->StatusChanged(panel, text);
}

QString TfrmMain::StatusText(int panel) const {
    return StatusBar1->Text(panel);
}

bool TfrmMain::Searching() const {
    // There is no separate flag. Enabling or disabling Stop anywhere but in SetSearchButtons would
    // change what the whole window takes for a running search.
    return Action(Command::Stop)->isEnabled();
}

void TfrmMain::SetSearchButtons(bool idle) {
    // Must be read before Stop is changed below. With a search running and idle true, both sides
    // are true and the signal follows; a repeated call with the same state emits nothing.
    const bool changed = Searching() == idle;
    B1->setEnabled(idle);
    Action(Command::Start)->setEnabled(idle);
    S4->setEnabled(!idle);
    Action(Command::Stop)->setEnabled(!idle);
    // Compaction rewrites the company file the run is saving into.
    Action(Command::CompactDatabase)->setEnabled(idle);
    if (changed) {
        Q_EMIT shell_->SearchingChanged(!idle);
    }
}

void TfrmMain::ShowTabs(bool searchMode) {
    cxPageControl1->setTabVisible(kEngineTab, searchMode);
    cxPageControl1->setTabVisible(kKeywordTab, searchMode);
    cxPageControl1->setTabVisible(kCustomerTab, !searchMode);
    // Customer mode leaves the query tab as it is; ShowTab can reveal it.
    if (searchMode) {
        cxPageControl1->setTabVisible(kQueryTab, false);
    }
}

void TfrmMain::SwitchToSearchMode() {
    // OpenGroup emits no OpenRequested, so calling it from a handler of that signal can't loop.
    plnSort->OpenGroup(kSearchGroup);
    ShowTabs(true);
    cxPageControl1->setCurrentIndex(kEngineTab);
    Action(Command::ViewSearchMode)->setChecked(true);
    Action(Command::ViewCustomerMode)->setChecked(false);
}

bool TfrmMain::SwitchToCustomerMode() {
    if (Searching()) {
        InfoBox(this, QStringLiteral("正在搜索中，不能切换到客户管理模式"));
        // Choosing the menu entry has already changed its check, so a refusal sets both mode
        // entries back.
        Action(Command::ViewCustomerMode)->setChecked(false);
        Action(Command::ViewSearchMode)->setChecked(true);
        return false;
    }
    plnSort->OpenGroup(kCustomerGroup);
    ShowTabs(false);
    cxPageControl1->setCurrentIndex(kCustomerTab);
    Action(Command::ViewCustomerMode)->setChecked(true);
    Action(Command::ViewSearchMode)->setChecked(false);
    return true;
}

void TfrmMain::ToggleCategoryPane() {
    // isHidden reports the widget's own hidden flag; isVisible would also be false while the whole
    // window is hidden and would give the wrong direction.
    const bool show = plnSort->isHidden();
    plnSort->setVisible(show);
    Action(Command::ViewCategoryPane)->setChecked(show);
    paneToggle_->setArrowType(show ? Qt::LeftArrow : Qt::RightArrow);
}

void TfrmMain::ToggleStatusPanel() {
    const bool show = pnlStatus->isHidden();
    pnlStatus->setVisible(show);
    Action(Command::ViewStatusBar)->setChecked(show);
}

void TfrmMain::ToggleDebugMode() {
    debugMode_ = !debugMode_;
    mmoErr->setVisible(debugMode_);
    Action(Command::DebugMode)->setText(QString::fromUtf8(debugMode_ ? kDebugOff : kDebugOn));
}

void TfrmMain::AddDebugLine(const QString& line) {
    mmoErr->appendPlainText(line);
}

void TfrmMain::HideToTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable() || windowIcon().isNull()) {
        showMinimized(); // without a tray icon the window must stay reachable
        return;
    }
    // Created at the first use and kept, so later calls reuse one icon and one connection.
    if (tray_ == nullptr) {
        tray_ = new QSystemTrayIcon(windowIcon(), this);
        tray_->setToolTip(QString::fromUtf8(kProductTitle));
        connect(tray_, &QSystemTrayIcon::activated, this, &TfrmMain::RestoreFromTray);
    }
    tray_->show();
    hide();
}

void TfrmMain::RestoreFromTray() {
    // Back as it was: a maximised window comes back maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    // Restoring also works when the window was never sent to the tray and no icon exists.
    if (tray_ != nullptr) {
        tray_->hide();
    }
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // Checked before anything is saved or stopped, so a refused close leaves the window fully
    // working.
    if (Searching()) {
        InfoBox(this, QStringLiteral("正在搜索过程中，不能关闭程序，请先结束搜索"));
        event->ignore();
        return;
    }
    // A second close event is accepted without running FormClose again, so Closing is emitted
    // once.
    if (!closing_) {
        closing_ = true;
        FormClose();
    }
    event->accept();
}

void TfrmMain::FormClose() {
    // A failed write is only logged; it doesn't keep the window from closing.
    if (!store::WriteSetting(store_->Cominfo(), "lastKey", settings_.lastKey)) {
        DebugLog("the last keyword was not stored");
    }
    // Stopped before Closing goes out, so no tick arrives after the modules have been told to
    // finish.
    timChkOnline->stop();
    timCheckVer->stop();
    timTask->stop();
    timClaims->stop();
    Q_EMIT shell_->Closing();
}

} // namespace corvane::app
