/*
 * Holds the command, menu and toolbar tables as compile-time arrays and hands them out as
 * read-only views. The tables are joined by enum value: a command names its menu, and the toolbar
 * lists commands whose captions and icons are found through InfoOf. Order within kCommands is menu
 * order, so moving an entry moves it in its menu. The trailing flags are positional: a single true
 * asks for a separator before the entry, while false, true makes it checkable without one. Menu
 * values stay qualified through M because Help is a name in both enums.
 */
#include "app/base/ShellCommands.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace corvane::app {
namespace {

using enum Command;
using M = Menu;

// clang-format off
constexpr std::array kCommands{
    CommandInfo{ExportData, M::File, "actionExportData", "导出数据(&E)", "导出数据", "document-save-as"},
    CommandInfo{ExportEmailList, M::File, "actionExportEmailList", "导出邮件列表(&M)", "", "mail-message", true},
    CommandInfo{ExportTelList, M::File, "actionExportTelList", "导出电话列表(&P)", "", ""},
    CommandInfo{ExportFaxList, M::File, "actionExportFaxList", "导出传真列表(&F)", "", ""},
    CommandInfo{ExportMobileList, M::File, "actionExportMobileList", "导出手机号码列表(&M)", "", ""},
    CommandInfo{ExportCustomList, M::File, "actionExportCustomList", "导出自定义信息", "", ""},
    CommandInfo{CompactDatabase, M::File, "actionCompactDatabase", "压缩数据库(&C)", "", "", true},
    CommandInfo{HideToTray, M::File, "actionHideToTray", "隐藏窗口到任务栏(&T)", "", "go-down", true},
    CommandInfo{Exit, M::File, "actionExit", "退出(&E)", "退出", "application-exit", true},

    CommandInfo{ViewSearchMode, M::View, "actionViewSearchMode", "企业名录搜索模式", "", "", false, true},
    CommandInfo{ViewCustomerMode, M::View, "actionViewCustomerMode", "客户管理模式", "", "", false, true},
    CommandInfo{ViewCategoryPane, M::View, "actionViewCategoryPane", "分类栏", "", "", true, true},
    CommandInfo{ViewStatusBar, M::View, "actionViewStatusBar", "状态栏", "", "", false, true},
    CommandInfo{ViewSearchTip, M::View, "actionViewSearchTip", "显示搜索提示栏", "", "", false, true},
    CommandInfo{TipOfDay, M::View, "actionTipOfDay", " 日积月累(&T)", "", "dialog-information", true},
    CommandInfo{DebugMode, M::View, "actionDebugMode", "切换到调试模式", "", "", true},

    CommandInfo{NewCategory, M::Category, "actionNewCategory", "新建分类(&N)", "", "folder-new"},
    CommandInfo{EditCategory, M::Category, "actionEditCategory", "编辑分类(&E)", "", ""},
    CommandInfo{DeleteCategory, M::Category, "actionDeleteCategory", "删除分类(&D)", "", "edit-delete"},
    CommandInfo{ImportEngineList, M::Category, "actionImportEngineList", "导入引擎列表(&I)", "", "document-open", true},
    CommandInfo{ExportCategory, M::Category, "actionExportCategory", "导出当前分类(&O)", "", "document-save"},

    CommandInfo{AddToFavourites, M::Favourites, "actionAddToFavourites", "收藏这条信息(&F)", "", "bookmark-new"},
    CommandInfo{NewFolder, M::Favourites, "actionNewFolder", "新建分类(&N)", "", "folder-new", true},
    CommandInfo{EditFolder, M::Favourites, "actionEditFolder", "修改分类(&M)", "", ""},
    CommandInfo{DeleteFolder, M::Favourites, "actionDeleteFolder", "删除分类(&D)", "", "edit-delete"},

    CommandInfo{NewEngine, M::Engine, "actionNewEngine", "新建引擎(&N)", "", "document-new"},
    CommandInfo{EditEngine, M::Engine, "actionEditEngine", "编辑引擎(&E)", "编辑", "document-properties"},
    CommandInfo{DeleteEngine, M::Engine, "actionDeleteEngine", "删除引擎(&D)", "", "edit-delete"},
    CommandInfo{ImportEngine, M::Engine, "actionImportEngine", "导入引擎(&I)", "", "document-open", true},
    CommandInfo{ExportEngine, M::Engine, "actionExportEngine", "导出引擎(&X)", "", "document-save"},

    CommandInfo{Start, M::Search, "actionStart", "搜索", "搜索", "media-playback-start"},
    CommandInfo{Stop, M::Search, "actionStop", "停止", "停止", "media-playback-stop"},
    CommandInfo{ClearData, M::Search, "actionClearData", "清空数据(&R)", "", "edit-clear", true},

    CommandInfo{Options, M::Settings, "actionOptions", "参数设置(&S)", "", "preferences-system"},
    CommandInfo{MailTemplate, M::Settings, "actionMailTemplate", "邮件模板(&M)", "", "mail-message-new"},
    CommandInfo{FilterRules, M::Settings, "actionFilterRules", "搜索时过滤条件", "", "view-filter"},

    CommandInfo{Dedupe, M::Tools, "actionDedupe", "过滤重复数据(&S)", "过滤", "edit-find-replace"},
    CommandInfo{FormatRecords, M::Tools, "actionFormatRecords", "格式化记录(&F)", "", "format-justify-fill"},
    CommandInfo{TemplateTest, M::Tools, "actionTemplateTest", "采集模板匹配测试(&T)", "", "", true},
    CommandInfo{Browser, M::Tools, "actionBrowser", "浏览器(&B)...", "", "internet-web-browser"},
    CommandInfo{IntegratedQuery, M::Tools, "actionIntegratedQuery", "综合查询(&S)", "", "system-search", true},

    CommandInfo{Help, M::Help, "actionHelp", "帮助(&H)", "", "help-contents"},
    CommandInfo{OnlineUpdate, M::Help, "actionOnlineUpdate", "在线升级....", "", "system-software-update"},
    CommandInfo{PracticeSite, M::Help, "actionPracticeSite", "练习网站(&P)...", "", "applications-internet", true},

    CommandInfo{CopyEngine, M::None, "actionCopyEngine", "复制引擎(&C)", "复制", "edit-copy"},
    CommandInfo{PasteEngine, M::None, "actionPasteEngine", "粘贴引擎(&P)", "粘贴", "edit-paste"},
    CommandInfo{MoveEngine, M::None, "actionMoveEngine", "移动到...", "", ""},
    CommandInfo{MoveUp, M::None, "actionMoveUp", "上移", "上移", "go-up"},
    CommandInfo{MoveDown, M::None, "actionMoveDown", "下移", "下移", "go-down"},
    CommandInfo{TickAll, M::None, "actionTickAll", "全选", "全选", "edit-select-all"},
    CommandInfo{UntickAll, M::None, "actionUntickAll", "全清", "全清", "edit-clear"},
    CommandInfo{ResetAll, M::None, "actionResetAll", "全部清空(&A)", "", ""},
    CommandInfo{Query, M::None, "actionQuery", "查询条件", "查询", "edit-find"},
    CommandInfo{ExportQueryResult, M::None, "actionExportQueryResult", "导出查询结果", "", "document-save-as"},
    CommandInfo{RemoveFromFavourites, M::None, "actionRemoveFromFavourites", "从收藏夹中删除(&D)", "", "edit-delete"},
};

// Menu::None has no entry on purpose: its commands, such as CopyEngine, belong to no menu of the
// menu bar. A new Menu value needs a line here, or its commands have no menu to match. The & in a
// caption marks the keyboard mnemonic in Qt.
constexpr std::array kMenus{
    MenuInfo{M::File, "menuFile", "导出(&F)"},
    MenuInfo{M::View, "menuView", "查看(&V)"},
    MenuInfo{M::Category, "menuCategory", "分类(&S)"},
    MenuInfo{M::Favourites, "menuFavourites", "收藏夹(&A)"},
    MenuInfo{M::Engine, "menuEngine", "引擎(&L)"},
    MenuInfo{M::Search, "menuSearch", "搜索(&E)"},
    MenuInfo{M::Settings, "menuSettings", "设置(&S)"},
    MenuInfo{M::Tools, "menuTools", "工具(&T)"},
    MenuInfo{M::Help, "menuHelp", "帮助(&H)"},
};

// The order here is independent of kCommands: CopyEngine comes first although its entry stands
// near the end of that table. Each command listed has a toolbar caption in kCommands, and a
// command added here needs one too, since an empty caption there means that it is not on the
// toolbar.
constexpr std::array kToolbar{CopyEngine, PasteEngine, EditEngine, TickAll, UntickAll,
                              MoveUp,     MoveDown,    Start,      Stop,    Dedupe,
                              Query,      ExportData,  Exit};
// clang-format on

} // namespace

// The span points into a static array and the texts in it are string literals, so callers may keep
// both for as long as the program runs.
std::span<const CommandInfo> AllCommands() {
    return kCommands;
}

// Searches from the front by enum value rather than using the value as an index, so entries may be
// reordered without breaking the lookup. Exit, for example, is found at the ninth entry. If a
// command were listed twice, the first entry would win.
const CommandInfo& InfoOf(Command command) {
    const auto found =
        std::find_if(kCommands.begin(), kCommands.end(),
                     [command](const CommandInfo& info) { return info.command == command; });
    // The compiler does not check that each Command value has an entry, so a value added to the
    // enum alone compiles and ends up here on its first lookup. It throws logic_error because the
    // table, not the caller's data, is then incomplete.
    if (found == kCommands.end()) {
        throw std::logic_error("command missing from the command table");
    }
    // Refers to the entry in the static table, not to a copy, so the reference stays valid after
    // the call.
    return *found;
}

// Gives menus without their commands; a caller finds those by comparing the menu field of the
// entries in AllCommands.
std::span<const MenuInfo> MenuBarMenus() {
    return kMenus;
}

// Gives bare enum values; the caption, icon and object name of each come from InfoOf.
std::span<const Command> ToolbarCommands() {
    return kToolbar;
}

} // namespace corvane::app
