#pragma once
// One connection to one database folder, which holds the SQLite file database.sqlite3.
// A writable database runs with the write-ahead log and synchronous=FULL: one flush per commit,
// and readers never hold up a writer. A read-only file (or folder) is opened read-only without
// a message; its tables are then not modifiable. A folder on a network filesystem is opened
// read-only too, and notice() says why.

#include <memory>
#include <string>

struct sqlite3;

namespace engine {

class TableCursor;
class ResultSet;
class RowCursor;
class Connection;

class Database {
public:
    static constexpr const char* kFileName = "database.sqlite3";
    // Past this size of the -wal file, a checkpoint that empties it also cuts it back.
    static constexpr long long kWalSizeLimit = 4 * 1024 * 1024;

    // Opens (never creates) the database in `folder`; EngineError when the folder or file is
    // missing, unreadable or not an SQLite database.
    explicit Database(const std::string& folder);
    // A second name for a database already open: it shares that connection.
    Database(const std::string& folder, const Database& openedAs);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& folder() const { return folder_; }
    std::string filePath() const;
    bool readOnly() const;
    // Why a database that could be written was opened read-only; empty when it was not.
    const std::string& notice() const { return notice_; }

    // A table by file name ("pessoa.DB", "produto.db": the name before the extension, without
    // regard to case), in the order of the named index (empty: row order).
    std::unique_ptr<TableCursor> openTable(const std::string& fileName,
                                           const std::string& indexName = {});

    // One SELECT, read whole. SQL holding a second statement or a parameter marker is refused
    // (code kSqlRefused). Lines may end in "\r\n".
    std::unique_ptr<ResultSet> select(const std::string& sql);

    // One SELECT to be read by moves. "SELECT * FROM t ORDER BY c" over a table with an index in
    // that order is read by keyset, each move one indexed query, so rows another copy writes
    // meanwhile may show as the reader moves on; any other SELECT is read whole. Refusals as
    // for select().
    std::unique_ptr<RowCursor> openQuery(const std::string& sql);

    // One statement that returns no rows (the item INSERT), in its own committed transaction.
    void execute(const std::string& sql);

    sqlite3* handle() const;

private:
    void useWriteAheadLog();

    std::string folder_;
    std::shared_ptr<Connection> connection_;
    std::string notice_;
};

}  // namespace engine
