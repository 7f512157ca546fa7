#pragma once

#include <span>
#include <string_view>

// Every command of the main window: its menu, caption, toolbar caption and
// icon. The main window builds its menu bar and toolbar from this table; forms
// of other folders connect to the QAction of their command (Shell::Action).
namespace corvane::app {

enum class Menu {
    File,       // 导出(&F)
    View,       // 查看(&V)
    Category,   // 分类(&S)
    Favourites, // 收藏夹(&A)
    Engine,     // 引擎(&L)
    Search,     // 搜索(&E)
    Settings,   // 设置(&S)
    Tools,      // 工具(&T)
    Help,       // 帮助(&H)
    None,       // toolbar, pop-up menus and buttons only
};

enum class Command {
    // 导出(&F)
    ExportData,
    ExportEmailList,
    ExportTelList,
    ExportFaxList,
    ExportMobileList,
    ExportCustomList,
    CompactDatabase,
    HideToTray,
    Exit,
    // 查看(&V)
    ViewSearchMode,
    ViewCustomerMode,
    ViewCategoryPane,
    ViewStatusBar,
    ViewSearchTip,
    TipOfDay,
    DebugMode,
    // 分类(&S)
    NewCategory,
    EditCategory,
    DeleteCategory,
    ImportEngineList,
    ExportCategory,
    // 收藏夹(&A)
    AddToFavourites,
    NewFolder,
    EditFolder,
    DeleteFolder,
    // 引擎(&L)
    NewEngine,
    EditEngine,
    DeleteEngine,
    ImportEngine,
    ExportEngine,
    // 搜索(&E)
    Start,
    Stop,
    ClearData,
    // 设置(&S)
    Options,
    MailTemplate,
    FilterRules,
    // 工具(&T)
    Dedupe,
    FormatRecords,
    TemplateTest,
    Browser,
    IntegratedQuery,
    // 帮助(&H)
    Help,
    OnlineUpdate,
    PracticeSite,
    // Toolbar and pop-up menus only.
    CopyEngine,
    PasteEngine,
    MoveEngine,
    MoveUp,
    MoveDown,
    TickAll,
    UntickAll,
    ResetAll,
    Query,
    ExportQueryResult,
    RemoveFromFavourites,
};

struct CommandInfo {
    Command command;
    Menu menu;
    std::string_view objectName; // for findChild in tests
    std::string_view caption;    // menu caption, UTF-8
    std::string_view toolbar;    // toolbar caption, empty when not on the toolbar
    std::string_view icon;       // freedesktop icon name, may be empty
    bool separatorBefore = false;
    bool checkable = false;
    bool hidden = false; // part of the menu but never shown
};

// In menu order.
std::span<const CommandInfo> AllCommands();
const CommandInfo& InfoOf(Command command);

struct MenuInfo {
    Menu menu;
    std::string_view objectName;
    std::string_view caption;
};

// The menus of the menu bar, left to right.
std::span<const MenuInfo> MenuBarMenus();

// The toolbar, left to right.
std::span<const Command> ToolbarCommands();

} // namespace corvane::app
