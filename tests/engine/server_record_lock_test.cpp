// Record locks on a server between two workstations' connections: the second is refused with
// the engine's message, another row or table is free, and a holder whose connection dies has
// its locks released by the server.
#include <gtest/gtest.h>
#include <memory>

#include "engine/engine_error.h"
#include "engine/server/server_connection.h"
#include "engine/server/server_record_lock.h"
#include "support/test_server.h"

using engine::ServerConnection;
using engine::ServerRecordLock;
using testing_support::TestServerDatabase;

namespace {

// Whether `connection` may lock the row now (the lock is let go at once).
bool canLock(ServerConnection& connection, const std::string& table, std::int64_t row) {
    try {
        ServerRecordLock lock(connection, table, row);
        return true;
    } catch (const engine::EngineError& error) {
        EXPECT_EQ(error.code(), engine::code::kRecordLocked);
        EXPECT_STREQ(error.what(), "Record locked by another user.");
        return false;
    }
}

}  // namespace

TEST(ServerRecordLock, AnotherWorkstationIsRefusedTheRecordUntilItIsReleased) {
    SKIP_WITHOUT_TEST_SERVER();
    TestServerDatabase database;
    ServerConnection first(database.location()), second(database.location());
    {
        const ServerRecordLock lock(first, "produto", 7);
        EXPECT_TRUE(lock.held());
        EXPECT_FALSE(canLock(second, "produto", 7));
        EXPECT_FALSE(canLock(second, "PRODUTO", 7));  // names without regard to case
        EXPECT_TRUE(canLock(second, "produto", 8));
        EXPECT_TRUE(canLock(second, "pessoa", 7));
    }
    EXPECT_TRUE(canLock(second, "produto", 7));
}

TEST(ServerRecordLock, AWorkstationThatLosesItsConnectionHasItsLocksReleased) {
    SKIP_WITHOUT_TEST_SERVER();
    TestServerDatabase database;
    auto holder = std::make_unique<ServerConnection>(database.location());
    ServerConnection other(database.location());
    const ServerRecordLock lock(*holder, "item", 3000000000);  // past the 32-bit range
    EXPECT_FALSE(canLock(other, "item", 3000000000));

    const std::string pid = *holder->exec("SELECT pg_backend_pid()").value(0, 0);
    other.exec("SELECT pg_terminate_backend($1::int, 10000)", {pid});
    EXPECT_TRUE(canLock(other, "item", 3000000000));

    EXPECT_THROW(holder->exec("SELECT 1"), engine::EngineError);  // meets the lost connection
    holder->exec("SELECT 1");                                     // and connects again
    EXPECT_FALSE(lock.held());  // the new session holds nothing, and says so
}
