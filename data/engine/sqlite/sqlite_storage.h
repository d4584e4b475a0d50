#pragma once
// One connection to one database folder, which holds the SQLite file database.sqlite3.
// A writable database runs with the write-ahead log and synchronous=FULL: one flush per commit,
// and readers never hold up a writer. A read-only file (or folder) is opened read-only without
// a message; its tables are then not modifiable. A folder on a network filesystem is opened
// read-only too, and notice() says why.

#include <memory>
#include <string>

#include "engine/storage.h"
#include "statement.h"

struct sqlite3;

namespace engine {

class SqliteConnection;

class SqliteStorage : public Storage {
public:
    static constexpr const char* kFileName = "database.sqlite3";
    // Past this size, the -wal file is cut back when the log starts again from its beginning.
    static constexpr long long kWalSizeLimit = 4 * 1024 * 1024;

    // Opens (never creates) the database in `folder`; EngineError when the folder or file is
    // missing, unreadable or not an SQLite database.
    explicit SqliteStorage(const std::string& folder);
    // A second name for a database already open: it shares that connection.
    SqliteStorage(const std::string& folder, const SqliteStorage& openedAs);
    ~SqliteStorage();
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    const std::string& folder() const { return folder_; }
    std::string filePath() const;
    std::string description() const override { return filePath(); }
    bool readOnly() const override;
    bool isAt(const DatabaseLocation& location) const override;
    std::unique_ptr<Storage> sharedAt(const DatabaseLocation& location) const override;

    sqlite3* handle() const;

protected:
    std::unique_ptr<TableAccess> openAccess(const std::string& table,
                                            const std::string& indexName) override;
    std::unique_ptr<TableAccess> openOrderedAccess(const std::string& table,
                                                   const std::string& column) override;
    std::unique_ptr<ResultSet> readQuery(const std::string& sql) override;
    std::unique_ptr<RowStream> streamRows(const std::string& sql) override;
    void run(const std::string& sql) override;

private:
    void useWriteAheadLog();
    Statement prepareQuery(const std::string& sql) const;

    std::string folder_;
    std::shared_ptr<SqliteConnection> connection_;
};

}  // namespace engine
