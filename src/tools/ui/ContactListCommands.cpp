/*
 * Connects the five contact list commands of the shell to one Export method. Export takes the
 * condition behind the result shown in the page, asks for a file through askFile_, and lets the
 * tools layer write either one contact column or lines of the configured pattern. The outcome goes
 * to the status line, a failure to a warning box and the debug log.
 */
#include "tools/ui/ContactListCommands.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "app/base/Shell.h"
#include "base/DebugLog.h"
#include "results/ResultSource.h"
#include "results/ui/BusyCursor.h"
#include "results/ui/ResultPage.h"
#include "store/DataStore.h"
#include "store/Settings.h"
#include "tools/ContactLists.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>

#include <filesystem>

namespace corvane::app {
namespace {

QString AskListFile(QWidget* parent) {
    QString file = QFileDialog::getSaveFileName(parent, QStringLiteral("导出列表"), {},
                                                QStringLiteral("文本文件(*.txt)"));
    // A name typed without an extension gets one: contacts becomes contacts.txt, while
    // contacts.csv stays. The empty text of a cancelled dialog must stay empty, because Export
    // tests for it.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty()) {
        file += QStringLiteral(".txt");
    }
    return file;
}

} // namespace

ContactListCommands::ContactListCommands(Shell& shell, ResultPage& page, QObject* parent)
    : QObject(parent), shell_(shell), page_(page), askFile_(AskListFile) {
    const std::pair<Command, std::optional<tools::ContactList>> commands[] = {
        {Command::ExportEmailList, tools::ContactList::Email},
        {Command::ExportTelList, tools::ContactList::Tel},
        {Command::ExportFaxList, tools::ContactList::Fax},
        {Command::ExportMobileList, tools::ContactList::Mobile},
        {Command::ExportCustomList, std::nullopt},
    };
    for (const auto& [command, list] : commands) {
        // The list is copied into the lambda, since the array ends with the constructor. With this
        // as the context object, Qt drops the connection when the object is destroyed.
        connect(shell_.Action(command), &QAction::triggered, this,
                [this, list = list] { Export(list); });
    }
}

void ContactListCommands::Export(std::optional<tools::ContactList> list) {
    const results::ResultSource* source = page_.Source();
    if (source == nullptr) {
        InfoBox(shell_.Window(), QStringLiteral("请先选择引擎、收藏夹或查询数据"));
        return;
    }
    const QString file = askFile_(shell_.Window());
    if (file.isEmpty()) {
        return;
    }
    const std::filesystem::path path(file.toStdString());
    const results::SqlCondition condition = results::SourceCondition(*source);
    // Stays empty when the writer finds nothing to export, which the status line reports
    // differently from a number of lines.
    std::optional<std::int64_t> lines;
    try {
        // Ends with the try block, so it is gone before the warning box opens or the status is
        // set.
        const BusyCursor busy;
        store::Database& cominfo = shell_.Store().Cominfo();
        lines = list ? tools::WriteFieldList(cominfo, condition, tools::ContactColumn(*list), path,
                                             nullptr)
                     : tools::WriteCustomList(cominfo, condition, shell_.Settings().exportFormat,
                                              path, nullptr);
    } catch (const std::exception& error) {
        DebugLog(std::string("contact list not written: ") + error.what());
        WarnBox(shell_.Window(), QStringLiteral("导出列表失败：") + FromUtf8(error.what()));
        return;
    }
    shell_.SetStatus(
        lines ? QStringLiteral("已导出 %1 行").arg(*lines) : QStringLiteral("没有可导出的数据"), 0);
}

} // namespace corvane::app
