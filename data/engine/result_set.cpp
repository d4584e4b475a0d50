#include "result_set.h"

#include <cctype>
#include <sqlite3.h>

#include "column_types.h"
#include "engine/sqlite/statement.h"
#include "sql_text.h"

namespace engine {
namespace {

bool isAutoIncrement(sqlite3_stmt* statement, int column) {
    const char* table = sqlite3_column_table_name(statement, column);
    const char* origin = sqlite3_column_origin_name(statement, column);
    const char* database = sqlite3_column_database_name(statement, column);
    if (!table || !origin) return false;
    int autoIncrement = 0;
    sqlite3_table_column_metadata(sqlite3_db_handle(statement), database, table, origin, nullptr,
                                  nullptr, nullptr, nullptr, &autoIncrement);
    return autoIncrement != 0;
}

}  // namespace

ResultSet::ResultSet(sqlite3_stmt* handle) {
    Statement statement(handle);
    const int count = sqlite3_column_count(handle);
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(handle, i);
        const char* declared = sqlite3_column_decltype(handle, i);
        columns_.push_back(declared ? columnFromDeclaredType(withoutQualifiers(name ? name : ""),
                                                             declared, isAutoIncrement(handle, i))
                                    : Column{withoutQualifiers(name ? name : ""),
                                             ColumnType::Number, 0});
    }
    while (statement.step()) {
        std::vector<Value> row;
        row.reserve(columns_.size());
        for (std::size_t i = 0; i < columns_.size(); ++i)
            row.push_back(statement.value(static_cast<int>(i), columns_[i].type));
        rows_.append(row);
    }
}

ResultSet::ResultSet(std::vector<Column> columns, PackedRows rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

ResultSet::~ResultSet() = default;

std::optional<Row> ResultSet::first() { return fetch(0); }

std::optional<Row> ResultSet::last() { return fetch(static_cast<std::int64_t>(rows_.size()) - 1); }

std::vector<Row> ResultSet::next(const Row& from, int count) {
    std::vector<Row> rows;
    for (std::int64_t i = from.rowid + 1; static_cast<int>(rows.size()) < count; ++i) {
        std::optional<Row> row = fetch(i);
        if (!row) break;
        rows.push_back(std::move(*row));
    }
    return rows;
}

std::vector<Row> ResultSet::prior(const Row& from, int count) {
    std::vector<Row> rows;
    for (std::int64_t i = from.rowid - 1; static_cast<int>(rows.size()) < count; --i) {
        std::optional<Row> row = fetch(i);
        if (!row) break;
        rows.push_back(std::move(*row));
    }
    return rows;
}

std::optional<Row> ResultSet::fetch(std::int64_t rowid) {
    if (rowid < 0 || static_cast<std::uint64_t>(rowid) >= rows_.size()) return std::nullopt;
    return Row{rowid, rows_.row(static_cast<std::size_t>(rowid))};
}

}  // namespace engine
