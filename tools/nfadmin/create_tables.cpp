// nfadmin init: a new database with the five tables and the indexes the screens name.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <sqlite3.h>

#include "admin.h"
#include "demo_data.h"
#include "engine/engine_error.h"
#include "engine/new_files.h"
#include "engine/sqlite/sqlite_connection.h"
#include "engine/sqlite/sqlite_storage.h"
#include "engine/sqlite/statement.h"
#include "row_writers.h"
#include "schema.h"
#include "sqlite_tables.h"

namespace nfadmin {
namespace {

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
    engine::makeFolders(folder);
    const std::string file = folder + "/" + engine::SqliteStorage::kFileName;
    // Made here rather than by SQLite, which would make it readable by all under the usual umask.
    const int fd = engine::createFile(file, engine::newFileRights(folder));
    if (fd < 0 && errno != EEXIST)
        throw std::runtime_error("Cannot create " + file + ": " + std::strerror(errno));
    if (fd >= 0) ::close(fd);

    engine::SqliteConnection connection(file, engine::SqliteConnection::Mode::ReadWrite);
    refuseExistingTables(connection.handle(), file);
    // One transaction: a failure anywhere leaves no half-made database to refuse next time.
    createSqliteTables(connection, [&] {
        if (!demo) return;
        SqliteRowWriter writer(connection.handle());
        writeDemoData(writer);
    });
}

}  // namespace nfadmin
