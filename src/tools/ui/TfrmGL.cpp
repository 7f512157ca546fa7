/*
 * Walks through three pages: choose a field and scope, watch the run, read the number deleted.
 * Next either starts Run or, once finished_ is set, closes the dialog as accepted. Run works
 * inside the button click and reports through a ProgressPump held in running_ only for that time.
 * A confirmed reject during the run asks the pump to stop and leaves the closing to Run, so the
 * window is not closed while the filter is still at work.
 */
#include "tools/ui/TfrmGL.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "base/DebugLog.h"
#include "store/DataStore.h"
#include "tools/ToolsError.h"
#include "tools/ui/ProgressPump.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace corvane::app {

TfrmGL::TfrmGL(store::DataStore& store, const tools::DialogScope& scope, QWidget* parent)
    : QDialog(parent), store_(store), scope_(scope) {
    setObjectName(QStringLiteral("TfrmGL"));
    setWindowTitle(QStringLiteral("过滤重复数据"));
    // Must come before BuildChoicePage, which fills the combo box from fields_. If reading fails,
    // the list stays empty and Next keeps asking for a field, so no run can start.
    try {
        fields_ = tools::DuplicateFilterFields(store_.Main());
    } catch (const std::exception& error) {
        DebugLog(std::string("field captions not read: ") + error.what());
    }
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    pages_ = new QStackedWidget(this);
    // The order fixes the page numbers used by Run: 0 for the choices, 1 for the progress, 2 for
    // the result.
    pages_->addWidget(BuildChoicePage());
    pages_->addWidget(BuildProgressPage());
    pages_->addWidget(BuildResultPage());
    auto* body = new QHBoxLayout;
    body->addWidget(picture);
    body->addWidget(pages_, 1);

    btnNext = new QPushButton(QStringLiteral("下一步(&N)>"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnNext);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    connect(btnNext, &QPushButton::clicked, this, &TfrmGL::Next);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmGL::reject);
    resize(480, 280);
}

// ProgressPump is complete in this file but only declared in the header, so the unique_ptr member
// has to be destroyed from here.
TfrmGL::~TfrmGL() = default;

QWidget* TfrmGL::BuildChoicePage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("请选择过滤重复字段："), page));
    cboField = new QComboBox(page);
    cboField->setObjectName(QStringLiteral("cboField"));
    cboField->setAccessibleName(QStringLiteral("过滤重复字段"));
    // Items are added in the order of fields_, one for each entry, so Run can use the combo index
    // to find the column. Captions are stored as GBK.
    for (const tools::DuplicateField& field : fields_) {
        cboField->addItem(FromGbk(field.caption));
    }
    // Undoes the automatic selection of the first item, so the user has to pick a field
    // deliberately.
    cboField->setCurrentIndex(-1);
    layout->addWidget(cboField);
    auto* scope = new QGroupBox(QStringLiteral("过滤范围"), page);
    auto* scopeLayout = new QHBoxLayout(scope);
    rbAll = new QRadioButton(QStringLiteral("所有数据"), scope);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbEngine = new QRadioButton(QStringLiteral("当前引擎"), scope);
    rbEngine->setObjectName(QStringLiteral("rbEngine"));
    rbCategory = new QRadioButton(QStringLiteral("当前分类"), scope);
    rbCategory->setObjectName(QStringLiteral("rbCategory"));
    for (QRadioButton* choice : {rbAll, rbEngine, rbCategory}) {
        scopeLayout->addWidget(choice);
    }
    rbAll->setChecked(true);
    // Choices without a matching engine or category in scope_ are disabled, leaving the default of
    // all data.
    rbEngine->setEnabled(tools::HasEngine(scope_));
    rbCategory->setEnabled(tools::HasCategory(scope_));
    layout->addWidget(scope);
    layout->addWidget(new QLabel(QStringLiteral("请按“下一步”开始过滤重复数据。"), page));
    layout->addStretch();
    return page;
}

QWidget* TfrmGL::BuildProgressPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    lblStatus = new QLabel(QStringLiteral("完成：0/0"), page);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    progress_ = new QProgressBar(page);
    progress_->setObjectName(QStringLiteral("filterProgress"));
    layout->addStretch();
    layout->addWidget(lblStatus);
    layout->addWidget(progress_);
    layout->addStretch();
    return page;
}

QWidget* TfrmGL::BuildResultPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // The count 0 is only a placeholder; Run replaces the text before this page is shown.
    lblResult = new QLabel(FromUtf8(tools::DuplicateFilterResultText(0)), page);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    layout->addStretch();
    layout->addWidget(lblResult);
    layout->addWidget(new QLabel(QStringLiteral("请按“完成”关闭窗口。"), page));
    layout->addStretch();
    return page;
}

// An entry with a blank caption is refused just like no selection, even though its index is valid.
// The check also guarantees Run an index of at least 0.
void TfrmGL::Next() {
    if (finished_) {
        accept();
        return;
    }
    if (cboField->currentIndex() < 0 || cboField->currentText().isEmpty()) {
        InfoBox(this, QStringLiteral("请选择过滤字段"));
        cboField->setFocus();
        return;
    }
    Run();
}

void TfrmGL::Run() {
    pages_->setCurrentIndex(1);
    // Only the Next button is disabled; Cancel stays usable so that reject can stop the run.
    btnNext->setEnabled(false);
    tools::ScopeChoice choice = tools::ScopeChoice::All;
    if (rbEngine->isChecked()) {
        choice = tools::ScopeChoice::CurrentEngine;
    } else if (rbCategory->isChecked()) {
        choice = tools::ScopeChoice::CurrentCategory;
    }
    // Set before the filter starts, so the label does not show the initial 0/0 while duplicates
    // are being looked up.
    lblStatus->setText(QStringLiteral("正在查询重复记录"));
    running_ = std::make_unique<ProgressPump>(*progress_, lblStatus);
    // A reference is enough: fields_ is filled in the constructor and not changed afterwards.
    const std::string& column =
        fields_.at(static_cast<std::size_t>(cboField->currentIndex())).column;
    QString failure;
    try {
        const tools::DuplicateFilterOutcome outcome =
            tools::RunDuplicateFilter(store_.Main(), store_.Cominfo(), column,
                                      tools::ScopeOf(scope_, choice), running_->Callback());
        // Reached only on a normal return, so deleted_ stays 0 after a stop or a failure.
        deleted_ = outcome.deleted;
    } catch (const tools::OperationStopped&) {
        DebugLog("duplicate filter stopped by the user");
    } catch (const std::exception& error) {
        DebugLog(std::string("duplicate filter failed: ") + error.what());
        failure = FromUtf8(error.what());
    }
    // Read the stop flag first, then drop the pump. While running_ is set, reject would request
    // another stop instead of closing.
    const bool closing = running_->Stopped();
    running_.reset();
    if (closing) {
        // Bypasses the override, which would ask the user to confirm a second time. The buttons
        // are left as they are because the window is closing.
        QDialog::reject();
        return;
    }
    if (!failure.isEmpty()) {
        // Nothing was deleted: the run rolled back.
        WarnBox(this, QStringLiteral("过滤重复数据失败：") + failure);
    }
    // A failed run also ends here, after its warning, and shows a count of 0. With finished_ set,
    // the filter cannot be started again from this dialog.
    finished_ = true;
    lblResult->setText(FromUtf8(tools::DuplicateFilterResultText(deleted_)));
    pages_->setCurrentIndex(2);
    btnNext->setText(QStringLiteral("完成(&C)"));
    btnNext->setEnabled(true);
    btnCancel->setEnabled(false);
}

// Besides the Cancel button, Esc and the window's close box lead here, which is why finished_ is
// tested although Cancel is disabled by then. Before the end, the question is asked even if no run
// has started; answering no leaves everything as it was.
void TfrmGL::reject() {
    if (finished_) {
        accept(); // the run is over: closing the window is "完成"
        return;
    }
    if (!AskYesNo(this, QStringLiteral("过滤操作尚未完成，您确定要退出吗?"))) {
        return;
    }
    if (running_) {
        running_->Stop(); // the deletions roll back, then the window closes
        return;
    }
    QDialog::reject();
}

} // namespace corvane::app
