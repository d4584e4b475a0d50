// Queries opened for moves: the product list is read by keyset over its order and gives
// exactly the rows and order of the plain ORDER BY, walked either way; other queries are read
// whole; no move leaves a statement open on the connection.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/streamed_result.h"
#include "engine/row_cursor.h"
#include "engine/sqlite/sqlite_storage.h"
#include "engine/table_cursor.h"
#include "engine_fixture.h"
#include "support/storage_under_test.h"

using engine_testing::EngineFolder;
using testing_support::StorageKind;
using testing_support::StorageUnderTest;

namespace {

// Names SQLite orders with care: empty ones first, repeated ones by rowid, case and accents
// byte by byte; Id_Produto repeats and is sometimes empty, so only the rowid tells rows apart.
void makeAwkwardProducts(const EngineFolder& base) {
    base.exec(
        "CREATE TABLE produto (Id_Produto INTEGER, Produto CHAR(30), Valor MONEY);"
        "CREATE INDEX produto_Produto ON produto (Produto);"
        "INSERT INTO produto VALUES (1, 'caneta', 1), (1, NULL, 2), (NULL, 'Caneta', 3),"
        " (2, 'caneta', 4), (3, '', 5), (NULL, NULL, 6), (4, 'Ábaco', 7), (5, 'abaco', 8),"
        " (6, 'Zebra', 9), (6, 'caneta', 10), (7, '10', 11), (8, 'caneta ', 12), (9, NULL, 13);");
}

std::vector<std::int64_t> plainOrder(const EngineFolder& base, const std::string& sql) {
    std::vector<std::int64_t> rowids;
    sqlite3* db = nullptr;
    sqlite3_open(base.file().c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) rowids.push_back(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rowids;
}

// Values of the column `valor` (unique here) in the order a walk meets them.
std::vector<double> walkForward(engine::RowCursor& rows, int step, int valor = 2) {
    std::vector<double> seen;
    std::optional<engine::Row> at = rows.first();
    while (at) {
        seen.push_back(std::get<double>(at->values[valor]));
        const std::vector<engine::Row> next = rows.next(*at, step);
        for (std::size_t i = 0; i + 1 < next.size(); ++i) seen.push_back(std::get<double>(next[i].values[valor]));
        at = next.empty() ? std::nullopt : std::optional(next.back());
    }
    return seen;
}

std::vector<double> walkBackward(engine::RowCursor& rows, int step, int valor = 2) {
    std::vector<double> seen;
    std::optional<engine::Row> at = rows.last();
    while (at) {
        seen.insert(seen.begin(), std::get<double>(at->values[valor]));
        const std::vector<engine::Row> before = rows.prior(*at, step);
        for (std::size_t i = 0; i + 1 < before.size(); ++i)
            seen.insert(seen.begin(), std::get<double>(before[i].values[valor]));
        at = before.empty() ? std::nullopt : std::optional(before.back());
    }
    return seen;
}

bool statementOpen(sqlite3* db) {
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (sqlite3_stmt_busy(s)) return true;
    return false;
}

}  // namespace

TEST(OrderedQuery, ProductListWalksBothWaysInThePlainOrderByOrder) {
    EngineFolder base;
    makeAwkwardProducts(base);
    std::vector<double> expected;
    for (std::int64_t rowid : plainOrder(base, "select rowid from produto order by produto"))
        expected.push_back(static_cast<double>(rowid));  // Valor = rowid here
    const auto db = base.open();
    const auto list = db->openQuery("select * from produto\r\norder by produto\r\n");
    ASSERT_NE(dynamic_cast<engine::TableCursor*>(list.get()), nullptr) << "not read by keyset";
    for (int step : {1, 2, 5, 20}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(walkForward(*list, step), expected);
        EXPECT_EQ(walkBackward(*list, step), expected);
        EXPECT_FALSE(statementOpen(db->handle()));
    }
}

TEST(OrderedQuery, OnlyATableInTheOrderOfAnIndexedColumnIsReadByKeyset) {
    EngineFolder base;
    makeAwkwardProducts(base);
    base.exec("CREATE INDEX produto_desc ON produto (Valor DESC);"
              "CREATE INDEX produto_nocase ON produto (Id_Produto COLLATE NOCASE);"
              "CREATE VIEW lista AS SELECT * FROM produto;");
    struct Case {
        const char* sql;
        bool keyset;
    } cases[] = {
        {"select * from produto order by produto", true},
        {"SELECT *\r\nFROM \"PRODUTO\"\r\nORDER BY \"Produto\" asc;", true},
        {"select * from produto order by produto desc", false},
        {"select * from produto order by valor", false},        // its index is descending
        {"select * from produto order by id_produto", false},   // its index has another collation
        {"select produto from produto order by produto", false},
        {"select * from produto where valor > 0 order by produto", false},
        {"select * from produto order by produto -- comment", false},
        {"select * from lista order by produto", false},
    };
    const auto db = base.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const auto rows = db->openQuery(c.sql);
        EXPECT_EQ(dynamic_cast<engine::TableCursor*>(rows.get()) != nullptr, c.keyset);
        const auto* whole = dynamic_cast<engine::StreamedResult*>(rows.get());
        EXPECT_EQ(whole != nullptr && !whole->streaming(), !c.keyset);
        EXPECT_FALSE(statementOpen(db->handle()));
        std::size_t count = 0;
        for (auto at = rows->first(); at; ++count) {
            auto next = rows->next(*at, 1);
            at = next.empty() ? std::nullopt : std::optional(next.front());
        }
        EXPECT_EQ(count, 13u);
    }
}

TEST(OrderedQuery, CursorKeepsItsConnectionAfterTheDatabaseGoes) {
    EngineFolder base;
    makeAwkwardProducts(base);
    auto db = base.open();
    const auto table = db->openTable("produto.db", "produto_Produto");
    const auto list = db->openQuery("select * from produto order by produto");
    db.reset();
    EXPECT_TRUE(table->last());
    EXPECT_TRUE(list->first());
}

// The product list reads the same on both storages: empty names first by row, then names byte
// by byte (upper case before lower case, accents after), repeated names by row.
class ProductListOnEachStorage : public ::testing::TestWithParam<StorageKind> {};

INSTANTIATE_FOR_BOTH_STORAGES(ProductListOnEachStorage);

TEST_P(ProductListOnEachStorage, WalksBothWaysInSqlitesOrder) {
    SKIP_SERVER_CASE_WITHOUT_SERVER(GetParam());
    const StorageUnderTest base(GetParam(), /*demo=*/false);
    base.exec("INSERT INTO produto (Produto, Valor) VALUES ('caneta', 1), (NULL, 2), ('Caneta', 3),"
              " ('caneta', 4), ('', 5), (NULL, 6), ('Ábaco', 7), ('abaco', 8), ('Zebra', 9),"
              " ('caneta', 10), ('10', 11), ('caneta ', 12), (NULL, 13)");
    const std::vector<double> expected{2, 6, 13, 5, 11, 3, 9, 8, 1, 4, 10, 12, 7};
    const auto db = base.open();
    const auto list = db->openQuery("select * from produto\r\norder by produto\r\n");
    ASSERT_NE(dynamic_cast<engine::TableCursor*>(list.get()), nullptr) << "not read by keyset";
    const int valor = list->columnIndex("Valor");
    EXPECT_EQ(list->columns()[static_cast<std::size_t>(valor)].name, "Valor");
    for (int step : {1, 2, 5, 20}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(walkForward(*list, step, valor), expected);
        EXPECT_EQ(walkBackward(*list, step, valor), expected);
    }
}

// A query is read by keyset only where an index gives its order, on either storage: without
// one each move would be a sort of the whole table, so it is read whole instead.
TEST_P(ProductListOnEachStorage, AnOrderWithoutIndexIsReadWhole) {
    SKIP_SERVER_CASE_WITHOUT_SERVER(GetParam());
    const StorageUnderTest base(GetParam(), /*demo=*/true);
    const auto db = base.open();
    const std::pair<const char*, bool> cases[] = {
        {"select * from produto order by produto", true},
        {"select * from produto order by valor", false},
        {"select * from produto order by descricao", false},
    };
    for (const auto& [sql, keyset] : cases) {
        SCOPED_TRACE(sql);
        const auto rows = db->openQuery(sql);
        EXPECT_EQ(dynamic_cast<engine::TableCursor*>(rows.get()) != nullptr, keyset);
        const auto* whole = dynamic_cast<engine::StreamedResult*>(rows.get());
        EXPECT_EQ(whole != nullptr && !whole->streaming(), !keyset);
    }
}
