/*
 * Shows the program's settings on three tabs and stores them together on confirmation. The
 * constructor builds the widgets and then calls Show, which copies the loaded values into them;
 * Values does the reverse, so the two must cover the same fields. The engine list of the scheduled
 * search works differently: the string taskEngineIds_ holds it, and the table is a view of that
 * string. Confirm goes through validation, the shared database, the settings store and the
 * callback in that order, and a failure in the first two leaves the dialog open.
 */
#include "app/dialogs/OptionsDialog.h"

#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "app/base/Shell.h"
#include "app/dialogs/SharedDatabaseTab.h"
#include "shell/EngineIdList.h"
#include "shell/EnginePicker.h"
#include "shell/PowerActions.h"
#include "store/DataStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace corvane::app {
namespace {

// The range also limits values set by code: setValue moves a number outside it to the nearest
// limit, so a loaded value beyond the range is shown clamped, and Values then returns the clamped
// number.
QSpinBox* Spin(QWidget* parent, const char* name, const QString& accessible,
               shell::SpinRange range) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setAccessibleName(accessible);
    spin->setRange(range.low, range.high);
    return spin;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QTimeEdit* Time(QWidget* parent, const char* name, const QString& accessible) {
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(accessible);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

// Turns seconds since midnight into a clock time: 30600 becomes 08:30. QTime wraps at midnight, so
// 86400 would show as 00:00.
QTime ToTime(std::chrono::seconds time) {
    return QTime(0, 0).addSecs(static_cast<int>(time.count()));
}

// The inverse of ToTime: 08:30 gives 30600. A valid time yields 0 to 86399.
std::chrono::seconds FromTime(const QTime& time) {
    return std::chrono::seconds(QTime(0, 0).secsTo(time));
}

// A label and its field side by side, with an optional unit after it.
QHBoxLayout* Row(QWidget* parent, const QString& label, QWidget* field, const QString& unit = {}) {
    // Created without a parent, because the caller's addLayout takes ownership; the label and the
    // field belong to the page already.
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, parent));
    row->addWidget(field);
    if (!unit.isEmpty()) {
        row->addWidget(new QLabel(unit, parent));
    }
    row->addStretch();
    return row;
}

} // namespace

OptionsDialog::OptionsDialog(Shell& shell, Secrets& secrets, Stored stored, QWidget* parent)
    : QDialog(parent), shell_(shell), stored_(std::move(stored)) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("选项"));
    pgcOptions = new QTabWidget(this);
    pgcOptions->setObjectName(QStringLiteral("pgcOptions"));
    pgcOptions->addTab(BuildGeneralTab(), QStringLiteral(" 常规选项 "));
    pgcOptions->addTab(BuildTaskTab(), QStringLiteral(" 计划任务 "));
    // This tab reads its address from the data folder by itself and is stored through its own
    // Save, so Show and Values leave it out.
    tabSharedDatabase = new SharedDatabaseTab(shell_.Store().Folder(), secrets, this);
    pgcOptions->addTab(tabSharedDatabase, QStringLiteral(" 共享数据库 "));

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &OptionsDialog::Confirm);
    // Cancelling needs no undo: edits stay in the widgets and in taskEngineIds_ until Confirm
    // stores them.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcOptions);
    layout->addWidget(buttons);
    // Has to come after both Build calls, since Show writes through widget pointers that are null
    // until the tabs are built.
    Show(shell::LoadOptions(shell_.Store().Cominfo(), shell_.Settings()));
}

// Creates the widgets first and arranges them afterwards. They are created in the order the user
// sees them, which Qt also takes as the default order for the Tab key, so a new field belongs at
// its visible place in both halves.
QWidget* OptionsDialog::BuildGeneralTab() {
    auto* page = new QWidget(this);
    chkAutoStart = Check(page, "chkAutoStart", QStringLiteral("开机自动运行本软件"));
    chkPowerAction = Check(page, "chkPowerAction", QStringLiteral("搜索完成后"));
    cbPowerAction = new QComboBox(page);
    cbPowerAction->setObjectName(QStringLiteral("cbPowerAction"));
    cbPowerAction->setAccessibleName(QStringLiteral("搜索完成后的操作"));
    // The position in the box is the index itself, which lets Show and Values pass
    // powerActionIndex through unchanged. The optional is dereferenced directly, so
    // PowerActionFromIndex must yield an action for each index from 0 to 4; the loop bound has to
    // follow when actions are added or removed.
    for (int index = 0; index < 5; ++index) {
        cbPowerAction->addItem(
            FromUtf8(shell::PowerActionText(*shell::PowerActionFromIndex(index))));
    }
    // No signal links this box to the two numbers beside it: they stay editable while it is
    // unticked, and Values returns them either way together with the pauseOn flag. The power
    // action, proxy and schedule boxes work the same way with their fields.
    chkPause = Check(page, "chkPause", QStringLiteral("同一网站搜索"));
    spnPauseEvery =
        Spin(page, "spnPauseEvery", QStringLiteral("暂停前的条数"), shell::kPauseEveryRange);
    spnPauseSeconds =
        Spin(page, "spnPauseSeconds", QStringLiteral("暂停秒数"), shell::kPauseSecondsRange);
    spnMaxThread =
        Spin(page, "spnMaxThread", QStringLiteral("搜索时最大线程："), shell::kMaxThreadRange);
    spnMaxSearch =
        Spin(page, "spnMaxSearch", QStringLiteral("同时搜索网站数："), shell::kMaxSearchRange);
    spnTimeOut =
        Spin(page, "spnTimeOut", QStringLiteral("搜索超时时间："), shell::kSearchTimeOutRange);
    cbAutoSave = new QComboBox(page);
    cbAutoSave->setObjectName(QStringLiteral("cbAutoSave"));
    cbAutoSave->setAccessibleName(QStringLiteral("搜索时自动保存："));
    // The setting is the position in this list and not the record count: choosing "300条记录" gives
    // autoSaveIndex 3, and "不限制" gives 0. Inserting or reordering entries changes what an index
    // means, so the code that reads the index has to change with them.
    cbAutoSave->addItems({QStringLiteral("不限制"), QStringLiteral("100条记录"),
                          QStringLiteral("200条记录"), QStringLiteral("300条记录"),
                          QStringLiteral("500条记录"), QStringLiteral("800条记录"),
                          QStringLiteral("1000条记录"), QStringLiteral("2000条记录")});
    spnMaxPerPage =
        Spin(page, "spnMaxPerPage", QStringLiteral("搜索结果分页："), shell::kMaxPerPageRange);
    chkProxy = Check(page, "chkProxy", QStringLiteral("使用代理服务器"));
    edtProxyAddress = new QLineEdit(page);
    edtProxyAddress->setObjectName(QStringLiteral("edtProxyAddress"));
    edtProxyAddress->setAccessibleName(QStringLiteral("地址："));
    edtProxyPort = new QLineEdit(page);
    edtProxyPort->setObjectName(QStringLiteral("edtProxyPort"));
    edtProxyPort->setAccessibleName(QStringLiteral("端口："));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(chkAutoStart);
    auto* power = new QHBoxLayout;
    power->addWidget(chkPowerAction);
    power->addWidget(cbPowerAction);
    power->addStretch();
    layout->addLayout(power);
    auto* pause = new QHBoxLayout;
    pause->addWidget(chkPause);
    pause->addWidget(spnPauseEvery);
    pause->addWidget(new QLabel(QStringLiteral("条数据后暂停"), page));
    pause->addWidget(spnPauseSeconds);
    pause->addWidget(new QLabel(QStringLiteral("秒"), page));
    pause->addStretch();
    layout->addLayout(pause);
    layout->addLayout(Row(page, QStringLiteral("搜索时最大线程："), spnMaxThread));
    layout->addLayout(Row(page, QStringLiteral("同时搜索网站数："), spnMaxSearch));
    layout->addLayout(
        Row(page, QStringLiteral("搜索超时时间："), spnTimeOut, QStringLiteral("秒")));
    layout->addLayout(Row(page, QStringLiteral("搜索时自动保存："), cbAutoSave));
    layout->addLayout(
        Row(page, QStringLiteral("搜索结果分页："), spnMaxPerPage, QStringLiteral("条记录/页")));
    layout->addWidget(chkProxy);
    auto* proxy = new QHBoxLayout;
    proxy->addWidget(new QLabel(QStringLiteral("地址："), page));
    proxy->addWidget(edtProxyAddress, 1);
    proxy->addWidget(new QLabel(QStringLiteral("端口："), page));
    proxy->addWidget(edtProxyPort);
    layout->addLayout(proxy);
    layout->addStretch();
    return page;
}

// Builds the schedule page; the table stays empty here, because its rows depend on taskEngineIds_,
// which Show sets later.
QWidget* OptionsDialog::BuildTaskTab() {
    auto* page = new QWidget(this);
    chkTask = Check(page, "chkTask", QStringLiteral("启用计划任务"));
    tmStart = Time(page, "tmStart", QStringLiteral("开始时间："));
    chkTaskStop = Check(page, "chkTaskStop", QStringLiteral("停止搜索于"));
    tmStop = Time(page, "tmStop", QStringLiteral("停止时间"));
    // The order fixes the weekday index: Monday is 0 and Sunday is 6, both in chkDays and in the
    // weekdays of the option values. There must be as many names as chkDays has elements, since
    // the loop below indexes both with the same number.
    const QString days[] = {QStringLiteral("星期一"), QStringLiteral("星期二"),
                            QStringLiteral("星期三"), QStringLiteral("星期四"),
                            QStringLiteral("星期五"), QStringLiteral("星期六"),
                            QStringLiteral("星期天")};
    auto* dayRow = new QHBoxLayout;
    for (std::size_t day = 0; day < chkDays.size(); ++day) {
        chkDays[day] = new QCheckBox(days[day], page);
        // Object names count from one, so index 0 is "chkDay1" and index 6 is "chkDay7".
        chkDays[day]->setObjectName(QStringLiteral("chkDay%1").arg(day + 1));
        dayRow->addWidget(chkDays[day]);
    }
    lsvTaskEngines = new QTableWidget(0, 2, page);
    lsvTaskEngines->setObjectName(QStringLiteral("lsvTaskEngines"));
    lsvTaskEngines->setAccessibleName(QStringLiteral("搜索以下引擎"));
    lsvTaskEngines->setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("引擎名称")});
    lsvTaskEngines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvTaskEngines->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Matches RemoveEngine, which takes out the one current row.
    lsvTaskEngines->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvTaskEngines->verticalHeader()->hide();
    lsvTaskEngines->horizontalHeader()->setStretchLastSection(true);
    auto* add = new QPushButton(QStringLiteral("添加(&A)"), page);
    add->setObjectName(QStringLiteral("btnAddEngines"));
    auto* remove = new QPushButton(QStringLiteral("删除(&D)"), page);
    remove->setObjectName(QStringLiteral("btnRemoveEngine"));
    auto* clear = new QPushButton(QStringLiteral("清空(&C)"), page);
    clear->setObjectName(QStringLiteral("btnClearEngines"));
    connect(add, &QPushButton::clicked, this, &OptionsDialog::AddEngines);
    connect(remove, &QPushButton::clicked, this, &OptionsDialog::RemoveEngine);
    connect(clear, &QPushButton::clicked, this, &OptionsDialog::ClearEngines);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(chkTask);
    layout->addLayout(Row(page, QStringLiteral("开始时间："), tmStart));
    auto* stop = new QHBoxLayout;
    stop->addWidget(chkTaskStop);
    stop->addWidget(tmStop);
    stop->addStretch();
    layout->addLayout(stop);
    layout->addLayout(dayRow);
    layout->addWidget(new QLabel(QStringLiteral("搜索以下引擎"), page));
    auto* engines = new QHBoxLayout;
    engines->addWidget(lsvTaskEngines, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(add);
    side->addWidget(remove);
    side->addWidget(clear);
    side->addStretch();
    engines->addLayout(side);
    layout->addLayout(engines);
    return page;
}

// Copies loaded values into the widgets, field by field as Values reads them back. A new option
// needs a line in both functions; with a line missing in Values, Confirm would store the default
// of OptionsValues in place of the user's choice.
void OptionsDialog::Show(const shell::OptionsValues& values) {
    chkAutoStart->setChecked(values.autoStart);
    chkPowerAction->setChecked(values.powerActionOn);
    cbPowerAction->setCurrentIndex(values.powerActionIndex);
    chkPause->setChecked(values.pauseOn);
    spnPauseEvery->setValue(values.pauseEvery);
    spnPauseSeconds->setValue(values.pauseSeconds);
    spnMaxThread->setValue(values.maxThread);
    spnMaxSearch->setValue(values.maxSearch);
    spnTimeOut->setValue(values.searchTimeOut);
    cbAutoSave->setCurrentIndex(values.autoSaveIndex);
    spnMaxPerPage->setValue(values.maxPerPage);
    chkProxy->setChecked(values.proxyOn);
    // The option values hold the proxy texts as GBK bytes, while the widgets use Qt's Unicode
    // strings; ToGbk in Values converts them back.
    edtProxyAddress->setText(FromGbk(values.proxyAddress));
    edtProxyPort->setText(FromGbk(values.proxyPort));
    chkTask->setChecked(values.taskOn);
    tmStart->setTime(ToTime(values.taskStart));
    chkTaskStop->setChecked(values.taskStopOn);
    tmStop->setTime(ToTime(values.taskStop));
    for (std::size_t day = 0; day < chkDays.size(); ++day) {
        chkDays[day]->setChecked(values.weekdays[day]);
    }
    // Must be set before FillTaskEngines, which takes the ids from this member and not from a
    // parameter.
    taskEngineIds_ = values.taskEngineIds;
    FillTaskEngines();
}

// Takes a snapshot of the widgets as they stand, including edits that are not confirmed. Nothing
// is checked or trimmed here; Confirm passes the result to ValidateOptions before storing it.
shell::OptionsValues OptionsDialog::Values() const {
    shell::OptionsValues values;
    values.autoStart = chkAutoStart->isChecked();
    values.powerActionOn = chkPowerAction->isChecked();
    values.powerActionIndex = cbPowerAction->currentIndex();
    values.pauseOn = chkPause->isChecked();
    values.pauseEvery = spnPauseEvery->value();
    values.pauseSeconds = spnPauseSeconds->value();
    values.maxThread = spnMaxThread->value();
    values.maxSearch = spnMaxSearch->value();
    values.searchTimeOut = spnTimeOut->value();
    values.autoSaveIndex = cbAutoSave->currentIndex();
    values.maxPerPage = spnMaxPerPage->value();
    values.proxyOn = chkProxy->isChecked();
    values.proxyAddress = ToGbk(edtProxyAddress->text());
    values.proxyPort = ToGbk(edtProxyPort->text());
    values.taskOn = chkTask->isChecked();
    values.taskStart = FromTime(tmStart->time());
    values.taskStopOn = chkTaskStop->isChecked();
    values.taskStop = FromTime(tmStop->time());
    for (std::size_t day = 0; day < chkDays.size(); ++day) {
        values.weekdays[day] = chkDays[day]->isChecked();
    }
    // Taken from the string and not from the table rows, so what gets stored does not depend on
    // which engines the lookup in FillTaskEngines returned.
    values.taskEngineIds = taskEngineIds_;
    return values;
}

// Rebuilds the table from taskEngineIds_ by looking the engines up in the main database. Call it
// after the string gained ids; removing and clearing adjust the rows directly and need no new
// query.
void OptionsDialog::FillTaskEngines() {
    const auto engines = shell::EnginesInIdList(shell_.Store().Main(), taskEngineIds_);
    // The rows must exist before setItem can place anything in them. The table owns its items and
    // deletes an old one when it is replaced, so a refill needs no clearing first.
    lsvTaskEngines->setRowCount(static_cast<int>(engines.size()));
    for (std::size_t row = 0; row < engines.size(); ++row) {
        const int r = static_cast<int>(row);
        auto* id = new QTableWidgetItem(QString::number(engines[row].id));
        // Keeps the id as a number beside the displayed text, so RemoveEngine can read it without
        // parsing the cell.
        id->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(engines[row].id));
        lsvTaskEngines->setItem(r, 0, id);
        lsvTaskEngines->setItem(r, 1, new QTableWidgetItem(FromGbk(engines[row].name)));
    }
}

void OptionsDialog::AddEngines() {
    // An unset picker and a cancelled one both give an empty string, which leaves the list as it
    // was.
    const std::string picked = pick_ ? pick_() : std::string();
    if (!picked.empty()) {
        taskEngineIds_ = shell::AppendIdList(taskEngineIds_, picked);
        // A pick can hold several ids, and AppendIdList decides how they join the list, so the
        // table is refilled from the joined string and gets no rows appended here.
        FillTaskEngines();
    }
}

void OptionsDialog::RemoveEngine() {
    const int row = lsvTaskEngines->currentRow();
    // currentRow() is -1 while no cell is current, for instance in an empty table; the button then
    // does nothing.
    if (row < 0 || lsvTaskEngines->item(row, 0) == nullptr) {
        return;
    }
    // The id is read before removeRow, which deletes the item that carries it.
    const auto id = lsvTaskEngines->item(row, 0)->data(Qt::UserRole).toLongLong();
    taskEngineIds_ = shell::RemoveIdFromList(taskEngineIds_, id);
    lsvTaskEngines->removeRow(row);
}

void OptionsDialog::ClearEngines() {
    // String and table are emptied together; clearing just the rows would leave the ids in place
    // for Values to return and Confirm to store.
    taskEngineIds_.clear();
    lsvTaskEngines->setRowCount(0);
}

// Finds the widget that gets the focus when ValidateOptions names a field. ProxyPort leaves the
// switch for the shared return at the end, which gives the function a result on each path without
// a default label, so the compiler can still warn about a field that has no case.
QWidget* OptionsDialog::FieldOf(shell::OptionsField field) const {
    switch (field) {
    case shell::OptionsField::MaxThread:
        return spnMaxThread;
    case shell::OptionsField::MaxPerPage:
        return spnMaxPerPage;
    case shell::OptionsField::ProxyAddress:
        return edtProxyAddress;
    case shell::OptionsField::ProxyPort:
        break;
    }
    return edtProxyPort;
}

bool OptionsDialog::SaveSharedDatabase() {
    const QString problem = tabSharedDatabase->Save();
    if (problem.isEmpty()) {
        return true;
    }
    // Brings the tab to the front before the message opens, so the user sees the field in question
    // behind it; Save has already asked for the focus there.
    pgcOptions->setCurrentWidget(tabSharedDatabase);
    WarnBox(this, problem);
    return false;
}

// Checks first and writes afterwards: a refused value stops the run before anything is stored, and
// the dialog stays open with the user's input for correction.
void OptionsDialog::Confirm() {
    // Asked at confirmation and not at opening, so a search that began in the meantime counts too.
    // Unlike a failed check, this closes the dialog through reject() and drops the edits.
    if (shell_.Searching()) {
        InfoBox(this, FromUtf8(shell::kOptionsDuringSearchMessage));
        reject();
        return;
    }
    // One snapshot serves the validation, the store and the callback, so the three work with the
    // same values.
    const shell::OptionsValues values = Values();
    if (const auto problem = shell::ValidateOptions(values)) {
        WarnBox(this, FromUtf8(problem->message));
        FieldOf(problem->field)->setFocus();
        return;
    }
    // Comes before StoreOptions, so a database address or password that cannot be saved leaves the
    // other settings unwritten.
    if (!SaveSharedDatabase()) {
        return;
    }
    // The command line for the automatic start: this program with the data folder now in use, so
    // the copy started at login opens the same data. Program, option and folder are separate
    // elements, which keeps a path with spaces in one piece.
    const std::vector<std::string> command = {QCoreApplication::applicationFilePath().toStdString(),
                                              "--data", shell_.Store().Folder().string()};
    const shell::OptionsStoreResult result =
        shell::StoreOptions(shell_.Store().Cominfo(), values, shell_.Settings(), command);
    // From here on failures are reported but no longer stop the run: the store has been attempted,
    // and other settings may have been saved. The callback and accept() below still follow.
    if (!result.autostartError.empty()) {
        WarnBox(this, QStringLiteral("开机自动运行设置失败：") + FromUtf8(result.autostartError));
    }
    if (!result.failedKeys.empty()) {
        QStringList keys;
        for (const std::string& key : result.failedKeys) {
            keys << FromUtf8(key);
        }
        WarnBox(this, QStringLiteral("以下设置未能保存：") + keys.join(QStringLiteral(", ")));
    }
    if (stored_) {
        // Runs before accept(), while the dialog is still open, and receives the snapshot from
        // above even when some keys were reported as not saved.
        stored_(values);
    }
    accept();
}

} // namespace corvane::app
