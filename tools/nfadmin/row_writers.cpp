// One INSERT per demo row, on SQLite or on a server.
#include "row_writers.h"

#include <charconv>
#include <optional>
#include <sqlite3.h>

#include "engine/names.h"
#include "engine/server/server_connection.h"
#include "engine/sqlite/statement.h"
#include "schema.h"

namespace nfadmin {
namespace {

// The column the engine fills: every demo table has one.
std::string autoIncrementColumn(const TableDef& table) {
    for (const FieldDef& field : table.fields)
        if (field.kind == FieldKind::AutoIncrement) return field.name.toStdString();
    return {};
}

// A value as a text parameter; numbers in the shortest text that reads back as the same double.
std::optional<std::string> parameterText(const engine::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
    if (const auto* number = std::get_if<double>(&value)) {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *number).ptr;
        return std::string(buffer, end);
    }
    return std::nullopt;
}

}  // namespace

// The five tables' autoincrement columns are INTEGER PRIMARY KEY: the rowid itself.
std::int64_t SqliteRowWriter::insert(const TableDef& table, const Values& values) {
    std::string names, markers;
    for (const auto& [name, value] : values) {
        names += (names.empty() ? "" : ", ") + engine::quotedName(name);
        markers += markers.empty() ? "?" : ", ?";
    }
    const std::string name = engine::quotedName(table.sqlName().toStdString());
    engine::Statement insert(
        db_, "INSERT INTO " + name + " (" + names + ") VALUES (" + markers + ")");
    int position = 1;
    for (const auto& entry : values) insert.bind(position++, entry.second);
    insert.step();
    return sqlite3_last_insert_rowid(db_);
}

std::int64_t ServerRowWriter::insert(const TableDef& table, const Values& values) {
    auto serverName = [](const std::string& name) {
        return engine::quotedName(engine::lowerCase(name));
    };
    std::string names, markers;
    engine::ServerConnection::Parameters parameters;
    for (const auto& [name, value] : values) {
        names += (names.empty() ? "" : ", ") + serverName(name);
        parameters.push_back(parameterText(value));
        markers += (markers.empty() ? "$" : ", $") + std::to_string(parameters.size());
    }
    const engine::ServerResult inserted = connection_.exec(
        "INSERT INTO " + serverName(table.sqlName().toStdString()) + " (" + names +
            ") VALUES (" + markers + ") RETURNING " + serverName(autoIncrementColumn(table)),
        parameters);
    return std::stoll(inserted.value(0, 0).value_or("0"));
}

}  // namespace nfadmin
