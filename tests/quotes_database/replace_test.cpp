/*
 * Exercises the rewrite of a quote data file through its backup, with failures injected into
 * single file operations. SetUp writes a small whole file and keeps its bytes; a test then runs a
 * change through replaceDataFile, or copies the backup back with restoreFromBackup, and compares
 * the bytes of both files with the kept ones. Faults are armed before the call, or from a hook
 * during it, and a pending count of zero afterwards shows that the intended step was reached.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "other_program_lock.h"
#include "quote_drive.h"
#include "quotes/database/data_file_replace.h"
#include "win/dos.h"

namespace {

using platform::faults::failNext;
using platform::faults::Operation;

// The code under test and failNext take these DOS names; the fixture's put, bytes, length and
// exists take the host names below. Each pair must name the same file, or a check would look at
// the wrong one.
const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
const char* backupPath = "\\kq_daten\\muenchen\\mn_daten.baq";
const std::string dataHost = "kq_daten/muenchen/mn_daten.qxs";
const std::string backupHost = "kq_daten/muenchen/mn_daten.baq";

class Replace : public QuoteDrive {
protected:
    void SetUp() override {
        QuoteDrive::SetUp();
        DataFile f;
        f.tables.markets.resize(2);
        // An arbitrary marker: it must survive a rewrite that never touches the reserved bytes.
        f.tables.reserved[3] = 0x5A;
        f.tables.freeNumbers = {3};
        const char* names[] = {"ALPHA", "BETA", "GAMMA"};
        for (int i = 0; i < 3; ++i) {
            SecurityEntry e;
            std::strcpy(e.name, names[i]);
            e.number = int16_t(i);
            f.tables.securities.push_back(e);
            f.tables.rowNumbers.push_back(int16_t(i));
            // Gives the rows {1, 2}, {101, 102} and {201, 202}, one price for each of the two
            // dates, so a misplaced row shows at once.
            f.rows.push_back({100 * i + 1, 100 * i + 2});
        }
        f.tables.dates = {19960304, 19960305};
        ASSERT_TRUE(writeDataFile(dataPath, f));
        previous = bytes(dataHost);
    }

    // The change a saved transfer makes: one more date, one more price in every row.
    static DataFileChange newColumn() {
        DataFileChange c;
        c.tables = [](DataTables& t) { t.dates.push_back(19960306); };
        // Edits the old row's prices in place and writes them out. Row 1 gets 0 and the others
        // 7000 plus their index, so the new column reads 7000, 0, 7002.
        c.row = [](int row, std::vector<Price>& prices, RowOutput& out) {
            prices.push_back(row == 1 ? 0 : 7000 + row);
            return out.write(prices);
        };
        return c;
    }

    DataFile current() {
        DataFile f;
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_EQ(readDataFile(dataPath, f), ReadResult::ok);
        return f;
    }

    std::string previous;
};

TEST_F(Replace, NewColumnKeepsTheBackupByteForByte) {
    put(backupHost, "an older backup");
    ASSERT_EQ(replaceDataFile(dataPath, backupPath, newColumn()), ReplaceResult::ok);
    EXPECT_EQ(bytes(backupHost), previous);
    // The file grows by 16 bytes: one 4-byte date and one 4-byte price in each of the three rows.
    EXPECT_EQ(length(dataHost), (long long)previous.size() + 4 * (3 + 1));
    DataFile f = current();
    EXPECT_EQ(f.tables.dates.back(), 19960306);
    EXPECT_EQ(f.tables.reserved[3], 0x5A);  // carried through
    EXPECT_EQ(f.rows, (std::vector<std::vector<Price>>{{1, 2, 7000}, {101, 102, 0}, {201, 202, 7002}}));
}

TEST_F(Replace, RowsCanBeInsertedAndLeftOut) {
    // A new security with number 5 goes at the end; the security of row 1 is deleted.
    DataFileChange c;
    c.tables = [](DataTables& t) {
        // The entry and its row number go together, since both lists must keep the same length and
        // order.
        t.securities.erase(t.securities.begin() + 1);
        t.rowNumbers.erase(t.rowNumbers.begin() + 1);
        releaseNumber(t.freeNumbers, 1);
        SecurityEntry e;
        std::strcpy(e.name, "OMEGA");
        // Takes back the 1 released above, not the 3 that was free since SetUp. The row numbers
        // become 0, 2, 1 and the free list is {3} again.
        e.number = allocateNumber(t.freeNumbers);
        t.securities.push_back(e);
        t.rowNumbers.push_back(e.number);
    };
    // The index counts the rows of the old file, so 1 is still {101, 102} although its table entry
    // is gone. Returning true without writing drops the row; false would mean a failed write.
    c.row = [](int row, std::vector<Price>& prices, RowOutput& out) { return row == 1 || out.write(prices); };
    // Runs after the last old row and supplies the row of the security appended to the tables,
    // with one price per date.
    c.end = [](RowOutput& out) { return out.write(std::vector<Price>{0, 999}); };
    ASSERT_EQ(replaceDataFile(dataPath, backupPath, c), ReplaceResult::ok);
    DataFile f = current();
    EXPECT_EQ(f.tables.rowNumbers, (std::vector<int16_t>{0, 2, 1}));  // the released number came back
    EXPECT_EQ(f.tables.freeNumbers, std::vector<int16_t>{3});
    EXPECT_EQ(f.rows, (std::vector<std::vector<Price>>{{1, 2}, {201, 202}, {0, 999}}));
}

struct Failure {
    const char* what;
    Operation operation;
    const char* path;
    bool goOnAfterUndeletedBackup;
    ReplaceResult result;
    bool dataAsBefore;  // the data file holds the previous bytes
    bool backupHolds;   // the backup holds the previous bytes
};

TEST_F(Replace, FailuresLeaveTheDataFileOrItsBackupWhole) {
    // The cases follow the steps of a rewrite: delete the old backup, rename the data file to it,
    // open it for reading, create the new data file, write. Up to the rename the data file stays
    // in place; if the backup cannot be opened or the new file created, the bytes remain in the
    // backup; a failed write renames the backup back, so none is left.
    const Failure cases[] = {
        {"backup not deletable, stop", Operation::unlink, backupPath, false, ReplaceResult::backupNotDeleted, true,
         false},
        {"backup not deletable, go on", Operation::unlink, backupPath, true, ReplaceResult::notRenamed, true, false},
        {"rename refused", Operation::rename, dataPath, false, ReplaceResult::notRenamed, true, false},
        {"backup not readable", Operation::openRead, backupPath, false, ReplaceResult::backupNotOpened, false, true},
        {"new file not creatable", Operation::create, dataPath, false, ReplaceResult::notCreated, false, true},
        {"write fails", Operation::write, dataPath, false, ReplaceResult::failed, true, false},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same two files, whatever the one before left behind.
        std::filesystem::remove(driveC() / backupHost);
        put(dataHost, previous);
        put(backupHost, "an older backup");
        failNext(c.operation, c.path);
        int asked = 0;
        ReplaceHooks hooks;
        hooks.backupNotDeleted = [&] {
            ++asked;
            return c.goOnAfterUndeletedBackup;
        };
        EXPECT_EQ(replaceDataFile(dataPath, backupPath, newColumn(), hooks), c.result);
        // The hook is asked just once, and only when the old backup could not be deleted.
        EXPECT_EQ(asked, c.operation == Operation::unlink ? 1 : 0);
        EXPECT_EQ(exists(dataHost) && bytes(dataHost) == previous, c.dataAsBefore);
        EXPECT_EQ(bytes(backupHost) == previous, c.backupHolds);
        EXPECT_EQ(platform::faults::pending(), 0);
    }
}

TEST_F(Replace, ATruncatedBackupIsNotCopiedHalf) {
    // Without a backup beforehand, its absence afterwards shows that the damaged file was not
    // moved there either.
    put(dataHost, previous.substr(0, previous.size() - 3));
    EXPECT_EQ(replaceDataFile(dataPath, backupPath, newColumn()), ReplaceResult::dataNotWhole);
    EXPECT_EQ(bytes(dataHost), previous.substr(0, previous.size() - 3));
    EXPECT_FALSE(exists(backupHost));
}

// The state a crash in an earlier save leaves: the data file cut short, the backup whole.
TEST_F(Replace, ADataFileNotWholeKeepsItsWholeBackup) {
    // Cuts off the width of a whole price, then a single byte, so that both a clean and a ragged
    // end are noticed.
    for (size_t cut : {size_t(4), size_t(1)}) {
        put(dataHost, previous.substr(0, previous.size() - cut));
        put(backupHost, previous);
        EXPECT_EQ(replaceDataFile(dataPath, backupPath, newColumn()), ReplaceResult::dataNotWhole);
        // Moving the damaged file over this backup would destroy the only whole copy.
        EXPECT_EQ(bytes(backupHost), previous);
        EXPECT_EQ(length(dataHost), (long long)(previous.size() - cut));
    }
    put(dataHost, previous + "x");  // longer than its header says is not whole either
    EXPECT_EQ(checkDataFile(dataPath), ReadResult::truncated);
    // A data file that is gone altogether gets the same answer, and the backup stays.
    std::filesystem::remove(driveC() / dataHost);
    EXPECT_EQ(replaceDataFile(dataPath, backupPath, newColumn()), ReplaceResult::dataNotWhole);
    EXPECT_EQ(bytes(backupHost), previous);
}

TEST_F(Replace, ABackupThatCannotBeRenamedBackIsReportedAsSuch) {
    // The write fails half way, and the half-written file cannot be removed.
    failNext(Operation::write, dataPath);
    // Both faults are armed together: the write fails first, then the removal that has to clear
    // the way for the rename back.
    failNext(Operation::unlink, dataPath);
    EXPECT_EQ(replaceDataFile(dataPath, backupPath, newColumn()), ReplaceResult::notRestored);
    EXPECT_EQ(bytes(backupHost), previous);
    EXPECT_EQ(platform::faults::pending(), 0);

    put(dataHost, previous);
    std::filesystem::remove(driveC() / backupHost);
    failNext(Operation::write, dataPath);
    ReplaceHooks hooks;
    // Armed only once the data file has become the backup, so the failure falls on the way back.
    hooks.afterRename = [] { failNext(Operation::rename, backupPath); };  // the rename back
    EXPECT_EQ(replaceDataFile(dataPath, backupPath, newColumn(), hooks), ReplaceResult::notRestored);
    EXPECT_EQ(bytes(backupHost), previous);
    EXPECT_EQ(platform::faults::pending(), 0);
}

TEST_F(Replace, ARewriteIsDoneOnlyOnceFileAndFolderAreOnTheDisk) {
    // The file's own commit fails first, then that of its folder. Either must undo the rewrite,
    // even though the new bytes were already written.
    for (const char* path : {dataPath, "\\kq_daten\\muenchen"}) {
        SCOPED_TRACE(path);
        put(dataHost, previous);
        std::filesystem::remove(driveC() / backupHost);
        failNext(Operation::commit, path);
        EXPECT_EQ(replaceDataFile(dataPath, backupPath, newColumn()), ReplaceResult::failed);
        EXPECT_EQ(bytes(dataHost), previous);
        EXPECT_EQ(platform::faults::pending(), 0);
    }
}

TEST_F(Replace, AWholeBackupIsCopiedBackAndStays) {
    put(backupHost, previous);
    put(dataHost, previous.substr(0, previous.size() - 4));
    // The backup is copied, not renamed, so both files hold the whole bytes afterwards.
    EXPECT_TRUE(restoreFromBackup(dataPath, backupPath));
    EXPECT_EQ(bytes(dataHost), previous);
    EXPECT_EQ(bytes(backupHost), previous);

    put(backupHost, previous.substr(0, previous.size() - 4));  // a backup not whole is not copied
    put(dataHost, "short");
    EXPECT_FALSE(restoreFromBackup(dataPath, backupPath));
    EXPECT_EQ(bytes(dataHost), "short");
}

TEST_F(Replace, ATransformThatBreaksTheTablesFails) {
    DataFileChange c;
    // Leaves two row numbers for three securities, which the rewrite must refuse without changing
    // the data file.
    c.tables = [](DataTables& t) { t.rowNumbers.pop_back(); };
    EXPECT_EQ(replaceDataFile(dataPath, backupPath, c), ReplaceResult::failed);
    EXPECT_EQ(bytes(dataHost), previous);
}

}  // namespace

namespace {

// Another program (the command line's transfer, a second instance) writing the exchange's
// folder keeps every rewrite of its data file out; within one program the lock is taken again
// by the step that needs it.
TEST_F(Replace, AnotherProgramWritingTheFolderKeepsTheRewriteOut) {
    const std::string folder = std::string(dataPath).substr(0, std::string(dataPath).find_last_of('\\'));
    {
        // The inner block ends this lock before lockdir is tried below.
        kqtest::OtherProgramLock other(folder.c_str());
        ASSERT_TRUE(other.held());
        EXPECT_EQ(replaceDataFile(dataPath, backupPath, newColumn()), ReplaceResult::busy);
        EXPECT_EQ(bytes(dataHost), previous);
        EXPECT_FALSE(exists(backupHost));
    }
    const int held = dos::lockdir(folder.c_str());
    ASSERT_GE(held, 0);
    EXPECT_EQ(replaceDataFile(dataPath, backupPath, newColumn()), ReplaceResult::ok) << "its own lock";
    // The rewrite takes and releases the lock inside the outer one; its release must not free the
    // folder while the outer lock is held.
    EXPECT_FALSE(kqtest::OtherProgramLock(folder.c_str()).held()) << "still held after the inner step";
    dos::unlockdir(held);
    EXPECT_TRUE(kqtest::OtherProgramLock(folder.c_str()).held()) << "gone with the last unlock";
}

}  // namespace
