// The result journal: its record format, the writer and the fold at start-up.
#include "collect/ResultJournal.h"
#include "collect/JournalFold.h"
#include "collect/JournalFormat.h"
#include "store/DataFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace corvane::collect {
namespace {

// The remaining fields keep their defaults; engine, source and name are enough to tell the rows of
// these tests apart.
ResultRow Row(int engineId, const std::string& source, const std::string& name) {
    ResultRow row;
    row.engineId = engineId;
    row.source = source;
    row.name = name;
    return row;
}

// A field missing from this list could be lost in the journal without a test failing, so a new
// ResultRow field belongs here too.
bool SameRow(const ResultRow& a, const ResultRow& b) {
    return a.name == b.name && a.tel == b.tel && a.fax == b.fax && a.address == b.address &&
           a.postcode == b.postcode && a.contact == b.contact && a.position == b.position &&
           a.mobile == b.mobile && a.scope == b.scope && a.email == b.email &&
           a.homePage == b.homePage && a.intro == b.intro && a.source == b.source &&
           a.engineId == b.engineId && a.extras == b.extras;
}

// A row whose every field differs, with GBK text, separators, line breaks and NUL bytes.
ResultRow FullRow() {
    // The negative engine id shows whether the sign survives the record format.
    ResultRow row = Row(-3, "http://h/co.htm^http://h/more.htm", "\xD6\xD0\xCE\xC4^co");
    row.tel = "0571\r\n8888";
    // The explicit length keeps the text after the NUL; built from the literal alone, the string
    // would end at "f".
    row.fax = std::string("f\0x", 3);
    row.address = "addr";
    row.postcode = "310000";
    row.contact = "lxr";
    row.position = "zw";
    row.mobile = "139";
    // Longer than 65535 bytes, so a 16-bit length could not hold it.
    row.scope = std::string(70000, 's');
    row.email = "a@b.cn";
    row.homePage = "http://www.b.com.cn";
    // An empty field between filled ones must come back empty without shifting its neighbours.
    row.intro = "";
    for (std::size_t i = 0; i < row.extras.size(); ++i) {
        // The first element is "cs1", so the text matches the column name: the fold test expects
        // "cs8" in column cs8.
        row.extras[i] = "cs" + std::to_string(i + 1);
    }
    return row;
}

TEST(JournalFormatTest, RecordsComeBackExactlyAndACutRecordEndsTheReading) {
    const ResultRow full = FullRow();
    const ResultRow small = Row(9, "u", "b");
    const std::string second = EncodeJournalRecord(small);
    const std::string bytes = std::string(kJournalHeader) + EncodeJournalRecord(full) + second;

    const JournalContents whole = DecodeJournal(bytes);
    ASSERT_TRUE(whole.headerValid);
    EXPECT_FALSE(whole.cutOff);
    ASSERT_EQ(whole.rows.size(), 2u);
    EXPECT_TRUE(SameRow(whole.rows[0], full));
    EXPECT_TRUE(SameRow(whole.rows[1], small));

    // Cut anywhere inside the last record: the first comes back alone.
    for (std::size_t cut = 1; cut < second.size(); ++cut) {
        // At least one byte of the second record is left each time. Cutting all of it would leave
        // a file that ends cleanly after the first record.
        const JournalContents cutOff = DecodeJournal(bytes.substr(0, bytes.size() - cut));
        ASSERT_EQ(cutOff.rows.size(), 1u) << "cut " << cut;
        EXPECT_TRUE(cutOff.cutOff);
        EXPECT_TRUE(SameRow(cutOff.rows[0], full));
    }
    // A damaged byte in the first record hides it and everything after it.
    std::string damaged = bytes;
    // Flips a single bit inside the first record. The second record is still intact in the bytes,
    // but the reading does not skip ahead to it.
    damaged[kJournalHeader.size() + 20] ^= 0x01;
    EXPECT_TRUE(DecodeJournal(damaged).rows.empty());
    EXPECT_TRUE(DecodeJournal(damaged).cutOff);
    // Not a journal at all.
    EXPECT_FALSE(DecodeJournal("SQLite format 3").headerValid);
    EXPECT_FALSE(DecodeJournal("").headerValid);
    // Known answer of CRC-32.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
}

// Gives each test an empty data folder with one engine, number 7, whose result count starts at 10,
// so that rows credited by a fold show up as the difference. Fold passes both databases, as
// companies go into one and the engine's count into the other.
class JournalFoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        store::OpenResult opened = store::OpenDataFolder(dir.Path());
        ASSERT_TRUE(opened.store) << opened.detail;
        data = std::move(opened.store);
        data->Main().Exec("INSERT INTO engine (id, name, resultcount) VALUES (7, 'e7', 10)");
    }

    std::size_t StoredRows() { return data->Cominfo().Query("SELECT id FROM cominfo").size(); }
    std::int64_t ResultCount() {
        return data->Main()
            .QueryOne("SELECT resultcount FROM engine WHERE id = 7")
            ->Int("resultcount");
    }
    std::size_t JournalFiles() {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / kJournalFolder)) {
            // Other files in the folder are not counted, only those with the journal suffix.
            count += entry.path().extension() == kJournalSuffix ? 1 : 0;
        }
        return count;
    }
    FoldOutcome Fold() { return FoldResultJournals(dir.Path(), data->Cominfo(), data->Main()); }

    test::TempDir dir;
    std::unique_ptr<store::DataStore> data;
};

TEST_F(JournalFoldTest, AKilledRunsRowsAreFoldedOnceAtTheNextStart) {
    {
        auto journal = ResultJournal::Create(dir.Path());
        ASSERT_TRUE(journal->Append(std::vector{FullRow(), Row(7, "u1", "a")}));
        ASSERT_TRUE(journal->Append(std::vector{Row(7, "u1", "b")}));
        EXPECT_TRUE(journal->Sync());
        // While the run lives, no fold takes its rows.
        EXPECT_EQ(Fold().rows, 0u);
        EXPECT_EQ(StoredRows(), 0u);
        // The process dies here: the file stays behind, its lock goes with it.
    }
    // A company the killed run had already stored is not stored twice.
    data->Cominfo().Exec("INSERT INTO cominfo (engineid, notefrom, name) VALUES (7, 'u1', 'a')");
    // The last record was half written when the process died.
    const auto file = std::filesystem::directory_iterator(dir.Path() / kJournalFolder)->path();
    const std::string torn = EncodeJournalRecord(Row(7, "u1", "lost"));
    {
        std::string bytes = test::ReadFileBytes(file);
        // Half a record after three whole ones: the fold must keep the three and drop the tail.
        test::WriteFileBytes(file, bytes + torn.substr(0, torn.size() / 2));
    }

    const FoldOutcome folded = Fold();
    EXPECT_EQ(folded.files, 1u);
    // Three whole records are read: the full row, "a" and "b". "a" is already stored, so two are
    // added, and with the row inserted above the table holds three.
    EXPECT_EQ(folded.rows, 3u);
    EXPECT_EQ(folded.added, 2u);
    EXPECT_EQ(folded.waiting, 0u);
    EXPECT_EQ(StoredRows(), 3u);
    EXPECT_EQ(ResultCount(), 11); // engine 7 gained "b"; "a" was there already
    // The full row belongs to engine -3, which has no engine row here; it is stored all the same
    // and does not change the count of engine 7.
    const auto full = data->Cominfo().QueryOne("SELECT * FROM cominfo WHERE engineid = -3");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->Text("tel"), "0571\r\n8888");
    EXPECT_EQ(full->Text("jyfw").size(), 70000u);
    EXPECT_EQ(full->Text("cs8"), "cs8");
    EXPECT_EQ(JournalFiles(), 0u);
    // Nothing is folded twice.
    EXPECT_EQ(Fold().rows, 0u);
    EXPECT_EQ(StoredRows(), 3u);
}

TEST_F(JournalFoldTest, ALockedDatabaseKeepsTheJournalForTheNextStart) {
    {
        auto journal = ResultJournal::Create(dir.Path());
        // Leaving this block destroys the journal object and frees its lock; otherwise the fold
        // would skip the file instead of meeting the locked database.
        ASSERT_TRUE(journal->Append(std::vector{Row(7, "u1", "a")}));
    }
    FoldOutcome waiting;
    {
        auto locked = store::Database::Open(dir / store::kCominfoFile,
                                            store::Database::OpenMode::ExistingOnly);
        // A second connection is needed because a transaction does not lock out its own
        // connection. The 20 ms limit makes the fold give up quickly.
        auto blocked = store::Database::Open(dir / store::kCominfoFile,
                                             store::Database::OpenMode::ExistingOnly,
                                             std::chrono::milliseconds(20));
        locked->Begin();
        waiting = FoldResultJournals(dir.Path(), *blocked, data->Main());
        // Ends the transaction so that the later fold can write.
        locked->Rollback();
    }
    EXPECT_EQ(waiting.added, 0u);
    EXPECT_EQ(waiting.waiting, 1u);
    EXPECT_NE(waiting.problem.find("locked"), std::string::npos) << waiting.problem;
    EXPECT_EQ(JournalFiles(), 1u);
    // The rows were not stored, so the engine is not credited with them either.
    EXPECT_EQ(ResultCount(), 10);

    // The same journal goes in once the lock is gone, and its file is then deleted.
    EXPECT_EQ(Fold().added, 1u);
    EXPECT_EQ(StoredRows(), 1u);
    EXPECT_EQ(JournalFiles(), 0u);
}

TEST_F(JournalFoldTest, ClearAndRemoveLeaveNothingToFold) {
    auto journal = ResultJournal::Create(dir.Path());
    ASSERT_TRUE(journal->Append(std::vector{Row(7, "u1", "a")}));
    // Clear drops the rows but leaves the journal usable: the next Append succeeds, and the file
    // still decodes, now with "b" alone.
    ASSERT_TRUE(journal->Clear());
    ASSERT_TRUE(journal->Append(std::vector{Row(7, "u2", "b")}));
    EXPECT_EQ(journal->Rows(), 1u);
    const JournalContents contents = DecodeJournal(test::ReadFileBytes(journal->File()));
    ASSERT_EQ(contents.rows.size(), 1u);
    EXPECT_EQ(contents.rows[0].name, "b");
    journal->Remove();
    EXPECT_FALSE(std::filesystem::exists(journal->File()));
    // After Remove the journal refuses rows and reports it by returning false, so a caller has to
    // check the result.
    EXPECT_FALSE(journal->Append(std::vector{Row(7, "u3", "c")}));
    EXPECT_EQ(Fold().rows, 0u);
}

} // namespace
} // namespace corvane::collect
