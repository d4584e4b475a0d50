// The keyset cursor: index order with empty keys first, windows of next and prior rows from
// every position, detail ranges, re-reading, and the writes.
#include <gtest/gtest.h>

#include "engine/engine_error.h"
#include "engine/table_cursor.h"
#include "support/storage_under_test.h"

using engine::Row;
using engine::Value;
using testing_support::StorageKind;
using testing_support::StorageUnderTest;

namespace {

// Collapses rows to their rowids, so the window checks compare only which rows came back and in
// what order, not their values.
std::vector<std::int64_t> rowids(const std::vector<Row>& rows) {
    std::vector<std::int64_t> ids;
    for (const Row& row : rows) ids.push_back(row.rowid);
    return ids;
}

// Items keyed by invoice number; rowids 1..8 with the keys below, so index order is
// 1 4 (empty keys) 3 7 (1) 5 (1.5) 2 6 (2) 8 (3). On each storage.
class TableCursorTest : public ::testing::TestWithParam<StorageKind> {
protected:
    void SetUp() override {
        SKIP_SERVER_CASE_WITHOUT_SERVER(GetParam());
        base.emplace(GetParam(), /*demo=*/false);
        // The storage starts without demo rows, so these rows take rowids 1 to 8 in the order
        // written. Within equal keys (two empty, two 1, two 2), index order falls back to rowid,
        // which gives the pairs 1 4, 3 7 and 2 6 in indexOrder.
        base->exec("INSERT INTO item (Id_Nota_Fiscal, Quantidade) VALUES "
                   "(NULL, 10), (2, 20), (1, 30), (NULL, 40), (1.5, 50), (2, 60), (1, 70), (3, 80)");
        db = base->open();
        // Every test that uses `cursor` starts from this cursor over item, ordered by
        // id_nota_fiscal and with no range set.
        cursor = db->openTable("item.DB", "id_nota_fiscal");
    }

    // Walks from first() by one-row next() calls until next() returns nothing, so it reflects
    // whatever range is set; the range test reuses it.
    std::vector<std::int64_t> all() {
        std::vector<std::int64_t> ids;
        for (auto row = cursor->first(); row;) {
            ids.push_back(row->rowid);
            const auto next = cursor->next(*row, 1);
            row = next.empty() ? std::nullopt : std::optional<Row>(next.front());
        }
        return ids;
    }

    std::optional<StorageUnderTest> base;
    std::unique_ptr<engine::Storage> db;
    std::unique_ptr<engine::TableCursor> cursor;
    const std::vector<std::int64_t> indexOrder{1, 4, 3, 7, 5, 2, 6, 8};
};

INSTANTIATE_FOR_BOTH_STORAGES(TableCursorTest);

}  // namespace

TEST_P(TableCursorTest, IndexOrderPutsEmptyKeysFirst) {
    // id_nota_fiscal is the second column (values[1] in the row), hence key column 1.
    EXPECT_EQ(cursor->keyColumn(), 1);
    EXPECT_EQ(cursor->first()->rowid, 1);
    EXPECT_EQ(cursor->last()->rowid, 8);
    EXPECT_EQ(all(), indexOrder);
}

TEST_P(TableCursorTest, NextAndPriorWindowsFromEveryRow) {
    const int n = static_cast<int>(indexOrder.size());
    for (int position = 0; position < n; ++position) {
        const Row from = *cursor->fetch(indexOrder[position]);
        for (const int count : {1, 2, 3, 100}) {
            SCOPED_TRACE("row " + std::to_string(from.rowid) + ", count " + std::to_string(count));
            // The expected forward window is the slice after the position, clamped at the end;
            // count 100 checks that clamp. For example, position 2 (rowid 3) with count 2 gives
            // {7, 5}.
            const std::vector<std::int64_t> after(
                indexOrder.begin() + position + 1,
                indexOrder.begin() + std::min(n, position + 1 + count));
            // Prior windows come nearest row first, so the expected list is built walking
            // backwards: from rowid 3 with count 2 it is {4, 1}.
            std::vector<std::int64_t> before;
            for (int i = position - 1; i >= 0 && static_cast<int>(before.size()) < count; --i)
                before.push_back(indexOrder[i]);
            EXPECT_EQ(rowids(cursor->next(from, count)), after);
            EXPECT_EQ(rowids(cursor->prior(from, count)), before);
        }
    }
}

// Passing over rows lands where reading them would have, in every order: the index with its
// empty keys, a detail range, row order without index; and a row deleted meanwhile still marks
// its place.
TEST_P(TableCursorTest, SkipLandsWhereTheNextRowsEnd) {
    // `range` is the master value for a detail range, or none for the whole table; `indexed` false
    // opens the table in row order.
    struct Order {
        const char* name;
        std::optional<Value> range;
        bool indexed;
    };
    const Order orders[] = {
        {"index", std::nullopt, true},
        {"range", Value{std::int64_t{2}}, true},
        {"row order", std::nullopt, false},
    };
    for (const Order& order : orders) {
        std::unique_ptr<engine::TableCursor> walked =
            db->openTable("item.DB", order.indexed ? "id_nota_fiscal" : "");
        // The row-order case passes no range, since setting a value range on a cursor without an
        // index throws (see the last test).
        walked->setRange(order.range);
        for (auto from = walked->first(); from;) {
            for (const std::int64_t distance : {1, 2, 3, 5, 100}) {
                SCOPED_TRACE(std::string(order.name) + ", from row " + std::to_string(from->rowid) +
                             ", distance " + std::to_string(distance));
                const std::vector<Row> read = walked->next(*from, static_cast<int>(distance));
                const std::optional<Row> landed = walked->skip(*from, distance);
                // Fewer rows than the distance means skip must give no row. For example, in index
                // order from rowid 6 at distance 2, next() gives only {8}, so nothing lands.
                if (static_cast<std::int64_t>(read.size()) < distance) {
                    EXPECT_FALSE(landed);
                } else {
                    ASSERT_TRUE(landed);
                    // The landing row must match the last row of the window in both rowid and
                    // values, not just in position.
                    EXPECT_EQ(landed->rowid, read.back().rowid);
                    EXPECT_EQ(landed->values, read.back().values);
                }
            }
            const auto next = walked->next(*from, 1);
            from = next.empty() ? std::nullopt : std::optional<Row>(next.front());
        }
    }
    const Row gone = *cursor->fetch(7);
    base->exec("DELETE FROM item WHERE Id_Item = 7");
    // Row 7 held key 1 and sat between 3 and 5; two steps forward from the deleted row still count
    // 5, then land on 2.
    EXPECT_EQ(cursor->skip(gone, 2)->rowid, 2);
    EXPECT_EQ(cursor->skip(*cursor->fetch(4), 2)->rowid, 5);  // from an empty key past the keyed rows
}

TEST_P(TableCursorTest, RangeShowsOnlyTheMatchingKeys) {
    struct Case {
        std::optional<Value> range;
        std::vector<std::int64_t> rows;
    };
    const Case cases[] = {
        {Value{1.0}, {3, 7}},
        {Value{std::int64_t{2}}, {2, 6}},
        {Value{1.5}, {5}},
        {Value{std::string("3")}, {8}},
        {Value{99.0}, {}},
        {Value{}, {}},  // an empty master value matches nothing, not the empty keys
        {std::nullopt, {1, 4, 3, 7, 5, 2, 6, 8}},
    };
    for (const Case& c : cases) {
        cursor->setRange(c.range);
        EXPECT_EQ(all(), c.rows);
        if (c.rows.empty()) {
            EXPECT_FALSE(cursor->last());
            // With nothing in range, fetch fails even for rowid 1, which still exists in the
            // table.
            EXPECT_FALSE(cursor->fetch(1));
            continue;
        }
        EXPECT_EQ(cursor->last()->rowid, c.rows.back());
        // Prior from the last row over more than the range holds gives every other row of the
        // range, nearest first.
        EXPECT_EQ(rowids(cursor->prior(*cursor->last(), 100)),
                  std::vector<std::int64_t>(c.rows.rbegin() + 1, c.rows.rend()));
        if (c.range) {
            // Fetching a row outside the range gives nothing; rowid 8 is the probe unless the
            // range itself starts at 8, and then rowid 1 is used.
            EXPECT_FALSE(cursor->fetch(c.rows.front() == 8 ? 1 : 8));
        }
    }
}

TEST_P(TableCursorTest, MovesFromARowThatWasDeletedMeanwhile) {
    const Row gone = *cursor->fetch(7);
    base->exec("DELETE FROM item WHERE Id_Item = 7");
    EXPECT_FALSE(cursor->fetch(7));
    // After row 7 is deleted, moves from it use the key and rowid carried in `gone`: forward
    // reaches 5 and 2, backward reaches 3 and 4.
    EXPECT_EQ(rowids(cursor->next(gone, 2)), (std::vector<std::int64_t>{5, 2}));
    EXPECT_EQ(rowids(cursor->prior(gone, 2)), (std::vector<std::int64_t>{3, 4}));
    // A row known only by its rowid: the cursor reads its key from the table.
    EXPECT_EQ(rowids(cursor->next(Row{3, {}}, 1)), (std::vector<std::int64_t>{5}));
}

TEST_P(TableCursorTest, ValuesComeInTheColumnTypes) {
    const Row row = *cursor->fetch(2);
    ASSERT_EQ(row.values.size(), 5u);
    EXPECT_EQ(std::get<std::int64_t>(row.values[0]), 2);
    // Only index 1 has a double for an integer stored value; index 3 also gives a double. Index 2
    // is an empty product id, so it reads as null.
    EXPECT_EQ(std::get<double>(row.values[1]), 2.0);  // stored as integer 2
    EXPECT_TRUE(engine::isNull(row.values[2]));
    EXPECT_EQ(std::get<double>(row.values[3]), 20.0);
}

TEST_P(TableCursorTest, WritesLeaveTheAutoincrementToTheEngine) {
    // The 500 given for the first column is not kept: the engine gives the new row rowid 9, one
    // past the highest existing rowid.
    const std::int64_t rowid =
        cursor->insert({Value{std::int64_t{500}}, Value{4.0}, Value{7.0}, Value{2.5}, Value{}});
    EXPECT_EQ(rowid, 9);
    EXPECT_EQ(base->scalar("SELECT Id_Item || '|' || Id_Nota_Fiscal || '|' || Quantidade FROM item "
                           "WHERE Quantidade = 2.5"),
              "9|4|2.5");
    // The new row's key 4 is higher than every other key, so it sorts last.
    EXPECT_EQ(cursor->last()->rowid, 9);

    // The 77 for the first column is ignored, since the row keeps id 9. The empty third value
    // stores NULL in Id_Produto.
    cursor->update(9, {Value{std::int64_t{77}}, Value{1.0}, Value{}, Value{3.0}, Value{1.0}});
    EXPECT_EQ(base->scalar("SELECT Id_Item || '|' || Id_Nota_Fiscal FROM item WHERE Quantidade = 3"),
              "9|1");
    EXPECT_EQ(base->scalar("SELECT Id_Produto FROM item WHERE Quantidade = 3"), "NULL");
    cursor->setRange(Value{1.0});
    // Row 9 now has key 1, so it joins the range after 3 and 7 by rowid.
    EXPECT_EQ(all(), (std::vector<std::int64_t>{3, 7, 9}));

    cursor->remove(9);
    EXPECT_FALSE(cursor->fetch(9));
    EXPECT_EQ(base->scalar("SELECT count(*) FROM item"), "8");
}

TEST_P(TableCursorTest, WritingARowThatVanishedIsReported) {
    const Row row = *cursor->fetch(2);
    base->exec("DELETE FROM item WHERE Id_Item = 2");
    // Both update and remove of the vanished row must throw kRecordGone with this message. The
    // count of 7 afterwards shows the failed update did not write the row back.
    for (const bool update : {true, false}) {
        try {
            if (update) cursor->update(row.rowid, row.values);
            else cursor->remove(row.rowid);
            ADD_FAILURE() << "no error";
        } catch (const engine::EngineError& error) {
            EXPECT_EQ(error.code(), engine::code::kRecordGone);
            EXPECT_STREQ(error.what(), "The record was deleted by another user");
        }
    }
    EXPECT_EQ(base->scalar("SELECT count(*) FROM item"), "7");
}

TEST_P(TableCursorTest, WithoutIndexFollowsRowOrderAndHasNoRange) {
    // Rowids 1 to 3 are given in insert order while the names run c, a, b, so row order is shown
    // not to follow the text.
    base->exec("INSERT INTO produto (Produto) VALUES ('c'), ('a'), ('b')");
    const auto cursor = db->openTable("produto.db");
    EXPECT_EQ(cursor->keyColumn(), -1);
    EXPECT_EQ(cursor->first()->rowid, 1);
    EXPECT_EQ(rowids(cursor->next(*cursor->first(), 5)), (std::vector<std::int64_t>{2, 3}));
    // Prior from the last row (3) gives 2 then 1, nearest first, as in index order.
    EXPECT_EQ(rowids(cursor->prior(*cursor->last(), 5)), (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(std::get<std::string>(cursor->fetch(2)->values[1]), "a");
    EXPECT_THROW(cursor->setRange(Value{1.0}), engine::EngineError);
}
