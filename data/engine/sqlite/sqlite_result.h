#pragma once
// A query's result from a prepared SQLite statement: stepped as its rows are asked for
// (SqliteRowStream), or read whole.
//
// Column names: a plain column takes its own name ("numero_nf"); a computed column takes its
// expression text with the table prefixes removed ("pr.valor * it.quantidade" becomes
// "valor * quantidade"). Declared types give the column type; computed columns are Number.

#include <memory>

#include "engine/result_set.h"
#include "engine/row_stream.h"
#include "statement.h"

namespace engine {

class SqliteConnection;

// Steps its statement one row at a time; finalizes it after the last row, or when it goes. It
// keeps the connection open as long as it needs it.
class SqliteRowStream : public RowStream {
public:
    SqliteRowStream(std::shared_ptr<SqliteConnection> connection, Statement statement);
    const std::vector<Column>& columns() const override { return columns_; }
    bool next(std::vector<Value>& row) override;

private:
    std::shared_ptr<SqliteConnection> connection_;
    Statement statement_;
    std::vector<Column> columns_;
};

// Reads every row of `statement` and finalizes it.
std::unique_ptr<ResultSet> readSqliteResult(Statement statement);

}  // namespace engine
