#pragma once

#include "app/base/ShellCommands.h"
#include "engines/EngineSort.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QMainWindow;
class QTableView;
class QTimer;
class QWidget;

namespace corvane::store {
class DataStore;
struct Settings;
} // namespace corvane::store

namespace corvane::app {

class PagingBar;
class ResultListModel;

// A notice that slides in at the corner of the screen.
struct Toast {
    QString text;
    int kind = 0; // 0 information, 1 notice, 2 warning
    int seconds = 5;
    QString link; // optional link text shown under the message
};
using ToastPresenter = std::function<void(const Toast&)>;

// The timers of the main window. They run from the start; forms connect their
// work to timeout() (the task timer is started by whoever enables the schedule).
enum class ShellTimer {
    CheckOnline,  // timChkOnline, 6 s: the online indicator
    CheckVersion, // timCheckVer, 30 s once: the version check
    Task,         // timTask, 1 s: the scheduled search
};

// Places in the main window that forms of other folders fill: an empty widget
// with a vertical layout each.
enum class ShellPane {
    CustomerInfo,   // tab "客户信息": the detail of a company
    DataQuery,      // tab "数据查询": the query conditions
    FavouritesTree, // group "我的收藏夹" of "客户管理"
};

// The tabs of the upper page control, in their order.
enum class ShellTab {
    EngineList,   // "搜索引擎列表"
    KeywordList,  // "按关键字搜索"
    CustomerInfo, // "客户信息"
    DataQuery,    // "数据查询", hidden until asked for
};

// The main window as forms of other folders see it. One exists while the
// program runs; every call is made on the GUI thread.
class Shell : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QMainWindow* Window() = 0;
    virtual store::DataStore& Store() = 0;
    // The settings loaded at start-up. A form that changes one writes it with
    // store::WriteSetting and updates this copy, so the next search uses it.
    virtual store::Settings& Settings() = 0;

    virtual QAction* Action(Command command) = 0;
    virtual QTimer* Timer(ShellTimer timer) = 0;
    virtual QWidget* Pane(ShellPane pane) = 0;
    virtual ResultListModel& ResultList() = 0;
    virtual PagingBar& Paging() = 0;
    // The result list lsvResult, showing ResultList().
    virtual QTableView* ResultView() = 0;
    // The tab the upper page control shows; ShowTab makes a hidden tab
    // visible and switches to it.
    virtual ShellTab CurrentTab() const = 0;
    virtual void ShowTab(ShellTab tab) = 0;

    // Status bar: panel 0 messages, 2 searched count, 3 elapsed time.
    virtual void SetStatus(const QString& text, int panel) = 0;
    virtual QString StatusText(int panel) const = 0;

    // The search (B1Click, S4Click). StartSearch returns false when nothing
    // started (no engine left, no keyword).
    virtual bool Searching() const = 0;
    virtual bool StartSearch() = 0;
    virtual void StopSearch() = 0;

    // Selection: the category node, the engine of the current engine list,
    // and which list is current (the keyword list on tab 1).
    virtual std::optional<engines::TEngineSort> SelectedCategory() const = 0;
    virtual bool SelectCategory(std::int64_t id, engines::SortKind kind) = 0;
    virtual std::optional<std::int64_t> SelectedEngine() const = 0;
    virtual bool KeywordListShown() const = 0;
    // Reads the engine lists again (after a form changed engines).
    virtual void ReloadEngineLists() = 0;
    // Reads the category tree again (after a form changed categories).
    virtual void ReloadCategoryTree() = 0;

    // Toasts go to the presenter the notifications install; without one the
    // text shows in status panel 0.
    void SetToastPresenter(ToastPresenter presenter) { toastPresenter_ = std::move(presenter); }
    void ShowToast(const Toast& toast);

Q_SIGNALS:
    void StatusChanged(int panel, const QString& text);
    // The start command became disabled (a search runs) or enabled again.
    void SearchingChanged(bool searching);
    // A search ended; finishedByItself when every engine was complete.
    void SearchEnded(bool finishedByItself);
    // An engine became current while no search runs: show its companies.
    void EngineChosen(std::int64_t engineId);
    // The upper page control switched to another tab.
    void TabChanged(corvane::app::ShellTab tab);
    // The window is about to close (after the close was accepted).
    void Closing();

private:
    ToastPresenter toastPresenter_;
};

} // namespace corvane::app
