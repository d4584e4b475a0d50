// Two workstations on one database on a server, as two processes: a record one of them edits
// is refused to the other until it lets go or dies, and an edit whose lock went with a lost
// connection is written only when nobody changed the record meanwhile.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/engine_error.h"
#include "engine/server/server_connection.h"
#include "engine/server/server_storage.h"
#include "engine/table_cursor.h"
#include "engine_fixture.h"
#include "support/storage_under_test.h"

using engine::Row;
using engine::Value;
using testing_support::StorageKind;
using testing_support::StorageUnderTest;

namespace {

class TwoWorkstations : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_TEST_SERVER();
        base.emplace(StorageKind::Server, /*demo=*/false);
        base->exec("INSERT INTO produto (Produto, Valor) VALUES ('Caneta', 1.5), ('Lapis', 0.75)");
    }

    // The product's name with the row identity `rowid` as this workstation's cursor reads it.
    static std::string nameOf(engine::TableCursor& cursor, std::int64_t rowid) {
        return std::get<std::string>(cursor.fetch(rowid)->values[1]);
    }

    std::optional<StorageUnderTest> base;
};

// Another process takes the lock on row 1 and holds it until it is killed.
pid_t holdLockInAnotherProcess(const engine::ServerDatabase& location) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        try {
            engine::ServerStorage storage(location);
            const auto cursor = storage.openTable("produto.db");
            const auto lock = cursor->lock(1);
            (void)!::write(ready[1], "x", 1);
            ::pause();
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool locked = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    return locked ? child : -1;
}

}  // namespace

TEST_F(TwoWorkstations, AnEditedRecordIsRefusedToTheOtherUntilItsHolderDies) {
    const pid_t holder = holdLockInAnotherProcess(*base->server());
    ASSERT_GT(holder, 0);
    const auto db = base->open();
    const auto cursor = db->openTable("produto.db");
    try {
        cursor->lock(1);
        ADD_FAILURE() << "the lock was granted twice";
    } catch (const engine::EngineError& error) {
        EXPECT_EQ(error.code(), engine::code::kRecordLocked);
        EXPECT_STREQ(error.what(), "Record locked by another user.");
    }
    EXPECT_NO_THROW(cursor->lock(2));  // another record is free

    ::kill(holder, SIGKILL);  // the workstation dies; the server ends its session
    ::waitpid(holder, nullptr, 0);
    bool freed = false;
    for (int attempt = 0; attempt < 100 && !freed; ++attempt) {
        try {
            cursor->lock(1);
            freed = true;
        } catch (const engine::EngineError&) {
            ::usleep(50'000);
        }
    }
    EXPECT_TRUE(freed);
}

TEST_F(TwoWorkstations, AnEditWhoseLockWentWithTheConnectionIsWrittenOnlyIfNobodyChangedTheRecord) {
    auto mine = std::make_unique<engine::ServerStorage>(*base->server());
    const auto cursor = mine->openTable("produto.db");
    const auto cutConnection = [&] {
        const std::string pid = *mine->connection().exec("SELECT pg_backend_pid()").value(0, 0);
        engine::ServerConnection(*base->server())
            .exec("SELECT pg_terminate_backend($1::int, 10000)", {pid});
    };

    {  // Nobody touched the record: the post meets the cut, keeps it, and goes through next time.
        const auto lock = cursor->lock(1);
        Row row = *cursor->fetch(1);
        row.values[1] = std::string("Caneta azul");
        cutConnection();
        EXPECT_THROW(cursor->update(1, row.values, {1}), engine::EngineError);
        cursor->update(1, row.values, {1});
        EXPECT_EQ(nameOf(*cursor, 1), "Caneta azul");
    }
    {  // Another workstation changed it while the lock was gone: refused, its change stands.
        const auto lock = cursor->lock(2);
        Row row = *cursor->fetch(2);
        row.values[1] = std::string("Lapis de cor");
        cutConnection();
        const auto location = *base->server();
        EXPECT_EQ(engine_testing::inChildProcess([&] {
                      engine::ServerStorage other(location);
                      const auto theirs = other.openTable("produto.db");
                      const auto theirLock = theirs->lock(2);
                      Row changed = *theirs->fetch(2);
                      changed.values[1] = std::string("Lapis preto");
                      theirs->update(2, changed.values, {1});
                      return 0;
                  }),
                  0);
        EXPECT_THROW(cursor->update(2, row.values, {1}), engine::EngineError);  // meets the cut
        try {
            cursor->update(2, row.values, {1});
            ADD_FAILURE() << "a lost update";
        } catch (const engine::EngineError& error) {
            EXPECT_EQ(error.code(), engine::code::kRecordGone);
            EXPECT_STREQ(error.what(), "The record was changed by another user");
        }
        EXPECT_EQ(nameOf(*cursor, 2), "Lapis preto");
    }
}
