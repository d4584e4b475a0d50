/*
 * Turns a prepared SQLite statement into columns and rows. SqliteRowStream reads each column's
 * name and type once when built, then steps one row per next(); readSqliteResult drains such a
 * stream into PackedRows. Names pass through withoutQualifiers; a declared type goes to
 * columnFromDeclaredType, no declared type gives Number.
 */
#include "sqlite_result.h"

#include <sqlite3.h>

#include "engine/column_types.h"
#include "engine/sql_text.h"

namespace engine {
namespace {

bool isAutoIncrement(sqlite3_stmt* statement, int column) {
    const char* table = sqlite3_column_table_name(statement, column);
    const char* origin = sqlite3_column_origin_name(statement, column);
    const char* database = sqlite3_column_database_name(statement, column);
    // An expression has no table or origin column, so it never counts as auto-increment.
    if (!table || !origin) return false;
    int autoIncrement = 0;
    sqlite3_table_column_metadata(sqlite3_db_handle(statement), database, table, origin, nullptr,
                                  nullptr, nullptr, nullptr, &autoIncrement);
    return autoIncrement != 0;
}

}  // namespace

SqliteRowStream::SqliteRowStream(std::shared_ptr<SqliteConnection> connection, Statement statement)
    : connection_(std::move(connection)), statement_(std::move(statement)) {
    sqlite3_stmt* handle = statement_.handle();
    const int count = sqlite3_column_count(handle);
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(handle, i);
        const char* declared = sqlite3_column_decltype(handle, i);
        columns_.push_back(declared ? columnFromDeclaredType(withoutQualifiers(name ? name : ""),
                                                             declared, isAutoIncrement(handle, i))
                                    : Column{withoutQualifiers(name ? name : ""),
                                             ColumnType::Number, 0});
    }
}

bool SqliteRowStream::next(std::vector<Value>& row) {
    // After the last row the statement is already gone, so later calls return false without
    // stepping.
    if (!statement_.handle()) return false;
    if (!statement_.step()) {
        statement_ = Statement();  // done: no read transaction stays behind
        return false;
    }
    // row is reused from call to call; each slot is overwritten.
    row.resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i)
        row[i] = statement_.value(static_cast<int>(i), columns_[i].type);
    return true;
}

std::unique_ptr<ResultSet> readSqliteResult(Statement statement) {
    // This stream holds no connection; every row is read before it returns.
    SqliteRowStream stream(nullptr, std::move(statement));
    PackedRows rows;
    std::vector<Value> row;
    while (stream.next(row)) rows.append(row);
    return std::make_unique<ResultSet>(stream.columns(), std::move(rows));
}

}  // namespace engine
