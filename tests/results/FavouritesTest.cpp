/*
 * Tests the favourites tree and the filing of companies against a real store. Each test starts
 * with an empty fav table and writes its folders straight into it, then calls the library
 * functions and checks both their results and the rows left behind. Companies are tied to a folder
 * through their favid column, so moving, unfiling and deleting are verified by querying that
 * column.
 */
#include "results/Favourites.h"
#include "CompanyFolder.h"
#include "results/ResultsError.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::results {
namespace {

class FavouritesTest : public ::testing::Test {
protected:
    // A new data folder already contains folders of its own. They are removed so that tests can
    // choose ids, parents and icons freely.
    FavouritesTest() { folder_.Cominfo().Exec("DELETE FROM fav"); }

    // Bypasses NewFolder and its checks, which allows rows that it would refuse, such as a child
    // stored before its parent.
    void AddRow(std::int64_t id, const std::string& name, std::int64_t parent, int icon) {
        folder_.Cominfo().Exec(
            "INSERT INTO fav (id, name, parentid, imageindex) VALUES (?, ?, ?, ?)",
            {id, Utf8ToGbk(name), parent, std::int64_t{icon}});
    }

    std::string Tree() {
        std::string text;
        for (const FavNode& node : LoadFavouriteTree(folder_.Cominfo())) {
            text += std::string(static_cast<std::size_t>(node.depth) * 2, ' ') +
                    GbkToUtf8(node.fav.Name) + " #" + std::to_string(node.fav.ID) + " icon " +
                    std::to_string(node.icon) + "\n";
        }
        return text;
    }

    // Catches ResultsError only; an exception of another type leaves the helper and fails the
    // test.
    std::string ErrorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const ResultsError& error) {
            return error.what();
        }
        return "no error";
    }

    test::CompanyFolder folder_;
};

// Folders 1 and 2 have children and show icon 0 in place of their stored 1 and 2, while the leaves
// keep their stored icon. Folder 6 follows 4 because the whole branch of 2 is listed before its
// next sibling.
TEST_F(FavouritesTest, TreeFollowsParentsInIdOrder) {
    AddRow(1, "客户", 0, 1);
    AddRow(2, "甲", 1, 2);
    AddRow(3, "乙", 5, 2); // its parent comes later: top level
    AddRow(4, "甲甲", 2, 2);
    AddRow(5, "后来", 0, 2);
    AddRow(6, "丙", 1, 2);
    EXPECT_EQ(Tree(), "客户 #1 icon 0\n"
                      "  甲 #2 icon 0\n"
                      "    甲甲 #4 icon 2\n"
                      "  丙 #6 icon 2\n"
                      "乙 #3 icon 2\n"
                      "后来 #5 icon 2\n");
}

// The highest id is 7, so the new folder gets 8 and the gap from 2 to 6 stays unused. The final
// count of 3 shows that the refused calls inserted nothing.
TEST_F(FavouritesTest, NewFoldersTakeTheNextIdAndAreCheckedFirst) {
    AddRow(1, "a", 0, 1);
    AddRow(7, "b", 0, 2);
    const std::int64_t id = NewFolder(folder_.Cominfo(), 1, Utf8ToGbk(" O'Neil 的 "));
    EXPECT_EQ(id, 8);
    const auto made = FindFolder(folder_.Cominfo(), id);
    ASSERT_TRUE(made);
    EXPECT_EQ(GbkToUtf8(made->Name), " O'Neil 的 "); // stored as typed
    EXPECT_EQ(made->ParentID, 1);

    EXPECT_EQ(ErrorOf([&] { NewFolder(folder_.Cominfo(), 1, "  "); }), "名称不能为空");
    EXPECT_EQ(ErrorOf([&] { NewFolder(folder_.Cominfo(), 99, "x"); }), "找不到该上级分类");
    EXPECT_EQ(ErrorOf([&] { NewFolder(folder_.Cominfo(), -1, "x"); }), "找不到该上级分类");
    EXPECT_EQ(ErrorOf([&] { RenameFolder(folder_.Cominfo(), 7, ""); }), "名称不能为空");
    RenameFolder(folder_.Cominfo(), 7, "c");
    EXPECT_EQ(FindFolder(folder_.Cominfo(), 7)->Name, "c");
    EXPECT_EQ(folder_.Cominfo().QueryOne("SELECT count(*) AS n FROM fav")->Int("n"), 3);
}

// Folder 1 is refused for its imageindex of 1, folder 2 for having a child; both give the same
// message. Deleting folder 3 also deletes the one company filed in it, which is the returned 1.
TEST_F(FavouritesTest, OnlyUserFoldersWithoutSubFoldersAreDeleted) {
    AddRow(1, "system", 0, 1);
    AddRow(2, "user", 0, 2);
    AddRow(3, "child", 2, 2);
    const std::int64_t inChild = folder_.Add({{"name", "x"}, {"favid", "3"}});
    const std::int64_t elsewhere = folder_.Add({{"name", "y"}, {"favid", "2"}});

    EXPECT_EQ(ErrorOf([&] { DeleteFolder(folder_.Cominfo(), 1); }), "该分类为系统分类，不能删除");
    EXPECT_EQ(ErrorOf([&] { DeleteFolder(folder_.Cominfo(), 2); }), "该分类为系统分类，不能删除");
    EXPECT_EQ(DeleteFolder(folder_.Cominfo(), 3), 1);
    EXPECT_EQ(folder_.Ids(), std::vector<std::int64_t>{elsewhere});
    EXPECT_FALSE(FindFolder(folder_.Cominfo(), 3));
    EXPECT_NE(inChild, elsewhere);
    // Without its sub-folder the user folder may go now.
    EXPECT_TRUE(CanDeleteFolder(folder_.Cominfo(), 2));
    EXPECT_EQ(ErrorOf([&] { DeleteFolder(folder_.Cominfo(), 42); }), "no folder 42");
}

TEST_F(FavouritesTest, FilingMovesRecordsAndUnfilingKeepsThem) {
    AddRow(1, "a", 0, 2);
    AddRow(2, "b", 0, 2);
    std::vector<std::int64_t> ids = folder_.AddMany(5, 1200);
    EXPECT_EQ(FileCompanies(folder_.Cominfo(), 1, ids), 1200);
    // First, middle and last of the 1200 ids. Filing them again moves them, so folder 1 drops to
    // 1197.
    const std::vector<std::int64_t> three = {ids[0], ids[600], ids[1199]};
    EXPECT_EQ(FileCompanies(folder_.Cominfo(), 2, three), 3);
    EXPECT_EQ(CompaniesInFolder(folder_.Cominfo(), 1), 1197);
    EXPECT_EQ(folder_.Ids("favid = 2"), three);

    EXPECT_EQ(UnfileCompanies(folder_.Cominfo(), three), 3);
    EXPECT_EQ(CompaniesInFolder(folder_.Cominfo(), 2), 0);
    EXPECT_EQ(folder_.Ids().size(), 1200u); // records stay, only out of the folder
    // Folder 9 does not exist, and 0 is no folder but the favid of an unfiled record.
    EXPECT_THROW(FileCompanies(folder_.Cominfo(), 9, three), ResultsError);
    EXPECT_THROW(FileCompanies(folder_.Cominfo(), 0, three), ResultsError);
}

} // namespace
} // namespace corvane::results
