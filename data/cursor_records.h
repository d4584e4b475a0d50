#pragma once
// An engine cursor's moves in the data layer's terms: the rows it reads come back as records,
// and a record is the row a move starts from. Values cross unchanged: both hold the same type.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/row_cursor.h"
#include "record.h"

namespace cursorrecords {

std::optional<Record> first(engine::RowCursor& cursor);
std::optional<Record> last(engine::RowCursor& cursor);
std::vector<Record> next(engine::RowCursor& cursor, const Record& from, int count);
std::vector<Record> prior(engine::RowCursor& cursor, const Record& from, int count);
std::optional<Record> fetch(engine::RowCursor& cursor, const Record& record);  // nullopt if gone
std::optional<Record> skip(engine::RowCursor& cursor, const Record& from, std::int64_t distance);
std::optional<Record> recordOf(std::optional<engine::Row> row);

}  // namespace cursorrecords
