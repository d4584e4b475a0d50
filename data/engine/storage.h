#pragma once
// One open database as the data layer uses it, whatever holds it: a folder with a SQLite file
// (Database) or a database on a server (ServerStorage).

#include <memory>
#include <string>

namespace engine {

class TableCursor;
class ResultSet;
class RowCursor;

class Storage {
public:
    virtual ~Storage() = default;

    // Where it is, as messages name it: the file, or the database on its server.
    virtual std::string description() const = 0;
    virtual bool readOnly() const = 0;
    // Why a database that could be written was opened read-only; empty when it was not.
    const std::string& notice() const { return notice_; }

    // A table by file name ("pessoa.DB", "produto.db": the name before the extension, without
    // regard to case), in the order of the named index (empty: row order).
    virtual std::unique_ptr<TableCursor> openTable(const std::string& fileName,
                                                   const std::string& indexName = {}) = 0;

    // One SELECT, read whole. SQL holding a second statement or a parameter marker is refused
    // (code kSqlRefused) before anything runs. Lines may end in "\r\n".
    virtual std::unique_ptr<ResultSet> select(const std::string& sql) = 0;

    // One SELECT to be read by moves. "SELECT * FROM t ORDER BY c" over a table with an index in
    // that order is read by keyset, each move one indexed query, so rows another copy writes
    // meanwhile may show as the reader moves on; any other SELECT is read whole. Refusals as
    // for select().
    virtual std::unique_ptr<RowCursor> openQuery(const std::string& sql) = 0;

    // One statement that returns no rows (the item INSERT), in its own committed transaction.
    virtual void execute(const std::string& sql) = 0;

protected:
    std::string notice_;
};

// The table named by a file name: the name before its extension.
std::string tableOfFileName(const std::string& fileName);

}  // namespace engine
