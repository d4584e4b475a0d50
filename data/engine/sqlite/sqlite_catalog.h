#pragma once
// What a SQLite file's catalog says beyond a table's columns: which index gives a query's order.

#include <string>

struct sqlite3;

namespace engine {

// An index of a rowid table that lists every row as "ORDER BY column" does: it starts with
// `column`, ascending, in the column's own collation, and is not partial. Ties then follow the
// rowid, as the index keeps them. Empty when the table has none.
std::string indexForOrder(sqlite3* db, const std::string& table, const std::string& column);

}  // namespace engine
