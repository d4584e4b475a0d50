// Record locks across processes: a record held by another process is refused with the
// engine's message, and reclaimed once that process has died.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/engine_error.h"
#include "engine/sqlite/file_record_lock.h"
#include "engine/table_cursor.h"
#include "engine_fixture.h"

namespace {

// A child process that takes the lock on one record and keeps it until it is killed.
class LockHolder {
public:
    // The child takes the lock and reports 'y' or 'n' through the pipe; the parent blocks on the
    // read, so holding() is settled once construction returns.
    LockHolder(const std::string& lockFile, const std::string& databaseFile, std::int64_t rowid) {
        int ready[2];
        if (::pipe(ready) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            char status = 'n';
            try {
                engine::FileRecordLock lock(lockFile, databaseFile, rowid);
                status = 'y';
                (void)!::write(ready[1], &status, 1);
                // pause() keeps the child, and so the lock, alive until kill() sends SIGKILL.
                for (;;) ::pause();
            } catch (...) {
                (void)!::write(ready[1], &status, 1);
            }
            ::_exit(1);
        }
        ::close(ready[1]);
        char status = 'n';
        // If the child dies before writing, read sees end of file and returns 0, so holding_ stays
        // false.
        holding_ = ::read(ready[0], &status, 1) == 1 && status == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() { kill(); }
    bool holding() const { return holding_; }
    // kill() may be called more than once: pid_ becomes -1 after the child is reaped, and the
    // destructor's call then does nothing.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // waitpid returned first, so the holder has fully died before the test asks for the lock
        // again.
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool holding_ = false;
};

}  // namespace

TEST(RecordLock, HeldByAnotherProcessIsRefusedThenReclaimedWhenItDies) {
    engine_testing::EngineFolder base;
    base.exec("CREATE TABLE Pessoa (Id_Pessoa INTEGER PRIMARY KEY AUTOINCREMENT, Nome CHAR(50));"
              "INSERT INTO Pessoa (Nome) VALUES ('Maria'), ('João');");
    const auto db = base.open();
    const auto cursor = db->openTable("pessoa.DB");

    // The holder locks rowid 2 through the lock file "pessoa.lck" in the database folder, while
    // the test's cursor was opened as "pessoa.DB".
    LockHolder holder(base.folder() + "/pessoa.lck", base.file(), 2);
    ASSERT_TRUE(holder.holding());
    try {
        cursor->lock(2);
        ADD_FAILURE() << "lock granted twice";
    } catch (const engine::EngineError& error) {
        EXPECT_EQ(error.code(), engine::code::kRecordLocked);
        EXPECT_STREQ(error.what(), "Record locked by another user.");
    }
    // Locks are per record, so rowid 1 stays free while 2 is held.
    EXPECT_NE(cursor->lock(1), nullptr) << "another record stays free";

    holder.kill();
    EXPECT_NE(cursor->lock(2), nullptr);
}

// Two cursors on one table in the same process still exclude each other, and the lock is released
// when the returned object is destroyed at the end of its scope.
TEST(RecordLock, FreedWhenReleasedAndExclusiveWithinTheProcess) {
    engine_testing::EngineFolder base;
    base.exec("CREATE TABLE produto (Id_Produto INTEGER PRIMARY KEY AUTOINCREMENT)");
    const auto db = base.open();
    const auto cursor = db->openTable("produto.db");
    const auto other = db->openTable("PRODUTO.db");
    {
        const auto lock = cursor->lock(5);
        EXPECT_THROW(other->lock(5), engine::EngineError);
    }
    EXPECT_NE(other->lock(5), nullptr);
}

TEST(RecordLock, LockFileThatCannotBeOpenedIsNamedWithTheReason) {
    engine_testing::EngineFolder base;
    base.exec("CREATE TABLE produto (Id_Produto INTEGER PRIMARY KEY AUTOINCREMENT)");
    const auto db = base.open();
    const std::string lockFile = base.folder() + "/produto.lck";
    ASSERT_EQ(::mkdir(lockFile.c_str(), 0755), 0);  // something that is not a file stands there
    try {
        db->openTable("produto.db")->lock(1);
        ADD_FAILURE() << "locked";
    } catch (const engine::EngineError& error) {
        // The message names the path followed by the system's reason text for a directory.
        EXPECT_EQ(std::string(error.what()), "Cannot open the lock file " + lockFile + ": Is a directory");
    }
}
