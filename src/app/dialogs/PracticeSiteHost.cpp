/*
 * Runs a practice web site on this machine and imports an engine that points at it. StartAndImport
 * checks the shell's state, starts the server, writes engine files with its address, imports one
 * of them, reloads the lists and tells the user. The server must run before the files are written,
 * because its address depends on the port it got. It stays in server_ afterwards, so a later
 * import uses the same site.
 */
#include "app/dialogs/PracticeSiteHost.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "app/base/Shell.h"
#include "base/DebugLog.h"
#include "engines/EngineError.h"
#include "engines/EngineFiles.h"
#include "engines/EngineTarget.h"
#include "practice/PracticeEngine.h"
#include "practice/PracticeSite.h"
#include "store/DataStore.h"
#include "store/Settings.h"

#include <QMainWindow>

namespace corvane::app {

// The shell is also the QObject parent and deletes this host with itself.
PracticeSiteHost::PracticeSiteHost(Shell& shell) : QObject(&shell), shell_(shell) {}

// Defined here because the header just declares HttpServer, and unique_ptr needs the complete type
// to delete it.
PracticeSiteHost::~PracticeSiteHost() = default;

QString PracticeSiteHost::Address() const {
    return server_ ? FromUtf8(server_->BaseUrl()) : QString();
}

bool PracticeSiteHost::EnsureRunning() {
    if (server_) {
        return true;
    }
    // Port 0 lets the system choose a free port. When both attempts fail, server_ stays null and
    // the next call tries again.
    for (const std::uint16_t port : {practice::kPracticeSitePort, std::uint16_t{0}}) {
        try {
            server_ = practice::StartPracticeSite(port);
            return true;
        } catch (const practice::HttpServerError& error) {
            DebugLog(std::string("practice site: ") + error.what());
        }
    }
    return false;
}

void PracticeSiteHost::StartAndImport() {
    QWidget* window = shell_.Window();
    if (shell_.Searching()) {
        InfoBox(window, QStringLiteral("正在搜索中，请先停止搜索再导入练习网站的引擎"));
        return;
    }
    const bool keyword = shell_.KeywordListShown();
    const auto node = shell_.SelectedCategory();
    const auto target = node ? engines::TargetForNode(*node, keyword) : std::nullopt;
    // A target exists only if a node was selected, so node can be dereferenced in the second half.
    // The scheduled task node is refused for a category import but does not matter while the
    // keyword list is shown.
    if (!target || (!keyword && node->Kind == engines::SortKind::ScheduledTask)) {
        InfoBox(window,
                QStringLiteral("请先在左侧选择一个地区或行业分类，练习网站的引擎将导入该分类"));
        return;
    }
    if (!EnsureRunning()) {
        WarnBox(window, QStringLiteral("练习网站未能启动：本机没有可用的端口"));
        return;
    }
    // An exception while writing or importing and an import that returns no ids both end in a
    // message, before the lists are reloaded.
    try {
        const auto files =
            practice::WritePracticeEngineFiles(shell_.Store().Folder(), server_->BaseUrl());
        const auto imported =
            engines::ImportEngines(shell_.Store().Main(), keyword ? files.keyword : files.category,
                                   *target, shell_.Settings().templateKey);
        if (imported.ids.empty()) {
            WarnBox(window, QStringLiteral("引擎导入失败!"));
            return;
        }
    } catch (const std::exception& error) {
        WarnBox(window, QStringLiteral("引擎导入失败! ") + FromUtf8(error.what()));
        return;
    }
    shell_.ReloadEngineLists();
    const QString how =
        keyword ? QStringLiteral("在关键字框中输入“机床”等产品名称，勾选它并点击“开始搜索”。")
                : QStringLiteral("勾选它并点击“开始搜索”即可试用。");
    const std::string base = server_->BaseUrl();
    const std::string name =
        keyword ? practice::PracticeKeywordEngine(base).name : practice::PracticeEngine(base).name;
    InfoBox(window,
            QStringLiteral("练习网站已在 %1 运行，引擎“%2”已导入当前%3。%4")
                .arg(Address(), FromGbk(name),
                     keyword ? QStringLiteral("关键字引擎列表") : QStringLiteral("分类"), how));
}

} // namespace corvane::app
