#pragma once
// One open database as the data layer uses it, whatever holds it: a folder with a SQLite file
// (sqlite/) or a database on a server (server/). The rules every storage keeps live here: which
// SQL text runs, how a table's file name leads to its table, when a query is read by keyset.

#include <memory>
#include <string>

#include "config.h"

namespace engine {

class TableAccess;
class TableCursor;
class ResultSet;
class RowCursor;
class RowStream;

class Storage {
public:
    virtual ~Storage() = default;

    // Where it is, as messages name it: the file, or the database on its server.
    virtual std::string description() const = 0;
    virtual bool readOnly() const = 0;
    // Why a database that could be written was opened read-only; empty when it was not.
    const std::string& notice() const { return notice_; }

    // Whether `location` leads to this very database (it was opened under another name).
    virtual bool isAt(const DatabaseLocation& location) const = 0;
    // This database under another name that leads to it: a storage on the same connection, so a
    // result still being read under one name never blocks a write under the other.
    virtual std::unique_ptr<Storage> sharedAt(const DatabaseLocation& location) const = 0;

    // A table by file name ("pessoa.DB", "produto.db": the name before the extension, without
    // regard to case), in the order of the named index (empty: row order).
    std::unique_ptr<TableCursor> openTable(const std::string& fileName,
                                           const std::string& indexName = {});

    // One query, read whole: a SELECT or VALUES that writes nothing (checkQuery() in
    // sql_text.h). Other text, a second statement or a parameter marker is refused (code
    // kSqlRefused) before anything runs, alike on every storage. Lines may end in "\r\n".
    std::unique_ptr<ResultSet> select(const std::string& sql);

    // One query to be read by moves. "SELECT * FROM t ORDER BY c" over a table with an index in
    // that order is read by keyset, each move one indexed query, so rows another copy writes
    // meanwhile may show as the reader moves on; any other query (and that one without such an
    // index) is read whole, into a temporary file rather than memory (StreamedResult).
    // Refusals as for select().
    std::unique_ptr<RowCursor> openQuery(const std::string& sql);

    // As openQuery(), but a query that is not read by keyset is read as the moves reach its
    // rows, holding its statement (on a server, the connection) until the last row is read or
    // the cursor is released (RowCursor::release): the caller releases it before it lets the
    // event loop run.
    std::unique_ptr<RowCursor> streamQuery(const std::string& sql);

    // One statement that returns no rows (the item INSERT), in its own committed transaction.
    // A second statement or a parameter marker is refused as for select().
    void execute(const std::string& sql);

protected:
    // What each storage does its own way, once the text has passed the engine's rule.
    virtual std::unique_ptr<TableAccess> openAccess(const std::string& table,
                                                    const std::string& indexName) = 0;
    // The table read in the order of `column` when one of its indexes gives that order (the
    // storage's own order, empty keys first, ties by row); nullptr otherwise.
    virtual std::unique_ptr<TableAccess> openOrderedAccess(const std::string& table,
                                                           const std::string& column) = 0;
    virtual std::unique_ptr<ResultSet> readQuery(const std::string& sql) = 0;
    // The query's rows as they come, for StreamedResult.
    virtual std::unique_ptr<RowStream> streamRows(const std::string& sql) = 0;
    virtual void run(const std::string& sql) = 0;

    std::string notice_;
};

}  // namespace engine
