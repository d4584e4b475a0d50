// A write whose answer is lost on the way back: the engine finds out, once connected again,
// whether the write committed, and reports what happened. Done means written once; the
// engine's error for the lost connection means not written, and writing again writes it once.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "engine/engine_error.h"
#include "engine/server/server_connection.h"
#include "engine/server/server_storage.h"
#include "engine/table_cursor.h"
#include "support/storage_under_test.h"

using engine::ServerConnection;
using engine::Value;
using testing_support::StorageKind;
using testing_support::StorageUnderTest;

namespace {

class LostAnswer : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_TEST_SERVER();
        base.emplace(StorageKind::Server, /*demo=*/false);
        base->exec("INSERT INTO produto (Produto, Valor) VALUES ('Caneta', 1.5), ('Lapis', 0.75)");
        storage = std::make_unique<engine::ServerStorage>(*base->server());
        cursor = storage->openTable("produto.db");
    }

    int count(const std::string& condition) const {
        return std::stoi(base->scalar("SELECT count(*) FROM produto WHERE " + condition));
    }

    // The session's process. A connection cut after the last answer had arrived whole is met
    // only now, by this read, which fails as any action does; the next one connects again.
    std::string backendPid() {
        const std::string sql = "SELECT pg_backend_pid()";
        try {
            return *storage->connection().exec(sql).value(0, 0);
        } catch (const engine::EngineError& error) {
            if (error.code() != engine::code::kServerUnreachable) throw;
            return *storage->connection().exec(sql).value(0, 0);
        }
    }

    // The next write's batch goes out whole, then the connection is cut before a byte of the
    // answer is read. With `settledFirst` the old session is first waited out to the end of
    // the write (committed, the session idle or gone), then whatever of the answer had arrived
    // is read away, so the write has surely committed and its answer is surely lost; without,
    // the engine races the old session, which may still commit or not.
    void cutTheNextAnswer(bool settledFirst) {
        auto armed = std::make_shared<bool>(true);
        const std::string pid = backendPid();
        const engine::ServerDatabase location = *base->server();
        const std::string armedAt = base->scalar("SELECT clock_timestamp()::text");
        storage->connection().onBatchSent([armed, pid, armedAt, location, settledFirst](int socket) {
            if (!std::exchange(*armed, false)) return;
            if (settledFirst) {  // idle again since the write came, or gone
                ServerConnection watcher(location);
                for (int wait = 0; wait < 500; ++wait) {
                    const auto busy = watcher.exec(
                        "SELECT count(*) FROM pg_stat_activity WHERE pid = $1::int "
                        "AND NOT (state = 'idle' AND state_change > $2::timestamptz)",
                        {pid, armedAt});
                    if (busy.value(0, 0) == "0") break;
                    ::usleep(10'000);
                }
            }
            ::shutdown(socket, SHUT_RDWR);
            char answer[4096];
            while (::recv(socket, answer, sizeof answer, MSG_DONTWAIT) > 0) {
            }
        });
    }

    // The session ends before the write is sent: the write cannot commit.
    void endTheSessionBeforeTheWrite() {
        ServerConnection(*base->server())
            .exec("SELECT pg_terminate_backend($1::int, 10000)", {backendPid()});
    }

    std::optional<StorageUnderTest> base;
    std::unique_ptr<engine::ServerStorage> storage;
    std::unique_ptr<engine::TableCursor> cursor;
};

// Each write the screens make, with the rows that show it was done. `justBefore` runs right
// before the write itself, after any lock it is made under.
using JustBefore = std::function<void()>;
struct WriteCase {
    const char* name;
    std::function<void(engine::ServerStorage&, engine::TableCursor&, const JustBefore&)> write;
    const char* doneWhere;  // the rows its effect leaves: exactly one once done
};

std::vector<Value> product(const std::string& name) {
    return {Value{}, Value{name}, Value{}, Value{2.5}, Value{}, Value{}};
}

const std::vector<WriteCase>& writeCases() {
    static const std::vector<WriteCase> cases{
        {"insert",
         [](engine::ServerStorage&, engine::TableCursor& cursor, const JustBefore& justBefore) {
             justBefore();
             const engine::WrittenRow written = cursor.insertRow(product("Novo"));
             EXPECT_EQ(std::get<std::string>(cursor.fetch(written.rowid)->values[1]), "Novo");
         },
         "produto = 'Novo'"},
        {"post of an edit under its lock",
         [](engine::ServerStorage&, engine::TableCursor& cursor, const JustBefore& justBefore) {
             const engine::TableCursor::LockedRow locked = cursor.lockAndFetch(1);
             std::vector<Value> values = locked.row->values;
             values[1] = std::string("Editada");
             justBefore();
             cursor.update(1, values, {1}, locked.lock.get());
         },
         "produto = 'Editada' AND nf_rowid = 1"},
        {"delete under its lock",
         [](engine::ServerStorage&, engine::TableCursor& cursor, const JustBefore& justBefore) {
             const auto lock = cursor.lock(2);
             justBefore();
             cursor.remove(2, lock.get());
         },
         "NOT EXISTS (SELECT 1 FROM produto WHERE nf_rowid = 2) AND nf_rowid = 1"},
        {"one statement (the item INSERT)",
         [](engine::ServerStorage& storage, engine::TableCursor&, const JustBefore& justBefore) {
             justBefore();
             storage.execute("INSERT INTO produto (Produto, Valor) VALUES ('Item', 3)");
         },
         "produto = 'Item'"},
    };
    return cases;
}

}  // namespace

TEST_F(LostAnswer, AWriteThatCommittedIsReportedDoneAndWrittenOnce) {
    for (const WriteCase& write : writeCases()) {
        SCOPED_TRACE(write.name);
        EXPECT_NO_THROW(write.write(*storage, *cursor, [&] { cutTheNextAnswer(true); }));
        EXPECT_EQ(count(write.doneWhere), 1);
    }
}

TEST_F(LostAnswer, AWriteThatDidNotCommitIsTheEnginesErrorAndWritingAgainWritesItOnce) {
    for (const WriteCase& write : writeCases()) {
        SCOPED_TRACE(write.name);
        try {
            write.write(*storage, *cursor, [&] { endTheSessionBeforeTheWrite(); });
            ADD_FAILURE() << "reported done";
        } catch (const engine::EngineError& error) {
            EXPECT_EQ(error.code(), engine::code::kServerUnreachable) << error.what();
        }
        EXPECT_EQ(count(write.doneWhere), 0);
        EXPECT_NO_THROW(write.write(*storage, *cursor, [] {}));
        EXPECT_EQ(count(write.doneWhere), 1);
    }
}

// The old session may still be running the write while the engine settles it: whichever wins,
// what the engine reports is what happened.
TEST_F(LostAnswer, RacingTheOldSessionNeverLosesNorDoublesARow) {
    constexpr int kWrites = 20;
    for (int i = 0; i < kWrites; ++i) {
        const std::string name = "Corrida " + std::to_string(i);
        cutTheNextAnswer(/*settledFirst=*/false);
        bool done = true;
        try {
            cursor->insert(product(name));
        } catch (const engine::EngineError& error) {
            EXPECT_EQ(error.code(), engine::code::kServerUnreachable) << error.what();
            done = false;
        }
        ::usleep(50'000);  // a write the engine gave up on would have landed by now
        EXPECT_EQ(count("produto = '" + name + "'"), done ? 1 : 0) << name;
        if (!done) {
            cursor->insert(product(name));
            EXPECT_EQ(count("produto = '" + name + "'"), 1) << name;
        }
    }
}
