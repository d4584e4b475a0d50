/*
 * Turns the engine cursor's rows into the data layer's records and back. Each move passes its
 * starting record down as a row and wraps whatever rows the cursor returns. Values are moved out
 * of the returned rows, and they are copied out of the record a move starts from.
 */
#include "cursor_records.h"

#include <type_traits>

#include "engine/row_cursor.h"

// Records and rows hold one value type, so values pass between them unconverted; if either type
// changes, the build stops here.
static_assert(std::is_same_v<FieldValue, engine::Value>);

namespace cursorrecords {
namespace {

// Takes the rows by value so that each row's values can be moved into its record, keeping the
// order the cursor gave.
std::vector<Record> recordsOf(std::vector<engine::Row> rows) {
    std::vector<Record> records;
    records.reserve(rows.size());
    for (engine::Row& row : rows) records.push_back(Record{row.rowid, std::move(row.values)});
    return records;
}

engine::Row rowOf(const Record& record) { return engine::Row{record.id, record.values}; }

}  // namespace

std::optional<Record> recordOf(std::optional<engine::Row> row) {
    if (!row) return std::nullopt;
    return Record{row->rowid, std::move(row->values)};
}

std::optional<Record> first(engine::RowCursor& cursor) { return recordOf(cursor.first()); }

std::optional<Record> last(engine::RowCursor& cursor) { return recordOf(cursor.last()); }

std::vector<Record> next(engine::RowCursor& cursor, const Record& from, int count) {
    return recordsOf(cursor.next(rowOf(from), count));
}

std::vector<Record> prior(engine::RowCursor& cursor, const Record& from, int count) {
    return recordsOf(cursor.prior(rowOf(from), count));
}

std::optional<Record> fetch(engine::RowCursor& cursor, const Record& record) {
    return recordOf(cursor.fetch(record.id));
}

std::optional<Record> skip(engine::RowCursor& cursor, const Record& from, std::int64_t distance) {
    return recordOf(cursor.skip(rowOf(from), distance));
}

}  // namespace cursorrecords
