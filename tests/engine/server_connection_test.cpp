// The connection to a database on a server: commands with parameters, the server's refusals as
// the engine's errors, and a connection lost under an action (the action fails with the
// engine's message, the next one connects again and finds what was committed).
#include <gtest/gtest.h>

#include "engine/engine_error.h"
#include "engine/server/server_connection.h"
#include "support/test_server.h"

using engine::EngineError;
using engine::ServerConnection;
using testing_support::TestServerDatabase;

namespace {

// The engine error an action raises, or a failure when it raises none.
template <typename Action>
EngineError errorOf(Action action) {
    try {
        action();
    } catch (const EngineError& error) {
        return error;
    }
    ADD_FAILURE() << "no engine error";
    return EngineError(0, {});
}

}  // namespace

TEST(ServerConnection, RunsCommandsWithTextParametersAndReadsTextRows) {
    SKIP_WITHOUT_TEST_SERVER();
    TestServerDatabase database;
    ServerConnection connection(database.location());
    connection.exec("CREATE TABLE t (id int, nome varchar(10))");
    EXPECT_EQ(connection.exec("INSERT INTO t VALUES ($1, $2), ($3, $4)",
                              {"1", "Ação 'x'", "2", std::nullopt})
                  .affectedRows(),
              2);
    const engine::ServerResult rows = connection.exec("SELECT id, nome FROM t ORDER BY id");
    ASSERT_EQ(rows.rows(), 2);
    EXPECT_EQ(rows.columnName(1), "nome");
    EXPECT_EQ(rows.value(0, 1), "Ação 'x'");
    EXPECT_EQ(rows.value(1, 1), std::nullopt);
}

TEST(ServerConnection, ARefusedCommandIsTheEnginesErrorWithTheServersMessage) {
    SKIP_WITHOUT_TEST_SERVER();
    TestServerDatabase database;
    ServerConnection connection(database.location());
    const EngineError error = errorOf([&] { connection.exec("SELECT * FROM faltando"); });
    EXPECT_EQ(error.code(), engine::code::kServer);
    EXPECT_NE(std::string(error.what()).find("faltando"), std::string::npos) << error.what();
    EXPECT_EQ(connection.exec("SELECT 1").value(0, 0), "1");  // the connection goes on
}

TEST(ServerConnection, ALostConnectionFailsTheActionThatMeetsItAndTheNextOneReconnects) {
    SKIP_WITHOUT_TEST_SERVER();
    TestServerDatabase database;
    ServerConnection workstation(database.location());
    workstation.exec("CREATE TABLE t (id int)");
    workstation.exec("INSERT INTO t VALUES (1)");
    const std::string pid = *workstation.exec("SELECT pg_backend_pid()").value(0, 0);

    ServerConnection administrator(database.location());
    // Waits (up to 10 s) until the workstation's server process is gone.
    administrator.exec("SELECT pg_terminate_backend($1::int, 10000)", {pid});

    const EngineError lost = errorOf([&] { workstation.exec("INSERT INTO t VALUES (2)"); });
    EXPECT_EQ(lost.code(), engine::code::kServerUnreachable);
    EXPECT_NE(std::string(lost.what()).find("was lost"), std::string::npos) << lost.what();
    EXPECT_FALSE(workstation.connected());

    workstation.exec("INSERT INTO t VALUES (3)");
    EXPECT_TRUE(workstation.connected());
    const engine::ServerResult rows = workstation.exec("SELECT id FROM t ORDER BY id");
    ASSERT_EQ(rows.rows(), 2);
    EXPECT_EQ(rows.value(0, 0), "1");
    EXPECT_EQ(rows.value(1, 0), "3");
}

TEST(ServerConnection, AServerThatCannotBeReachedIsTheEnginesErrorNamingTheDatabase) {
    const engine::ServerDatabase nowhere{.uri = "postgresql:///?host=/nonexistent/socket/folder",
                                         .database = "nota_fiscal"};
    const EngineError error = errorOf([&] { ServerConnection connection(nowhere); });
    EXPECT_EQ(error.code(), engine::code::kServerUnreachable);
    EXPECT_EQ(std::string(error.what()).find("Cannot reach the database nota_fiscal"), 0u)
        << error.what();
}
