#pragma once
// Recognising the one query shape that can be read by keyset: every column of one table in the
// order of one of its columns, "SELECT * FROM table ORDER BY column". Such a query is read like
// a table over an index in that order, so a move costs one indexed query however long the table.

#include <optional>
#include <string>

struct sqlite3;

namespace engine {

struct OrderedTableQuery {
    std::string table;
    std::string column;
};

// The table and column of "SELECT * FROM table ORDER BY column [ASC]" (any case and blanks,
// names bare or in double quotes, an optional final ';'); nullopt for any other text.
std::optional<OrderedTableQuery> orderedTableQuery(const std::string& sql);

// An index of a rowid table that lists every row as "ORDER BY column" does: it starts with
// `column`, ascending, in the column's own collation, and is not partial. Ties then follow the
// rowid, as the index keeps them. Empty when the table has none.
std::string indexForOrder(sqlite3* db, const std::string& table, const std::string& column);

}  // namespace engine
