/*
 * Links the category tree to the two engine lists. A change of the current node reaches
 * ShowCategory, which picks a tab and, except for the keyword node, refills the plain list through
 * FillEngineList. The keyword list is filled by ReloadEngineLists alone. ReloadCategoryTree
 * rebuilds the tree with its signals blocked and then reloads both lists once. During a search the
 * current node must not change, and the handler in WireCategoryTree puts it back.
 */
#include "app/CategoryTree.h"
#include "app/EngineListModel.h"
#include "app/MainFrm.h"
#include "app/SearchController.h"
#include "app/base/MessageBoxes.h"
#include "app/base/QtText.h"
#include "collect/EngineClaims.h"
#include "collect/EngineItems.h"
#include "engines/EngineList.h"
#include "shell/EngineIdList.h"

#include <QAction>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

// The category tree and which engines the lists show.
namespace corvane::app {
namespace {

// The node selected at start-up: position 3 of the expanded tree, the first
// industry category when there is one.
constexpr int kStartNodePosition = 3;

} // namespace

// Triggering the action runs B1Click before trigger returns. A disabled action does nothing and
// B1Click can decline, so the answer is taken from the actual state afterwards.
bool TfrmMain::StartSearch() {
    Action(Command::Start)->trigger();
    return Searching();
}

void TfrmMain::StopSearch() {
    Action(Command::Stop)->trigger();
}

std::optional<engines::TEngineSort> TfrmMain::SelectedCategory() const {
    return NodeOf(trvSort->currentItem());
}

bool TfrmMain::SelectCategory(std::int64_t id, engines::SortKind kind) {
    QTreeWidgetItem* item = FindCategoryItem(*trvSort, id, kind);
    if (item == nullptr) {
        return false;
    }
    trvSort->setCurrentItem(item);
    // During a search the change handler restores the previous node before setCurrentItem returns.
    // Comparing again detects that, and the caller gets false.
    return trvSort->currentItem() == item;
}

std::vector<std::int64_t> TfrmMain::TaskEngineIds() const {
    return shell::ParseIdList(settings_.teskEngineId);
}

EngineListModel& TfrmMain::EngineList(bool keywordList) const {
    return keywordList ? *keywordEngines_ : *engines_;
}

// Goes by the tab in front. The customer and query tabs count as the plain list, since only
// kKeywordTab selects the other one.
EngineListModel& TfrmMain::CurrentEngineList() const {
    return KeywordListShown() ? *keywordEngines_ : *engines_;
}

QTableView* TfrmMain::CurrentEngineView() const {
    return KeywordListShown() ? lsvYX2 : lsvYX;
}

// View and model are chosen by the same test and no proxy sits between them, so the row of the
// current index is valid for Item.
std::optional<std::int64_t> TfrmMain::SelectedEngine() const {
    const QModelIndex current = CurrentEngineView()->currentIndex();
    if (!current.isValid()) {
        return std::nullopt;
    }
    return CurrentEngineList().Item(current.row()).engine.id;
}

bool TfrmMain::KeywordListShown() const {
    return cxPageControl1->currentIndex() == kKeywordTab;
}

// Loads in two steps: the filter yields the matching ids, then the full items are read for them.
// The marks for engines held by others are set after the new rows are in.
void TfrmMain::FillEngineList(EngineListModel& list, const engines::EngineFilter& filter) {
    std::vector<std::int64_t> ids;
    for (const engines::EngineListRow& row : engines::FilterEngineList(store_->Main(), filter)) {
        ids.push_back(row.id);
    }
    list.SetItems(
        collect::LoadEngineItems(store_->Main(), ids, list.KeywordList(), settings_.templateKey));
    list.SetHeldElsewhere(EnginesHeldElsewhere());
    Action(Command::CopyEngine)->setEnabled(false);
}

std::map<std::int64_t, std::string> TfrmMain::EnginesHeldElsewhere() {
    collect::EngineClaims claims(store_->Main(), collect::ThisWorkerName(),
                                 std::chrono::seconds(settings_.claimTimeout));
    return claims.HeldByOthers();
}

void TfrmMain::MarkEnginesHeldElsewhere() {
    // A run claims its engines itself and shows their state meanwhile.
    if (!isVisible() || Searching()) {
        return;
    }
    auto held = EnginesHeldElsewhere();
    // The first list gets a copy and the second takes the map over, so the moving call has to come
    // last.
    engines_->SetHeldElsewhere(held);
    keywordEngines_->SetHeldElsewhere(std::move(held));
}

void TfrmMain::ShowCategory(const engines::TEngineSort& node) {
    search_->ListReloaded();
    // Only the tab changes for this node; the rows of the keyword list do not depend on the tree.
    if (node.Kind == engines::SortKind::Keyword) {
        cxPageControl1->setCurrentIndex(kKeywordTab);
        return;
    }
    cxPageControl1->setCurrentIndex(kEngineTab);
    FillEngineList(*engines_, engines::FilterForNode(node, TaskEngineIds()));
}

// Fills both lists whatever tab is shown. With no node selected, or with the keyword node, the
// plain list is emptied.
void TfrmMain::ReloadEngineLists() {
    search_->ListReloaded();
    engines::EngineFilter keyword;
    keyword.keyword = true;
    FillEngineList(*keywordEngines_, keyword);
    if (const auto node = SelectedCategory(); node && node->Kind != engines::SortKind::Keyword) {
        FillEngineList(*engines_, engines::FilterForNode(*node, TaskEngineIds()));
    } else {
        engines_->SetItems({});
    }
}

// Refilling replaces the tree items, so the selection is remembered by id and kind and searched
// for again. If that node is gone, the start node is selected instead.
void TfrmMain::ReloadCategoryTree() {
    const auto selected = SelectedCategory();
    {
        // Without the blocker each change of the current item during the refill would load a list.
        // The inner scope ends the blocking before the lists are reloaded.
        const QSignalBlocker blocker(trvSort);
        FillCategoryTree(*trvSort, engines::LoadCategoryTree(store_->Main()));
        QTreeWidgetItem* item =
            selected ? FindCategoryItem(*trvSort, selected->ID, selected->Kind) : nullptr;
        trvSort->setCurrentItem(item != nullptr ? item
                                                : ItemAtPosition(*trvSort, kStartNodePosition));
    }
    ReloadEngineLists();
}

void TfrmMain::WireCategoryTree() {
    connect(trvSort, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                if (Searching()) {
                    InfoBox(this, QStringLiteral("搜索过程中，请不要改变分类"));
                    // Going back to the previous node would raise the same signal and show the
                    // message again, so the tree is silenced until the handler returns.
                    const QSignalBlocker blocker(trvSort);
                    trvSort->setCurrentItem(previous);
                    return;
                }
                if (const auto node = NodeOf(current)) {
                    ShowCategory(*node);
                }
            });
}

} // namespace corvane::app
