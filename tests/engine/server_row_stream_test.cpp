// A query streamed from a server: however it ends (let go early, refused, failing part way, its
// connection lost) the connection is left usable with no transaction open, and a lost
// connection is the engine's error as for any other action; a table made since the connection
// read the catalog is still named as its catalog says.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <functional>

#include "engine/engine_error.h"
#include "engine/result_set.h"
#include "engine/server/server_connection.h"
#include "engine/server/server_storage.h"
#include "support/storage_under_test.h"

using engine::EngineError;
using engine::Row;
using testing_support::StorageKind;
using testing_support::StorageUnderTest;

namespace {

// More rows than the socket's buffers hold, so the server is still sending when they are cut.
const std::string kManyRows =
    "select g, repeat('x', 200) from generate_series(1, 100000) g";

// Walks from the first row to the last.
void walk(engine::RowCursor& rows) {
    for (std::optional<Row> at = rows.first(); at;) {
        std::vector<Row> next = rows.next(*at, 1);
        at = next.empty() ? std::nullopt : std::optional(next.front());
    }
}

class ServerRowStream : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_TEST_SERVER();
        base.emplace(StorageKind::Server, /*demo=*/true);
        storage.emplace(*base->server());
        storage->connection().onBatchSent([this](int batchSocket) {
            socket = batchSocket;
            if (std::exchange(cutNextBatch, false)) ::shutdown(socket, SHUT_RDWR);
        });
    }

    std::optional<StorageUnderTest> base;
    std::optional<engine::ServerStorage> storage;
    int socket = -1;            // the connection's socket, as the last batch went out on it
    bool cutNextBatch = false;  // cut the connection once the next batch went out
};

}  // namespace

TEST_F(ServerRowStream, HoweverItEndsTheConnectionGoesOnWithNoTransactionOpen) {
    const struct {
        const char* name;
        std::function<void()> stream;
        int error;  // 0: none
    } cases[] = {
        {"let go after its first row", [&] { storage->streamQuery(kManyRows)->first(); }, 0},
        {"read to its end", [&] { walk(*storage->streamQuery(kManyRows)); }, 0},
        {"a text that would write, refused by the read-only transaction",
         [&] { walk(*storage->streamQuery("select nextval(pg_get_serial_sequence('item', 'id_item'))")); },
         engine::code::kServer},
        {"failing part way",
         [&] { walk(*storage->streamQuery("select 1 / (500 - g) from generate_series(1, 1000) g")); },
         engine::code::kServer},
        {"its connection cut as its batch went out",
         [&] {
             cutNextBatch = true;
             storage->streamQuery(kManyRows);
         },
         engine::code::kServerUnreachable},
        {"its connection cut while the rows come",
         [&] {
             const auto rows = storage->streamQuery(kManyRows);
             ASSERT_TRUE(rows->first());
             ::shutdown(socket, SHUT_RDWR);
             walk(*rows);
         },
         engine::code::kServerUnreachable},
    };
    int written = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int error = 0;
        try {
            c.stream();
        } catch (const EngineError& e) {
            error = e.code();
            if (error == engine::code::kServerUnreachable) {
                EXPECT_NE(std::string(e.what()).find("was lost"), std::string::npos) << e.what();
            }
        }
        EXPECT_EQ(error, c.error);
        // The next action connects again if need be, in no transaction: what it writes is
        // committed for everyone.
        EXPECT_EQ(storage->connection().exec("SHOW transaction_read_only").value(0, 0), "off");
        storage->execute("insert into item (id_nota_fiscal, id_produto, quantidade) values (77, 1, 1)");
        EXPECT_EQ(base->scalar("select count(*) from item where id_nota_fiscal = 77"),
                  std::to_string(++written));
    }
    EXPECT_EQ(base->scalar("select count(*) from produto"), "6");
}

TEST_F(ServerRowStream, ATableMadeSinceTheCatalogWasReadIsNamedAsDeclared) {
    storage->select("select * from produto");  // the connection reads the catalog
    base->exec("CREATE TABLE extra (nome varchar(20), preco float8)");
    base->exec("COMMENT ON COLUMN extra.nome IS 'Nome'");
    base->exec("INSERT INTO extra VALUES ('Caderno', 10.5)");

    const auto rows = storage->streamQuery("select * from extra");
    const std::vector<engine::Column>& columns = rows->columns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].name, "Nome");
    EXPECT_EQ(columns[0].type, engine::ColumnType::Char);
    EXPECT_EQ(columns[0].size, 20);
    EXPECT_EQ(columns[1].name, "preco");
    EXPECT_EQ(columns[1].type, engine::ColumnType::Number);
    const std::optional<Row> first = rows->first();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->values, (std::vector<engine::Value>{std::string("Caderno"), 10.5}));
    EXPECT_TRUE(rows->next(*first, 1).empty());
}
