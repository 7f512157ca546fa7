/*
 * Turns the command table into one QAction per command and places those actions in the menus and
 * the toolbar. BuildMenus fills actions_, and BuildToolbar only looks actions up there, so it has
 * to run second. Because both places share one action, enabling, ticking or hiding a command takes
 * effect in both.
 */
#include "app/MainFrm.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

// The menu bar and the toolbar, built from the command table.
namespace corvane::app {
namespace {

QIcon CommandIcon(const CommandInfo& info) {
    if (info.icon.empty()) {
        return {};
    }
    // The name is a view that need not end in a zero byte, so its length is passed along. A theme
    // without this icon yields an empty one.
    return QIcon::fromTheme(
        QString::fromLatin1(info.icon.data(), static_cast<qsizetype>(info.icon.size())));
}

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

// Works in two passes: first all actions, then the menus. Each menu scans the whole table, so its
// entries appear in table order.
void TfrmMain::BuildMenus() {
    for (const CommandInfo& info : AllCommands()) {
        auto* action = new QAction(CommandIcon(info), Text(info.caption), this);
        action->setObjectName(Text(info.objectName));
        action->setCheckable(info.checkable);
        action->setVisible(!info.hidden);
        // The short caption replaces the one Qt would derive from the full text on toolbar
        // buttons; menus go on showing the full text.
        if (!info.toolbar.empty()) {
            action->setIconText(Text(info.toolbar));
        }
        actions_[info.command] = action;
    }
    for (const MenuInfo& menuInfo : MenuBarMenus()) {
        QMenu* menu = menuBar()->addMenu(Text(menuInfo.caption));
        menu->setObjectName(Text(menuInfo.objectName));
        for (const CommandInfo& info : AllCommands()) {
            if (info.menu != menuInfo.menu) {
                continue;
            }
            // QMenu::isEmpty ignores hidden actions, so a separator is also left out when only
            // hidden commands precede it.
            if (info.separatorBefore && !menu->isEmpty()) {
                menu->addSeparator();
            }
            menu->addAction(actions_.at(info.command));
        }
    }
}

void TfrmMain::BuildToolbar() {
    QToolBar* toolbar = addToolBar(QStringLiteral("工具栏"));
    toolbar->setObjectName(QStringLiteral("toolBar"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (Command command : ToolbarCommands()) {
        // These three commands each open a new group of buttons.
        if (command == Command::Start || command == Command::Dedupe || command == Command::Exit) {
            toolbar->addSeparator();
        }
        toolbar->addAction(actions_.at(command));
    }
    // The button that shows the commands a narrow window cannot fit.
    if (auto* more = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        // The object name is internal to Qt and not a promised interface, so the lookup may find
        // nothing and the button then keeps its own name.
        more->setAccessibleName(QStringLiteral("更多命令"));
    }
}

} // namespace corvane::app
