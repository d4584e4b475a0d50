#pragma once
// What a table cursor asks of the storage beneath it: run one of the cursor's queries, write a
// row, lock a row. The cursor keeps the order of the moves; each storage keeps its own SQL
// dialect, row identity and record locks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "column.h"
#include "record_lock.h"
#include "row_cursor.h"
#include "sql_dialect.h"
#include "value.h"

namespace engine {

// The queries of the moves. With a range the key is fixed and rows follow their rowid. Without
// one rows follow (key, rowid) with empty keys first, as SQLite sorts them; comparisons never
// see an empty key (a row value with an empty key never compares), so the empty keys are
// reached by queries of their own.
enum class CursorQuery {
    First, Last,                      // whole table
    RangeFirst, RangeLast,            // key = ?
    RangeNext, RangePrior,            // key = ? AND rowid beyond ?
    RowidNext, RowidPrior,            // no index
    EmptyKeyNext, EmptyKeyPrior,      // among the empty keys, by rowid
    FirstKeyed, LastEmptyKey,         // where the empty keys end and begin
    KeyNext, KeyPrior,                // (key, rowid) beyond (?, ?)
    ByRowid, ByRowidInRange,          // re-reading one row
    // Passing over rows to the one at a distance (the offset is the last parameter): the
    // order's rows beyond a row in range, by rowid, beyond an empty key, beyond (key, rowid).
    RangeSkip, RowidSkip, EmptyKeySkip, KeySkip,
    Count
};

// A table as a storage found it: its declared spelling, its columns and the first column of
// the index it is read by (-1 without index).
struct TableShape {
    std::string table;
    std::vector<Column> columns;
    int keyColumn = -1;
};

// What an insert stored: the row identity and, when the storage returned it with the write,
// the row as stored.
struct WrittenRow {
    std::int64_t rowid = 0;
    std::optional<Row> row;
};

class TableAccess {
public:
    virtual ~TableAccess() = default;

    const TableShape& shape() const { return shape_; }
    // Rows a move to the first or last row reads beyond it, for a screen of rows that follows
    // at once: worth it where each query is a round trip over a network, 0 elsewhere.
    virtual int readAhead() const { return 0; }

    // Runs `query` with `params` bound in order, appending at most `limit` rows to `out`.
    virtual void read(CursorQuery query, const std::vector<Value>& params, int limit,
                      std::vector<Row>& out) = 0;
    // Each write is its own committed transaction. `columns` are indexes into the shape's
    // columns, `values` the values for them in the same order.
    virtual WrittenRow insert(const std::vector<int>& columns, const std::vector<Value>& values) = 0;
    // EngineError(kRecordGone) when the row is no longer there. `releasing`, when given, is a
    // lock this access gave on the row that its holder lets go of once the write is done: a
    // storage may free it with the write. Returns the row as stored when the storage returned
    // it with the write.
    virtual std::optional<Row> update(std::int64_t rowid, const std::vector<int>& columns,
                                      const std::vector<Value>& values,
                                      const RecordLock* releasing) = 0;
    virtual void remove(std::int64_t rowid, const RecordLock* releasing) = 0;
    virtual std::unique_ptr<RecordLock> lock(std::int64_t rowid) = 0;

protected:
    TableShape shape_;
};

// A row of a cursor query's result, which gives the row identity first and then the shape's
// columns in order. `valueAt(resultColumn, type)` reads one value of the result's current row
// as the column's type gives it.
template <typename ValueAt>
Row cursorRow(const std::vector<Column>& columns, ValueAt valueAt) {
    Row row;
    const Value rowid = valueAt(0, ColumnType::Integer);
    if (const auto* whole = std::get_if<std::int64_t>(&rowid)) row.rowid = *whole;
    row.values.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        row.values.push_back(valueAt(static_cast<int>(i) + 1, columns[i].type));
    return row;
}

// The names a table's SQL is written with, and the storage's way of writing it.
struct TableSqlNames {
    std::string table;                 // the quoted table
    std::vector<std::string> columns;  // the quoted columns, in table order
    std::string rowid;                 // the row identity column
    std::string key;                   // the quoted key column, empty without index
    std::string index;                 // the quoted index ordered moves follow, empty without
    const SqlDialect* dialect = nullptr;
};

// The SQL of the cursor's queries and of the writes. The writes take their values in the
// order of `columns` (indexes into the table's columns); an update or a delete takes the row
// identity last.
std::string cursorQuerySql(CursorQuery query, const TableSqlNames& names);
std::string insertSql(const TableSqlNames& names, const std::vector<int>& columns);
std::string updateSql(const TableSqlNames& names, const std::vector<int>& columns);
std::string deleteSql(const TableSqlNames& names);

}  // namespace engine
