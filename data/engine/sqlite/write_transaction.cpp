/*
 * Holds one SQLite transaction: the constructor takes the write lock at once, and the destructor
 * rolls back unless commit() succeeded.
 */
#include "write_transaction.h"

#include <sqlite3.h>

#include "sqlite_connection.h"

namespace engine {

WriteTransaction::WriteTransaction(sqlite3* db) : db_(db) {
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throwSqliteError(db_, rc);
}

WriteTransaction::~WriteTransaction() {
    // After some errors SQLite has already rolled back and is back in autocommit, so no ROLLBACK
    // is sent then.
    if (open_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriteTransaction::commit() {
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throwSqliteError(db_, rc);
    open_ = false;
}

}  // namespace engine
