#pragma once
// Recognising the one query shape that can be read by keyset: every column of one table in the
// order of one of its columns, "SELECT * FROM table ORDER BY column". Such a query is read like
// a table over an index in that order, so a move costs one indexed query however long the table.

#include <optional>
#include <string>

namespace engine {

struct OrderedTableQuery {
    std::string table;
    std::string column;
};

// The table and column of "SELECT * FROM table ORDER BY column [ASC]" (any case and blanks,
// names bare or in double quotes, an optional final ';'); nullopt for any other text.
std::optional<OrderedTableQuery> orderedTableQuery(const std::string& sql);

}  // namespace engine
