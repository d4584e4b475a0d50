// A query streamed as its moves reach the rows: the rows and their order are those of the
// query read whole, whichever way it is walked and wherever it is released, on each storage;
// on SQLite it holds its statement only until its last row is read or it is released.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "admin.h"
#include "engine/result_set.h"
#include "engine/streamed_result.h"
#include "engine_fixture.h"
#include "support/storage_under_test.h"

using engine::Row;
using engine::Value;
using testing_support::StorageKind;
using testing_support::StorageUnderTest;

namespace {

constexpr int kItems = 3000;

// The join of products and items over as many items as several write batches of kept rows.
const std::string kJoin =
    "select it.id_item, pr.descricao, pr.valor * it.quantidade from item it, produto pr "
    "where it.id_produto = pr.id_produto and it.id_nota_fiscal = 2";

void addItems(const StorageUnderTest& base) {
    base.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
              std::to_string(kItems) +
              ") INSERT INTO item (Id_Nota_Fiscal, Id_Produto, Quantidade) "
              "SELECT 2, i % 6 + 1, i % 5 + 1 FROM n");
}

std::vector<std::vector<Value>> wholeRows(engine::Storage& db) {
    const auto result = db.select(kJoin);
    std::vector<std::vector<Value>> rows;
    for (std::size_t i = 0; i < result->size(); ++i) rows.push_back(result->row(i));
    return rows;
}

// First to the end one row at a time, releasing after `releaseAfter` rows (-1: never).
std::vector<std::vector<Value>> walkForward(engine::RowCursor& rows, int releaseAfter) {
    std::vector<std::vector<Value>> seen;
    for (std::optional<Row> at = rows.first(); at;) {
        seen.push_back(at->values);
        if (static_cast<int>(seen.size()) == releaseAfter) rows.release();
        std::vector<Row> next = rows.next(*at, 1);
        at = next.empty() ? std::nullopt : std::optional(next.front());
    }
    return seen;
}

bool statementBusy(sqlite3* db) {
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (sqlite3_stmt_busy(s)) return true;
    return false;
}

class StreamedQuery : public ::testing::TestWithParam<StorageKind> {
protected:
    void SetUp() override {
        SKIP_SERVER_CASE_WITHOUT_SERVER(GetParam());
        base.emplace(GetParam(), /*demo=*/true);
        addItems(*base);
        db = base->open();
    }
    std::optional<StorageUnderTest> base;
    std::unique_ptr<engine::Storage> db;
};

INSTANTIATE_FOR_BOTH_STORAGES(StreamedQuery);

}  // namespace

TEST_P(StreamedQuery, GivesTheRowsOfTheWholeReadWhereverItIsReleased) {
    const auto whole = wholeRows(*db);
    ASSERT_GE(whole.size(), static_cast<std::size_t>(kItems));
    for (int releaseAfter : {-1, 1, 2, 1000, kItems}) {
        SCOPED_TRACE(releaseAfter);
        const auto rows = db->streamQuery(kJoin);
        EXPECT_EQ(walkForward(*rows, releaseAfter), whole);
        EXPECT_EQ(walkForward(*rows, -1), whole) << "walked again from the kept rows";
    }
}

TEST_P(StreamedQuery, MovesBackLastAndFetchWhileStreaming) {
    const auto whole = wholeRows(*db);
    const auto rows = db->streamQuery(kJoin);
    const std::optional<Row> tenth = rows->fetch(9);
    ASSERT_TRUE(tenth);
    EXPECT_EQ(tenth->values, whole[9]);
    const std::vector<Row> before = rows->prior(*tenth, 3);
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[2].values, whole[6]);
    const std::optional<Row> last = rows->last();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->values, whole.back());
    EXPECT_TRUE(rows->next(*last, 1).empty());
    EXPECT_EQ(rows->fetch(static_cast<std::int64_t>(whole.size())), std::nullopt);
    EXPECT_EQ(rows->fetch(-1), std::nullopt);
}

TEST_P(StreamedQuery, AnEmptyResultHasNoFirstRow) {
    const auto rows = db->streamQuery(kJoin + " and it.quantidade < 0");
    EXPECT_EQ(rows->first(), std::nullopt);
    EXPECT_EQ(rows->last(), std::nullopt);
    EXPECT_EQ(rows->columns().size(), 3u);
}

// The statement is stepped only while rows remain to read and nobody released it; an opened
// (not streamed) query holds none at all.
TEST(StreamedQueryOnSqlite, HoldsItsStatementUntilReadOrReleased) {
    engine_testing::EngineFolder folder;
    nfadmin::initDatabase(folder.folder(), true);
    folder.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                "INSERT INTO item (Id_Nota_Fiscal, Id_Produto, Quantidade) SELECT 2, i % 6 + 1, 1 FROM n");
    const auto db = folder.open();
    enum class End { ReadToTheEnd, Released };
    for (End end : {End::ReadToTheEnd, End::Released}) {
        const auto rows = db->streamQuery(kJoin);
        ASSERT_TRUE(rows->first());
        EXPECT_TRUE(statementBusy(db->handle()));
        if (end == End::Released)
            rows->release();
        else
            walkForward(*rows, -1);
        EXPECT_FALSE(statementBusy(db->handle()));
        EXPECT_TRUE(rows->fetch(499)) << "every row is still there";
    }
    const auto opened = db->openQuery(kJoin);
    EXPECT_FALSE(statementBusy(db->handle()));
    EXPECT_TRUE(opened->fetch(499));
}
