/*
 * Collects formatting options and a scope, then runs the formatter inside the OK click and reports
 * how it ended. Request turns the widgets into a FormatRequest, and Run passes it to RunFormatter
 * together with the callback of a ProgressPump. The pump exists only while the formatter runs, so
 * running_ doubles as the flag that a run is active. A reject during that time only asks the pump
 * to stop; Run closes the window once the formatter has returned.
 */
#include "tools/ui/TfrmFormat.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "base/DebugLog.h"
#include "results/ui/BusyCursor.h"
#include "store/DataStore.h"
#include "tools/ToolsError.h"
#include "tools/ui/ProgressPump.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvane::app {

TfrmFormat::TfrmFormat(store::DataStore& store, const tools::DialogScope& scope, QWidget* parent)
    : QDialog(parent), store_(store), scope_(scope) {
    setObjectName(QStringLiteral("TfrmFormat"));
    setWindowTitle(QStringLiteral("格式化记录"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(
        QStringLiteral("格式化记录将通过修补操作对采集到的企业名录进行格式化处理。"), this);
    header->setWordWrap(true);
    layout->addWidget(header);

    auto* formats = new QGroupBox(QStringLiteral("字段输出格式"), this);
    auto* form = new QFormLayout(formats);
    cboTel = AddLayoutList("cboTel");
    cboFax = AddLayoutList("cboFax");
    chkEmail = new QCheckBox(QStringLiteral("全部转化为小写字母"), formats);
    chkEmail->setObjectName(QStringLiteral("chkEmail"));
    chkUrl = new QCheckBox(QStringLiteral("全部转化为小写字母"), formats);
    chkUrl->setObjectName(QStringLiteral("chkUrl"));
    form->addRow(QStringLiteral("电话格式："), cboTel);
    form->addRow(QStringLiteral("传真格式："), cboFax);
    form->addRow(QStringLiteral("Email格式："), chkEmail);
    form->addRow(QStringLiteral("网址格式："), chkUrl);
    layout->addWidget(formats);

    auto* range = new QGroupBox(QStringLiteral("数据范围："), this);
    auto* rangeLayout = new QHBoxLayout(range);
    rbAll = new QRadioButton(QStringLiteral("所有数据"), range);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbEngine = new QRadioButton(QStringLiteral("当前引擎"), range);
    rbEngine->setObjectName(QStringLiteral("rbEngine"));
    rbCategory = new QRadioButton(QStringLiteral("当前分类"), range);
    rbCategory->setObjectName(QStringLiteral("rbCategory"));
    // The three choices share one parent, so Qt keeps them mutually exclusive without a button
    // group.
    for (QRadioButton* choice : {rbAll, rbEngine, rbCategory}) {
        rangeLayout->addWidget(choice);
    }
    rbAll->setChecked(true);
    // A scope that the caller's context cannot supply stays visible but cannot be picked; rbAll is
    // always available.
    rbEngine->setEnabled(tools::HasEngine(scope_));
    rbCategory->setEnabled(tools::HasCategory(scope_));
    layout->addWidget(range);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOk->setObjectName(QStringLiteral("okButton"));
    btnOk->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(btnOk);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    auto* progressRow = new QHBoxLayout;
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("formatProgress"));
    lblCount = new QLabel(QStringLiteral("0/0"), this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    progressRow->addWidget(new QLabel(QStringLiteral("正在处理："), this));
    progressRow->addWidget(progress_, 1);
    progressRow->addWidget(lblCount);
    layout->addLayout(progressRow);
    connect(btnOk, &QPushButton::clicked, this, &TfrmFormat::Run);
    connect(cancel, &QPushButton::clicked, this, &TfrmFormat::reject);
}

// Defined here because the header only declares ProgressPump, and unique_ptr needs the complete
// type to delete it.
TfrmFormat::~TfrmFormat() = default;

QComboBox* TfrmFormat::AddLayoutList(const char* objectName) {
    auto* list = new QComboBox(this);
    list->setObjectName(QString::fromLatin1(objectName));
    for (std::string_view layout : tools::PhoneLayouts()) {
        list->addItem(FromUtf8(layout));
    }
    // Adding the first item to an empty combo box selects it. Resetting to -1 makes "no layout"
    // the initial state, which Request reports as an empty string.
    list->setCurrentIndex(-1);
    return list;
}

// Reads the widgets afresh on each call and changes nothing. An empty layout means that the number
// is not to be formatted. The layouts are shown from UTF-8 but handed over as GBK, so the text is
// converted back here.
tools::FormatRequest TfrmFormat::Request() const {
    tools::FormatRequest request;
    request.telLayout = cboTel->currentIndex() >= 0 ? ToGbk(cboTel->currentText()) : std::string();
    request.faxLayout = cboFax->currentIndex() >= 0 ? ToGbk(cboFax->currentText()) : std::string();
    request.lowerEmail = chkEmail->isChecked();
    request.lowerUrl = chkUrl->isChecked();
    tools::ScopeChoice choice = tools::ScopeChoice::All;
    if (rbEngine->isChecked()) {
        choice = tools::ScopeChoice::CurrentEngine;
    } else if (rbCategory->isChecked()) {
        choice = tools::ScopeChoice::CurrentCategory;
    }
    request.scope = tools::ScopeOf(scope_, choice);
    return request;
}

// A request with both layouts empty and both lower-case boxes clear would do nothing, so it is
// refused before the button or the pump is touched.
void TfrmFormat::Run() {
    const tools::FormatRequest request = Request();
    if (request.telLayout.empty() && request.faxLayout.empty() && !request.lowerEmail &&
        !request.lowerUrl) {
        WarnBox(this, QStringLiteral("请至少选择一个格式化条件"));
        return;
    }
    // Prevents a second run from being started by a click handled while this one is still active.
    btnOk->setEnabled(false);
    running_ = std::make_unique<ProgressPump>(*progress_, lblCount);
    QString failure;
    {
        // The inner block ends the busy cursor before a message box can open. For the same reason
        // the error text is kept in failure and shown later.
        const BusyCursor busy;
        try {
            // Assigned only when the formatter returns normally; after an exception updated_ keeps
            // its former value.
            updated_ =
                tools::RunFormatter(store_.Main(), store_.Cominfo(), request, running_->Callback())
                    .updated;
        } catch (const tools::OperationStopped&) {
            // A stop leaves failure empty, since the user asked for it and needs no warning.
            DebugLog("formatter stopped by the user");
        } catch (const std::exception& error) {
            DebugLog(std::string("formatter failed: ") + error.what());
            failure = FromUtf8(error.what());
        }
    }
    // The answer must be taken before the pump is destroyed. The pump must then go before any box
    // or close, because reject would otherwise still believe that a run is active.
    const bool closing = running_->Stopped();
    running_.reset();
    btnOk->setEnabled(true);
    if (closing) {
        // The base version is called directly: the user already asked to close, and a stop
        // outranks the success and failure messages below.
        QDialog::reject();
        return;
    }
    if (!failure.isEmpty()) {
        // The run rolled back: no record was changed.
        WarnBox(this, QStringLiteral("格式化记录失败：") + failure);
        return;
    }
    InfoBox(this, QStringLiteral("格式化记录完成"));
    // Closes as accepted, so the caller can tell a completed run from a cancelled one and then
    // read Updated.
    accept();
}

void TfrmFormat::reject() {
    if (running_) {
        running_->Stop(); // the changes roll back, then the window closes
        return;
    }
    QDialog::reject();
}

} // namespace corvane::app
