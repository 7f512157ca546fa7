/*
 * Edits one engine in a dialog with three tabs: its settings, its field templates and a match
 * test. The constructor loads the field rows, builds the tabs and then fills them through
 * ShowControls from a stored or a new EditorEngine; Controls gathers the widgets back into such a
 * record. Field templates live in templates_, matched by index to rows_, and the tables only
 * display them. Network work goes through session_ and task_, and the buttons that start it are
 * disabled while the task is busy.
 */
#include "engines/ui/TeskFrm.h"

#include "app/base/QtText.h"
#include "engines/CookieText.h"
#include "engines/ui/BackgroundTask.h"
#include "fetch/FetchSession.h"
#include "store/DataStore.h"
#include "store/Settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace corvane::engines::ui {
namespace {

// These limits count QString characters, not bytes of the GBK text made from them. A name of 30
// Chinese characters passes and becomes 60 bytes.
constexpr int kNameLimit = 30;
constexpr int kTextLimit = 250;
constexpr int kTemplateLimit = 1500;
constexpr int kPageLimit = 999999;

// Returns the pointer it was given, with its own type, so a widget can be created, named and
// assigned to its member in one expression.
template <typename Widget> Widget* Named(Widget* widget, const char* name, const QString& label) {
    widget->setObjectName(QLatin1String(name));
    widget->setAccessibleName(label);
    return widget;
}

QPushButton* Button(QWidget* parent, const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// A memo that keeps at most `limit` characters, as the window's memos do.
void LimitLength(QPlainTextEdit* memo, int limit) {
    // QPlainTextEdit has no length limit of its own, so the text is cut after each change. With a
    // limit of 250, pasting 300 characters makes setPlainText emit textChanged again; the nested
    // call sees 250, does nothing, and the recursion ends. The cut is made at the end even if the
    // new text went in the middle.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, limit] {
        const QString text = memo->toPlainText();
        if (text.size() > limit) {
            memo->setPlainText(text.left(limit));
            // setPlainText puts the cursor at the start, so without this the next typed character
            // would land in front of the text.
            memo->moveCursor(QTextCursor::End);
        }
    });
}

QTableWidget* FieldTable(QWidget* parent, const char* name, const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(QLatin1String(name));
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are for display only, as the template column holds a shortened form of the text
    // with its line breaks replaced.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->setColumnWidth(0, 44);
    table->setColumnWidth(1, 90);
    // The last column stretches, so a three-column table gives column 2 whatever room is left.
    // With four columns, column 3 stretches instead and column 2 needs a width of its own.
    if (headers.size() > 3) {
        table->setColumnWidth(2, 240);
    }
    return table;
}

void SetCell(QTableWidget* table, int row, int column, const QString& text) {
    // The table owns its items and deletes the one it replaces, so cells can be set again without
    // cleaning up first.
    table->setItem(row, column, new QTableWidgetItem(text));
}

} // namespace

TfrmTesk::TfrmTesk(const AuthoringContext& context, const Request& request, QWidget* parent)
    : QDialog(parent), context_(context), request_(request),
      rows_(LoadFieldRows(context.store.Main())), session_(MakeFetchSession(context)),
      task_(new BackgroundTask(this)), tabs_(new QTabWidget(this)) {
    setObjectName(QStringLiteral("frmTesk"));
    setWindowTitle(QStringLiteral("引擎管理"));
    auto* engineTab = new QWidget(tabs_);
    auto* templateTab = new QWidget(tabs_);
    auto* testTab = new QWidget(tabs_);
    // The tabs have to be built before anything below, because the Build functions create the
    // widgets that the radio button choice, ShowControls and the debug settings use. They also add
    // their own network buttons to networkButtons_.
    BuildEngineTab(engineTab);
    BuildTemplateTab(templateTab);
    BuildTestTab(testTab);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->addTab(engineTab, QStringLiteral("引擎"));
    tabs_->addTab(templateTab, QStringLiteral("采集模板设定"));
    tabs_->addTab(testTab, QStringLiteral("匹配测试"));

    auto* autoSet = Button(this, QStringLiteral("自动设置所有对应"), "btnAutoSet");
    auto* wizard = Button(this, QStringLiteral("向导(&X)"), "btnWizard");
    auto* ok = Button(this, QStringLiteral("确定(&O)"), "btnOk");
    auto* cancel = Button(this, QStringLiteral("取消(&C)"), "btnCancel");
    auto* help = Button(this, QStringLiteral("帮助(&H)"), "btnHelp");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(autoSet);
    bottom->addWidget(wizard);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    bottom->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(bottom);
    resize(760, 560);
    networkButtons_ << autoSet << wizard;

    connect(ok, &QPushButton::clicked, this, &TfrmTesk::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &TfrmTesk::Help);
    connect(autoSet, &QPushButton::clicked, this, &TfrmTesk::AutoSet);
    connect(wizard, &QPushButton::clicked, this, &TfrmTesk::RunWizard);
    // The page widget is compared rather than an index, so the tabs can be reordered without
    // changing this.
    connect(tabs_, &QTabWidget::currentChanged, this, [this, testTab](int index) {
        if (tabs_->widget(index) == testTab) {
            PrepareTest();
        }
    });
    // The wizard, automatic setting, login and test buttons share one task and one session, so
    // they are switched off together until the running work ends.
    connect(task_, &BackgroundTask::BusyChanged, this, [this](bool busy) {
        for (QPushButton* button : networkButtons_) {
            button->setDisabled(busy);
        }
    });

    (request.kind == 1 ? rbKeyword_ : rbCategory_)->setChecked(true);
    // An existing engine keeps its kind: the other radio button is disabled. With kind 1, for
    // instance, rbKeyword_ is checked and rbCategory_ cannot be chosen. A new engine leaves both
    // open.
    if (request.engineId) {
        (request.kind == 1 ? rbCategory_ : rbKeyword_)->setEnabled(false);
    }
    // This stays empty for a new engine, and also when loading the given id yields nothing. In
    // both cases the next statement falls back to a fresh engine of the requested kind.
    const std::optional<EditorEngine> stored =
        request.engineId ? LoadEditorEngine(context.store.Main(), *request.engineId, rows_,
                                            context.settings.templateKey)
                         : std::nullopt;
    ShowControls(stored.value_or(NewEditorEngine(rows_, request.kind)));
    btnCopy_->setVisible(context.debugMode);
    btnClearAll_->setVisible(context.debugMode);
}

TfrmTesk::~TfrmTesk() {
    // The running work uses session_, so it is cancelled and the task deleted here. The parent
    // QObject would delete the task only after session_ had been destroyed.
    session_->Cancel();
    delete task_;
}

void TfrmTesk::BuildEngineTab(QWidget* tab) {
    rbCategory_ = Named(new QRadioButton(QStringLiteral("按分类搜索"), tab), "rbCategory",
                        QStringLiteral("按分类搜索"));
    rbKeyword_ = Named(new QRadioButton(QStringLiteral("按关键字搜索"), tab), "rbKeyword",
                       QStringLiteral("按关键字搜索"));
    auto* kinds = new QButtonGroup(tab);
    kinds->addButton(rbCategory_);
    kinds->addButton(rbKeyword_);
    edtName_ = Named(new QLineEdit(tab), "edtName", QStringLiteral("引擎名称"));
    edtName_->setMaxLength(kNameLimit);
    mmoNote_ = Named(new QPlainTextEdit(tab), "mmoNote", QStringLiteral("引擎说明"));
    mmoNote_->setMaximumHeight(60);
    LimitLength(mmoNote_, kTextLimit);
    cmbEncoding_ = Named(new QComboBox(tab), "cmbEncoding", QStringLiteral("网站编码"));
    // The position in this list is the stored value: ShowControls sets the index from encoding and
    // Controls reads it back. UTF-8 is 1 and automatic detection is 4, so a new entry belongs at
    // the end, or saved engines would change their encoding.
    cmbEncoding_->addItems({QStringLiteral("简体中文"), QStringLiteral("UTF-8"),
                            QStringLiteral("列表UTF-8"), QStringLiteral("页面UTF-8"),
                            QStringLiteral("自动识别")});
    edtIndexUrl_ = Named(new QLineEdit(tab), "edtIndexUrl", QStringLiteral("网站分类页面"));
    edtIndexUrl_->setMaxLength(kTextLimit);
    // Unlike the boxes around it, this one gets no short limit, as it can hold many list addresses
    // separated by "^".
    edtListUrl_ = Named(new QLineEdit(tab), "edtListUrl", QStringLiteral("企业列表模板"));
    edtListTemplate_ = Named(new QLineEdit(tab), "edtListTemplate", QStringLiteral("企业页面模板"));
    lblPageCount_ = new QLabel(QStringLiteral("页面数量："), tab);
    spnPageCount_ = Named(new QSpinBox(tab), "spnPageCount", QStringLiteral("页面数量"));
    spnPageCount_->setRange(0, kPageLimit);
    // 0 shows as an empty box: the page count still to be set (by hand or by
    // the automatic setting).
    spnPageCount_->setSpecialValueText(QStringLiteral(" "));
    edtPageParameter_ = Named(new QLineEdit(tab), "edtPageParameter", QStringLiteral("页面参数"));
    spnStartPage_ = Named(new QSpinBox(tab), "spnStartPage", QStringLiteral("起始页面"));
    spnStartPage_->setRange(0, kPageLimit);
    chkReferer_ = Named(new QCheckBox(QStringLiteral("启用Referer支持"), tab), "chkReferer",
                        QStringLiteral("启用Referer支持"));
    chkPageNoReferer_ = Named(new QCheckBox(QStringLiteral("页面不启用"), tab), "chkPageNoReferer",
                              QStringLiteral("页面不启用"));
    lblCookie_ = new QLabel(QStringLiteral("Cookies:"), tab);
    mmoCookie_ = Named(new QPlainTextEdit(tab), "mmoCookie", QStringLiteral("Cookies"));
    mmoCookie_->setMaximumHeight(50);
    // Room for the whole cookie text a site login captures, never a cut cookie.
    LimitLength(mmoCookie_, static_cast<int>(kMaxCookieText));
    auto* batch = Button(tab, QStringLiteral("批量设置"), "btnBatch");
    auto* login = Button(tab, QStringLiteral("网站登录"), "btnLogin");
    networkButtons_ << login;

    auto* outer = new QVBoxLayout(tab);
    auto* form = new QFormLayout;
    outer->addLayout(form);
    outer->addStretch();
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(rbCategory_);
    kindRow->addWidget(rbKeyword_);
    kindRow->addStretch();
    form->addRow(QStringLiteral("引 擎  类 别："), kindRow);
    form->addRow(QStringLiteral("引 擎  名 称："), edtName_);
    form->addRow(QStringLiteral("引 擎  说 明："), mmoNote_);
    form->addRow(QStringLiteral("网站编码："), cmbEncoding_);
    form->addRow(QStringLiteral("网站分类页面："), edtIndexUrl_);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(edtListUrl_, 1);
    listRow->addWidget(batch);
    form->addRow(QStringLiteral("企业列表模板："), listRow);
    form->addRow(QStringLiteral("企业页面模板："), edtListTemplate_);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(spnPageCount_);
    pageRow->addWidget(edtPageParameter_, 1);
    pageRow->addWidget(new QLabel(QStringLiteral("起始页面："), tab));
    pageRow->addWidget(spnStartPage_);
    pageRow->addStretch();
    form->addRow(lblPageCount_, pageRow);
    auto* refererRow = new QHBoxLayout;
    refererRow->addWidget(chkReferer_);
    refererRow->addWidget(chkPageNoReferer_);
    refererRow->addStretch();
    refererRow->addWidget(login);
    form->addRow(QString(), refererRow);
    form->addRow(lblCookie_, mmoCookie_);

    // The two kinds exclude each other, so one signal covers both directions.
    connect(rbCategory_, &QRadioButton::toggled, this, &TfrmTesk::ChooseKind);
    connect(batch, &QPushButton::clicked, this, &TfrmTesk::BatchUrls);
    connect(login, &QPushButton::clicked, this, &TfrmTesk::SiteLogin);
}

void TfrmTesk::BuildTemplateTab(QWidget* tab) {
    tblTemplates_ = FieldTable(
        tab, "tblTemplates",
        {QStringLiteral("序号"), QStringLiteral("字段名称"), QStringLiteral("采集模板")});
    tblTemplates_->setAccessibleName(QStringLiteral("采集模板列表"));
    mmoTemplate_ = Named(new QPlainTextEdit(tab), "mmoTemplate", QStringLiteral("采集模板"));
    LimitLength(mmoTemplate_, kTemplateLimit);
    auto* save = Button(tab, QStringLiteral("保存(&S)"), "btnSaveTemplate");
    auto* marker = Button(tab, QStringLiteral("(:SP:)(&A)"), "btnPairMarker");
    // The copy and clear buttons are members because the constructor shows them only in debug
    // mode.
    btnCopy_ = Button(tab, QStringLiteral("复制"), "btnCopy");
    btnClearAll_ = Button(tab, QStringLiteral("全清"), "btnClearAll");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(marker);
    buttons->addStretch();
    buttons->addWidget(btnCopy_);
    buttons->addWidget(btnClearAll_);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(tblTemplates_, 3);
    layout->addWidget(mmoTemplate_, 1);
    layout->addLayout(buttons);
    connect(tblTemplates_, &QTableWidget::itemSelectionChanged, this, &TfrmTesk::SelectTemplateRow);
    connect(save, &QPushButton::clicked, this, &TfrmTesk::SaveTemplate);
    connect(marker, &QPushButton::clicked, this, &TfrmTesk::InsertPairMarker);
    connect(btnCopy_, &QPushButton::clicked, this, &TfrmTesk::CopyToEngines);
    connect(btnClearAll_, &QPushButton::clicked, this, &TfrmTesk::ClearTemplates);
}

void TfrmTesk::BuildTestTab(QWidget* tab) {
    edtTestUrl_ = Named(new QLineEdit(tab), "edtTestUrl", QStringLiteral("网址"));
    auto* test = Button(tab, QStringLiteral("测试(&T)"), "btnTest");
    networkButtons_ << test;
    tblTest_ = FieldTable(tab, "tblTest",
                          {QStringLiteral("序号"), QStringLiteral("字段名称"),
                           QStringLiteral("采集模板"), QStringLiteral("匹配结果")});
    tblTest_->setAccessibleName(QStringLiteral("匹配测试列表"));
    mmoTestResult_ = Named(new QPlainTextEdit(tab), "mmoTestResult", QStringLiteral("匹配结果"));
    mmoTestResult_->setReadOnly(true);
    auto* urlRow = new QHBoxLayout;
    urlRow->addWidget(new QLabel(QStringLiteral("网址："), tab));
    urlRow->addWidget(edtTestUrl_, 1);
    urlRow->addWidget(test);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(urlRow);
    layout->addWidget(tblTest_, 3);
    layout->addWidget(mmoTestResult_, 1);
    connect(test, &QPushButton::clicked, this, &TfrmTesk::Test);
    connect(edtTestUrl_, &QLineEdit::returnPressed, this, &TfrmTesk::Test);
    connect(tblTest_, &QTableWidget::itemSelectionChanged, this, &TfrmTesk::SelectTestRow);
}

// Fills the widgets from a record; Controls is its counterpart, so a field added to one has to be
// added to the other or it is lost on the way through the window.
void TfrmTesk::ShowControls(const EditorEngine& e) {
    edtName_->setText(app::FromGbk(e.name));
    mmoNote_->setPlainText(app::FromGbk(e.note));
    cmbEncoding_->setCurrentIndex(e.encoding);
    edtIndexUrl_->setText(app::FromGbk(e.indexUrl));
    edtListUrl_->setText(app::FromGbk(e.listUrl));
    edtListTemplate_->setText(app::FromGbk(e.listTemplate));
    // toInt() gives 0 for an empty or unreadable text, and setValue clamps to the range, so
    // 1000000 would become 999999. An empty page count therefore turns into 0, which this box
    // shows as blank.
    spnPageCount_->setValue(app::FromGbk(e.pageCount).toInt());
    edtPageParameter_->setText(app::FromGbk(e.pageParameter));
    spnStartPage_->setValue(app::FromGbk(e.startPage).toInt());
    chkReferer_->setChecked(e.referer);
    chkPageNoReferer_->setChecked(e.pageNoReferer);
    ShowCookie(app::FromGbk(e.cookie));
    templates_ = e.fieldTemplates;
    // templates_ must have exactly one entry per row, because ShowTemplates indexes it by row. If
    // 18 templates were stored and there are now 20 rows, the last two become empty; entries
    // beyond the rows are dropped.
    templates_.resize(rows_.size());
    ShowTemplates();
    // The toggled signal alone is not enough. For a keyword engine, rbCategory_ was unchecked from
    // the start and never toggles, so without this call both page boxes would stay visible and the
    // label would be the one for categories.
    ChooseKind();
}

void TfrmTesk::ShowTemplates() {
    tblTemplates_->setRowCount(static_cast<int>(rows_.size()));
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const int row = static_cast<int>(k);
        SetCell(tblTemplates_, row, 0, QString::number(row + 1));
        SetCell(tblTemplates_, row, 1, app::FromGbk(rows_[k].caption));
        SetCell(tblTemplates_, row, 2, CellText(templates_[k]));
    }
}

// Both page boxes share one form row, and the kind decides which of them is visible. The hidden
// one keeps its value, so switching the kind back and forth loses nothing.
void TfrmTesk::ChooseKind() {
    const bool category = rbCategory_->isChecked();
    lblPageCount_->setText(category ? QStringLiteral("页面数量：") : QStringLiteral("页面参数："));
    spnPageCount_->setVisible(category);
    edtPageParameter_->setVisible(!category);
}

// The cookie row appears only when there is a cookie to show. The memo is also set when it is
// hidden, so Controls reads an empty text and not an older cookie.
void TfrmTesk::ShowCookie(const QString& cookie) {
    mmoCookie_->setPlainText(cookie);
    lblCookie_->setVisible(!cookie.isEmpty());
    mmoCookie_->setVisible(!cookie.isEmpty());
}

QString TfrmTesk::CellText(const std::string& fieldTemplate) {
    QString text = app::FromGbk(fieldTemplate);
    // The pair has to be replaced before the single "\n". "a\r\nb\nc" becomes "a⏎b⏎c"; in the
    // other order the "\r" of the first break would be left in the cell. The result cannot be
    // turned back into the template, as both kinds of break look the same.
    text.replace(QLatin1String("\r\n"), QStringLiteral("⏎"));
    text.replace(QLatin1Char('\n'), QStringLiteral("⏎"));
    return text;
}

// Builds a record from what the window holds now, without checking it. Values in hidden boxes are
// included, so a category engine also carries its page parameter.
EditorEngine TfrmTesk::Controls() const {
    EditorEngine e;
    e.kind = rbCategory_->isChecked() ? 0 : 1;
    e.name = app::ToGbk(edtName_->text());
    e.note = app::ToGbk(mmoNote_->toPlainText());
    e.encoding = cmbEncoding_->currentIndex();
    e.indexUrl = app::ToGbk(edtIndexUrl_->text());
    e.listUrl = app::ToGbk(edtListUrl_->text());
    e.listTemplate = app::ToGbk(edtListTemplate_->text());
    // cleanText() trims the blank shown for 0, so an unset page count comes back as an empty text
    // and 12 as "12". spnStartPage_ has no such special text, and its 0 comes back as "0".
    e.pageCount = app::ToGbk(spnPageCount_->cleanText());
    e.pageParameter = app::ToGbk(edtPageParameter_->text());
    e.startPage = app::ToGbk(spnStartPage_->cleanText());
    e.referer = chkReferer_->isChecked();
    e.pageNoReferer = chkPageNoReferer_->isChecked();
    e.cookie = app::ToGbk(mmoCookie_->toPlainText());
    // Templates come from templates_, not from the table or mmoTemplate_. Text typed in that memo
    // counts only once it has been put into templates_.
    e.fieldTemplates = templates_;
    return e;
}

} // namespace corvane::engines::ui
