#pragma once
// A table of a SQLite database as a table cursor reads and writes it: prepared statements made
// on first use and kept, rows by rowid, record locks in the table's lock file.

#include <memory>
#include <string>

#include "engine/table_access.h"

namespace engine {

class SqliteConnection;

// Reads the table's columns and the named index (empty: none); EngineError kTableMissing or
// kIndexMissing when either is not there. Keeps `connection` for its own lifetime.
std::unique_ptr<TableAccess> openSqliteTable(std::shared_ptr<SqliteConnection> connection,
                                             const std::string& folder, const std::string& table,
                                             const std::string& indexName);

}  // namespace engine
