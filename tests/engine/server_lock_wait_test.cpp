// A row another session holds on the server (an administrator's SELECT ... FOR UPDATE in psql)
// holds a write back for a bounded time only: then the write fails as a locked record, and the
// same write goes through once the row is free.
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine_error.h"
#include "engine/server/server_connection.h"
#include "engine/table_cursor.h"
#include "support/storage_under_test.h"

using testing_support::StorageKind;
using testing_support::StorageUnderTest;

namespace {

TEST(ServerLockWait, AWriteOnARowHeldElsewhereFailsAsLockedThenSucceedsOnceItIsFree) {
    SKIP_WITHOUT_TEST_SERVER();
    struct Case {
        const char* write;
        std::function<void(engine::TableCursor&)> run;
        const char* after;  // what the row holds once the write went through
    };
    const std::vector<Case> cases{
        {"update",
         [](engine::TableCursor& cursor) {
             std::vector<engine::Value> values = cursor.fetch(1)->values;
             values[1] = std::string("Caneta azul");
             cursor.update(1, values, {1});
         },
         "Caneta azul"},
        {"delete", [](engine::TableCursor& cursor) { cursor.remove(1); }, "NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        StorageUnderTest base(StorageKind::Server, /*demo=*/false);
        base.exec("INSERT INTO produto (Produto, Valor) VALUES ('Caneta', 1.5)");
        const auto db = base.open();
        const auto cursor = db->openTable("produto.db");

        engine::ServerConnection administrator(*base.server());
        administrator.exec("BEGIN");
        administrator.exec("SELECT * FROM produto WHERE nf_rowid = 1 FOR UPDATE");
        try {
            c.run(*cursor);
            ADD_FAILURE() << "the write went through a row held by another session";
        } catch (const engine::EngineError& error) {
            EXPECT_EQ(error.code(), engine::code::kRecordLocked);
            EXPECT_STREQ(error.what(), "Record locked by another user.");
        }
        EXPECT_EQ(base.scalar("SELECT Produto FROM produto WHERE nf_rowid = 1"), "Caneta");

        administrator.exec("ROLLBACK");
        EXPECT_NO_THROW(c.run(*cursor));
        EXPECT_EQ(base.scalar("SELECT Produto FROM produto WHERE nf_rowid = 1"), c.after);
    }
}

}  // namespace
