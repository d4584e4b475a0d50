#include "sqlite_storage.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/engine_error.h"
#include "engine/engine_texts.h"
#include "network_filesystem.h"
#include "sqlite_catalog.h"
#include "sqlite_connection.h"
#include "sqlite_result.h"
#include "sqlite_table_access.h"
#include "statement.h"
#include "write_transaction.h"

namespace engine {
namespace {

// Writable by this process and not marked read-only (no write permission bit at all), so a
// file marked read-only stays read-only also for the superuser.
bool writable(const std::string& path, const struct stat& info) {
    return ::access(path.c_str(), W_OK) == 0 && (info.st_mode & 0222) != 0;
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The first read of the file: a file that is not SQLite is recognised here, before anything
// could be written to it. Returns SQLite's result code.
int readSchema(sqlite3* db) {
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

// After a commit: once the log holds kCheckpointPages pages (what SQLite does by default), a
// passive checkpoint copies into the file what no reader still needs. It never calls the busy
// handler, so a save never waits for another copy's reader. Once the whole log is copied, the
// next commit that finds no reader in it writes the log again from its beginning and cuts the
// -wal file back to kWalSizeLimit; readers that come and go leave such moments all the time.
// A reader that keeps its snapshot holds back everything committed after it: the log grows
// until that reader ends, and the commits after that bring it back.
constexpr int kCheckpointPages = 1000;

int checkpointAfterCommit(void*, sqlite3* db, const char* schema, int pages) {
    if (pages >= kCheckpointPages)
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

// How long opening waits to switch a file to the write-ahead log while another copy uses it;
// past that the database goes on in its current mode and switches at a later open.
constexpr int kSwitchWaitMs = 200;

}  // namespace

SqliteStorage::SqliteStorage(const std::string& folder) : folder_(folder) {
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode))
        throw EngineError(code::kFolderMissing, {texts::folderMissing(folder)});
    if (::access(folder.c_str(), R_OK | X_OK) != 0)
        throw EngineError(code::kFolderMissing, {texts::folderUnreadable(folder)});

    const std::string path = filePath();
    struct stat fileInfo {};
    if (::stat(path.c_str(), &fileInfo) != 0)
        throw EngineError(code::kDatabaseMissing, {texts::fileMissing(path)});
    if (!S_ISREG(fileInfo.st_mode) || ::access(path.c_str(), R_OK) != 0)
        throw EngineError(code::kNotADatabase, {texts::fileUnreadable(path)});

    const bool folderWritable = writable(folder, folderInfo);
    bool readOnly = !writable(path, fileInfo) || !folderWritable;
    if (const std::string network = networkFilesystemOf(folder); !network.empty() && !readOnly) {
        readOnly = true;
        notice_ = texts::onNetworkFilesystem(path, network);
    }
    connection_ = std::make_shared<SqliteConnection>(
        path, readOnly ? SqliteConnection::Mode::ReadOnly : SqliteConnection::Mode::ReadWrite);

    int rc = readSchema(handle());
    // A write-ahead-log file in a folder where its -shm file cannot be made is read as it
    // stands, without the shared memory (nobody can write it there either).
    const int primary = rc & 0xff;
    if ((primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) && readOnly &&
        !folderWritable && !exists(path + "-shm")) {
        connection_ = std::make_shared<SqliteConnection>(path, SqliteConnection::Mode::Immutable);
        rc = readSchema(handle());
    }
    if ((rc & 0xff) == SQLITE_NOTADB)
        throw EngineError(code::kNotADatabase, {texts::notADatabase(path)});
    if (rc != SQLITE_OK) throwSqliteError(handle(), rc);

    if (!readOnly) useWriteAheadLog();
}

SqliteStorage::SqliteStorage(const std::string& folder, const SqliteStorage& openedAs)
    : folder_(folder), connection_(openedAs.connection_) {
    notice_ = openedAs.notice_;
}

SqliteStorage::~SqliteStorage() = default;

// WAL is recorded in the file, so every later open (and the sqlite3 shell) finds it.
void SqliteStorage::useWriteAheadLog() {
    sqlite3_busy_timeout(handle(), kSwitchWaitMs);
    const int rc = sqlite3_exec(handle(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(handle(), kBusyTimeoutMs);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
        throwSqliteError(handle(), rc);
    connection_->exec(("PRAGMA journal_size_limit=" + std::to_string(kWalSizeLimit)).c_str());
    sqlite3_wal_hook(handle(), &checkpointAfterCommit, nullptr);
}

std::string SqliteStorage::filePath() const { return folder_ + "/" + kFileName; }

bool SqliteStorage::readOnly() const { return sqlite3_db_readonly(handle(), "main") == 1; }

bool SqliteStorage::isAt(const DatabaseLocation& location) const {
    return !location.onServer() && sameFolder(folder_, location.folder);
}

std::unique_ptr<Storage> SqliteStorage::sharedAt(const DatabaseLocation& location) const {
    return std::make_unique<SqliteStorage>(location.folder, *this);
}

sqlite3* SqliteStorage::handle() const { return connection_->handle(); }

std::unique_ptr<TableAccess> SqliteStorage::openAccess(const std::string& table,
                                                       const std::string& indexName) {
    return openSqliteTable(connection_, folder_, table, indexName);
}

std::unique_ptr<TableAccess> SqliteStorage::openOrderedAccess(const std::string& table,
                                                              const std::string& column) {
    const std::string index = indexForOrder(handle(), table, column);
    return index.empty() ? nullptr : openSqliteTable(connection_, folder_, table, index);
}

// The engine's rule has let only a query through; SQLite's own verdict on the prepared
// statement stands behind it.
Statement SqliteStorage::prepareQuery(const std::string& sql) const {
    Statement statement = prepareSingle(handle(), sql);
    if (!sqlite3_stmt_readonly(statement.handle()) || sqlite3_column_count(statement.handle()) == 0)
        throw EngineError(code::kSqlRefused, {texts::kSelectOnly});
    return statement;
}

std::unique_ptr<ResultSet> SqliteStorage::readQuery(const std::string& sql) {
    return readSqliteResult(prepareQuery(sql));
}

std::unique_ptr<RowStream> SqliteStorage::streamRows(const std::string& sql) {
    return std::make_unique<SqliteRowStream>(connection_, prepareQuery(sql));
}

void SqliteStorage::run(const std::string& sql) {
    Statement statement = prepareSingle(handle(), sql);
    if (readOnly()) {
        if (!sqlite3_stmt_readonly(statement.handle()))
            throw EngineError(code::kReadOnly, {texts::databaseReadOnly(filePath())});
        while (statement.step()) {
        }
        return;
    }
    WriteTransaction transaction(handle());
    while (statement.step()) {
    }
    statement.reset();
    transaction.commit();
}

}  // namespace engine
