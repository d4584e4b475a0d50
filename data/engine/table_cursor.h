#pragma once
// A keyset cursor over one table: a position is the row's index key plus its rowid (the row
// identity of its storage), and every move is an indexed query, so no move loads the table and
// each costs O(log n). The storage beneath (a SQLite file, a server) runs the queries.
//
// Order: by the index's first column then rowid (empty keys first), or by rowid without index.
// A range restricts the rows to those whose first index column equals a value (detail tables).

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "column.h"
#include "record_lock.h"
#include "row_cursor.h"
#include "table_access.h"
#include "value.h"

namespace engine {

class TableCursor : public RowCursor {
public:
    TableCursor(std::unique_ptr<TableAccess> access, bool readOnly);
    ~TableCursor() override;

    const std::string& tableName() const { return access_->shape().table; }
    const std::vector<Column>& columns() const override { return access_->shape().columns; }
    int keyColumn() const { return access_->shape().keyColumn; }  // first index column, -1 without index
    bool modifiable() const { return !readOnly_; }

    // Detail range: only rows whose key column equals `value` (an empty value matches nothing).
    // std::nullopt shows the whole table.
    void setRange(std::optional<Value> value);
    const std::optional<Value>& range() const { return range_; }

    std::optional<Row> first() override;
    std::optional<Row> last() override;
    std::vector<Row> next(const Row& from, int count) override;
    std::vector<Row> prior(const Row& from, int count) override;
    std::optional<Row> fetch(std::int64_t rowid) override;  // nullopt if gone or out of range
    // One indexed query that passes over the rows between without reading them.
    std::optional<Row> skip(const Row& from, std::int64_t distance) override;

    // Writes, each its own committed transaction. Autoincrement columns are never written: the
    // engine assigns them on insert. Returns the new row's rowid.
    std::int64_t insert(const std::vector<Value>& values);
    // Likewise, with the row as stored when the storage returned it with the write and it is
    // in the range (otherwise fetch() tells).
    WrittenRow insertRow(const std::vector<Value>& values);
    // Writes the given columns of `values` (a whole row) and leaves every other stored value as
    // it is, type and bytes; the overload without columns writes them all. `releasing`: the lock
    // on the row its holder lets go of right after, which the write may free on its way.
    // Returns the row as stored, as insertRow() does.
    std::optional<Row> update(std::int64_t rowid, const std::vector<Value>& values,
                              const std::vector<int>& changedColumns,
                              const RecordLock* releasing = nullptr);
    std::optional<Row> update(std::int64_t rowid, const std::vector<Value>& values);
    void remove(std::int64_t rowid, const RecordLock* releasing = nullptr);

    // Write lock on a record, across processes, held while the returned object lives.
    // EngineError(kRecordLocked) when another holder has it.
    std::unique_ptr<RecordLock> lock(std::int64_t rowid);
    // The lock with the row as fetch() gives it (nullopt: gone or out of range), read with the
    // lock where the storage can.
    struct LockedRow {
        std::unique_ptr<RecordLock> lock;
        std::optional<Row> row;
    };
    LockedRow lockAndFetch(std::int64_t rowid);

private:
    Value keyOf(const Row& row);
    // Whether a row a write or a lock returned is surely in the range; when not sure, fetch().
    bool surelyInRange(const Row& row) const;
    void requireModifiable() const;
    std::vector<int> writtenColumns(const std::vector<Value>& values) const;

    void read(CursorQuery query, const std::vector<Value>& params, int limit, std::vector<Row>& out);
    // The first or last row, with the storage's read-ahead kept beside it.
    std::optional<Row> end(CursorQuery whole, CursorQuery inRange, bool first);
    // The rows the read-ahead already holds beyond `from`, toward `forward`; nullopt when it
    // cannot tell (another row, too old, too few rows).
    std::optional<std::vector<Row>> readAheadBeyond(const Row& from, int count, bool forward) const;

    std::unique_ptr<TableAccess> access_;
    bool readOnly_ = false;
    std::optional<Value> range_;

    // Rows read beyond the first (or last) row in the same query. They answer the moves from
    // that row for a moment only, and never after a write or a re-read, so a later move sees
    // what others wrote meanwhile.
    struct ReadAhead {
        Row edge;               // the first or last row
        bool first = true;      // which: nothing lies before the first, nothing after the last
        std::vector<Row> rows;  // beyond it, nearest first
        bool complete = false;  // every row beyond it
        std::chrono::steady_clock::time_point readAt;
    };
    std::optional<ReadAhead> readAhead_;
};

}  // namespace engine
