// What each user action costs on a server, in round trips: the exchanges the engine waits on,
// each command handed to libpq on its own or each pipelined batch (its sync) once. Counted on
// the connection of the database the data sets use; connecting is not counted.
#include <gtest/gtest.h>

#include <functional>

#include "data_link.h"
#include "data_source.h"
#include "default_session.h"
#include "engine/server/server_connection.h"
#include "engine/result_set.h"
#include "engine/server/server_storage.h"
#include "engine/session.h"
#include "engine/table_cursor.h"
#include "query.h"
#include "report_query.h"
#include "schema.h"
#include "support/temp_database.h"
#include "table.h"

using testing_support::StorageKind;
using testing_support::TempDatabase;

namespace {

// What a grid of this many lines asks for around its current row after a move.
constexpr int kLinesShown = 20;
void showScreen(DataSet& data) {
    data.neighbours(kLinesShown - 1, false);
    data.neighbours(kLinesShown - 1, true);
}

class RoundTrips : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_TEST_SERVER();
        db.emplace(TempDatabase::Content::Demo, StorageKind::Server);
        produtos.setDatabaseName("nota_fiscal");
        produtos.setDefinition(schema::produto());
        produtos.open();  // the connection, and the catalog it reads once
        list.setDatabaseName("nota_fiscal");
        list.setSql({"select * from produto", "order by produto"});
        addItem.setDatabaseName("nota_fiscal");
        addItem.setSql({"insert into item (id_nota_fiscal, id_produto, quantidade) values (1, 2, 3)"});
        invoice.setDatabaseName("nota_fiscal");
        invoice.setSql(report::requestStatement("1"));
    }

    engine::ServerStorage& storage() {
        return dynamic_cast<engine::ServerStorage&>(defaultSession().storage("nota_fiscal"));
    }

    long long tripsOf(const std::function<void()>& action) {
        const long long before = storage().connection().roundTrips();
        action();
        return storage().connection().roundTrips() - before;
    }

    std::optional<TempDatabase> db;
    Table produtos{"Table1"};
    Query list{"Query1"}, invoice{"Query2"}, addItem{"Query3"};
};

}  // namespace

TEST_F(RoundTrips, EachActionCostsTheFewest) {
    // Away from the first row, whose rows read ahead answer the moves right after it.
    produtos.moveBy(2);
    const struct {
        const char* action;
        std::function<void()> run;
        long long trips;
    } actions[] = {
        {"next", [&] { produtos.next(); }, 1},
        {"prior", [&] { produtos.prior(); }, 1},
        {"delete: the row beyond, lock, delete and unlock", [&] { produtos.remove(); }, 3},
        {"first", [&] { produtos.first(); }, 1},
        {"last", [&] { produtos.last(); }, 1},
        {"re-read", [&] { produtos.refresh(); }, 1},
        {"edit: lock and read the row", [&] { produtos.edit(); }, 1},
        {"post: update, unlock, the row as stored",
         [&] {
             produtos.fieldByName("Obs").setText("revisto");
             produtos.post();
         },
         1},
        {"new row: insert and post",
         [&] {
             produtos.insert();
             produtos.fieldByName("Produto").setText("Borracha");
             produtos.post();
         },
         1},
        {"open a table", [&] { storage().openTable("produto.db", "produto_Produto"); }, 0},
        {"product list: open and its first screen",
         [&] {
             list.open();
             showScreen(list);
         },
         1},
        {"product list: Ctrl+End",
         [&] {
             list.last();
             showScreen(list);
         },
         1},
        {"report query, read whole",
         [&] { storage().select(report::requestStatement("1").join("\r\n").toStdString()); }, 1},
        {"report query, streamed as the invoice report opens it, to its last row",
         [&] {
             invoice.openStreamed();
             for (invoice.first(); !invoice.eof(); invoice.next()) {
             }
             invoice.close();
         },
         1},
        {"add-item INSERT", [&] { addItem.execSQL(); }, 1},
    };
    for (const auto& [action, run, trips] : actions) EXPECT_EQ(tripsOf(run), trips) << action;
}

// A new connection reads the catalog in the round trip of its first query, read whole or
// streamed.
TEST_F(RoundTrips, AFreshConnectionReadsTheCatalogWithItsFirstQuery) {
    const std::string sql = report::requestStatement("1").join("\r\n").toStdString();
    const struct {
        const char* way;
        std::function<void(engine::ServerStorage&)> read;
    } ways[] = {
        {"read whole", [&](engine::ServerStorage& fresh) { fresh.select(sql); }},
        {"streamed", [&](engine::ServerStorage& fresh) { fresh.streamQuery(sql)->release(); }},
    };
    for (const auto& [way, read] : ways) {
        SCOPED_TRACE(way);
        engine::ServerStorage fresh(storage().location());
        const long long before = fresh.connection().roundTrips();
        read(fresh);
        EXPECT_EQ(fresh.connection().roundTrips() - before, 1);
        fresh.openTable("item.db");
        EXPECT_EQ(fresh.connection().roundTrips() - before, 1);
    }
}
