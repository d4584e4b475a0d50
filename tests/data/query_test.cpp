// Queries: SQL lines, read-only results with fields made from the engine's columns, and
// statements run without a result.
#include <gtest/gtest.h>

#include <QLocale>

#include <sqlite3.h>

#include "default_session.h"
#include "engine/session.h"
#include "engine/sqlite/sqlite_storage.h"
#include "errors.h"
#include "query.h"
#include "support/temp_database.h"

using testing_support::TempDatabase;

TEST(QueryTest, SelectGivesReadOnlyFieldsFromTheColumns) {
    TempDatabase db;
    // pt_BR shows money as "R$ 1,50".
    LocaleSettings::setCurrent(LocaleSettings::fromLocale(QLocale("pt_BR")));
    db.exec("INSERT INTO produto (Produto, Valor) VALUES ('Papel', 12.5), ('Caneta', 1.5)");

    Query query("Query1");
    query.setDatabaseName("nota_fiscal");
    query.addSql("select * from produto");
    query.addSql("order by produto");
    // Each added line ends with CRLF, including the last.
    EXPECT_EQ(query.sqlText(), "select * from produto\r\norder by produto\r\n");
    query.open();

    // Six fields are built from the engine's columns. Lookups ignore case, and Produto has size
    // 30.
    ASSERT_EQ(query.fieldCount(), 6);
    EXPECT_EQ(query.field(0).kind(), FieldKind::AutoIncrement);
    EXPECT_EQ(query.fieldByName("VALOR").kind(), FieldKind::Money);
    EXPECT_EQ(query.fieldByName("produto").size(), 30);
    EXPECT_EQ(query.field(1).displayText(), "Caneta");
    // Ordered by produto, Caneta comes first. Its id is 2 because it was inserted second.
    EXPECT_EQ(query.field(0).asString(), "2");
    EXPECT_EQ(query.fieldByName("Valor").displayText(), "R$ 1,50");
    query.next();
    EXPECT_EQ(query.fieldByName("Valor").asFloat(), 12.5);
    query.next();
    EXPECT_TRUE(query.eof());

    EXPECT_FALSE(query.modifiable());
    // The query is read-only, so insert, edit and remove each throw DataError.
    EXPECT_THROW(query.insert(), DataError);
    EXPECT_THROW(query.edit(), DataError);
    EXPECT_THROW(query.remove(), DataError);

    query.clearSql();  // a change of the lines closes the query
    EXPECT_FALSE(query.active());
    EXPECT_TRUE(query.sql().isEmpty());
}

TEST(QueryTest, ExecSqlRunsAStatementWithoutResult) {
    TempDatabase db;
    Query insert("Query2");
    insert.setDatabaseName("nota_fiscal");
    insert.setSql({" insert into item (id_nota_fiscal, id_produto, quantidade) values (",
                   "  12, ", "  7, ", "  3 ", " )"});
    // The lines are joined and run with no result set. The engine gives Id_Item 1, and Status
    // stays NULL.
    insert.execSQL();
    EXPECT_EQ(db.rows("SELECT Id_Item, Id_Nota_Fiscal, Id_Produto, Quantidade, Status FROM item"),
              QStringList{"1|12|7|3|NULL"});

    Query computed("Query1");
    computed.setDatabaseName("nota_fiscal");
    computed.setSql({"select it.quantidade * 2 from item it"});
    computed.open();
    // The field is named after the expression without its "it." prefix.
    EXPECT_EQ(computed.field(0).name(), "quantidade * 2");
    EXPECT_EQ(computed.field(0).displayText(), "6");
}

namespace {

// Walks every prepared statement on the storage's SQLite handle. It reports true if any has been
// stepped and not yet reset or finished.
bool statementBusy(const char* database) {
    auto& storage = dynamic_cast<engine::SqliteStorage&>(defaultSession().storage(database));
    for (sqlite3_stmt* s = sqlite3_next_stmt(storage.handle(), nullptr); s;
         s = sqlite3_next_stmt(storage.handle(), s))
        if (sqlite3_stmt_busy(s)) return true;
    return false;
}

}  // namespace

// Only an open that asks for it streams: the next plain open of the same query (the main
// menu's, before the print screen waits for the user) reads whole and holds nothing.
TEST(QueryTest, OnlyAStreamedOpenHoldsItsStatementUntilReleased) {
    TempDatabase db(TempDatabase::Content::Demo);
    Query query("Query1");
    query.setDatabaseName("nota_fiscal");
    query.setSql({"select it.quantidade, pr.descricao from item it, produto pr",
                  "where it.id_produto = pr.id_produto"});

    // A streamed open keeps its statement mid-step while the first row is read.
    query.openStreamed();
    ASSERT_FALSE(query.eof());
    EXPECT_TRUE(statementBusy("nota_fiscal"));
    // After releaseRows no statement is busy, yet walking from first() to eof still yields more
    // than one row.
    query.releaseRows();
    EXPECT_FALSE(statementBusy("nota_fiscal"));
    int rows = 0;
    for (query.first(); !query.eof(); query.next()) ++rows;
    EXPECT_GT(rows, 1);

    query.close();
    // A plain open after close holds no statement, and it walks the same number of rows.
    query.open();
    EXPECT_FALSE(statementBusy("nota_fiscal"));
    int again = 0;
    for (query.first(); !query.eof(); query.next()) ++again;
    EXPECT_EQ(again, rows);
}
