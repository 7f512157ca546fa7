/*
 * Checks how the tab a dialog was opened from, the chosen engine and the chosen tree node combine
 * into the three ids of a DialogScope, and how HasEngine and HasCategory read those ids.
 */
#include "tools/DialogScope.h"

#include <gtest/gtest.h>

namespace corvane::tools {
namespace {

using engines::SortKind;
using engines::TEngineSort;

TEST(DialogScopeTest, TabsAndNodesGiveTheInputs) {
    struct Case {
        OpenedFrom tab;
        std::optional<std::int64_t> engine;
        std::optional<TEngineSort> node;
        bool keywordCategory;
        DialogScope expected;
    };
    const TEngineSort region{7, "r", 0, SortKind::Region};
    const TEngineSort industry{9, "i", 0, SortKind::Industry};
    // A root node has id 0, so with engine 3 it gives {3, 0, 0}, the same as no node at all.
    const TEngineSort root{0, "按地区搜索", 0, SortKind::Region};
    const std::vector<Case> cases = {
        {OpenedFrom::EngineTab, 3, region, true, {3, 7, 0}},
        {OpenedFrom::EngineTab, std::nullopt, industry, true, {0, 0, 9}},
        {OpenedFrom::EngineTab, 3, root, true, {3, 0, 0}},
        {OpenedFrom::EngineTab, 3, std::nullopt, true, {3, 0, 0}},
        {OpenedFrom::KeywordTab, 4, region, true, {4, -1, -1}},
        {OpenedFrom::KeywordTab, 4, region, false, {4, 0, 0}},
        {OpenedFrom::OtherTab, 4, region, true, {0, 0, 0}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const DialogScope scope = DialogScopeFor(c.tab, c.engine, c.node, c.keywordCategory);
        EXPECT_EQ(scope.currentEngineId, c.expected.currentEngineId) << i;
        EXPECT_EQ(scope.regionId, c.expected.regionId) << i;
        EXPECT_EQ(scope.industryId, c.expected.industryId) << i;
    }
    EXPECT_FALSE(HasCategory({3, 0, 0}));
    // The -1 pair from the keyword tab counts as a category, so testing for ids above zero would
    // miss it.
    EXPECT_TRUE(HasCategory({0, -1, -1}));
    EXPECT_FALSE(HasEngine({0, 7, 0}));
}

} // namespace
} // namespace corvane::tools
