#pragma once
// The layout of a new SQLite database, written once for nfadmin init and the program's first
// start: the write-ahead log, the five tables with their declared column types, their indexes.

#include <functional>

namespace engine {
class SqliteConnection;
}

// Records the write-ahead log in the file, then creates the five tables and their indexes and
// runs `fill` (rows to write with them), all in one transaction: a failure anywhere leaves no
// table behind. The database must have none of the tables yet.
void createSqliteTables(engine::SqliteConnection& connection,
                        const std::function<void()>& fill = {});
