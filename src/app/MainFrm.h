#pragma once

#include "app/base/Shell.h"
#include "app/base/ShellCommands.h"
#include "engines/EngineList.h"
#include "engines/EngineSort.h"
#include "store/DataStore.h"
#include "store/Settings.h"

#include <QMainWindow>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QSystemTrayIcon;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
class QTreeWidget;

namespace corvane::app {

class CategoryCommands;
class EngineListCommands;
class EngineListModel;
class OnlineIndicator;
class GroupBar;
class MainShell;
class SearchController;
class PagingBar;
class ResultListModel;
class Secrets;
class StatusPanels;

// The main window TfrmMain: menu bar and toolbar, the category pane with its
// group bar, the page control with the engine lists, the result list, the
// status panel, the tray icon and the timers. It lives for the whole program.
class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    enum Tab { kEngineTab = 0, kKeywordTab = 1, kCustomerTab = 2, kQueryTab = 3 };
    enum Group { kSearchGroup = 0, kCustomerGroup = 1 };

    // FormCreate: opens the store (OpenStoreForWindow) and loads everything.
    // Null when it cannot be used; the reason was shown in a message box.
    static std::unique_ptr<TfrmMain> Create(const std::filesystem::path& dataFolder,
                                            const std::optional<std::string>& databaseUrl,
                                            Secrets& secrets);

    explicit TfrmMain(std::unique_ptr<store::DataStore> store);
    ~TfrmMain() override;

    MainShell& Shell() { return *shell_; }
    store::DataStore& Store() { return *store_; }
    store::Settings& Settings() { return settings_; }
    QAction* Action(Command command) const;
    QTimer* Timer(ShellTimer timer) const;
    QWidget* Pane(ShellPane pane) const;
    ResultListModel& ResultList() const { return *results_; }
    PagingBar& Paging() const { return *paging_; }
    QTableView* ResultView() const { return lsvResult; }
    ShellTab CurrentTab() const;
    void ShowTab(ShellTab tab);

    void SetStatus(const QString& text, int panel);
    QString StatusText(int panel) const;

    // Modes: opening "企业名录搜索" or "客户管理" (refused during a search).
    void SwitchToSearchMode();
    bool SwitchToCustomerMode();
    bool Searching() const;
    void SetSearchButtons(bool idle);

    void ToggleCategoryPane();
    void ToggleStatusPanel();
    void ToggleDebugMode();
    bool DebugMode() const { return debugMode_; }
    void AddDebugLine(const QString& line);

    void HideToTray();
    void RestoreFromTray();

    // The search: B1Click and S4Click through the start and stop commands.
    bool StartSearch();
    void StopSearch();
    void B1Click();
    void S4Click();
    // The run has stopped and saved its rows.
    void SearchEnded(bool finishedByItself);

    // Selection in the category tree and the engine lists.
    std::optional<engines::TEngineSort> SelectedCategory() const;
    bool SelectCategory(std::int64_t id, engines::SortKind kind);
    // The engine list of the tab shown (the keyword list on tab 1).
    EngineListModel& CurrentEngineList() const;
    EngineListModel& EngineList(bool keywordList) const;
    QTreeWidget* CategoryTreeWidget() const { return trvSort; }
    // The engines of the scheduled search (TeskEngineId).
    std::vector<std::int64_t> TaskEngineIds() const;
    QTableView* CurrentEngineView() const;
    std::optional<std::int64_t> SelectedEngine() const;
    bool KeywordListShown() const;
    void ReloadEngineLists();
    void ReloadCategoryTree();

    // The remembered keyword (lastKey), GBK.
    const std::string& LastKey() const { return settings_.lastKey; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void LoadSettings();
    void BuildMenus();
    void BuildToolbar();
    void BuildLayout();
    QWidget* BuildCategoryPane();
    QWidget* BuildPageControl();
    QWidget* BuildResultPane();
    QWidget* BuildStatusPanel();
    void BuildTimers();
    void WireCommands();
    void ShowTabs(bool searchMode);
    void FormClose();
    void WireCategoryTree();
    void WireSearch();
    void WireEngineLists();
    void WireShellCommands();
    void StartOnlineIndicator();
    void CompactDatabase();
    void OpenHelp();
    void StartIntegratedQuery();
    void EngineBecameCurrent(const QModelIndex& current);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ShowCategory(const engines::TEngineSort& node);
    void FillEngineList(EngineListModel& list, const engines::EngineFilter& filter);
    // Engine id → worker of the engines other workers search now (one query).
    std::map<std::int64_t, std::string> EnginesHeldElsewhere();
    // Marks them in both lists while the window shows and searches nothing.
    void MarkEnginesHeldElsewhere();

    std::unique_ptr<store::DataStore> store_;
    store::Settings settings_;
    std::unique_ptr<MainShell> shell_;
    std::unique_ptr<SearchController> search_;
    EngineListCommands* engineCommands_ = nullptr;
    CategoryCommands* categoryCommands_ = nullptr;
    OnlineIndicator* online_ = nullptr;
    std::map<Command, QAction*> actions_;
    bool debugMode_ = false;
    bool closing_ = false;

    // Widgets (names of the form).
    QSplitter* Splitter1 = nullptr;
    QSplitter* Splitter2 = nullptr;
    GroupBar* plnSort = nullptr;
    QTreeWidget* trvSort = nullptr;
    QPushButton* B1 = nullptr;
    QPushButton* S4 = nullptr;
    QTabWidget* cxPageControl1 = nullptr;
    QLineEdit* edtKey = nullptr;
    QComboBox* cblDq = nullptr;
    QTableView* lsvYX = nullptr;
    QTableView* lsvYX2 = nullptr;
    EngineListModel* engines_ = nullptr;
    EngineListModel* keywordEngines_ = nullptr;
    PagingBar* paging_ = nullptr;
    QTableView* lsvResult = nullptr;
    ResultListModel* results_ = nullptr;
    QPlainTextEdit* mmoErr = nullptr;
    QWidget* pnlStatus = nullptr;
    QToolButton* paneToggle_ = nullptr;
    StatusPanels* StatusBar1 = nullptr;
    QLabel* onlineIcon_ = nullptr;
    QLabel* lblOnline = nullptr;
    std::map<ShellPane, QWidget*> panes_;
    QSystemTrayIcon* tray_ = nullptr;
    QTimer* timChkOnline = nullptr;
    QTimer* timCheckVer = nullptr;
    QTimer* timTask = nullptr;
    QTimer* timClaims = nullptr;
};

} // namespace corvane::app
