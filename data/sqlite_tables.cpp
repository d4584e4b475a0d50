/*
 * Turns the schema descriptions into SQLite DDL and runs it. Each TableDef becomes one CREATE
 * TABLE, with quoted names and a declared type chosen by field kind. Each entry of
 * schema::createdIndexes becomes one CREATE INDEX. createSqliteTables sets WAL journaling before
 * the transaction, then runs every create and the caller's fill inside one write transaction,
 * which commits only when every step has returned.
 */
#include "sqlite_tables.h"

#include <string>
#include <vector>

#include "created_indexes.h"
#include "engine/names.h"
#include "engine/sqlite/sqlite_connection.h"
#include "engine/sqlite/write_transaction.h"
#include "schema.h"

namespace {

std::string quoted(const QString& identifier) {
    return engine::quotedName(identifier.toStdString());
}

std::string declaredType(const FieldDef& field) {
    switch (field.kind) {
    case FieldKind::AutoIncrement: return "INTEGER PRIMARY KEY AUTOINCREMENT";
    case FieldKind::Number: return "NUMBER";
    case FieldKind::Money: return "MONEY";
    // The text size becomes the declared length; for example, Nome with size 50 gives CHAR(50).
    case FieldKind::Text: return "CHAR(" + std::to_string(field.size) + ")";
    }
    // This is reached only for a kind outside the four cases, and it falls back to the number
    // type.
    return "NUMBER";
}

// Columns stay nullable: the required check belongs to the data layer, at post.
std::string createTableSql(const TableDef& table) {
    std::string columns;
    for (const FieldDef& field : table.fields)
        columns += (columns.empty() ? "" : ", ") + quoted(field.name) + ' ' + declaredType(field);
    return "CREATE TABLE " + quoted(table.sqlName()) + " (" + columns + ")";
}

std::vector<std::string> createIndexSql() {
    std::vector<std::string> statements;
    for (const schema::CreatedIndex& index : schema::createdIndexes())
        statements.push_back("CREATE INDEX " + quoted(index.name) + " ON " +
                             quoted(index.table->sqlName()) + " (" + quoted(index.column) + ")");
    return statements;
}

}  // namespace

void createSqliteTables(engine::SqliteConnection& connection,
                        const std::function<void()>& fill) {
    // The journal mode is set before the transaction opens, because SQLite won't switch to WAL
    // inside a transaction.
    connection.exec("PRAGMA journal_mode=WAL");  // recorded in the file
    engine::WriteTransaction transaction(connection.handle());
    for (const TableDef* table : schema::all()) connection.exec(createTableSql(*table).c_str());
    for (const std::string& statement : createIndexSql()) connection.exec(statement.c_str());
    // Fill rows are written in the same transaction, after the tables and indexes exist.
    if (fill) fill();
    transaction.commit();
}
