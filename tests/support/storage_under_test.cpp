// The five tables on SQLite or on the tests' server, made by nfadmin's own init.
#include "support/storage_under_test.h"

#include <sqlite3.h>
#include <stdexcept>

#include "admin.h"
#include "engine/server/server_connection.h"
#include "engine/sqlite/sqlite_storage.h"
#include "engine/storage_factory.h"

namespace testing_support {
namespace {

// A statement straight on the SQLite file; the first column of its first row.
std::string onFile(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file);
    }
    // The 5 s busy timeout makes a lock held by another connection wait instead of failing at
    // once.
    sqlite3_busy_timeout(db, 5000);
    std::string value = "NULL";
    const char* tail = sql.c_str();
    // Runs each statement in the text in turn. prepare_v2 moves tail past the one it compiled, and
    // a null statement means only whitespace or comments remain.
    while (*tail) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, tail, -1, &statement, &tail) != SQLITE_OK) {
            const std::string error = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw std::runtime_error(error + ": " + sql);
        }
        if (!statement) break;
        int rc = sqlite3_step(statement);
        // Only the first row's first column is read. A later statement with a non-null value
        // overwrites it, so the result comes from the last statement that gave one; the remaining
        // rows are stepped through so the statement runs to completion.
        if (rc == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        // Anything but SQLITE_DONE after the rows is an error, and the file is closed before
        // throwing.
        if (rc != SQLITE_DONE) {
            const std::string error = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw std::runtime_error(error + ": " + sql);
        }
    }
    sqlite3_close(db);
    return value;
}

}  // namespace

std::string nameOf(StorageKind kind) { return kind == StorageKind::Sqlite ? "Sqlite" : "Server"; }

// For SQLite, nfadmin fills the temporary folder. The server case first creates its throwaway
// database in server_, and whether server_ holds a value is what every method below tests to tell
// the two kinds apart.
StorageUnderTest::StorageUnderTest(StorageKind kind, bool demo) : kind_(kind) {
    if (kind == StorageKind::Sqlite) {
        nfadmin::initDatabase(dir_.path().toStdString(), demo);
        return;
    }
    server_.emplace();
    nfadmin::initServerDatabase(server_->location(), demo);
}

StorageUnderTest::~StorageUnderTest() = default;

const engine::ServerDatabase* StorageUnderTest::server() const {
    return server_ ? &server_->location() : nullptr;
}

std::unique_ptr<engine::Storage> StorageUnderTest::open() const {
    // Each call opens a new Storage; on SQLite it is pointed at dir_, the folder initDatabase
    // filled.
    if (server_) return engine::openStorage({.folder = {}, .server = server_->location()});
    return engine::openStorage({.folder = dir_.path().toStdString(), .server = {}});
}

// This is scalar with the value dropped, so on the file a failing statement throws just as it does
// there.
void StorageUnderTest::exec(const std::string& sql) const { scalar(sql); }

std::string StorageUnderTest::scalar(const std::string& sql) const {
    if (!server_)
        return onFile(dir_.path().toStdString() + "/" + engine::SqliteStorage::kFileName, sql);
    engine::ServerConnection connection(server_->location());
    const engine::ServerResult result = connection.exec(sql);
    // No row, no column or a missing first value all read as "NULL", the same text onFile gives.
    if (result.rows() == 0 || result.columns() == 0) return "NULL";
    return result.value(0, 0).value_or("NULL");
}

}  // namespace testing_support
