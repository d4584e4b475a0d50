// nfadmin init: a new database with the five tables and the indexes the screens name.
#include <filesystem>
#include <stdexcept>

#include <sqlite3.h>

#include "admin.h"
#include "created_indexes.h"
#include "demo_data.h"
#include "engine/engine_error.h"
#include "engine/names.h"
#include "engine/sqlite/sqlite_connection.h"
#include "engine/sqlite/sqlite_storage.h"
#include "engine/sqlite/statement.h"
#include "engine/sqlite/write_transaction.h"
#include "row_writers.h"
#include "schema.h"

namespace nfadmin {
namespace {

std::string quoted(const QString& identifier) {
    return engine::quotedName(identifier.toStdString());
}

std::string declaredType(const FieldDef& field) {
    switch (field.kind) {
    case FieldKind::AutoIncrement: return "INTEGER PRIMARY KEY AUTOINCREMENT";
    case FieldKind::Number: return "NUMBER";
    case FieldKind::Money: return "MONEY";
    case FieldKind::Text: return "CHAR(" + std::to_string(field.size) + ")";
    }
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
    for (const CreatedIndex& index : createdIndexes())
        statements.push_back("CREATE INDEX " + quoted(index.name) + " ON " +
                             quoted(index.table->sqlName()) + " (" + quoted(index.column) + ")");
    return statements;
}

void refuseExistingTables(sqlite3* db, const std::string& file) {
    try {
        engine::Statement(db, "SELECT count(*) FROM sqlite_master").step();
    } catch (const engine::EngineError& error) {
        if (error.code() == engine::code::kSqlite + SQLITE_NOTADB)
            throw std::runtime_error(file + " is not a database file; it was left as it was");
        throw;
    }
    for (const TableDef* table : schema::all()) {
        engine::Statement find(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                   "name = ?1 COLLATE NOCASE");
        find.bind(1, engine::Value{table->sqlName().toStdString()});
        if (find.step())
            throw std::runtime_error(file + " already has the table " +
                                     table->sqlName().toStdString() +
                                     "; the database was left as it was");
    }
}

}  // namespace

void initDatabase(const std::string& folder, bool demo) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error("Cannot create the folder " + folder + ": " + error.message());

    const std::string file = folder + "/" + engine::SqliteStorage::kFileName;
    {
        engine::SqliteConnection connection(file, engine::SqliteConnection::Mode::Create);
        refuseExistingTables(connection.handle(), file);
        connection.exec("PRAGMA journal_mode=WAL");  // recorded in the file
        engine::WriteTransaction transaction(connection.handle());
        for (const TableDef* table : schema::all())
            connection.exec(createTableSql(*table).c_str());
        for (const std::string& statement : createIndexSql()) connection.exec(statement.c_str());
        // One transaction: a failure anywhere leaves no half-made database to refuse next time.
        if (demo) {
            SqliteRowWriter writer(connection.handle());
            writeDemoData(writer);
        }
        transaction.commit();
    }
}

}  // namespace nfadmin
