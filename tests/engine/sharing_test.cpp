// Several copies on one database file, each a real process: a copy holding the product list
// open never holds up another's posts, a copy opened while another commits opens and reads, the
// write-ahead log stays bounded while another copy browses, a reader that keeps its snapshot
// never holds up a post and the log comes back once it ends, lock files serve every user of the
// database's group, and read-only databases still browse.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/engine_error.h"
#include "engine/row_cursor.h"
#include "engine/sqlite/sqlite_storage.h"
#include "engine/table_cursor.h"
#include "engine_fixture.h"
#include "support/file_rights.h"

using engine_testing::EngineFolder;
using engine_testing::inChildProcess;

namespace {

constexpr const char* kProductList = "select * from produto\r\norder by produto\r\n";

void makeProducts(const EngineFolder& base, int count) {
    base.exec("CREATE TABLE produto (Id_Produto INTEGER PRIMARY KEY AUTOINCREMENT, "
              "Produto CHAR(30), Descricao CHAR(60), Valor MONEY);"
              "CREATE INDEX produto_Produto ON produto (Produto);"
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
              std::to_string(count) +
              ") INSERT INTO produto (Produto, Valor) SELECT printf('Produto %05d', i), i FROM n;");
}

long long fileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

// Posts `count` products, one committed transaction each, without ever waiting for a lock:
// with no busy timeout, any lock another copy held would fail the post at once.
int postWithoutWaiting(const std::string& folder, int count) {
    engine::SqliteStorage db(folder);
    sqlite3_busy_timeout(db.handle(), 0);
    const auto produto = db.openTable("produto.db");
    for (int i = 0; i < count; ++i)
        produto->insert({{}, std::string("Novo"), {}, 1.5});
    return 0;
}

// Another program (the sqlite3 shell, a backup) inside a read transaction in a child process,
// from construction until end(), which tells whether it kept seeing the rows it first counted.
class SnapshotReader {
public:
    explicit SnapshotReader(const std::string& file) {
        int ready[2], finish[2];
        if (::pipe(ready) != 0 || ::pipe(finish) != 0) throw std::runtime_error("pipe");
        std::fflush(nullptr);
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(finish[1]);
            sqlite3* raw = nullptr;
            sqlite3_open(file.c_str(), &raw);
            const std::string counted = count(raw, "BEGIN; SELECT count(*) FROM produto");
            (void)!::write(ready[1], "y", 1);
            char signal = 0;
            (void)!::read(finish[0], &signal, 1);  // until the test closes its end
            const bool kept = count(raw, "SELECT count(*) FROM produto") == counted;
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(raw);
            ::_exit(kept ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(finish[0]);
        finish_ = finish[1];
        char signal = 0;
        const bool started = ::read(ready[0], &signal, 1) == 1;
        ::close(ready[0]);
        if (!started) throw std::runtime_error("the reader did not start");
    }
    ~SnapshotReader() {
        if (finish_ >= 0) end();
    }
    // Ends the read transaction; true when the reader's snapshot stayed as it began.
    bool end() {
        ::close(finish_);
        finish_ = -1;
        int status = 0;
        return ::waitpid(child_, &status, 0) == child_ && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

private:
    static std::string count(sqlite3* raw, const char* sql) {
        std::string value;
        sqlite3_exec(
            raw, sql,
            [](void* out, int, char** columns, char**) {
                *static_cast<std::string*>(out) = columns[0] ? columns[0] : "";
                return 0;
            },
            &value, nullptr);
        return value;
    }

    pid_t child_ = -1;
    int finish_ = -1;
};

}  // namespace

TEST(Sharing, ProductListHeldOpenNeverHoldsUpAnotherCopysPosts) {
    EngineFolder base;
    makeProducts(base, 60);
    const auto db = base.open();
    const auto list = db->openQuery(kProductList);
    const auto top = list->first();
    ASSERT_TRUE(top);
    EXPECT_EQ(list->next(*top, 30).size(), 30u);  // more rows than a screen shows

    EXPECT_EQ(inChildProcess([&] { return postWithoutWaiting(base.folder(), 100); }), 0);
    EXPECT_EQ(base.scalar("select count(*) from produto"), "160");
    EXPECT_TRUE(list->last()) << "the list goes on reading after the other copy's posts";
}

TEST(Sharing, CopyOpenedWhileAnotherCommitsInALoopOpensAndReads) {
    EngineFolder base;
    makeProducts(base, 10);
    base.open();  // the file is in the write-ahead log from here on
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::close(ready[0]);
        sqlite3* raw = nullptr;
        sqlite3_open(base.file().c_str(), &raw);
        sqlite3_busy_timeout(raw, 5000);
        (void)!::write(ready[1], "y", 1);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end) {
            sqlite3_exec(raw, "BEGIN EXCLUSIVE; INSERT INTO produto (Produto) VALUES ('x');",
                         nullptr, nullptr, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);

    int opened = 0;
    for (int i = 0; i < 20; ++i) {
        try {
            engine::SqliteStorage db(base.folder());
            if (db.openTable("produto.db", "produto_Produto")->first()) ++opened;
        } catch (const engine::EngineError& error) {
            ADD_FAILURE() << "open " << i << ": " << error.what();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(opened, 20);
}

TEST(Sharing, WriteAheadLogStaysBoundedWhileAnotherCopyBrowses) {
    EngineFolder base;
    makeProducts(base, 100);
    const auto db = base.open();
    // Durability is not what this measures; without it the 10,000 commits take seconds, not minutes.
    sqlite3_exec(db->handle(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);

    const pid_t browser = ::fork();
    if (browser == 0) {
        engine::SqliteStorage other(base.folder());
        for (;;) {
            const auto list = other.openQuery(kProductList);
            if (const auto top = list->first()) list->next(*top, 25);
            list->last();
        }
    }
    const auto produto = db->openTable("produto.db");
    long long largest = 0;
    for (int i = 0; i < 10000; ++i) {
        produto->insert({{}, std::string("Produto novo"), std::string(40, 'd'), 2.5});
        if (i % 100 == 0) largest = std::max(largest, fileSize(base.file() + "-wal"));
    }
    ::kill(browser, SIGKILL);
    ::waitpid(browser, nullptr, 0);
    EXPECT_LT(largest, 16LL * 1024 * 1024);
    EXPECT_EQ(base.scalar("select count(*) from produto"), "10100");
}

TEST(Sharing, ReaderKeepingItsSnapshotNeverHoldsUpAPostAndTheLogComesBackOnceItEnds) {
    EngineFolder base;
    makeProducts(base, 100);
    const auto db = base.open();
    // Durability is not what this measures.
    sqlite3_exec(db->handle(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    // Every wait for a lock goes through the busy handler; this one counts them and gives up.
    int waits = 0;
    sqlite3_busy_handler(
        db->handle(),
        [](void* calls, int) {
            ++*static_cast<int*>(calls);
            return 0;
        },
        &waits);
    const auto produto = db->openTable("produto.db");
    const std::string wal = base.file() + "-wal";

    // 3000 posts of about three pages each: a log well past 2000 pages, and past 16 MB.
    SnapshotReader reader(base.file());
    for (int i = 0; i < 3000; ++i)
        produto->insert({{}, std::string("Produto novo"), std::string(40, 'd'), 2.5});
    EXPECT_EQ(waits, 0) << "a post waited for the reader";
    EXPECT_GT(fileSize(wal), 16LL * 1024 * 1024) << "the reader held the log back from the file";
    EXPECT_TRUE(reader.end()) << "the reader kept its snapshot throughout";

    // The first post copies the log into the file, the second writes it from its beginning and
    // cuts the file back.
    for (int i = 0; i < 2; ++i) produto->insert({{}, std::string("Depois"), {}, 1.0});
    EXPECT_LE(fileSize(wal), engine::SqliteStorage::kWalSizeLimit);
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(base.scalar("select count(*) from produto"), "3102");
}

TEST(Sharing, LockFileMadeUnderAnyUmaskServesAnotherUserOfTheDatabaseGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    EngineFolder base;
    base.exec("CREATE TABLE pessoa (Id_Cliente INTEGER PRIMARY KEY AUTOINCREMENT, Nome CHAR(50));"
              "INSERT INTO pessoa (Nome) VALUES ('Maria'), ('João');");
    base.open();  // switches to the write-ahead log before the modes are set
    const auto group = static_cast<gid_t>(engine_testing::kOtherUser);
    for (const std::string& path : {base.folder(), base.file()}) {
        ASSERT_EQ(::chown(path.c_str(), 0, group), 0);
        ASSERT_EQ(::chmod(path.c_str(), path == base.folder() ? 02770 : 0660), 0);
    }

    const mode_t previous = ::umask(077);
    const auto db = base.open();
    const auto lock = db->openTable("pessoa.DB")->lock(1);
    ::umask(previous);
    struct stat info {};
    ASSERT_EQ(::stat((base.folder() + "/pessoa.lck").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0660u);
    EXPECT_EQ(info.st_gid, group);

    const int status = inChildProcess([&] {
        if (::setgid(group) != 0 || ::setuid(engine_testing::kOtherUser) != 0) return 10;
        engine::SqliteStorage other(base.folder());
        const auto pessoa = other.openTable("pessoa.DB");
        const auto mine = pessoa->lock(2);  // opens the lock file made by root
        try {
            pessoa->lock(1);
            return 11;  // granted twice
        } catch (const engine::EngineError& error) {
            return std::string(error.what()) == "Record locked by another user." ? 0 : 12;
        }
    });
    EXPECT_EQ(status, 0) << "10: could not become the other user, 11: double grant, "
                            "12: another message, 99: the lock file was refused";
}

// Whoever makes a lock file first and under whatever umask, it has the database file's owner,
// group and their read/write bits, never others' (a file the superuser made must still serve
// the database's owner).
TEST(Sharing, LockFileTakesTheDatabaseFilesOwnerGroupAndTheirReadWriteBits) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files another owner needs root";
    using testing_support::Rights;
    const auto nobody = static_cast<uid_t>(engine_testing::kOtherUser);
    const auto nogroup = static_cast<gid_t>(engine_testing::kOtherUser);
    const struct Case {
        mode_t umask, databaseMode;
        uid_t owner;
        gid_t group;
        mode_t lockMode;
    } cases[] = {
        {022, 0600, 0, 0, 0600},
        {077, 0660, 0, nogroup, 0660},
        {022, 0644, 0, 0, 0640},
        {022, 0600, nobody, nogroup, 0600},
        {077, 0640, nobody, 0, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << c.umask << ", database 0"
                                        << c.databaseMode << std::dec << " " << c.owner << ":"
                                        << c.group);
        EngineFolder base;
        base.exec("CREATE TABLE pessoa (Id_Cliente INTEGER PRIMARY KEY AUTOINCREMENT, "
                  "Nome CHAR(50)); INSERT INTO pessoa (Nome) VALUES ('Maria'), ('João');");
        base.open();  // switches to the write-ahead log before the rights are set
        ASSERT_EQ(::chown(base.folder().c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(base.folder().c_str(), 0770), 0);
        ASSERT_EQ(::chown(base.file().c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(base.file().c_str(), c.databaseMode), 0);
        {
            const testing_support::UmaskScope umask(c.umask);
            const auto lock = base.open()->openTable("pessoa.DB")->lock(1);
        }
        EXPECT_EQ(testing_support::rightsOf(base.folder() + "/pessoa.lck"),
                  (Rights{c.lockMode, c.owner, c.group}));
        if (c.owner != nobody) continue;
        const int status = inChildProcess([&] {
            if (::setgid(nogroup) != 0 || ::setuid(nobody) != 0) return 10;
            engine::SqliteStorage other(base.folder());
            const auto lock = other.openTable("pessoa.DB")->lock(2);
            return 0;
        });
        EXPECT_EQ(status, 0) << "10: could not become the other user, 99: the lock file was "
                                "refused";
    }
}

TEST(Sharing, WriteAheadLogDatabaseInAReadOnlyFolderWithoutItsShmFileBrowses) {
    if (::geteuid() != 0) GTEST_SKIP() << "a folder that root cannot write needs another user";
    EngineFolder base;
    makeProducts(base, 3);
    base.open();  // write-ahead log; closing removes -wal and -shm
    struct stat info {};
    ASSERT_NE(::stat((base.file() + "-shm").c_str(), &info), 0);
    ::chmod(base.file().c_str(), 0644);
    ::chmod(base.folder().c_str(), 0555);

    const int status = inChildProcess([&] {
        if (::setgid(engine_testing::kOtherUser) != 0 || ::setuid(engine_testing::kOtherUser) != 0)
            return 10;
        engine::SqliteStorage db(base.folder());
        if (!db.readOnly()) return 11;
        const auto produto = db.openTable("produto.db", "produto_Produto");
        const auto top = produto->first();
        return top && produto->next(*top, 5).size() == 2 ? 0 : 12;
    });
    ::chmod(base.folder().c_str(), 0755);
    EXPECT_EQ(status, 0) << "10: could not become the other user, 11: writable, 12: rows, "
                            "99: the open failed";
}
