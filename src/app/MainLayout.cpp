/*
 * Builds the widget tree of the main window and keeps the widgets that other code needs in
 * members. BuildLayout is the entry point: it sets the category pane on the left, the tabs above
 * the results on the right and the status row below, with one Build method for each part. The
 * category pane turns existing actions into buttons, so BuildMenus has to run first. Groups and
 * tabs are found again by index, so the order in which they are added matters. Apart from those
 * command buttons, no signals are connected here.
 */
#include "app/EngineListModel.h"
#include "app/GroupBar.h"
#include "app/MainFrm.h"
#include "app/StatusPanels.h"
#include "app/base/PagingBar.h"
#include "app/base/ResultListModel.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The panes of the main window and where everything sits.
namespace corvane::app {
namespace {

// Starting sizes in pixels for the left pane and the upper pane. The neighbour of each has stretch
// factor 1 and takes the space gained when the window grows.
constexpr int kCategoryPaneWidth = 209;
constexpr int kPageControlHeight = 281;

// A report list: grid lines, whole-row selection, read-only items, rows of
// one fixed height (so long lists cost what the visible rows cost).
QTableView* NewReportList(QWidget* parent, const QString& objectName, const QString& name) {
    auto* list = new QTableView(parent);
    list->setObjectName(objectName);
    list->setAccessibleName(name);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    list->setWordWrap(false);
    // With this policy a right click emits customContextMenuRequested instead of opening a menu,
    // so the code that offers a menu has to connect to that signal.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->verticalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is worked out once from the list's font: a font height of 16 pixels gives
    // rows of 22. A font set later does not change it.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->horizontalHeader()->setHighlightSections(false);
    // The last column keeps its own width too, so a wide window leaves empty space on the right
    // instead of distorting it.
    list->horizontalHeader()->setStretchLastSection(false);
    return list;
}

// Applies the widths the model class declares. The class is a template parameter because
// ColumnWidth is called on the type, while the view only knows its model as a QAbstractItemModel.
// Call it after setModel: the loop reads the column count from the view's model, and a view
// without one would give a null pointer.
template <typename Model> void SetColumnWidths(QTableView* list) {
    for (int column = 0; column < list->model()->columnCount(); ++column) {
        const int width = Model::ColumnWidth(column);
        // A width of zero or less sets nothing, and the column keeps the header's default size.
        if (width > 0) {
            list->setColumnWidth(column, width);
        }
    }
}

// An empty host with a vertical layout and no margins. The callers here store it in panes_, so
// that content can be added to its layout later.
QWidget* NewPane(QWidget* parent, const char* objectName) {
    auto* pane = new QWidget(parent);
    pane->setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    return pane;
}

// An item of a group: the command's full caption ("查询条件"), where a
// default action would show the short toolbar caption.
QToolButton* CommandButton(QWidget* parent, QAction* action) {
    auto* button = new QToolButton(parent);
    // Caption and icon are copied once. Of the action's later changes only the enabled state is
    // followed, through the connection below.
    button->setText(action->text());
    button->setIcon(action->icon());
    button->setEnabled(action->isEnabled());
    // A click triggers the action itself, so the button runs the same handlers as the menu entry
    // and needs none of its own.
    QObject::connect(button, &QToolButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Creates the whole central area in one pass. Most of the other window methods use members that
// are set here, such as trvSort, lsvYX and results_, so it must run before them and only once.
void TfrmMain::BuildLayout() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Otherwise dragging the handle past a pane's minimum size would collapse the pane to nothing.
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(BuildCategoryPane());

    Splitter2 = new QSplitter(Qt::Vertical, Splitter1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);
    Splitter2->addWidget(BuildPageControl());
    Splitter2->addWidget(BuildResultPane());
    // Index 1 is the result pane, index 0 the tabs with the default factor of 0. On a taller
    // window the results gain the rows and the tabs keep their height.
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({kPageControlHeight, 400});
    Splitter1->addWidget(Splitter2);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({kCategoryPaneWidth, 800});

    // The splitter takes all the height the status row does not need. The row is an ordinary
    // widget in this layout, not the status bar of QMainWindow.
    layout->addWidget(Splitter1, 1);
    layout->addWidget(BuildStatusPanel());
    setCentralWidget(central);
}

// Fills the two groups of the left bar: the category tree with its search buttons, and the
// customer commands with the favourites. The actions for Query and ExportQueryResult must exist by
// now, since CommandButton reads them at once.
QWidget* TfrmMain::BuildCategoryPane() {
    plnSort = new GroupBar(this);
    plnSort->setObjectName(QStringLiteral("plnSort"));
    plnSort->setMinimumWidth(120);

    // The group pages start without a parent and are handed to the bar by AddGroup at the end of
    // this method.
    auto* searchGroup = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchGroup);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    trvSort = new QTreeWidget(searchGroup);
    trvSort->setObjectName(QStringLiteral("trvSort"));
    trvSort->setAccessibleName(QStringLiteral("分类"));
    trvSort->setHeaderHidden(true);
    trvSort->setContextMenuPolicy(Qt::CustomContextMenu);
    searchLayout->addWidget(trvSort, 1);
    auto* buttons = new QHBoxLayout;
    B1 = new QPushButton(QStringLiteral("开始搜索(&B)"), searchGroup);
    B1->setObjectName(QStringLiteral("B1"));
    B1->setAccessibleName(QStringLiteral("开始搜索"));
    S4 = new QPushButton(QStringLiteral("停止搜索(&S)"), searchGroup);
    S4->setObjectName(QStringLiteral("S4"));
    S4->setAccessibleName(QStringLiteral("停止搜索"));
    buttons->addWidget(B1);
    buttons->addWidget(S4);
    searchLayout->addLayout(buttons);

    auto* customerGroup = new QWidget;
    auto* customerLayout = new QVBoxLayout(customerGroup);
    customerLayout->setContentsMargins(0, 0, 0, 0);
    auto* queryBox = new QGroupBox(QStringLiteral("查询信息"), customerGroup);
    auto* queryLayout = new QVBoxLayout(queryBox);
    queryLayout->addWidget(CommandButton(queryBox, Action(Command::Query)));
    queryLayout->addWidget(CommandButton(queryBox, Action(Command::ExportQueryResult)));
    customerLayout->addWidget(queryBox);
    auto* favouritesBox = new QGroupBox(QStringLiteral("我的收藏夹"), customerGroup);
    auto* favouritesLayout = new QVBoxLayout(favouritesBox);
    favouritesLayout->setContentsMargins(2, 2, 2, 2);
    // The favourites tree itself is not built here. Its host is registered under its ShellPane
    // key, and the box gives it all the height left below the query box.
    panes_[ShellPane::FavouritesTree] = NewPane(favouritesBox, "favouritesPane");
    favouritesLayout->addWidget(panes_[ShellPane::FavouritesTree]);
    customerLayout->addWidget(favouritesBox, 1);

    // B1Click compares the index of the open group with kSearchGroup, so adding a group in front
    // of this one would shift what that constant means.
    plnSort->AddGroup(QStringLiteral("企业名录搜索"), searchGroup);
    plnSort->AddGroup(QStringLiteral("客户管理"), customerGroup);
    plnSort->OpenGroup(kSearchGroup);
    return plnSort;
}

// Builds the four tabs. KeywordListShown and ShowCategory address them by kEngineTab and
// kKeywordTab, so the order of the addTab calls has to agree with those constants.
QWidget* TfrmMain::BuildPageControl() {
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    cxPageControl1->setAccessibleName(QStringLiteral("页面"));

    // Two models of the same class keep the two engine lists apart: false here, true for
    // keywordEngines_ on the keyword tab. Each has its own rows and ticks.
    engines_ = new EngineListModel(false, this);
    lsvYX = NewReportList(cxPageControl1, QStringLiteral("lsvYX"), QStringLiteral("引擎列表"));
    lsvYX->setModel(engines_);
    SetColumnWidths<EngineListModel>(lsvYX);
    cxPageControl1->addTab(lsvYX, QStringLiteral("搜索引擎列表"));

    auto* keywordTab = new QWidget(cxPageControl1);
    auto* keywordLayout = new QVBoxLayout(keywordTab);
    auto* keyRow = new QHBoxLayout;
    auto* keyLabel = new QLabel(QStringLiteral("关键字："), keywordTab);
    // The starting text is a prompt, not a keyword. B1Click compares the field with kKeyPrompt to
    // reject it, so both strings have to change together.
    edtKey = new QLineEdit(QStringLiteral("在这里输入关键字"), keywordTab);
    edtKey->setObjectName(QStringLiteral("edtKey"));
    edtKey->setAccessibleName(QStringLiteral("关键字"));
    keyLabel->setBuddy(edtKey);
    cblDq = new QComboBox(keywordTab);
    cblDq->setObjectName(QStringLiteral("cblDq"));
    cblDq->setAccessibleName(QStringLiteral("地区"));
    cblDq->hide(); // no command shows it: keyword runs have no region
    keyRow->addWidget(keyLabel);
    keyRow->addWidget(edtKey, 1);
    keyRow->addWidget(cblDq);
    keywordLayout->addLayout(keyRow);
    keywordEngines_ = new EngineListModel(true, this);
    lsvYX2 = NewReportList(keywordTab, QStringLiteral("lsvYX2"), QStringLiteral("关键字引擎列表"));
    lsvYX2->setModel(keywordEngines_);
    SetColumnWidths<EngineListModel>(lsvYX2);
    keywordLayout->addWidget(lsvYX2, 1);
    cxPageControl1->addTab(keywordTab, QStringLiteral("按关键字搜索"));

    // The last two tabs are bare hosts, reached later through their ShellPane keys.
    panes_[ShellPane::CustomerInfo] = NewPane(cxPageControl1, "customerInfoPane");
    cxPageControl1->addTab(panes_[ShellPane::CustomerInfo], QStringLiteral("客户信息"));
    panes_[ShellPane::DataQuery] = NewPane(cxPageControl1, "dataQueryPane");
    cxPageControl1->addTab(panes_[ShellPane::DataQuery], QStringLiteral("数据查询"));
    return cxPageControl1;
}

// Stacks the paging bar over a splitter that holds the result list and the debug log.
QWidget* TfrmMain::BuildResultPane() {
    auto* pane = new QWidget(this);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    paging_ = new PagingBar(pane);
    layout->addWidget(paging_);
    results_ = new ResultListModel(this);
    lsvResult = NewReportList(pane, QStringLiteral("lsvResult"), QStringLiteral("搜索结果"));
    // The model goes straight into the view without a proxy, so view rows and model rows are the
    // same.
    lsvResult->setModel(results_);
    SetColumnWidths<ResultListModel>(lsvResult);
    auto* resultSplitter = new QSplitter(Qt::Vertical, pane);
    resultSplitter->addWidget(lsvResult);
    mmoErr = new QPlainTextEdit(pane);
    mmoErr->setObjectName(QStringLiteral("mmoErr"));
    mmoErr->setAccessibleName(QStringLiteral("调试信息"));
    mmoErr->setReadOnly(true);
    mmoErr->setContextMenuPolicy(Qt::CustomContextMenu);
    mmoErr->setMaximumBlockCount(20000); // a long debug session keeps the latest lines
    // A hidden widget takes no room in a splitter, so the result list has the full height until
    // the log is shown.
    mmoErr->hide();
    resultSplitter->addWidget(mmoErr);
    // With both visible, extra height is shared 3 to 1: of 400 more pixels about 300 go to the
    // list and 100 to the log.
    resultSplitter->setStretchFactor(0, 3);
    resultSplitter->setStretchFactor(1, 1);
    layout->addWidget(resultSplitter, 1);
    return pane;
}

// Lays out the bottom row from left to right: pane toggle, status panels, network icon and network
// text.
QWidget* TfrmMain::BuildStatusPanel() {
    pnlStatus = new QWidget(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    auto* layout = new QHBoxLayout(pnlStatus);
    layout->setContentsMargins(2, 1, 2, 1);
    paneToggle_ = new QToolButton(pnlStatus);
    paneToggle_->setObjectName(QStringLiteral("paneToggle"));
    paneToggle_->setAccessibleName(QStringLiteral("显示或隐藏分类栏"));
    paneToggle_->setToolTip(QStringLiteral("显示或隐藏分类栏"));
    paneToggle_->setArrowType(Qt::LeftArrow);
    paneToggle_->setAutoRaise(true);
    layout->addWidget(paneToggle_);
    StatusBar1 = new StatusPanels(pnlStatus);
    // The stretch gives the panels all the free width, which pushes the network icon and text to
    // the right edge.
    layout->addWidget(StatusBar1, 1);
    onlineIcon_ = new QLabel(pnlStatus);
    onlineIcon_->setObjectName(QStringLiteral("onlineIcon"));
    layout->addWidget(onlineIcon_);
    // The same wording OnlineIndicator::Show uses for a live connection, so the row reads sensibly
    // before a first check has ended.
    lblOnline = new QLabel(QStringLiteral("网络已连接"), pnlStatus);
    lblOnline->setObjectName(QStringLiteral("lblOnline"));
    lblOnline->setAccessibleName(QStringLiteral("网络状态"));
    layout->addWidget(lblOnline);
    return pnlStatus;
}

} // namespace corvane::app
